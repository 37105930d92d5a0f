#pragma once
// Times of day as the logs write them (HH:MM:SS) and durations between them.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Seconds since midnight of "HH:MM:SS" (fields read as numbers at characters
// 1-2, 4-5, 7-8); -1 when the text is shorter or a field is no number.
int32_t HmsTextToSeconds(std::string_view Time);
// "HH:MM:SS" of a number of seconds (hours not wrapped at 24; negative as 0).
std::string SecondsToHmsText(int64_t Seconds);
// Second - First as HH:MM:SS, a day added when the result would be negative
// (midnight passed); empty when either is no time.
std::string SubtractHmsText(std::string_view First, std::string_view Second);

} // namespace qv
