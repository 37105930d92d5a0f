// The title screen: the panel centred on the screen's rows, its texts in
// their colours, a key waited for and dropped, the list watchers paused
// meanwhile and running again afterwards.
#include "viewer/title_screen.h"

#include <gtest/gtest.h>

#include "foundation/keyboard.h"
#include "foundation/run_env.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"
#include "viewer/watchers.h"

namespace qv {
namespace {

class TitleScreen : public ::testing::Test {
  protected:
    void TearDown() override {
        TestForRereadSemaThread.reset();
        RunEnv.German = 0;
    }
};

TEST_F(TitleScreen, PanelTextsAndColoursStandWhereTheyBelongOn25And50Rows) {
    for (const int Rows : {25, 50}) {
        SCOPED_TRACE(Rows);
        test::HeadlessConsole Console(Rows);
        DrawTitleScreen();
        const int T = (Rows - 19) / 2;
        EXPECT_EQ(Console.Attr(7, T + 1), 0x70); // the grey panel
        EXPECT_EQ(Console.Attr(6, T + 1), 0x07);
        EXPECT_EQ(Console.Attr(10, T + 3), 0x1E); // the band with the logo
        EXPECT_NE(Console.Text(10, T + 3, 60), std::string(60, ' '));
        EXPECT_EQ(Console.Text(70, T + 3, 2), "\xDB\xDB");
        EXPECT_EQ(Console.Attr(70, T + 3), 0x78);
        EXPECT_EQ(Console.Text(30, T + 8, 19), "Version 1.40 Alpha6");
        EXPECT_EQ(Console.Attr(30, T + 8), 0x74);
        EXPECT_EQ(Console.Text(24, T + 10, 30), "The comfortable logfile-viewer");
        EXPECT_EQ(Console.Attr(24, T + 10), 0x71);
        EXPECT_EQ(Console.Text(9, T + 11, 7), "for RA,");
        EXPECT_EQ(Console.Text(8, T + 12, 64), std::string(64, '\xC4'));
        EXPECT_EQ(Console.Char(70, T + 18), 0xDA);
    }
}

TEST_F(TitleScreen, WaitsForAKeyDropsItAndLetsTheListWatchersRunAgain) {
    test::HeadlessConsole Console;
    RunEnv.German = 1;
    TestForRereadSemaThread = std::make_unique<PeriodicThread_T>();
    TestForRereadSemaThread->Start();
    bool PausedWhileShown = false;
    bool German = false;
    Console.Then([&] {
        PausedWhileShown = TestForRereadSemaThread->GetState() == Thread_Paused;
        German = Console.Text(24, 3 + 10, 30) == "Der komfortable Logfile-Viewer";
        Console.Keys("x");
    });
    ShowTitleScreen();
    EXPECT_TRUE(PausedWhileShown);
    EXPECT_TRUE(German);
    EXPECT_EQ(TestForRereadSemaThread->GetState(), Thread_Started);
    EXPECT_FALSE(console::KeyPressed()); // no key is left
}

// "press any key": whatever key comes ends the title screen, Enter and the
// keys of the main window included, and none of them reaches the window.
TEST_F(TitleScreen, AnyKeyEndsIt) {
    namespace keys = test::keys;
    for (const std::string& Key :
         {std::string(keys::Enter), std::string(" "), std::string("q"), std::string(keys::Esc),
          std::string(keys::F1), std::string(keys::Down), std::string(keys::AltX),
          std::string(keys::CtrlEnter)}) {
        SCOPED_TRACE(Key);
        test::HeadlessConsole Console;
        bool Shown = false;
        Console.Then([&] {
            Shown = Console.Text(30, 3 + 8, 19) == "Version 1.40 Alpha6";
            Console.Keys(Key);
        });
        ShowTitleScreen();
        EXPECT_TRUE(Shown);
        EXPECT_FALSE(console::KeyPressed());
    }
}

} // namespace
} // namespace qv
