#include "foundation/wide_int.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv {
namespace {

TEST(WideInt, FiguresPastSixtyFourBitsAreWrittenWhole) {
    const WideInt Max64 = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(WideToString(0), "0");
    EXPECT_EQ(WideToString(-7), "-7");
    EXPECT_EQ(WideToString(Max64), "9223372036854775807");
    EXPECT_EQ(WideToString(Max64 * 2 + 2), "18446744073709551616");
    EXPECT_EQ(WideToString(-(Max64 * 2 + 2)), "-18446744073709551616");
    // The lowest value has no positive counterpart.
    const WideInt Lowest = -(WideInt{1} << 126) * 2;
    EXPECT_EQ(WideToString(Lowest), "-170141183460469231731687303715884105728");
}

// One rule for a rate: whole bytes a second, cut; 0 over no time.
TEST(WideInt, BytesPerSecondIsCut) {
    EXPECT_EQ(WideToString(BytesPerSecond(12346, 10)), "1234");
    EXPECT_EQ(WideToString(BytesPerSecond(15859, 10)), "1585");
    EXPECT_EQ(WideToString(BytesPerSecond(100, 0)), "0");
    EXPECT_EQ(WideToString(BytesPerSecond(100, -1)), "0");
}

} // namespace
} // namespace qv
