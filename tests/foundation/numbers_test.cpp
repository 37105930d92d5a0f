#include "foundation/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

struct ByteCase {
    const char* Text;
    uint8_t Expected;
};

TEST(Numbers, StrToByteReadsTheLeadingNumberOrNotSet) {
    const ByteCase Cases[] = {
        {"", NOT_SET_BYTE}, {" 7", 7},    {"12x", 12}, {"2:", 2},           {"x2", NOT_SET_BYTE},
        {"0", 0},           {"254", 254}, {"+9", 9},   {" ", NOT_SET_BYTE}, {"-", NOT_SET_BYTE},
        {"09", 9},          {"\t3", 3},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(StrToByte(C.Text), C.Expected) << '"' << C.Text << '"';
}

TEST(Numbers, OutOfRangeValuesReadAsNotSetInsteadOfWrapping) {
    EXPECT_EQ(StrToByte("300"), NOT_SET_BYTE);
    EXPECT_EQ(StrToByte("256"), NOT_SET_BYTE);
    EXPECT_EQ(StrToByte("-1"), NOT_SET_BYTE);
    EXPECT_EQ(StrToInt("40000"), NOT_SET_INT);
    EXPECT_EQ(StrToInt("65541"), NOT_SET_INT); // would wrap to 5
    EXPECT_EQ(StrToInt("-32769"), NOT_SET_INT);
    EXPECT_EQ(StrToLong("4294967301"), NOT_SET_LONG);
    EXPECT_EQ(StrToLong("99999999999999999999999999999"), NOT_SET_LONG);
    EXPECT_EQ(StrToLong("-99999999999999999999999999999"), NOT_SET_LONG);
}

TEST(Numbers, StrToIntAndStrToLongKeepSignAndLimits) {
    EXPECT_EQ(StrToInt("-5"), -5);
    EXPECT_EQ(StrToInt("32767"), NOT_SET_INT); // indistinguishable from not set, as designed
    EXPECT_EQ(StrToInt("-32768"), -32768);
    EXPECT_EQ(StrToInt(" 12 34"), 12);
    EXPECT_EQ(StrToLong("123abc"), 123);
    EXPECT_EQ(StrToLong("abc"), NOT_SET_LONG);
    EXPECT_EQ(StrToLong("2147483647"), 2147483647);
    EXPECT_EQ(StrToLong("-2147483648"), INT32_MIN);
    EXPECT_EQ(NOT_SET_LONG, 2147450879);
}

TEST(Numbers, StrToLongSepDropsThousandsSeparators) {
    EXPECT_EQ(StrToLongSep("1.234.567"), 1234567);
    EXPECT_EQ(StrToLongSep("1,234,567"), 1234567);
    EXPECT_EQ(StrToLongSep(","), NOT_SET_LONG);
    EXPECT_EQ(StrToLongSep("12.345 bytes"), 12345);
}

TEST(Numbers, ZeroPaddedText) {
    EXPECT_EQ(IntToStrZ(7, 2), "07");
    EXPECT_EQ(IntToStrZ(123, 2), "123");
    EXPECT_EQ(IntToStrZ(0, 1), "0");
    EXPECT_EQ(IntToStrZ(-5, 1), "-5");
    EXPECT_EQ(IntToStrZ(1, 20), "00000001"); // width capped at the text's capacity
    EXPECT_EQ(LongToStrZ(5, 3), "005");
    EXPECT_EQ(LongToStrZ(2147483647, 1), "2147483647");
}

TEST(Numbers, SixtyFourBitTotalsWithAndWithoutSeparators) {
    EXPECT_EQ(CompToStrSep(1000, 0), "1.000");
    EXPECT_EQ(CompToStrSep(999, 5), "  999");
    EXPECT_EQ(CompToStrSep(123, 0), "123");
    EXPECT_EQ(CompToStrSep(0, 0), "0");
    EXPECT_EQ(CompToStrSep(1000000005, 0), "1.000.000.005");
    EXPECT_EQ(CompToStrSep(123456, 0), "123.456");
    EXPECT_EQ(CompToStrSep(9223372036854775807, 0), "9.223.372.036.854.775.807");
    EXPECT_EQ(CompToStr(1000000005, 0), "1000000005");
    EXPECT_EQ(CompToStr(42, 6), "    42");
    EXPECT_EQ(CompToStr(42, 100), std::string(18, ' ') + "42");
}

TEST(Numbers, FreeMemoryIsAboveTheRecordFloor) {
    EXPECT_GE(GetFreeMemory(), 10000);
}

TEST(Numbers, SmallHelpers) {
    EXPECT_EQ(AbsInteger(-32768), 32768);
    EXPECT_EQ(NonNegative(-3), 0);
    EXPECT_EQ(PowerOfByte(2, 0), 1);
    EXPECT_EQ(PowerOfByte(10, 4), 10000);
    EXPECT_EQ(MinWord(3, 65535), 3);
}

} // namespace
} // namespace qv
