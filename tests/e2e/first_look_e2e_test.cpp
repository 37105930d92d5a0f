// What a new user meets on first start: every warning of the configuration
// is seen in a box on the open screen, a terminal too small for the screen
// is said and waited for, and a terminal that cannot show a full screen is
// refused with a message.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::SLOW_MS;
using test::TmuxSession;

using FirstLookE2E = test::SampleSystemTest;

// The warnings arise while the configuration is read, before the screen
// opens; each is shown once it is open, in the order they arose.
TEST_F(FirstLookE2E, ConfigurationWarningsAreShownInBoxesInTheirOrder) {
    Configure("SHOW_ME_THE_CALLS yes\r\nMAILER FrontDoor\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Unknown keyword in config file", SLOW_MS)) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("\"SHOW_ME_THE_CALLS yes\""), std::string::npos)
        << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("Unknown mailer"), std::string::npos) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Unknown mailer: FRON", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    // The day's load then says why the task's log gives no call.
    ASSERT_TRUE(
        S.WaitForText("Task 1: unknown mailer code (MAILER), its log is not read.", SLOW_MS))
        << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("F1 - Help", SLOW_MS)) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("Unknown mailer"), std::string::npos) << S.ScreenText();
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    // Shown on the screen, not printed on the console before it.
    EXPECT_EQ(Screen.find("Unknown keyword"), std::string::npos) << Screen;
}

// 80 x 24 is the default size of most terminal emulators.
TEST_F(FirstLookE2E, ATerminalSmallerThan80x25IsSaidAndWaitedFor) {
    TmuxSession S(Command(), 80, 24);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("needs at least 80 x 25, this terminal has 80 x 24", SLOW_MS))
        << S.ScreenText();
    S.Resize(80, 25);
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("needs at least"), std::string::npos) << S.ScreenText();

    // The same after a resize while it runs; back at 25 rows, the list again.
    S.Resize(79, 30);
    ASSERT_TRUE(S.WaitForText("needs at least 80 x 25, this terminal has 79 x 30", SLOW_MS))
        << S.ScreenText();
    S.Resize(80, 30);
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    S.Resize(80, 20);
    ASSERT_TRUE(S.WaitForText("this terminal has 80 x 20", SLOW_MS)) << S.ScreenText();
    // Esc there ends the viewer.
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    EXPECT_EQ(LogCount("Quorvel v1.40a6 terminated"), 1u) << Dir.read("QUORV.LOG");
}

TEST_F(FirstLookE2E, ATerminalThatCannotAddressTheCursorIsRefused) {
    TmuxSession S({"sh", "-c",
                   "TERM=dumb QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\"; echo \"EXIT=$?\"; "
                   "exec sleep 60",
                   Dir.path().string(), test::Viewer},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("EXIT=1", SLOW_MS)) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("cannot use terminal type 'dumb': it cannot address the cursor"),
              std::string::npos)
        << S.ScreenText();
}

} // namespace
} // namespace qv
