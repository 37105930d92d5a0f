#pragma once
// 128-bit arithmetic for sums, rates and roundings of counters that the scan
// holds at the 64-bit limit: made wide, they never wrap, and a result beyond
// 64 bits is held at the limit.
#include <cstdint>
#include <limits>
#include <string>

namespace qv {

__extension__ using WideInt = __int128; // GCC and clang; __extension__ keeps -Wpedantic quiet

// Bytes per second, the one rule for every transfer rate shown: whole bytes,
// the rest cut off (as a mailer logs it); 0 over no time.
inline WideInt BytesPerSecond(WideInt Bytes, WideInt Seconds) {
    return Seconds > 0 ? Bytes / Seconds : 0;
}

// The text of V in decimal, however wide: a figure beyond 64 bits is shown
// whole, never held at a limit.
std::string WideToString(WideInt V);

inline int64_t HeldInt64(WideInt V) {
    if (V > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (V < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(V);
}

} // namespace qv
