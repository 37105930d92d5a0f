#include "foundation/dates.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct DayStep {
    Date_T From;
    Date_T To;
};

TEST(Calendar, IncDateCrossesMonthsYearsAndWrapsTwoDigitYears) {
    const DayStep Cases[] = {
        {{31, 12, 99}, {1, 1, 0}},     {{28, 2, 96}, {29, 2, 96}},   {{28, 2, 97}, {1, 3, 97}},
        {{29, 2, 2000}, {1, 3, 2000}}, {{30, 4, 97}, {1, 5, 97}},    {{31, 12, 1999}, {1, 1, 2000}},
        {{31, 12, 80}, {1, 1, 81}},    {{15, 13, 97}, {15, 13, 97}}, // bad month: unchanged
        {{30, 0, 97}, {30, 0, 97}},
    };
    for (const auto& C : Cases) {
        Date_T D = C.From;
        IncDate(D);
        EXPECT_EQ(D, C.To) << C.From.Day << '.' << C.From.Month << '.' << C.From.Year;
    }
}

TEST(Calendar, DecDateIsTheInverseOfIncDate) {
    const DayStep Cases[] = {
        {{1, 3, 2000}, {29, 2, 2000}}, {{1, 1, 0}, {31, 12, 99}},      {{1, 3, 97}, {28, 2, 97}},
        {{1, 5, 97}, {30, 4, 97}},     {{1, 1, 2027}, {31, 12, 2026}}, {{5, 13, 97}, {4, 13, 97}},
        {{1, 13, 97}, {1, 13, 97}},
    };
    for (const auto& C : Cases) {
        Date_T D = C.From;
        DecDate(D);
        EXPECT_EQ(D, C.To) << C.From.Day << '.' << C.From.Month << '.' << C.From.Year;
    }
    // Walking a leap year forwards and back again returns to the start.
    Date_T D{1, 1, 96};
    for (int I = 0; I < 366; ++I)
        IncDate(D);
    EXPECT_EQ(D, (Date_T{1, 1, 97}));
    for (int I = 0; I < 366; ++I)
        DecDate(D);
    EXPECT_EQ(D, (Date_T{1, 1, 96}));
}

TEST(Calendar, LastDayOfMonthAndDayOfYear) {
    EXPECT_TRUE(IsLastDayOfMonth(29, 2, 96));
    EXPECT_FALSE(IsLastDayOfMonth(28, 2, 96));
    EXPECT_TRUE(IsLastDayOfMonth(28, 2, 97));
    EXPECT_TRUE(IsLastDayOfMonth(31, 12, 99));
    EXPECT_EQ(GetDayOfYear(1, 1, 2001), 1);
    EXPECT_EQ(GetDayOfYear(1, 3, 2000), 61);
    EXPECT_EQ(GetDayOfYear(31, 12, 97), 365);
    EXPECT_EQ(GetDayOfYear(31, 12, 96), 366);
    EXPECT_EQ(GetDayOfYear(4, 14, 97), 4); // a bad month must not hang
}

