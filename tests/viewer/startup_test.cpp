#include "viewer/startup.h"

#include <gtest/gtest.h>

#include "analysis/day_loader.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/dialogs.h"
#include "foundation/run_env.h"
#include "screen_fixture.h"
#include "viewer/command_line.h"

namespace qv {
namespace {

class StartDayTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetConfigRecords(); }
    void TearDown() override { ResetConfigRecords(); }
    Date_T Start(std::vector<std::string> Args) {
        ResetConfigRecords();
        InitDefaults("/tmp/");
        const CommandLinePass1_T Pass1 = ReadCommandLine(Args);
        SetStartDay(Pass1.ViewDate);
        return ViewDate;
    }
};

TEST_F(StartDayTest, GivenDayAndYesterday) {
    const ScopedClockOverride Clock(Date_T{17, 12, 2026});
    EXPECT_EQ(Start({}), (Date_T{17, 12, 2026}));
    EXPECT_EQ(Start({"-D:G"}), (Date_T{16, 12, 2026}));
    EXPECT_EQ(Start({"-D:31-12-1999", "-D:G"}), (Date_T{30, 12, 1999}));
    EXPECT_EQ(Start({"-D:01-03-2000", "-D:G"}), (Date_T{29, 2, 2000}));
    EXPECT_EQ(Start({"-D:01-03-2100", "-D:G"}), (Date_T{29, 2, 2100})) << "year divisible by 4";
    EXPECT_EQ(Start({"-D:01-01-2001", "-D:G"}), (Date_T{31, 12, 2000}));
    EXPECT_EQ(Start({"-D:01-05-2001", "-D:G"}), (Date_T{30, 4, 2001}));
    EXPECT_EQ(Start({"-D:32-12-1999"}), (Date_T{17, 12, 2026})) << "an invalid day: today";
}

TEST(ProgramDir, HomeVariableWins) {
    setenv("QUORVEL_HOME", "/srv/fido", 1);
    EXPECT_EQ(FindProgramDir("/usr/bin/quorvel"), "/srv/fido/");
    unsetenv("QUORVEL_HOME");
    const std::string Dir = FindProgramDir("quorvel");
    ASSERT_FALSE(Dir.empty());
    EXPECT_EQ(Dir.back(), '/');
}

class TextModeTest : public test::HeadlessScreen {
  protected:
    void TearDown() override {
        RunEnv.ScreenLines = 25;
        RunEnv.DetectLines = 0;
        HeadlessScreen::TearDown();
    }
};

TEST_F(TextModeTest, RowsTheTerminalLacksAreReportedAndItsRowsUsed) {
    RunEnv.German = 0;
    RunEnv.DetectLines = 0;
    RunEnv.ScreenLines = 50;
    SetErrorMode(ERROR_MODE_DLG);
    bool Shown = false;
    Term->PushStep([&] {
        const std::string Screen = [&] {
            std::string All;
            for (int Y = 1; Y <= 25; ++Y)
                All += Text(1, Y, 80) + "\n";
            return All;
        }();
        EXPECT_NE(Screen.find("Unable to set the textmode with 50 lines."), std::string::npos)
            << Screen;
        EXPECT_NE(Screen.find("Using already set textmode with 25 lines."), std::string::npos)
            << Screen;
        Shown = true;
        Term->PushBytes("\r");
    });
    SetTextModeLines();
    EXPECT_TRUE(Shown);
    EXPECT_EQ(RunEnv.ScreenLines, 25);
    EXPECT_EQ(Screen.GetRows(), 25);
}

TEST_F(TextModeTest, DetectedRowsAreKeptQuietly) {
    Open(30);
    RunEnv.DetectLines = 1;
    RunEnv.ScreenLines = 25;
    SetTextModeLines();
    EXPECT_EQ(RunEnv.ScreenLines, 30);
}

} // namespace
} // namespace qv
