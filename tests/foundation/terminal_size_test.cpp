// A terminal smaller than 80 x 25 is said on the terminal and waited for,
// at start and after a resize while the program runs.
#include "foundation/terminal_size.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/keyboard.h"
#include "foundation/run_env.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "platform/headless/headless_terminal.h"
#include "tests/support/headless_console.h"

namespace qv {
namespace {

using test::HeadlessConsole;
namespace keys = test::keys;

TEST(TerminalSize, TheTextNamesTheSizeNeededAndTheSizeThere) {
    RunEnv.German = 0;
    EXPECT_EQ(TerminalTooSmallText(80, 24), "needs at least 80 x 25, this terminal has 80 x 24");
    RunEnv.German = 1;
    EXPECT_EQ(TerminalTooSmallText(79, 30),
              "braucht mindestens 80 x 25, dieses Terminal hat 79 x 30");
    RunEnv.German = 0;
}

TEST(TerminalSize, LargeEnoughAtOnceWithoutWaiting) {
    HeadlessConsole con(25, 80);
    console::WriteAt(1, 1, "the screen", 0x1F);
    EXPECT_TRUE(TerminalLargeEnough());
    EXPECT_TRUE(WaitForLargeEnoughTerminal());
    EXPECT_EQ(con.Text(1, 1, 10), "the screen");
}

// Both ways too small, each too small in one direction only.
TEST(TerminalSize, TooSmallIsSaidUntilItIsResizedLargeEnoughThenTheScreenIsBack) {
    struct Case {
        int Rows, Columns;
        const char* Said;
    };
    for (const Case& C : {Case{24, 80, "needs at least 80 x 25, this terminal has 80 x 24"},
                          Case{40, 79, "needs at least 80 x 25, this terminal has 79 x 40"}}) {
        HeadlessConsole con(C.Rows, C.Columns);
        console::WriteAt(1, 1, "the screen", 0x1F);
        EXPECT_FALSE(TerminalLargeEnough());
        std::string Said, Hint, AfterTooSmallResize;
        con.Then([&] {
            Said = con.RowTrimmed(1);
            Hint = con.RowTrimmed(2);
            // Larger, but not yet large enough: still said, with the new size.
            con.Term().SetSize(24, 100);
        });
        con.Then([&] {
            AfterTooSmallResize = con.RowTrimmed(1);
            con.Term().SetSize(25, 80);
        });
        EXPECT_TRUE(WaitForLargeEnoughTerminal());
        EXPECT_EQ(Said, C.Said);
        EXPECT_EQ(Hint, "Esc - Exit");
        EXPECT_EQ(AfterTooSmallResize, "needs at least 80 x 25, this terminal has 100 x 24");
        EXPECT_EQ(con.Text(1, 1, 10), "the screen") << "the cells as they were";
    }
}

TEST(TerminalSize, OtherKeysAreIgnoredAndEscGivesUp) {
    HeadlessConsole con(24, 80);
    con.Keys("x").Keys(keys::Enter).Keys(keys::Esc);
    EXPECT_FALSE(WaitForLargeEnoughTerminal());
}

TEST(TerminalSize, ANarrowTerminalGetsTheTextOnTwoRows) {
    HeadlessConsole con(25, 40);
    std::string First, Second;
    con.Then([&] {
        First = con.RowTrimmed(1);
        Second = con.RowTrimmed(2);
        con.Keys(keys::Esc);
    });
    EXPECT_FALSE(WaitForLargeEnoughTerminal());
    EXPECT_EQ(First, "needs at least 80 x 25,");
    EXPECT_EQ(Second, "this terminal has 40 x 25");
}

// While the program runs: the resize the key wait notices is waited out; Esc
// there ends the run.
TEST(TerminalSize, EscAfterAResizeWhileRunningEndsTheRun) {
    HeadlessConsole con(30, 80);
    bool Repainted = false;
    Screen.SetResizeHandler([&] { Repainted = true; });
    con.Then([&] { con.Term().SetSize(20, 80); });
    con.Then([&] { con.Keys(keys::Esc); });
    try {
        Keyboard.WaitKey();
        ADD_FAILURE() << "the wait returned";
    } catch (const platform::EndOfRun& End) {
        EXPECT_EQ(End.Code, 0);
    }
    EXPECT_FALSE(Repainted);
    Screen.SetResizeHandler(nullptr);
}

TEST(TerminalSize, AResizeWhileRunningIsWaitedOutAndThenRepainted) {
    HeadlessConsole con(30, 80);
    int Repaints = 0;
    std::string Said;
    Screen.SetResizeHandler([&] { ++Repaints; });
    con.Then([&] { con.Term().SetSize(20, 80); });
    con.Then([&] {
        Said = con.RowTrimmed(1);
        con.Term().SetSize(26, 80);
    });
    con.Then([&] { con.Keys("k"); });
    Keyboard.WaitKey();
    Keyboard.ReadKey();
    EXPECT_EQ(Said, "needs at least 80 x 25, this terminal has 80 x 20");
    EXPECT_EQ(Repaints, 1);
    EXPECT_EQ(Screen.GetRows(), 26);
    Screen.SetResizeHandler(nullptr);
}

} // namespace
} // namespace qv
