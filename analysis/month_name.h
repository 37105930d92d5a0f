#pragma once
// Month names as logs write them: the English and German three-letter
// abbreviations (CP437, "M\x84r" for March).
#include <cstdint>
#include <string_view>

namespace qv {

// 1..12 when Text is exactly an English or a German abbreviation (the last
// that matches), 0 otherwise. Case matters: 'MAR' is no month.
uint8_t MonthFromName(std::string_view Text);
// The same with the English names only.
uint8_t MonthFromEnglishName(std::string_view Text);

} // namespace qv
