#include "foundation/hms.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Hms, SecondsToHms) {
    struct Case {
        int32_t Seconds;
        const char* Text;
    } const Cases[] = {
        {0, "00:00:00"},         {3725, "01:02:05"},        {86399, "23:59:59"},
        {-60, "23:59:00"},       {-86401, "00:00:00"},      {360000, "100:00:00"},
        {3600000, "1000:00:00"}, {36000000, "10000:00:00"}, {36000001, "00:00:00"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(SecondsToHms(C.Seconds), C.Text) << C.Seconds;
}

TEST(Hms, HmsToSecondsInvertsSecondsToHmsAtEveryLength) {
    for (int32_t Seconds : {0, 59, 3725, 86399, 359999, 360000, 3600000, 36000000})
        EXPECT_EQ(HmsToSeconds(SecondsToHms(Seconds)), Seconds) << Seconds;
}

TEST(Hms, HmsToSecondsRejectsWhatIsNotADuration) {
    EXPECT_EQ(HmsToSeconds("1:00:00"), 0);
    EXPECT_EQ(HmsToSeconds(""), 0);
    EXPECT_EQ(HmsToSeconds("12:3x:00"), 0);
    EXPECT_EQ(HmsToSeconds("12-34-56"), 0);
    EXPECT_EQ(HmsToSeconds("99999999:00:00"), 0);
    EXPECT_EQ(HmsToSeconds("01:02:03 rest"), 3723);
    EXPECT_EQ(HmsToSeconds("25:00:00"), 90000); // hours are not limited to 23
}

TEST(Hms, AddHmsAndPadTime) {
    EXPECT_EQ(AddHms("01:30:00", "00:45:30"), "02:15:30");
    EXPECT_EQ(AddHms("99:00:00", "02:00:00"), "101:00:00");
    EXPECT_EQ(AddHms("101:00:00", "00:00:01"), "101:00:01");
    EXPECT_EQ(PadTime("1:23"), "00:01:23");
    EXPECT_EQ(PadTime("12:34"), "00:12:34");
    EXPECT_EQ(PadTime("5"), "00:00:05");
    EXPECT_EQ(PadTime(""), "00:00:00");
    EXPECT_EQ(PadTime("12:34:56"), "12:34:56");
    EXPECT_EQ(PadTime("123:34:56"), "123:34:56");
}

TEST(Hms, PackedTime) {
    // 13:45:58 on 17 Dec 2026
    const PackedDateTime_T P =
        (46u << 25) | (12u << 21) | (17u << 16) | (13u << 11) | (45u << 5) | 29u;
    EXPECT_EQ(PackedTimeToStr(P), "13:45:58");
}

} // namespace
} // namespace qv
