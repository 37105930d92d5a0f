#include "analysis/month_name.h"

#include <array>

#include "foundation/date_format.h"

namespace qv {
namespace {

using Name = std::array<char, 3>;

// The program's month-name table, copied once into a form that the month of
// nearly every dated log line can be compared with in place.
struct MonthTable {
    std::array<Name, 12> English{};
    std::array<Name, 12> German{};
    MonthTable() {
        for (uint8_t m = 1; m <= 12; ++m) {
            const std::string_view en = MonthAbbrev(m, LANG_ENGLISH);
            const std::string_view de = MonthAbbrev(m, LANG_GERMAN);
            English[m - 1] = {en[0], en[1], en[2]};
            German[m - 1] = {de[0], de[1], de[2]};
        }
    }
};

const MonthTable& Months() {
    static const MonthTable table;
    return table;
}

uint8_t Find(const std::array<Name, 12>& Names, std::string_view Text) {
    for (uint8_t i = 0; i < 12; ++i) {
        const Name& n = Names[i];
        if (n[0] == Text[0] && n[1] == Text[1] && n[2] == Text[2])
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

} // namespace

uint8_t MonthFromName(std::string_view Text) {
    if (Text.size() != 3) return 0;
    // A name that both tables hold has the same number in both, so the last
    // match is the German one whenever there is one.
    const MonthTable& t = Months();
    if (const uint8_t german = Find(t.German, Text)) return german;
    return Find(t.English, Text);
}

uint8_t MonthFromEnglishName(std::string_view Text) {
    if (Text.size() != 3) return 0;
    return Find(Months().English, Text);
}

} // namespace qv
