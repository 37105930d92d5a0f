#include "foundation/date_format.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DateFormat, Templates) {
    struct Case {
        uint16_t Day, Month, Year;
        const char* Template;
        uint8_t Language;
        const char* Expected;
    } const Cases[] = {
        {5, 3, 1997, "dd.mm.yyyy", LANG_ENGLISH, "05.03.1997"},
        {5, 3, 97, "DD-MMM-YY", LANG_GERMAN, "05-M\x84r-97"},
        {5, 3, 97, "DD-MMM-YY", LANG_ENGLISH, "05-Mar-97"},
        {24, 12, 2026, "MMM DD, YYYY", LANG_ENGLISH, "Dec 24, 2026"},
        {24, 10, 2026, "dd mmm", LANG_GERMAN, "24 Okt"},
        {1, 1, 97, "YYYY", LANG_ENGLISH, "0097"},
        {1, 1, 2026, "YY/MM/DD", LANG_ENGLISH, "26/01/01"},
        {1, 1, 2026, "d", LANG_ENGLISH, "D"},           // one character: upper-cased only
        {1, 1, 2026, "Day DD", LANG_ENGLISH, "DAY 01"}, // literal letters come out in capitals
        {7, 5, 2026, "DDD", LANG_ENGLISH, "07D"},
        {7, 5, 2026, "MMMM", LANG_ENGLISH, "MayM"},
        {7, 5, 2026, "", LANG_ENGLISH, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatDate(C.Day, C.Month, C.Year, C.Template, C.Language), C.Expected)
            << C.Template;
}

TEST(DateFormat, ReplacedDigitsDoNotStartNewTokens) {
    // The month digits "12" are written over "MM" and skipped before "DD" is sought.
    EXPECT_EQ(FormatDate(31, 12, 2026, "MMDD", LANG_ENGLISH), "1231");
    EXPECT_EQ(FormatDate(3, 0, 2026, "MMM", LANG_ENGLISH), "???");
}

TEST(DateFormat, MonthTableAndPackedDates) {
    EXPECT_EQ(MonthAbbrev(5, LANG_GERMAN), "Mai");
    EXPECT_EQ(MonthAbbrev(12, LANG_GERMAN), "Dez");
    EXPECT_EQ(MonthAbbrev(3, LANG_ENGLISH), "Mar");
    const PackedDateTime_T P = (46u << 25) | (12u << 21) | (17u << 16);
    EXPECT_EQ(FormatPackedDate(P, "DD.MM.YYYY", LANG_ENGLISH), "17.12.2026");
}

} // namespace
} // namespace qv
