#include "foundation/money.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Money, FormatMoneyTellsNotComputedFromFree) {
    EXPECT_EQ(FormatMoney(-1, 1, 2), "-1.00");
    EXPECT_EQ(FormatMoney(-1, 2, 2), "-1.00");
    EXPECT_EQ(FormatMoney(0, 2, 2), " 0.00");
    EXPECT_EQ(FormatMoney(0, 1, 2), "0.00");
}

TEST(Money, FormatMoneyRoundsPadsAndCuts) {
    EXPECT_EQ(FormatMoney(12.5, 1, 1), "12.5");
    EXPECT_EQ(FormatMoney(1.996, 1, 2), "2.00");
    EXPECT_EQ(FormatMoney(1.5, 1, 2), "1.50");
    EXPECT_EQ(FormatMoney(0.05, 4, 2), "   0.05");
    EXPECT_EQ(FormatMoney(123456789.0, 1, 2), "123456789."); // cut to ten characters
    EXPECT_EQ(FormatMoney(3.14159, 1, 200).size(), 10u);
}

TEST(Money, StrToRealReadsCommaAndStopsAtGarbage) {
    EXPECT_DOUBLE_EQ(StrToReal("0,12"), 0.12);
    EXPECT_DOUBLE_EQ(StrToReal("1.5 DM"), 1.5);
    EXPECT_DOUBLE_EQ(StrToReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(StrToReal(""), 0.0);
    EXPECT_DOUBLE_EQ(StrToReal("  -2.25"), -2.25);
    EXPECT_DOUBLE_EQ(StrToReal("+3"), 3.0);
    EXPECT_DOUBLE_EQ(StrToReal("7e"), 7.0);
    EXPECT_DOUBLE_EQ(StrToReal("1,5,0"), 1.5);
}

// A sum past what 64-bit hundredths hold (only fabricated costs get there)
// is written whole, not clamped to a smaller amount.
TEST(Money, FormatMoneyWholeWritesAnAmountPastTheLimitWhole) {
    EXPECT_EQ(FormatMoneyWhole(9.0e15, 1, 2), "9000000000000000.00");
    EXPECT_EQ(FormatMoneyWhole(9.5e15, 1, 2), "9500000000000000.00");
    EXPECT_EQ(FormatMoneyWhole(1.0e20, 1, 2), "100000000000000000000.00");
    EXPECT_EQ(FormatMoneyWhole(-2.5e16, 1, 1), "-25000000000000000.0");
    EXPECT_EQ(FormatMoneyWhole(1.0e20, 25, 0), "    100000000000000000000");
}

} // namespace
} // namespace qv
