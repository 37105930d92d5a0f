// Reports and statistics on the sample system: the batch report of
// 16 December against its expected text, and the interactive dialogs of F7
// and F3 (Alt+R, Alt+S) driven by keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "analysis/temp_files.h"
#include "config/config_records.h"
#include "foundation/dialogs.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "output/report.h"
#include "output/statistics.h"
#include "sample_system.h"
#include "tests/support/headless_console.h"
#include "viewer/main_loop.h"
#include "viewer/report_dialogs.h"
#include "viewer/session_list.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace keys = test::keys;

constexpr const char* F3 = "\x1bOR";
constexpr const char* F7 = "\x1b[18~";
constexpr const char* AltR = "\x1br";
constexpr const char* AltS = "\x1bs";

class SampleReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ProgramTitle = "Quorvel v1.40a6";
        ASSERT_TRUE(Sample.Configure()) << Sample.Messages();
        test::SampleSystem::ResetListState();
        fs::copy_file(std::string(QV_BINARY_DIR) + "/viewer/QUORV.DAT",
                      Sample.Dir().path() / "QUORV.DAT");
    }
    void TearDown() override {
        FreeAllSessions();
        RunEnv.WorkMode = ModeInteractive;
        SetErrorMode(ERROR_MODE_DLG);
    }
    std::string Read(std::string_view Name) const { return Sample.Dir().read(Name); }
    std::string Expected(std::string_view Name) const {
        return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(Name));
    }
    // Runs one command as the main loop does after the list returned it.
    int16_t Command(std::string_view Key, std::string_view DialogKeys,
                    std::function<void()> Then = {}) {
        Console.Keys(Key);
        Console.Keys(DialogKeys);
        if (Then) Console.Then(std::move(Then));
        const int32_t Code = ShowSessionList(1, InboundCount, false);
        ReloadFlags_T Flags;
        EXPECT_TRUE(RunListCommand(Code, Flags));
        return Code;
    }

    test::SampleSystem Sample;
    test::HeadlessConsole Console;
};

// The batch report of both lines mixed, as cron would make it.
TEST_F(SampleReportTest, BatchReportOfADayMatchesItsExpectedText) {
    RunEnv.WorkMode = ModeAuto;
    SetErrorMode(ERROR_MODE_SCROLL);
    Options.MixTasks = 1;
    Options.ReportOutput = 1;
    CfgStrings.ReportText = Sample.Dir().dir() + "REPORT.TXT";
    const OutputRunResult_T R = RunReport(MakeOutputEnv());
    EXPECT_FALSE(R.Failed);
    EXPECT_EQ(Read("REPORT.TXT"), Expected("sample_report_16dec.txt"));
}

TEST_F(SampleReportTest, BatchStatisticsOfThreeDays) {
    RunEnv.WorkMode = ModeAuto;
    SetErrorMode(ERROR_MODE_SCROLL);
    Options.StatOutput = 1;
    Options.StatDays = 3;
    Options.DailyStatAlways = 1;
    CfgStrings.StatistText = Sample.Dir().dir() + "STATIST.TXT";
    EXPECT_FALSE(RunBatchStatistics(MakeOutputEnv()).Failed);
    EXPECT_EQ(Read("STATIST.TXT"), Expected("sample_statistics_14-16dec.txt"));
}

class SampleDialogTest : public SampleReportTest {
  protected:
    void SetUp() override {
        SampleReportTest::SetUp();
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    }
};

TEST_F(SampleDialogTest, F7AsksScopeKindAndFileNameAndWritesTheReport) {
    const std::string Name = Sample.Dir().dir() + "F7.TXT";
    // Current task; text file; the name typed over the default.
    EXPECT_EQ(Command(F7, std::string(keys::Enter) + keys::Enter + Name + keys::Enter), CMD_REPORT);
    const std::string Text = Read("F7.TXT");
    EXPECT_NE(Text.find("task 1, for 16.12.2026"), std::string::npos) << Text;
    EXPECT_EQ(Options.ReportOutput, 1);
    EXPECT_EQ(Options.MixTasks, 0);
}

TEST_F(SampleDialogTest, EscInAnyDialogMakesNothing) {
    for (const std::string& Keys : {std::string(keys::Esc), std::string(keys::Enter) + keys::Esc}) {
        EXPECT_EQ(Command(AltR, Keys), CMD_REPORT);
    }
    EXPECT_EQ(Command(AltS, keys::Esc), CMD_STATISTICS);
    EXPECT_FALSE(fs::exists(Sample.Dir().path() / "REPORT.TXT"));
    EXPECT_FALSE(fs::exists(Sample.Dir().path() / "STATIST.TXT"));
}

TEST_F(SampleDialogTest, F3AsksTheDaysAndShowsTheStatisticsOnScreen) {
    const uint8_t Remembered = Options.StatOutput;
    std::string Shown;
    const auto Leave = [this, &Shown] {
        for (int Y = 0; Y < 25; ++Y)
            Shown += Console.Row(Y) + "\n";
        Console.Keys(keys::Esc);
    };
    // 2 days, the fourth kind (window on screen); the viewer is left with Esc.
    EXPECT_EQ(
        Command(F3,
                std::string("2") + keys::Enter + keys::Down + keys::Down + keys::Down + keys::Enter,
                Leave),
        CMD_STATISTICS);
    EXPECT_NE(Shown.find("Call statistics of 2:240/1000 (Hans Mustermann), 15.12.2026 - "
                         "16.12.2026"),
              std::string::npos)
        << Shown;
    EXPECT_NE(Shown.find("F1 - Help"), std::string::npos) << Shown;
    EXPECT_EQ(Options.StatOutput, Remembered) << "the screen is not remembered";
    EXPECT_FALSE(fs::exists(OwnScratchName(Sample.Dir().dir(), "QUORV01")))
        << "the scratch file is gone";
}

} // namespace
} // namespace qv
