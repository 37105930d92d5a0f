#pragma once
// Dates written through a user template (the DATE_FORMAT setting) and the
// month-name table.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date.h"

namespace qv {

inline constexpr uint8_t LANG_ENGLISH = 0;
inline constexpr uint8_t LANG_GERMAN = 1;

// Three-character abbreviation, CP437 ("M\x84r" for German March); "???"
// for a Month outside 1..12. Any Language other than 1 is English.
std::string_view MonthAbbrev(uint16_t Month, uint8_t Language);

// The template upper-cased, with DD (day), MMM (month name), MM (month),
// YYYY (year, at least four digits) and YY (year mod 100) replaced:
// 'dd.mm.yyyy' -> '05.03.1997'; 'DD-MMM-YY' in German -> '05-M\x84r-97'.
std::string FormatDate(uint16_t Day, uint16_t Month, uint16_t Year, std::string_view Template,
                       uint8_t Language);
inline std::string FormatDate(const Date_T& D, std::string_view Template, uint8_t Language) {
    return FormatDate(D.Day, D.Month, D.Year, Template, Language);
}
// FormatDate of the packed date with its four-digit year.
std::string FormatPackedDate(PackedDateTime_T Packed, std::string_view Template, uint8_t Language);

} // namespace qv
