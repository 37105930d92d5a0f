#pragma once
// The calendar and clock records shared by the whole program.
#include <cstdint>

namespace qv {

// A Year of 80 marks a date read from a log line that carried no year.
inline constexpr uint16_t YEAR_UNKNOWN = 80;

struct Date_T {
    uint16_t Day = 0;
    uint16_t Month = 0;
    uint16_t Year = YEAR_UNKNOWN;
    friend bool operator==(const Date_T&, const Date_T&) = default;
};

struct Time_T {
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Hundredths = 0;
    friend bool operator==(const Time_T&, const Time_T&) = default;
};

// DOS packed date and time: bits 0-4 seconds/2, 5-10 minute, 11-15 hour,
// 16-20 day, 21-24 month, 25-31 year - 1980.
using PackedDateTime_T = uint32_t;

} // namespace qv
