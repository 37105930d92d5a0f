// The value rules both programs read configuration values by.
#include <gtest/gtest.h>

#include "config/value_forms.h"
#include "foundation/numbers.h"

namespace qv {
namespace {

TEST(ValueForms, NumbersAreTheNumberTheFirstWordBeginsWith) {
    EXPECT_EQ(NumberValue("14 ; two weeks"), 14);
    EXPECT_EQ(NumberValue("5 minutes"), 5);
    EXPECT_EQ(NumberValue("5min"), 5);
    EXPECT_EQ(NumberValue("-1"), -1);
    EXPECT_EQ(NumberValue("none"), NOT_SET_LONG);
    EXPECT_EQ(NumberValue(""), NOT_SET_LONG);
}

TEST(ValueForms, FaxLogKindsInEverySpelling) {
    EXPECT_EQ(FaxLogKindByName("INTERNAL"), FaxLog_T::internal);
    EXPECT_EQ(FaxLogKindByName("intern"), FaxLog_T::internal);
    EXPECT_EQ(FaxLogKindByName("BgFaxLog"), FaxLog_T::bgfax);
    EXPECT_EQ(FaxLogKindByName("TM"), FaxLog_T::tm);
    EXPECT_EQ(FaxLogKindByName("t-mail"), FaxLog_T::tm);
    EXPECT_EQ(FaxLogKindByName("zfax"), FaxLog_T::zfax);
    EXPECT_EQ(FaxLogKindByName("Other"), std::nullopt);
}

TEST(ValueForms, PerTaskValuesNameATaskFrom0To49) {
    std::string_view Value = "[2] FD";
    int Task = 0;
    ASSERT_TRUE(SplitTaskValue(Value, Task));
    EXPECT_EQ(Task, 2);
    EXPECT_EQ(Value, "FD");
    Value = "BINK";
    ASSERT_TRUE(SplitTaskValue(Value, Task));
    EXPECT_EQ(Task, -1);
    EXPECT_EQ(Value, "BINK");
    for (const std::string_view Bad : {"[50] FD", "[x] FD", "[-1] FD"}) {
        Value = Bad;
        EXPECT_FALSE(SplitTaskValue(Value, Task)) << Bad;
    }
}

TEST(ValueForms, SwitchesNewMailAndLines) {
    EXPECT_TRUE(SwitchValue("yes"));
    EXPECT_TRUE(SwitchValue("Ja"));
    EXPECT_FALSE(SwitchValue("+"));
    EXPECT_FALSE(SwitchValue(""));
    EXPECT_TRUE(NewMailFlagMode("L").Check);
    EXPECT_FALSE(NewMailFlagMode("l").ScanFlags);
    EXPECT_TRUE(NewMailFlagMode("Y").ScanFlags);
    EXPECT_FALSE(NewMailFlagMode("N").Check);
    EXPECT_TRUE(DetectLinesValue("detect"));
    EXPECT_FALSE(DetectLinesValue("50"));
}

} // namespace
} // namespace qv
