// Statistics: the periods, the figures of a block, the blocks per task, and a
// period over a year's end that reaches back before the log begins.
#include <gtest/gtest.h>

#include "analysis/temp_files.h"
#include "foundation/numbers.h"
#include "output/stat_values.h"
#include "output/statistics.h"
#include "output/template_file.h"
#include "tests/analysis/engine_fixture.h"

namespace qv {
namespace {

std::string Data(std::string_view Name) {
    return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name));
}

class StatisticsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClearStatistics();
    }
    void TearDown() override {
        StatValues = StatValues_T{};
        EngineTest::TearDown();
    }
    std::string Build(std::string_view Template, uint8_t Task, uint16_t Days) {
        return BuildStatisticsText(SplitTemplateLines(Template), Task, Days, nullptr, Outp_TXT,
                                   "PID");
    }
};

TEST(StatisticsPeriodTest, DaysOfAMonthlyRun) {
    struct Case {
        Date_T Day;
        uint16_t Days;
    };
    const Case Cases[] = {
        {{31, 3, 1999}, 31},                      // February had 28, the 31st wins
        {{1, 3, 1996}, 29},                       // leap year
        {{1, 3, 1999}, 28},  {{15, 1, 2000}, 31}, // December
        {{30, 5, 1999}, 30},                      // April had 30
        {{31, 5, 1999}, 31},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DaysOfMonthPeriod(C.Day), C.Days) << C.Day.Day << "." << C.Day.Month;
}

TEST(StatisticsPeriodTest, DateOfThePeriod) {
    CfgStrings.DateFormat = "DD.MM.YYYY";
    EXPECT_EQ(StatDateText({5, 3, 1999}, 1), "05.03.1999");
    EXPECT_EQ(StatDateText({3, 1, 2000}, 7), "28.12.1999 - 03.01.2000");
    EXPECT_EQ(StatDateText({1, 3, 1996}, 29), "02.02.1996 - 01.03.1996");
}

TEST_F(StatisticsTest, FiguresOfABlock) {
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    TaskStat_T& T = TaskStats[1];
    T.CallsIn = 1000;
    T.ErrorsIn = 700;
    T.OnlineUsers = 250;
    T.OnlineSecondsIn = 86400;
    T.BytesRecv = 12346;
    T.RecvSeconds = 10; // 1234.6 bytes per second
    SumTaskStatistics(1, 1);
    Options.MinutesOnline = 864;
    const std::string Template = "@DATA@@TASK@ @ERR%_I@ @ERR%_O@ @NOERR_I@ @FCPS_I@ @PART_U@ "
                                 "@AVTIME_I@ @UOC_I@ @UOC_O@\n";
    // One rule for a rate: cut, for the total and a task alike (the report's
    // TOT_IFILES_CPS of the same day is the same figure).
    EXPECT_EQ(Build(Template, 1, 1), "1 70.0 0.0 300 1234 25.0 00:01:26 100.0 0.0\r\n");
    SetTaskStatValues(1, 1);
    EXPECT_EQ(StatValues.FCpsIn, 1234);
    EXPECT_EQ(StatValues.StatTask, "1");
    // No capacity to measure against: no division.
    Options.MinutesOnline = 0;
    EXPECT_EQ(Build("@DATA@@UOC_I@\n", 1, 1), "0.0\r\n");
    EXPECT_EQ(Build("@DATA@@UOC_I@\n", 1, 0), "0.0\r\n");
}

