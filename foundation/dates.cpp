#include "foundation/dates.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "foundation/numbers.h"

namespace qv {

namespace {

std::mutex ClockMutex;
std::optional<ClockReading_T> ClockOverride;

bool IsLeap(uint16_t Year) {
    return Year % 4 == 0;
}

uint16_t DaysInMonth(uint16_t Month, uint16_t Year) {
    static constexpr uint16_t Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month == 2 && IsLeap(Year)) return 29;
    return Days[Month - 1];
}

bool IsValidMonth(uint16_t Month) {
    return Month >= 1 && Month <= 12;
}

} // namespace

// ---- Clock ------------------------------------------------------------------

void SetClockOverride(std::optional<ClockReading_T> Fixed) {
    std::lock_guard Lock(ClockMutex);
    ClockOverride = Fixed;
}

ScopedClockOverride::ScopedClockOverride(Date_T Date, Time_T Time) {
    std::lock_guard Lock(ClockMutex);
    Previous_ = ClockOverride;
    ClockOverride = ClockReading_T{Date, Time};
}

ScopedClockOverride::~ScopedClockOverride() {
    SetClockOverride(Previous_);
}

ClockReading_T ReadClock() {
    {
        std::lock_guard Lock(ClockMutex);
        if (ClockOverride) return *ClockOverride;
    }
    const auto Now = std::chrono::system_clock::now();
    const std::time_t Seconds = std::chrono::system_clock::to_time_t(Now);
    const auto Millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(Now.time_since_epoch()).count() %
        1000;
    std::tm Local{};
    localtime_r(&Seconds, &Local);
    ClockReading_T R;
    R.Date = Date_T{static_cast<uint16_t>(Local.tm_mday), static_cast<uint16_t>(Local.tm_mon + 1),
                    static_cast<uint16_t>(Local.tm_year + 1900)};
    R.Time = Time_T{static_cast<uint16_t>(Local.tm_hour), static_cast<uint16_t>(Local.tm_min),
                    static_cast<uint16_t>(Local.tm_sec > 59 ? 59 : Local.tm_sec),
                    static_cast<uint16_t>(Millis < 0 ? 0 : Millis / 10)};
    return R;
}

PackedDateTime_T GetPackedNow() {
    const ClockReading_T R = ReadClock();
    return PackDateTime(R.Date, R.Time);
}

Date_T GetToday() {
    return ReadClock().Date;
}
uint16_t GetCurrentDay() {
    return GetToday().Day;
}
uint16_t GetCurrentMonth() {
    return GetToday().Month;
}
uint16_t GetCurrentYear() {
    return GetToday().Year;
}
Time_T GetCurrentTime() {
    return ReadClock().Time;
}

bool IsToday(uint16_t Day, uint16_t Month, uint16_t Year) {
    return GetToday() == Date_T{Day, Month, Year};
}

bool IsYesterday(uint16_t Day, uint16_t Month, uint16_t Year) {
    Date_T D = GetToday();
    DecDate(D);
    return D == Date_T{Day, Month, Year};
}

PackedDateTime_T PackDateTime(const Date_T& Date, const Time_T& Time) {
    const uint32_t Year = Date.Year < 1980 ? 0u : (Date.Year - 1980u) & 0x7Fu;
    return (Year << 25) | ((Date.Month & 0x0Fu) << 21) | ((Date.Day & 0x1Fu) << 16) |
           ((Time.Hour & 0x1Fu) << 11) | ((Time.Minute & 0x3Fu) << 5) |
           ((Time.Second / 2u) & 0x1Fu);
}

Date_T UnpackDate(PackedDateTime_T Packed) {
    return Date_T{static_cast<uint16_t>((Packed >> 16) & 0x1F),
                  static_cast<uint16_t>((Packed >> 21) & 0x0F),
                  static_cast<uint16_t>(1980 + (Packed >> 25))};
}

Time_T UnpackTime(PackedDateTime_T Packed) {
    return Time_T{static_cast<uint16_t>((Packed >> 11) & 0x1F),
                  static_cast<uint16_t>((Packed >> 5) & 0x3F),
                  static_cast<uint16_t>((Packed & 0x1F) * 2), 0};
}

// ---- Calendar ---------------------------------------------------------------

void IncDate(uint16_t& Day, uint16_t& Month, uint16_t& Year) {
    if (!IsValidMonth(Month)) return;
    if (Day < DaysInMonth(Month, Year)) {
        ++Day;
        return;
    }
    Day = 1;
    if (Month < 12) {
        ++Month;
        return;
    }
    Month = 1;
    Year = Year == 99 ? 0 : static_cast<uint16_t>(Year + 1);
}

