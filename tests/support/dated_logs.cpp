/*
 * Builds log text dated back from the current moment, turning each day into local time and then
 * into text with strftime.
 */
#include "tests/support/dated_logs.h"

namespace qv::test {

std::tm DaysAgo(int Days) {
    const std::time_t Then = std::time(nullptr) - std::time_t(Days) * 86400;
    std::tm Local{};
    localtime_r(&Then, &Local);
    return Local;
}

std::string FormatDay(const char* Pattern, const std::tm& Day) {
    char Text[80];
    std::strftime(Text, sizeof Text, Pattern, &Day);
    return Text;
}

std::string FdLog(int Days) {
    std::string Log;
    // Counts down to 0, so the oldest day comes first: Days = 2 gives three date lines, today's
    // last.
    for (int D = Days; D >= 0; --D) {
        Log += FormatDay("----------  %a %d %b %y, FrontDoor 2.12.SW\r\n", DaysAgo(D));
        Log += "  08:12:40  RING\r\n  08:12:48  CONNECT 33600/ARQ/V34/LAPM/V42BIS\r\n";
        Log += "+ 08:12:51  Bit Bucket BBS, 2:240/7000\r\n  08:13:40  Session ended\r\n";
    }
    return Log;
}

} // namespace qv::test