TEST_F(StatisticsTest, BlocksPerTaskFollowDetailedAndShowEmpty) {
    Options.BeginCount = 1;
    Options.MaxTasks = 3;
    Options.MultiLine = 1;
    Options.DetailedStat = 1;
    Options.ShowEmptyStat = 0;
    TaskStats[1].CallsIn = 2;
    TaskStats[3].CallsOut = 1;
    SumTaskStatistics(1, 3);
    const std::string Template = "head\n@DESC@H @STATDATE@\n@DATA@[@TASK@ @COUNT_I@ @COUNT_O@]\n"
                                 "comment\n@DESC@T\n@DATA@never\n@DESC@never\n";
    ViewDate = Date_T{15, 12, 1999};
    EXPECT_EQ(Build(Template, NO_TASK, 1),
              "H 15.12.1999\r\n[1-3 2 1]\r\n[1 2 0]\r\n[3 0 1]\r\nT\r\n");
    Options.ShowEmptyStat = 1;
    EXPECT_EQ(Build(Template, NO_TASK, 1),
              "H 15.12.1999\r\n[1-3 2 1]\r\n[1 2 0]\r\n[2 0 0]\r\n[3 0 1]\r\nT\r\n");
    Options.DetailedStat = 0;
    EXPECT_EQ(Build(Template, NO_TASK, 1), "H 15.12.1999\r\n[1-3 2 1]\r\nT\r\n");
    // Without any @DATA@ line only the description is written.
    EXPECT_EQ(Build("@DESC@only\n", NO_TASK, 1), "only\r\n");
}

TEST_F(StatisticsTest, APeriodOverTheYearsEndAndBeforeTheLog) {
    UseLog(1, MAILER_FD, "FD.LOG", Data("year_end.log"));
    ViewDate = Date_T{1, 1, 2000};
    const std::string Template =
        "@DESC@@STATDATE@\n@DATA@@COUNT_I@ @COUNT_O@ @FCOUNT_I@ @FCOUNT_O@ @FSIZE_I@ @FSIZE_O@\n";
    ASSERT_EQ(LoadPeriod(1, 3), LoadResult_T::Loaded);
    EXPECT_EQ(Build(Template, 1, 3), "30.12.1999 - 01.01.2000\r\n2 1 1 1 1000 3000\r\n");
    ASSERT_EQ(LoadPeriod(1, 2), LoadResult_T::Loaded);
    EXPECT_EQ(Build(Template, 1, 2), "31.12.1999 - 01.01.2000\r\n1 1 0 1 0 3000\r\n");
    // Ten days reach back before the log's first day: the same calls.
    ASSERT_EQ(LoadPeriod(1, 10), LoadResult_T::Loaded);
    EXPECT_EQ(Build(Template, 1, 10), "23.12.1999 - 01.01.2000\r\n2 1 1 1 1000 3000\r\n");
}

TEST_F(StatisticsTest, BatchRunsPickTheirPeriodsByTheDay) {
    UseLog(1, MAILER_FD, "FD.LOG", Data("year_end.log"));
    dir.write("S.TPL", "@DESC@@STATDATE@\n");
    CfgStrings.StatistTemplate = dir.file("S.TPL");
    CfgStrings.StatistText = dir.dir() + "S.TXT";
    Options.StatOutput = 1;
    Options.OverwriteOutput = 0; // append
    Options.CurrentTask = 1;
    Options.MultiLine = 0;
    Options.StatDays = NOT_SET_INT;
    ViewDate = Date_T{31, 12, 1999}; // a Friday, the last of its month
    OutputEnv_T Env;
    Options.WeeklyStatOn = 5;
    Options.MonthlyStatOn = 100;
    Options.DailyStatAlways = 0;
    EXPECT_FALSE(RunBatchStatistics(Env).Failed);
    EXPECT_EQ(dir.read("S.TXT"), "25.12.1999 - 31.12.1999\r\n01.12.1999 - 31.12.1999\r\n");
    Options.WeeklyStatOn = 1;
    Options.MonthlyStatOn = 30;
    EXPECT_FALSE(RunBatchStatistics(Env).Failed);
    EXPECT_EQ(dir.read("S.TXT"),
              "25.12.1999 - 31.12.1999\r\n01.12.1999 - 31.12.1999\r\n31.12.1999\r\n")
        << "neither ran: the daily one";
}

} // namespace
} // namespace qv
