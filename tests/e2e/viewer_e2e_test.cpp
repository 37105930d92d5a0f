// The viewer on a real terminal: started on the sample system the way the
// README's demo starts it, driven by keys, and the terminal given back as it
// was found.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;

// Every wait polls the screen and returns as soon as the text is there; the
// limit only matters on a slow or heavily loaded machine (sanitizer builds).
constexpr int WAIT_MS = 20000;

// The year the demo shows: the most recent 16 December up to today, the year
// the Binkley log's days (which carry no year) take.
std::string DemoYear() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    int Year = Local.tm_year + 1900;
    if (Local.tm_mon < 11 || Local.tm_mday < 16) --Year;
    return std::to_string(Year);
}

class ViewerE2E : public test::EachViewerTest {
  protected:
    // The demo script inside a shell that shows the terminal's state afterwards.
    std::vector<std::string> Command(const std::string& Options = "") const {
        return test::DemoCommand(Dir.path().string(), Program().Path, " " + Options,
                                 "echo BEFORE-MARK; ");
    }
    static std::string Row(TmuxSession& S, size_t Index) {
        const auto Rows = S.Screen();
        return Index < Rows.size() ? Rows[Index] : std::string();
    }
    static std::string RowWith(TmuxSession& S, std::string_view Text) {
        for (const std::string& Line : S.Screen())
            if (Line.find(Text) != std::string::npos) return Line;
        return {};
    }
    static bool Shows(TmuxSession& S, std::string_view Text) {
        return S.WaitForText(Text, WAIT_MS);
    }

    // Waits for the program to have written Text into its file Name.
    bool FileHolds(std::string_view Name, std::string_view Text) const {
        for (int Waited = 0; Waited < WAIT_MS; Waited += 50) {
            if (std::filesystem::exists(Dir.path() / Name) &&
                Dir.read(Name).find(Text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    const std::string Year = DemoYear();
};

TEST_P(ViewerE2E, MoveSwitchChangeDayAndTaskHelpAndQuit) {
    TmuxSession S(Command(), 100, 30);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();
    // 80 columns at the left of a wider terminal, the rows follow the terminal.
    EXPECT_NE(Row(S, 0).find(Program().Title), std::string::npos) << Row(S, 0);
    EXPECT_NE(Row(S, 29).find("F1 - Help"), std::string::npos) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("16.12." + Year), std::string::npos) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("Anna Schmidt"), std::string::npos);

    S.SendKeys({"Down"});
    ASSERT_TRUE(Shows(S, "Level: 100")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("Hans Mustermann"), std::string::npos);

    S.SendKeys({"F4"});
    ASSERT_TRUE(Shows(S, "Outbound")) << S.ScreenText();
    ASSERT_TRUE(Shows(S, "The Fine BBS")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("0.24 EUR"), std::string::npos) << S.ScreenText();
    S.SendKeys({"Space"});
    ASSERT_TRUE(Shows(S, "Inbound")) << S.ScreenText();

    S.SendKeys({"Left"});
    ASSERT_TRUE(Shows(S, "15.12." + Year)) << S.ScreenText();
    ASSERT_TRUE(Shows(S, "Point of No Return")) << S.ScreenText();
    S.SendKeys({"Right"});
    ASSERT_TRUE(Shows(S, "16.12." + Year)) << S.ScreenText();

    // Line 2's Binkley log has no year; its 16 December is the same day.
    S.SendKeys({"C-Right"});
    ASSERT_TRUE(Shows(S, "Task:   2")) << S.ScreenText();
    ASSERT_TRUE(Shows(S, "Tiny Node")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("Point Five"), std::string::npos) << S.ScreenText();
    S.SendKeys({"C-Left"});
    ASSERT_TRUE(Shows(S, "Task:   1")) << S.ScreenText();
    ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();

    // Both lines in one list, each row with its line's number.
    S.SendKeys({"F2"});
    ASSERT_TRUE(Shows(S, "Task:   1-2")) << S.ScreenText();
    ASSERT_TRUE(Shows(S, "Tiny Node")) << S.ScreenText();
    EXPECT_NE(RowWith(S, "Tiny Node").find(" 2 \u2551"), std::string::npos) << S.ScreenText();
    EXPECT_NE(RowWith(S, "Bit Bucket BBS").find(" 1 \u2551"), std::string::npos) << S.ScreenText();
    S.SendKeys({"F2"});
    ASSERT_TRUE(S.WaitForTextGone("Tiny Node", WAIT_MS)) << S.ScreenText();

    S.SendKeys({"F1"});
    ASSERT_TRUE(Shows(S, "switch between inbound and outbound")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForTextGone("switch between inbound and outbound", WAIT_MS))
        << S.ScreenText();

    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
    EXPECT_NE(Screen.find("BEFORE-MARK"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("Bit Bucket BBS"), std::string::npos) << Screen;
}

// F7 and F3 on the real program: the report of the day as a text file under
// the name the dialog offers, then two days of statistics in the viewer.
TEST_P(ViewerE2E, ReportAndStatisticsFromTheirKeys) {
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();
    S.SendKeys({"F7"});
    ASSERT_TRUE(Shows(S, "Create report about:")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(Shows(S, "Create report as:")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(Shows(S, "Path and name of this text file:")) << S.ScreenText();
    S.SendKeys({"Enter"});
    EXPECT_TRUE(FileHolds("REPORT.TXT", "task 1, for 16.12." + Year)) << Dir.read("REPORT.TXT");

    S.SendKeys({"F3"});
    ASSERT_TRUE(Shows(S, "Create statistics using the last")) << S.ScreenText();
    S.SendText("2");
    S.SendKeys({"Enter"});
    ASSERT_TRUE(Shows(S, "Create statistics as:")) << S.ScreenText();
    S.SendKeys({"Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(Shows(S, "15.12." + Year + " - 16.12." + Year)) << S.ScreenText();
    for (int Try = 0; Try < 20; ++Try) {
        S.SendKeys({"Escape"});
        if (S.WaitForTextGone("15.12." + Year + " - 16.12." + Year, 1000)) break;
    }
    ASSERT_TRUE(S.WaitForTextGone("15.12." + Year + " - 16.12." + Year, WAIT_MS)) << S.ScreenText();
    // The list drops keys typed while the day was loaded again: Esc is given
    // until it is taken.
    for (int Try = 0; Try < 20; ++Try) {
        S.SendKeys({"Escape"});
        if (S.WaitForText("EXIT=", 1000)) break;
    }
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
}

TEST_P(ViewerE2E, GermanFromTheCommandLine) {
    TmuxSession S(Command("-L:G"), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(Shows(S, "Fax-Anruf")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("F1 - Hilfe"), std::string::npos) << S.ScreenText();
    S.SendKeys({"F1"});
    ASSERT_TRUE(Shows(S, "Tastenbelegung")) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("Tastenbelegung", WAIT_MS)) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(Shows(S, "EXIT=0")) << S.ScreenText();
}

// A start date that is no date is said in a box on the open screen, not
// painted over; the viewer then shows the day it would have shown anyway.
TEST_P(ViewerE2E, AStartDateThatIsNoDateIsShownInABox) {
    TmuxSession S(Command("-D:31-02-2026"), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(Shows(S, "The start date -D:31-02-2026 is not a date.")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("It was ignored (the form is -D:DD-MM-YYYY)."), std::string::npos)
        << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("is not a date"), std::string::npos) << S.ScreenText();
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
}

INSTANTIATE_TEST_SUITE_P(Builds, ViewerE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
