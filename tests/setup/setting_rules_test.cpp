// The value rules of the setting dialogs.
#include "setup/config/setting_rules.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace qv::setup;

struct PairCase {
    CutNumber_T Above, To;
    CutField Edited;
    CutNumber_T WantAbove, WantTo;
};

TEST(CutPairRule, EachPairStaysOrderedAndTakesNeverOrGlobalTogether) {
    constexpr std::nullopt_t Global = std::nullopt;
    const PairCase Cases[] = {
        {4000, 5000, CutField::ToSize, 4000, 4000},    // to-size above the limit
        {3000, 5000, CutField::SizeAbove, 5000, 5000}, // limit below the to-size
        {-1, 100000, CutField::SizeAbove, -1, -1},     // "never" for the limit is for both
        {200000, -1, CutField::ToSize, -1, -1},        // "never" for the to-size is for both
        {200000, 100000, CutField::SizeAbove, 200000, 100000},
        {-1, 5000, CutField::ToSize, -1, -1}, // no to-size without a limit
        // An emptied field takes the global value, and so does its partner.
        {Global, 100000, CutField::SizeAbove, Global, Global},
        {200000, Global, CutField::ToSize, Global, Global},
        {Global, -1, CutField::SizeAbove, Global, Global},
        // A number beside a global one: the global value is not known here.
        {3000, Global, CutField::SizeAbove, 3000, Global},
        {Global, 5000, CutField::ToSize, Global, 5000},
        // A number typed beside "never" in the file.
        {200000, -1, CutField::SizeAbove, 200000, -1},
    };
    for (const PairCase& Case : Cases) {
        SCOPED_TRACE(::testing::PrintToString(Case.Above) + " " +
                     ::testing::PrintToString(Case.To));
        SetupLog_T Log;
        Log.Cut1 = Case.Above;
        Log.Cut2 = Case.To;
        ApplyCutPairRule(Log, Case.Edited);
        EXPECT_EQ(Log.Cut1, Case.WantAbove);
        EXPECT_EQ(Log.Cut2, Case.WantTo);
        // The days pair follows the same rule.
        SetupLog_T Days;
        Days.Cut3 = Case.Above;
        Days.Cut4 = Case.To;
        ApplyCutPairRule(Days,
                         Case.Edited == CutField::SizeAbove ? CutField::AfterDays : CutField::Days);
        EXPECT_EQ(Days.Cut3, Case.WantAbove);
        EXPECT_EQ(Days.Cut4, Case.WantTo);
    }
}

TEST(BbsSubstRange, FromBeginCountOverMaxTasksNeverBeyondTask49) {
    SetupConfig_T C;
    C.BeginCount = "1";
    C.MaxTasks = 3;
    EXPECT_EQ(BbsSubstRange(C).First, 1);
    EXPECT_EQ(BbsSubstRange(C).Last, 3);
    C.BeginCount = "0";
    EXPECT_EQ(BbsSubstRange(C).Last, 2);
    C.BeginCount = "45";
    C.MaxTasks = 10;
    EXPECT_EQ(BbsSubstRange(C).Last, 49);
    C.BeginCount = "c";
    C.MaxTasks = 2;
    EXPECT_EQ(BbsSubstRange(C).First, 3);
    EXPECT_EQ(BbsSubstRange(C).Last, 4);
    // As the viewer reads BEGIN_COUNT: two letters are no task (task 1), a
    // number beyond the last task is the last task.
    C.BeginCount = "CD";
    EXPECT_EQ(BbsSubstRange(C).First, 1);
    C.BeginCount = "99";
    EXPECT_EQ(BbsSubstRange(C).First, 49);
}

TEST(CutLogs, TheLettersInOrderAndNeverNone) {
    EXPECT_EQ(CutLogsValue(true, true, true), "MBL");
    EXPECT_EQ(CutLogsValue(false, true, false), "B");
    EXPECT_EQ(CutLogsValue(true, false, true), "ML");
    EXPECT_EQ(CutLogsValue(false, false, false), std::nullopt);
}

TEST(CommaFields, CommaAndSemicolonAreRefused) {
    EXPECT_TRUE(FitsCommaField("O/T-Track Logfile"));
    EXPECT_TRUE(FitsCommaField(""));
    EXPECT_FALSE(FitsCommaField("Smith, Joe"));
    EXPECT_FALSE(FitsCommaField("a;b"));
}

TEST(BeginCount, DigitsOrLettersOnly) {
    EXPECT_EQ(CleanBeginCount("1x2"), "12");
    EXPECT_EQ(CleanBeginCount("a1b"), "a");
    EXPECT_EQ(CleanBeginCount("CD"), "C");
    EXPECT_EQ(CleanBeginCount("12345"), "123");
    EXPECT_EQ(CleanBeginCount(""), "");
}

TEST(MonthlyStat, ADayOrLast) {
    for (const char* Good : {"0", "1", "31", "last", "LAST", "L"})
        EXPECT_TRUE(MonthlyStatAccepted(Good)) << Good;
    for (const char* Bad : {"32", "-1", "", "x", "100"})
        EXPECT_FALSE(MonthlyStatAccepted(Bad)) << Bad;
}

TEST(Choices, ShownAsTheViewerReadsThem) {
    EXPECT_EQ(OluserShowLogChoice("BBS"), 1);
    EXPECT_EQ(OluserShowLogChoice("mailer"), 2);
    EXPECT_EQ(OluserShowLogChoice("ASK"), 3);
    EXPECT_EQ(OluserShowLogChoice("Both"), 1);
    EXPECT_EQ(StartAppChoice(0), 1);
    EXPECT_EQ(StartAppChoice(1), 1);
    EXPECT_EQ(StartAppChoice(2), 2);
}

} // namespace
} // namespace qv::test
