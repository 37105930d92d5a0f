#pragma once
// Logs dated from today backwards, for the tests of cutting by days: the
// days a cut keeps change with the date the test runs on.
#include <ctime>
#include <string>

namespace qv::test {

// The local date Days days before today.
std::tm DaysAgo(int Days);
// Day written by a strftime Pattern.
std::string FormatDay(const char* Pattern, const std::tm& Day);
// A FrontDoor log of the last Days days and today: a date line and a call
// per day.
std::string FdLog(int Days);

} // namespace qv::test