TEST(Calendar, WeekdaysRunMondayOneToSundaySeven) {
    struct Case {
        uint16_t Day, Month, Year;
        uint8_t Weekday;
    } const Cases[] = {
        {1, 1, 2001, 1},   {7, 1, 2001, 7}, {29, 2, 2000, 2}, {31, 12, 1999, 5},
        {17, 12, 2026, 4}, {1, 3, 1997, 6}, {1, 1, 2027, 5},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(GetWeekday(C.Day, C.Month, C.Year), C.Weekday)
            << C.Day << '.' << C.Month << '.' << C.Year;
    EXPECT_EQ(DateToDayNumber(1, 1, 2001) - DateToDayNumber(31, 12, 2000), 1);
}

struct AfterCase {
    uint16_t Y1, M1, D1, Y2, M2, D2;
    bool After;
};

TEST(Calendar, IsDateAfterMixesTwoDigitFourDigitAndUnknownYears) {
    const AfterCase Cases[] = {
        {80, 12, 31, 80, 1, 1, false}, // without years, January follows December
        {80, 1, 1, 80, 12, 31, true},
        {80, 3, 5, 80, 9, 1, false}, // six months apart: same year
        {80, 9, 1, 80, 3, 5, true},
        {2, 3, 1, 98, 3, 1, true}, // 50-year window
        {98, 3, 1, 2, 3, 1, false},
        {97, 3, 5, 80, 3, 4, true}, // one unknown year makes both unknown
        {80, 3, 4, 97, 3, 5, false},
        {1997, 3, 5, 97, 3, 4, true}, // four digits against two
        {97, 3, 5, 97, 3, 5, false},
        {26, 12, 17, 2026, 12, 16, true},
        {27, 1, 1, 2026, 12, 31, true},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IsDateAfter(C.Y1, C.M1, C.D1, C.Y2, C.M2, C.D2), C.After)
            << C.Y1 << '-' << C.M1 << '-' << C.D1 << " vs " << C.Y2 << '-' << C.M2 << '-' << C.D2;
    EXPECT_FALSE(IsDateAfterOrEqual(80, 3, 5, 1997, 3, 5));
    EXPECT_TRUE(IsDateAfterOrEqual(97, 3, 5, 97, 3, 5));
    EXPECT_TRUE(IsDateAfterOrEqual(80, 3, 6, 1997, 3, 5));
}

TEST(Calendar, IsSameDateIgnoresCenturyAndUnknownYears) {
    EXPECT_TRUE(IsSameDate({5, 3, 80}, {5, 3, 1997}));
    EXPECT_TRUE(IsSameDate({5, 3, 97}, {5, 3, 1997}));
    EXPECT_FALSE(IsSameDate({5, 3, 96}, {5, 3, 97}));
    EXPECT_FALSE(IsSameDate({5, 4, 97}, {5, 3, 97}));
    Date_T D{5, 3, 97};
    ClearDate(D);
    EXPECT_EQ(D, (Date_T{0, 0, YEAR_UNKNOWN}));
}

TEST(Clock, OverrideFixesTodayAcrossNewYear) {
    ScopedClockOverride Fixed({1, 1, 2027}, {0, 0, 5, 0});
    EXPECT_EQ(GetToday(), (Date_T{1, 1, 2027}));
    EXPECT_EQ(GetCurrentYear(), 2027);
    EXPECT_TRUE(IsToday(1, 1, 2027));
    EXPECT_FALSE(IsToday(1, 1, 27)); // compared in four digits
    EXPECT_TRUE(IsYesterday(31, 12, 2026));
    EXPECT_FALSE(IsYesterday(1, 1, 2027));
    EXPECT_EQ(GetCurrentTime(), (Time_T{0, 0, 5, 0}));
    EXPECT_EQ(UnpackDate(GetPackedNow()), (Date_T{1, 1, 2027}));
}

TEST(Clock, ScopedOverridesNestAndRestore) {
    {
        ScopedClockOverride Outer({10, 5, 2026});
        {
            ScopedClockOverride Inner({1, 3, 2024});
            EXPECT_TRUE(IsYesterday(29, 2, 2024));
        }
        EXPECT_EQ(GetToday(), (Date_T{10, 5, 2026}));
    }
    const Date_T Real = GetToday();
    EXPECT_GE(Real.Year, 2024);
    EXPECT_TRUE(Real.Month >= 1 && Real.Month <= 12);
}

TEST(Clock, PackedDateTimeRoundTripsAndOrdersAsNumbers) {
    const Date_T D{17, 12, 2026};
    const Time_T T{23, 59, 58, 0};
    const PackedDateTime_T P = PackDateTime(D, T);
    EXPECT_EQ(UnpackDate(P), D);
    EXPECT_EQ(UnpackTime(P), T);
    EXPECT_LT(P, PackDateTime({18, 12, 2026}, {0, 0, 0, 0}));
    EXPECT_EQ(PackDateTime({1, 1, 1980}, {0, 0, 2, 0}) - PackDateTime({1, 1, 1980}, {0, 0, 0, 0}),
              1u);
}

TEST(Hms, SubtractHmsPassesMidnightAndRejectsBadFields) {
    EXPECT_EQ(SubtractHms("23:59:30", "00:00:10"), "00:00:40");
    EXPECT_EQ(SubtractHms("10:00:00", "12:34:56"), "02:34:56");
    EXPECT_EQ(SubtractHms("10:00:00", "10:00:00"), "00:00:00");
    EXPECT_EQ(SubtractHms("xx:00:00", "10:00:00"), "");
    EXPECT_EQ(SubtractHms("10:00:00", "10:00"), "");
}

} // namespace
} // namespace qv
