#pragma once
// Durations and times of day as HH:MM:SS text.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/date.h"

namespace qv {

// Hours with at least two digits (more from 100 hours on), minutes and
// seconds with two: 3725 -> '01:02:05'. A negative value gets one day added
// (a difference that crossed midnight); still negative or above 10000 hours
// gives "00:00:00".
std::string SecondsToHms(int32_t Seconds);
// The inverse of SecondsToHms: H..H:MM:SS with two or more hour digits.
// Anything else (shorter than 8 characters, not digits) gives 0.
int32_t HmsToSeconds(std::string_view Hms);
// SecondsToHms of the sum of both.
std::string AddHms(std::string_view A, std::string_view B);
// Completes a short time from a log to eight characters: '1:23' ->
// '00:01:23', '' -> "00:00:00"; eight or more characters stay.
std::string PadTime(std::string_view T);
// Hour, minute and second of a packed date-time, as HH:MM:SS.
std::string PackedTimeToStr(PackedDateTime_T Packed);

} // namespace qv