void DecDate(uint16_t& Day, uint16_t& Month, uint16_t& Year) {
    if (Day >= 2) {
        --Day;
        return;
    }
    if (!IsValidMonth(Month)) return;
    if (Month > 1) {
        --Month;
    } else {
        Month = 12;
        Year = Year == 0 ? 99 : static_cast<uint16_t>(Year - 1);
    }
    Day = DaysInMonth(Month, Year);
}

bool IsCalendarDate(uint16_t Day, uint16_t Month, uint16_t Year) {
    return IsValidMonth(Month) && Day >= 1 && Day <= DaysInMonth(Month, Year);
}

bool IsLastDayOfMonth(uint16_t Day, uint16_t Month, uint16_t Year) {
    const uint16_t OldMonth = Month;
    IncDate(Day, Month, Year);
    return Month != OldMonth;
}

int32_t DateToDayNumber(int32_t Day, int32_t Month, int32_t Year) {
    int32_t M, Y;
    if (Month > 2) {
        M = Month - 3;
        Y = Year;
    } else {
        M = Month + 9;
        Y = Year - 1;
    }
    return (146097 * (Y / 100)) / 4 + (1461 * (Y % 100)) / 4 + (153 * M + 2) / 5 + Day + 1721119;
}

uint8_t GetWeekday(uint16_t Day, uint16_t Month, uint16_t Year) {
    return static_cast<uint8_t>(DateToDayNumber(Day, Month, Year) % 7 + 1);
}

uint16_t GetDayOfYear(uint16_t Day, uint16_t Month, uint16_t Year) {
    if (!IsValidMonth(Month)) return Day;
    uint16_t Count = Day;
    for (uint16_t M = 1; M < Month; ++M)
        Count = static_cast<uint16_t>(Count + DaysInMonth(M, Year));
    return Count;
}

bool IsDateAfter(uint16_t Year1, uint16_t Month1, uint16_t Day1, uint16_t Year2, uint16_t Month2,
                 uint16_t Day2) {
    int Y1 = Year1 % 100;
    int Y2;
    if (Y1 == YEAR_UNKNOWN) {
        Y2 = YEAR_UNKNOWN;
    } else {
        Y2 = Year2 % 100;
        if (Y2 == YEAR_UNKNOWN) Y1 = YEAR_UNKNOWN;
    }
    // Without years, a log running from December into January must put
    // December first: the far earlier month belongs to the next year.
    if (Y1 == YEAR_UNKNOWN && Y2 == YEAR_UNKNOWN) {
        if (Month1 + 6 < Month2)
            Y1 = YEAR_UNKNOWN + 1;
        else if (Month2 + 6 < Month1)
            Y2 = YEAR_UNKNOWN + 1;
    }
    if (Y1 != Y2) return (Y1 > Y2 && Y1 - Y2 <= 50) || (Y2 > Y1 && Y2 - Y1 > 50);
    return Month1 > Month2 || (Month1 == Month2 && Day1 > Day2);
}

bool IsDateAfterOrEqual(uint16_t Year1, uint16_t Month1, uint16_t Day1, uint16_t Year2,
                        uint16_t Month2, uint16_t Day2) {
    return IsDateAfter(Year1, Month1, Day1, Year2, Month2, Day2) ||
           (Year1 == Year2 && Month1 == Month2 && Day1 == Day2);
}

bool IsSameDate(const Date_T& A, const Date_T& B) {
    if (A.Day != B.Day || A.Month != B.Month) return false;
    if (A.Year == YEAR_UNKNOWN || B.Year == YEAR_UNKNOWN) return true;
    return A.Year % 100 == B.Year % 100;
}

// ---- Times of day as text -----------------------------------------------------

std::string SubtractHms(std::string_view First, std::string_view Second) {
    auto Field = [](std::string_view S, size_t Pos) {
        return Pos < S.size() ? StrToByte(S.substr(Pos, 2)) : NOT_SET_BYTE;
    };
    const uint8_t Fields[6] = {Field(First, 0),  Field(First, 3),  Field(First, 6),
                               Field(Second, 0), Field(Second, 3), Field(Second, 6)};
    for (uint8_t F : Fields)
        if (F == NOT_SET_BYTE) return {};
    int32_t D = (Fields[3] * 3600 + Fields[4] * 60 + Fields[5]) -
                (Fields[0] * 3600 + Fields[1] * 60 + Fields[2]);
    if (D < 0) D += 86400;
    return IntToStrZ(D / 3600, 2) + ":" + IntToStrZ(D % 3600 / 60, 2) + ":" + IntToStrZ(D % 60, 2);
}

} // namespace qv
