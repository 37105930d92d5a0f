// The detail views in the real viewer on the sample system: Enter on a
// session opens its log extract, Alt+Y its file list, Esc goes back to the
// list each time.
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

class DetailViewsE2E : public test::ViewerTest {
  protected:
    std::vector<std::string> Command() const {
        return test::DemoCommand(Dir.path().string(), Viewer);
    }
    void Walk(int Columns, int Rows) {
        TmuxSession S(Command(), Columns, Rows);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", WAIT_MS)) << S.ScreenText();

        // The first inbound session: its extract, then back.
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForText("10:02:18  CONNECT 28800/ARQ/V34", WAIT_MS)) << S.ScreenText();
        ASSERT_TRUE(S.WaitForText("F1 - Help", WAIT_MS)) << S.ScreenText();
        EXPECT_NE(S.ScreenText().find("LINE1.LOG"), std::string::npos) << S.ScreenText();
        S.SendKeys({"F1"});
        ASSERT_TRUE(S.WaitForText("Available key commands:", WAIT_MS)) << S.ScreenText();
        S.SendKeys({"Escape"});
        ASSERT_TRUE(S.WaitForTextGone("Available key commands:", WAIT_MS)) << S.ScreenText();
        S.SendKeys({"Escape"});
        ASSERT_TRUE(S.WaitForTextGone("10:02:18  CONNECT", WAIT_MS)) << S.ScreenText();
        ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", WAIT_MS)) << S.ScreenText();

        // Its file list, closed with Alt+Y.
        S.SendKeys({"M-y"});
        ASSERT_TRUE(S.WaitForText("Filelist of current session:", WAIT_MS)) << S.ScreenText();
        EXPECT_NE(S.ScreenText().find("00001B58.SU1"), std::string::npos) << S.ScreenText();
        S.SendKeys({"M-y"});
        ASSERT_TRUE(S.WaitForTextGone("Filelist of current session:", WAIT_MS)) << S.ScreenText();

        S.SendKeys({"Escape"});
        std::string Screen;
        ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
    }
};

TEST_F(DetailViewsE2E, EnterOpensTheExtractAndEscReturnsAt80x25) {
    Walk(80, 25);
}

TEST_F(DetailViewsE2E, EnterOpensTheExtractAndEscReturnsAt120x50) {
    Walk(120, 50);
}

} // namespace
} // namespace qv
