#pragma once
// 128-bit arithmetic for sums, rates and roundings of counters that the scan
// holds at the 64-bit limit: made wide, they never wrap, and a result beyond
// 64 bits is held at the limit.
#include <cstdint>
#include <limits>

namespace qv {

__extension__ using WideInt = __int128; // GCC and clang; __extension__ keeps -Wpedantic quiet

inline int64_t HeldInt64(WideInt V) {
    if (V > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (V < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(V);
}

} // namespace qv
