#include "foundation/screen.h"

#include <gtest/gtest.h>

#include "foundation/keyboard.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"

namespace qv {
namespace {

using test::HeadlessConsole;

void fillScreen(uint8_t attr) {
    for (int y = 1; y <= console::ScreenRows(); ++y)
        for (int x = 1; x <= 80; ++x)
            console::PutCell(x, y, static_cast<uint8_t>('A' + (x + y) % 26), attr);
}

TEST(Screen, TakesTheTerminalsRows) {
    HeadlessConsole con(43);
    EXPECT_EQ(Screen.GetRows(), 43);
    EXPECT_EQ(Screen.GetColumns(), 80);
    EXPECT_EQ(console::ScreenRows(), 43);
}

TEST(Screen, SmallTerminalStillGetsA25RowScreen) {
    HeadlessConsole con(20, 70);
    EXPECT_EQ(Screen.GetRows(), 25);
    console::WriteAt(75, 25, "xyz", 7); // beyond what the terminal shows: kept, not lost
    EXPECT_EQ(con.Text(75, 25, 3), "xyz");
}

TEST(Screen, SaveAndRestoreBringBackCharactersAndAttributes) {
    HeadlessConsole con;
    fillScreen(0x1E);
    const std::string row5 = con.Row(5);
    const uint16_t slot = Screen.SaveRect(10, 4, 20, 3);
    ASSERT_NE(slot, 0);
    console::WriteAt(1, 5, std::string(80, '#'), 0x4F);
    Screen.RestoreRect(slot);
    EXPECT_EQ(con.Text(10, 5, 20), row5.substr(9, 20));
    EXPECT_EQ(con.Attr(10, 5), 0x1E);
    EXPECT_EQ(con.Attr(29, 5), 0x1E);
    EXPECT_EQ(con.Text(1, 5, 9), std::string(9, '#')); // outside the rectangle
    EXPECT_EQ(con.Attr(30, 5), 0x4F);
}

struct Clamp {
    int x, y, w, h;
    int ex, ey, ew, eh;
};

class SaveRectClamping : public ::testing::TestWithParam<Clamp> {};

TEST_P(SaveRectClamping, RectangleIsCutToTheScreen) {
    HeadlessConsole con;
    const Clamp c = GetParam();
    const uint16_t slot = Screen.SaveRect(c.x, c.y, c.w, c.h);
    ASSERT_NE(slot, 0);
    const SavedRect_T& s = Screen.Slots[slot];
    EXPECT_EQ(s.X, c.ex);
    EXPECT_EQ(s.Y, c.ey);
    EXPECT_EQ(s.Width, c.ew);
    EXPECT_EQ(s.Height, c.eh);
    EXPECT_EQ(s.Buffer.size(), static_cast<size_t>(c.ew * c.eh));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveRectClamping,
                         ::testing::Values(Clamp{0, 0, 200, 200, 1, 1, 80, 25},
                                           Clamp{90, 3, 5, 2, 80, 3, 1, 2},
                                           Clamp{70, 20, 20, 10, 70, 20, 11, 6},
                                           Clamp{-3, -1, 10, 3, 1, 1, 10, 3},
                                           Clamp{5, 30, 4, 4, 5, 25, 4, 1}));

TEST(Screen, ThirtySlotsAndTheThirtyFirstIsRefused) {
    HeadlessConsole con;
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(Screen.SaveRect(1, 1, 2, 2), i);
    EXPECT_EQ(Screen.SaveRect(1, 1, 2, 2), 0);
    Screen.RestoreRect(0);  // harmless
    Screen.RestoreRect(31); // harmless
    Screen.RestoreRect(7);
    EXPECT_EQ(Screen.SaveRect(1, 1, 2, 2), 7); // the lowest free slot
}

TEST(Screen, RestoringASlotTwiceRestoresItOnce) {
    HeadlessConsole con;
    console::WriteAt(1, 1, "old", 7);
    const uint16_t slot = Screen.SaveRect(1, 1, 3, 1);
    console::WriteAt(1, 1, "new", 7);
    Screen.RestoreRect(slot);
    EXPECT_EQ(con.Text(1, 1, 3), "old");
    console::WriteAt(1, 1, "two", 7);
    Screen.RestoreRect(slot);
    EXPECT_EQ(con.Text(1, 1, 3), "two");
}

TEST(Screen, SetTextLinesTakesWhatTheTerminalHas) {
    HeadlessConsole con(50);
    uint8_t n = 50;
    Screen.SetTextLines(n);
    EXPECT_EQ(n, 50);
    EXPECT_EQ(Screen.GetRows(), 50);
    EXPECT_TRUE(Screen.ModeChanged);
    // A count the terminal does not have is refused: N comes back as its rows.
    n = 28;
    Screen.SetTextLines(n);
    EXPECT_EQ(n, 50);
    EXPECT_EQ(Screen.GetRows(), 50);
    Screen.Done();
    EXPECT_FALSE(Screen.ModeChanged);
}

TEST(Screen, CursorShowAndHide) {
    HeadlessConsole con;
    EXPECT_TRUE(Screen.CursorHidden); // as built
    Screen.HideCursor();
    console::Refresh();
    EXPECT_EQ(con.Term().Cursor().Shape, platform::CursorShape::Hidden);
    Screen.ShowCursor();
    EXPECT_FALSE(Screen.CursorHidden);
    console::Refresh();
    EXPECT_EQ(con.Term().Cursor().Shape, platform::CursorShape::Normal);
}

TEST(Screen, ResizeTakesTheNewRowsAndCallsTheRepaint) {
    HeadlessConsole con(25);
    int repaints = 0;
    Screen.SetResizeHandler([&] { ++repaints; });
    con.Then([&] { con.Term().SetSize(40, 100); }).Keys("x");
    Keyboard.WaitKey();
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(Screen.GetRows(), 40);
    EXPECT_EQ(console::ScreenRows(), 40);
    Screen.SetResizeHandler(nullptr);
}

TEST(Screen, RestoreAfterTheScreenShrankStaysInside) {
    HeadlessConsole con(50);
    const uint16_t slot = Screen.SaveRect(1, 40, 80, 11);
    console::SetScreenRows(25);
    Screen.RestoreRect(slot); // rows 40-50 no longer exist: nothing written out of bounds
    EXPECT_EQ(console::ScreenRows(), 25);
}

} // namespace
} // namespace qv
