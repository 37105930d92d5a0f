#pragma once
// Calendar and clock arithmetic. Dates from log lines keep the year modulo
// 100 (YEAR_UNKNOWN when the line had none); dates from the clock carry four
// digits. The comparisons are built so that both kinds can be mixed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date.h"

namespace qv {

// ---- Clock ------------------------------------------------------------------

// The local date (four-digit year) and time of day.
struct ClockReading_T {
    Date_T Date;
    Time_T Time;
};

// While set, every clock function below reads this fixed moment instead of
// the system clock (tests fix "today", e.g. around New Year).
void SetClockOverride(std::optional<ClockReading_T> Fixed);

// Fixes the clock for one scope and restores the previous state afterwards.
class ScopedClockOverride {
  public:
    explicit ScopedClockOverride(Date_T Date, Time_T Time = {12, 0, 0, 0});
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

  private:
    std::optional<ClockReading_T> Previous_;
};

ClockReading_T ReadClock();
PackedDateTime_T GetPackedNow();
Date_T GetToday();
uint16_t GetCurrentDay();
uint16_t GetCurrentMonth();
uint16_t GetCurrentYear(); // four digits
Time_T GetCurrentTime();
// True when the date equals today (Year compared in four digits).
bool IsToday(uint16_t Day, uint16_t Month, uint16_t Year);
// True when the date equals today moved back one day with DecDate.
bool IsYesterday(uint16_t Day, uint16_t Month, uint16_t Year);

// DOS packed form: bits 0-4 seconds/2, 5-10 minute, 11-15 hour, 16-20 day,
// 21-24 month, 25-31 year - 1980 (Year with four digits; earlier years
// are packed as 1980).
PackedDateTime_T PackDateTime(const Date_T& Date, const Time_T& Time);
Date_T UnpackDate(PackedDateTime_T Packed); // four-digit year
Time_T UnpackTime(PackedDateTime_T Packed); // Hundredths 0

// ---- Calendar ---------------------------------------------------------------

// One day forward. February has 29 days when Year mod 4 = 0; after
// 31 December of year 99 comes year 0 (two-digit years wrap). A Month outside
// 1..12 leaves the date unchanged.
void IncDate(uint16_t& Day, uint16_t& Month, uint16_t& Year);
// One day back; before 1 January of year 0 comes 31 December 99. A Month
// outside 1..12 on the 1st leaves the date unchanged.
void DecDate(uint16_t& Day, uint16_t& Month, uint16_t& Year);
inline void IncDate(Date_T& D) {
    IncDate(D.Day, D.Month, D.Year);
}
inline void DecDate(Date_T& D) {
    DecDate(D.Day, D.Month, D.Year);
}

// Day 1 to the month's last (a year divisible by 4 has 29 February).
bool IsCalendarDate(uint16_t Day, uint16_t Month, uint16_t Year);
bool IsLastDayOfMonth(uint16_t Day, uint16_t Month, uint16_t Year);
// Julian day number (March-based months).
int32_t DateToDayNumber(int32_t Day, int32_t Month, int32_t Year);
// 1 = Monday .. 7 = Sunday; needs the four-digit year.
uint8_t GetWeekday(uint16_t Day, uint16_t Month, uint16_t Year);
// 1 for 1 January (same leap rule as IncDate); a Month outside 1..12 gives Day.
uint16_t GetDayOfYear(uint16_t Day, uint16_t Month, uint16_t Year);

// True when date 1 lies after date 2. Years are compared modulo 100 inside a
// 50-year window; one unknown year (80) makes both unknown, and between two
// unknown years a month more than 6 months earlier counts as next year.
bool IsDateAfter(uint16_t Year1, uint16_t Month1, uint16_t Day1, uint16_t Year2, uint16_t Month2,
                 uint16_t Day2);
// IsDateAfter, or all three fields identical (years unreduced).
bool IsDateAfterOrEqual(uint16_t Year1, uint16_t Month1, uint16_t Day1, uint16_t Year2,
                        uint16_t Month2, uint16_t Day2);
// Day and Month equal and, unless either Year is YEAR_UNKNOWN, Year mod 100.
bool IsSameDate(const Date_T& A, const Date_T& B);
inline void CopyDate(const Date_T& Src, Date_T& Dst) {
    Dst = Src;
}
inline void ClearDate(Date_T& D) {
    D = Date_T{0, 0, YEAR_UNKNOWN};
}

// ---- Times of day as text -----------------------------------------------------

// Second - First for two HH:MM:SS texts, as HH:MM:SS (midnight passed when
// negative); empty when a field of either is not a number.
std::string SubtractHms(std::string_view First, std::string_view Second);

} // namespace qv
