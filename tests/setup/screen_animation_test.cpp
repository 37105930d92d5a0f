// The Shift+F10 animation: it plays on terminals of several heights and
// leaves the screen, the cursor and the rows exactly as it found them.
#include "setup/tools/screen_animation.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/console_font.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

TEST(AnimationBanner, DropsOneQuoteAtEachEndAndFramesTheText) {
    struct Case {
        std::string_view SaverText, Banner;
    };
    // Only one quote goes at each end, so the doubled quotes keep their inner pair. A text without
    // quotes is framed as it is, and an empty one leaves just the two bars.
    const Case Cases[] = {
        {"", "\xBA\xBA"},
        {"\"Quorvel\"", "\xBAQuorvel\xBA"},
        {"\"\"x\"\"", "\xBA\"x\"\xBA"},
        {"plain", "\xBAplain\xBA"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(AnimationBanner(C.SaverText), C.Banner);
    // The limit of 78 counts the whole banner, which keeps it inside an 80-column row.
    EXPECT_EQ(AnimationBanner(std::string(200, 'x')).size(), 78u);
}

// The parameter is the number of screen rows, taken from the list at INSTANTIATE_TEST_SUITE_P.
class ScreenAnimationTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenAnimationTest, LeavesCellsCursorAndRowsAsTheyWere) {
    const int Rows = GetParam();
    test::HeadlessConsole Con(Rows);
    InitVideoUnit();
    // Neighbouring cells differ in both character and attribute, so a picture put back shifted by
    // a row or column is noticed. Sums above 255 wrap: column 80 of row 1 gives 561, stored as 49.
    for (int Y = 1; Y <= Rows; ++Y)
        for (int X = 1; X <= 80; ++X)
            console::Cells().Put(X, Y,
                                 platform::Cell{static_cast<uint8_t>((X * 7 + Y) & 0xFF),
                                                static_cast<uint8_t>(X + Y * 3)});
    SetBrightBackground(true);
    SetCursorVisible(true);
    console::SetCursorShape(platform::CursorShape::Block);
    console::GotoXY(7, 9);
    // A copy, not a reference, since the animation draws into the same cells.
    const platform::CellBuffer Before = console::Cells();

    // Set inside the callback and read after the animation has ended, so it must live outside the
    // lambda.
    bool SawBanner = false;
    Con.Pause(3)
        .Then([&] {
            EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Hidden);
            // Without a font there is no picture to check, only the hidden cursor.
            if (!HasConsoleFont()) return;
            // At 60 rows only the first 50 are inspected here; the comparison after the run covers
            // them all.
            const int Shown = std::min(Rows, 50);
            for (int Y = 1; Y <= Shown; ++Y)
                for (int X = 1; X <= 80; ++X) {
                    const uint8_t Ch = Con.Char(X, Y);
                    if (Ch == 0xC9) SawBanner = true;
                    // Allowed are the full block, the blank, the double frame and the banner's
                    // "Q". Most characters of the test pattern are not among these, so uncovered
                    // cells are reported.
                    EXPECT_TRUE(Ch == 0xDB || Ch == ' ' || Ch == 0xC9 || Ch == 0xBB || Ch == 0xC8 ||
                                Ch == 0xBC || Ch == 0xCD || Ch == 0xBA || Ch == 'Q')
                        << X << "," << Y << ": " << int(Ch);
                }
        })
        .Keys("x");
    PlayScreenAnimation("\"Q\"");
    if (HasConsoleFont()) {
        EXPECT_TRUE(SawBanner);
    }

    EXPECT_EQ(console::ScreenRows(), Rows);
    // Asserting stops at the first wrong cell instead of reporting up to 4800.
    for (int Y = 1; Y <= Rows; ++Y)
        for (int X = 1; X <= 80; ++X)
            ASSERT_EQ(console::Cells().At(X, Y), Before.At(X, Y)) << X << "," << Y;
    EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Block);
    EXPECT_EQ(console::WhereX(), 7);
    EXPECT_EQ(console::WhereY(), 9);
    EXPECT_TRUE(Video.BrightBackground);
    EXPECT_TRUE(Video.CursorVisible);
    EXPECT_FALSE(console::KeyPressed()); // the key that ended it is used up
}

TEST(ScreenAnimation, WithoutAFontSaysSoAndPutsTheScreenBack) {
    test::HeadlessConsole Con;
    InitVideoUnit();
    VideoWriteStr(1, 12, 0x17, "menu text");
    const platform::CellBuffer Before = console::Cells();
    Con.Then([&] {
           bool Said = false;
           for (int Y = 1; Y <= 25; ++Y)
               Said = Said || Con.Row(Y).find("No console font") != std::string::npos;
           EXPECT_TRUE(Said);
       })
        .Keys("x");
    // Passing false takes the path without a font even in a build that has one.
    PlayScreenAnimation("", false);
    for (int Y = 1; Y <= 25; ++Y)
        EXPECT_EQ(console::Cells().RowText(Y), Before.RowText(Y));
    EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Normal);
}

INSTANTIATE_TEST_SUITE_P(Heights, ScreenAnimationTest, ::testing::Values(25, 30, 50, 60));

TEST(ConsoleFont, GivesTheGlyphsOfCodePage437WhenTheBuildFoundAFont) {
    if (!HasConsoleFont()) GTEST_SKIP() << "built without a console font";
    const auto& G = ConsoleFontGlyphs();
    // Counts the lit pixels of a glyph. Each takes 16 bytes, one per row of 8 pixels, so "A" (65)
    // starts at byte 1040 and a full block has 16 * 8 = 128.
    const auto Lit = [&](uint8_t Ch) {
        int N = 0;
        for (int R = 0; R < 16; ++R)
            N += __builtin_popcount(G[Ch * 16u + static_cast<unsigned>(R)]);
        return N;
    };
    EXPECT_EQ(Lit(' '), 0);
    EXPECT_EQ(Lit(0xDB), 128); // the full block
    EXPECT_GT(Lit('A'), 10);
    EXPECT_GT(Lit(0x01), 10); // the smiling face: control bytes have glyphs
    EXPECT_GT(Lit(0xC9), 5);  // box drawing
}

} // namespace
} // namespace qv::setup
