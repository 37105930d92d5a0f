// The internal log viewer's search and a resize in the real viewer on the
// sample system (F9, the mailer log of line 1): a term typed over the last
// one replaces it, a backward search after End begins with the log's last
// line, and a terminal resized from 80 x 25 to 120 x 40 is drawn whole at
// once, without waiting for a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;
using test::Viewer;

constexpr int WAIT_MS = 20000;

class LogViewerSearchE2E : public test::ViewerTest {
  protected:
    std::vector<std::string> Command() const {
        return test::DemoCommand(Dir.path().string(), Viewer);
    }
    // Alt+F, the term typed, and Enter (Backward: the first check box set;
    // Down: pressed in the field first, as the dialog's "Navigation: TAB,
    // Cursor, Space" invites).
    static void Search(TmuxSession& S, std::string_view Term, bool Backward = false,
                       bool Down = false) {
        S.SendKeys({"M-f"});
        ASSERT_TRUE(S.WaitForText("Search for:", WAIT_MS)) << S.ScreenText();
        if (Down) S.SendKeys({"Down"});
        S.SendText(Term);
        if (Backward) S.SendKeys({"Tab", "Space"});
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForTextGone("Search for:", WAIT_MS)) << S.ScreenText();
    }
    // Row Y (1-based) of the screen, empty beyond its last row.
    static std::string Row(TmuxSession& S, size_t Y) {
        const std::vector<std::string> Rows = S.Screen();
        return Y >= 1 && Y <= Rows.size() ? Rows[Y - 1] : std::string();
    }
};

TEST_F(LogViewerSearchE2E, ANewTermBackwardAfterEndAndAResize) {
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", WAIT_MS)) << S.ScreenText();
    S.SendKeys({"F9"});
    ASSERT_TRUE(S.WaitForText("Mailer log of line 1", WAIT_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("LINE1.LOG", WAIT_MS)) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("F1 - Help", WAIT_MS)) << S.ScreenText();

    // A term, then another typed over it: the second alone is searched.
    ASSERT_NO_FATAL_FAILURE(Search(S, "Jens"));
    ASSERT_TRUE(S.WaitForText("Sysop: Jens Kowalski", WAIT_MS)) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(Search(S, "Peter Wolf", false, true));
    ASSERT_TRUE(S.WaitForText("Sysop: Peter Wolf", WAIT_MS)) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("was not found"), std::string::npos) << S.ScreenText();

    // After Home and End the page shows the log's last 18 lines, from 11:30:00 on; a
    // backward search finds the last line's "Session completed" (16:41:30)
    // and brings it near the middle row, not the one of 10:03:02 above the
    // page.
    S.SendKeys({"Home"});
    ASSERT_TRUE(S.WaitForText("begin of day", WAIT_MS)) << S.ScreenText();
    S.SendKeys({"End"});
    ASSERT_TRUE(S.WaitForText("11:30:00  Calling Zone Gate", WAIT_MS)) << S.ScreenText();
    ASSERT_NO_FATAL_FAILURE(Search(S, "Session completed", true));
    ASSERT_TRUE(S.WaitForTextGone("11:30:00  Calling Zone Gate", WAIT_MS)) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("16:41:30  Session completed"), std::string::npos)
        << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("10:03:02  Session"), std::string::npos) << S.ScreenText();

    // 120 x 40: the viewer's window ends on row 37, the main window's bottom
    // rows stand on rows 39 and 40, all without a key.
    S.Resize(120, 40);
    ASSERT_TRUE(
        test::WaitUntil([&] { return Row(S, 37).find("F1 - Help") != std::string::npos; }, WAIT_MS))
        << S.ScreenText();
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Row(S, 39).find("Calls in/out") != std::string::npos; }, WAIT_MS))
        << S.ScreenText();
    EXPECT_NE(Row(S, 40).find("F1 - Help"), std::string::npos) << S.ScreenText();
    EXPECT_NE(Row(S, 30).find("\u2592"), std::string::npos) << "the desktop beside the window\n"
                                                            << S.ScreenText();

    // Back in the choice of logs, over the main window of 40 rows; then the list.
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForText("Choose one of these log files:", WAIT_MS)) << S.ScreenText();
    EXPECT_NE(Row(S, 39).find("Calls in/out"), std::string::npos) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("Choose one of these log files:", WAIT_MS)) << S.ScreenText();
    EXPECT_NE(Row(S, 4).find("10:02:18 Bit Bucket BBS"), std::string::npos) << S.ScreenText();
    EXPECT_NE(Row(S, 35).find("ENTER - log-extract"), std::string::npos) << S.ScreenText();

    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
}

} // namespace
} // namespace qv
