// Searching and filtering the sample day in the real viewer, and the list
// position and search that SAVE_LAST brings back at the next start.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;
using test::Viewer;

constexpr int WAIT_MS = 20000;

class SessionSearchE2E : public test::ViewerTest {
  protected:
    // The demo, started twice in the same scratch program directory.
    std::vector<std::string> Command() const {
        return test::DemoCommand(Dir.path().string(), Viewer);
    }
    static bool Shows(TmuxSession& S, std::string_view Text) {
        return S.WaitForText(Text, WAIT_MS);
    }
    static bool Gone(TmuxSession& S, std::string_view Text) {
        return S.WaitForTextGone(Text, WAIT_MS);
    }
};

TEST_F(SessionSearchE2E, FilterClearMarkAndTheRestartWithThePositionKept) {
    {
        TmuxSession S(Command(), 80, 25);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(Shows(S, "Noisy Line BBS")) << S.ScreenText();

        // Filter by a text of one session's lines, in any case.
        S.SendKeys({"M-f"});
        ASSERT_TRUE(Shows(S, "String to search:")) << S.ScreenText();
        S.SendText("kiel");
        S.SendKeys({"Enter"});
        ASSERT_TRUE(Gone(S, "Bit Bucket BBS")) << S.ScreenText();
        EXPECT_NE(S.ScreenText().find("Noisy Line BBS"), std::string::npos) << S.ScreenText();
        EXPECT_EQ(S.ScreenText().find("Fax call"), std::string::npos) << S.ScreenText();

        // Ctrl+F clears it; Alt+G shows the BBS callers only, Alt+W the calls
        // without connect.
        S.SendKeys({"C-f"});
        ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();
        // (The list empties the key buffer when it is shown again: one key
        // at a time.)
        S.SendKeys({"M-g"});
        ASSERT_TRUE(Shows(S, "(Mailer)")) << S.ScreenText();
        S.SendKeys({"M-g"});
        ASSERT_TRUE(Shows(S, "(Online)")) << S.ScreenText();
        ASSERT_TRUE(Gone(S, "Bit Bucket BBS")) << S.ScreenText();
        S.SendKeys({"M-g"});
        ASSERT_TRUE(Gone(S, "(Online)")) << S.ScreenText();
        S.SendKeys({"M-w"});
        ASSERT_TRUE(Shows(S, "(no Connect)")) << S.ScreenText();
        S.SendKeys({"M-w"});
        ASSERT_TRUE(Shows(S, "Bit Bucket BBS")) << S.ScreenText();

        // Mark the next session whose lines hold "completed": the fax call,
        // then Noisy Line (Esc repeats the search).
        S.SendKeys({"M-F1"});
        ASSERT_TRUE(Shows(S, "String to search:")) << S.ScreenText();
        S.SendText("completed");
        S.SendKeys({"Tab", "Tab", "Tab", "Right", "Enter"});
        ASSERT_TRUE(Shows(S, "+49 40 5559876")) << S.ScreenText();
        S.SendKeys({"M-f"});
        ASSERT_TRUE(Shows(S, "String to search:")) << S.ScreenText();
        S.SendKeys({"Escape"});
        ASSERT_TRUE(Shows(S, "Peter Wolf")) << S.ScreenText();
        S.SendKeys({"Escape"});
        ASSERT_TRUE(Shows(S, "EXIT=0")) << S.ScreenText();
    }
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(Shows(S, "Peter Wolf")) << "the cursor on Noisy Line again\n" << S.ScreenText();
    S.SendKeys({"M-f"});
    ASSERT_TRUE(Shows(S, "COMPLETED")) << "the saved search\n" << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(Gone(S, "String to search:")) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(Shows(S, "EXIT=0")) << S.ScreenText();
}

} // namespace
} // namespace qv
