#include "foundation/hms.h"

#include "foundation/numbers.h"
#include "foundation/strings.h"

namespace qv {

namespace {

constexpr int32_t MAX_HMS_SECONDS = 36000000; // 10000 hours

std::string TwoDigits(int32_t Value) {
    return IntToStrZ(Value, 2);
}

} // namespace

std::string SecondsToHms(int32_t Seconds) {
    if (Seconds < 0) Seconds += 86400;
    if (Seconds < 0 || Seconds > MAX_HMS_SECONDS) return "00:00:00";
    return TwoDigits(Seconds / 3600) + ":" + TwoDigits(Seconds % 3600 / 60) + ":" +
           TwoDigits(Seconds % 60);
}

int32_t HmsToSeconds(std::string_view Hms) {
    if (Hms.size() < 8) return 0;
    size_t I = 0;
    int32_t Hours = 0;
    // Five hour digits cover everything SecondsToHms writes; a sixth is refused
    // below, so the sum cannot overflow.
    while (I < Hms.size() && IsAsciiDigit(Hms[I]) && I < 5)
        Hours = Hours * 10 + (Hms[I++] - '0');
    if (I < 2 || I + 6 > Hms.size()) return 0;
    const std::string_view Tail = Hms.substr(I, 6);
    if (Tail[0] != ':' || Tail[3] != ':' || !IsAsciiDigit(Tail[1]) || !IsAsciiDigit(Tail[2]) ||
        !IsAsciiDigit(Tail[4]) || !IsAsciiDigit(Tail[5]))
        return 0;
    return Hours * 3600 + ((Tail[1] - '0') * 10 + (Tail[2] - '0')) * 60 + (Tail[4] - '0') * 10 +
           (Tail[5] - '0');
}

std::string AddHms(std::string_view A, std::string_view B) {
    return SecondsToHms(HmsToSeconds(A) + HmsToSeconds(B));
}

std::string PadTime(std::string_view T) {
    std::string Text(T);
    while (Text.size() < 8)
        Text.insert(0, 1, Text.size() == 2 || Text.size() == 5 ? ':' : '0');
    return Text;
}

std::string PackedTimeToStr(PackedDateTime_T Packed) {
    return TwoDigits((Packed >> 11) & 0x1F) + ":" + TwoDigits((Packed >> 5) & 0x3F) + ":" +
           TwoDigits((Packed & 0x1F) * 2);
}

} // namespace qv
