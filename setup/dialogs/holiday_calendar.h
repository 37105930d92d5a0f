#pragma once
// The holiday calendar: one month at a time in a small box, the holidays of
// COST HOLIDAY marked; Space marks or unmarks the day under the cursor.
// Enter writes the marked days back sorted by month and day as DDMM, Esc
// leaves the list as it was.
#include <array>
#include <string_view>

#include "setup/config/setup_config.h"

namespace qv::setup {

// Days of each month; February always has 29, so 2902 is a valid holiday.
inline constexpr std::array<int, 13> MONTH_DAYS = {0,  31, 29, 31, 30, 31, 30,
                                                   31, 31, 30, 31, 30, 31};

// Day from characters 1..2 and Month from 3..4 of a holiday text, 0 where
// they are not two digits.
void ParseDayMonth(std::string_view Text, int& Day, int& Month);

// True when Enter wrote a list that differs from the one found on entry.
bool EditHolidays(SetupConfig_T& Config);

} // namespace qv::setup
