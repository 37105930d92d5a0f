#include "analysis/month_name.h"

#include "foundation/date_format.h"

namespace qv {
namespace {

// Runs for the month of nearly every dated log line: compares in place.
uint8_t Find(std::string_view Text, uint8_t Language) {
    for (uint8_t m = 1; m <= 12; ++m) {
        const std::string_view name = MonthAbbrev(m, Language);
        if (name[0] == Text[0] && name[1] == Text[1] && name[2] == Text[2]) return m;
    }
    return 0;
}

} // namespace

uint8_t MonthFromName(std::string_view Text) {
    if (Text.size() != 3) return 0;
    // A name that both tables hold has the same number in both, so the last
    // match is the German one whenever there is one.
    if (const uint8_t german = Find(Text, LANG_GERMAN)) return german;
    return Find(Text, LANG_ENGLISH);
}

uint8_t MonthFromEnglishName(std::string_view Text) {
    if (Text.size() != 3) return 0;
    return Find(Text, LANG_ENGLISH);
}

} // namespace qv
