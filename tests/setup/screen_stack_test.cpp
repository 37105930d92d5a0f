// Whole-screen copies around boxes: pushes and pops pair up, also past 12.
#include "setup/screen/screen_stack.h"

#include <gtest/gtest.h>

#include "setup/screen/video_screen.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

TEST(ScreenStack, PopRestoresTheScreenOfThePush) {
    test::HeadlessConsole Con;
    InitScreenStack();
    VideoWriteStr(1, 1, 0x1E, "before");
    PushScreen();
    VideoBox(1, 1, 30, 10, 0x1F, 0x1F, 0x08, DOUBLE_FRAME);
    PopScreen();
    EXPECT_EQ(Con.Text(1, 1, 6), "before");
    EXPECT_EQ(Con.Attr(1, 1), 0x1E);
    EXPECT_EQ(ScreenStackDepth(), 0);
    PopScreen(); // an empty stack: nothing happens
    EXPECT_EQ(Con.Text(1, 1, 6), "before");
}

TEST(ScreenStack, ThirteenPushesAndPopsEndOnTheFirstScreen) {
    test::HeadlessConsole Con;
    InitScreenStack();
    for (int I = 0; I < 13; ++I) {
        VideoPutCell(1, 1, static_cast<uint8_t>('A' + I), 0x07);
        PushScreen();
    }
    EXPECT_EQ(ScreenStackDepth(), MAX_SCREEN_COPIES);
    VideoPutCell(1, 1, 'z', 0x07);
    PopScreen(); // the 13th pop's partner saved nothing: the 12th copy comes back
    EXPECT_EQ(Con.Char(1, 1), 'L');
    for (int I = 0; I < 12; ++I)
        PopScreen();
    EXPECT_EQ(Con.Char(1, 1), 'A');
}

TEST(ScreenStack, PopAllShowsTheOldestCopy) {
    test::HeadlessConsole Con;
    InitScreenStack();
    VideoWriteStr(1, 25, 0x07, "first");
    PushScreen();
    VideoWriteStr(1, 25, 0x07, "second");
    PushScreen();
    VideoWriteStr(1, 25, 0x07, "third!");
    PopAllScreens();
    EXPECT_EQ(Con.Text(1, 25, 6), "first ");
    EXPECT_EQ(ScreenStackDepth(), 0);
}

} // namespace
} // namespace qv::setup
