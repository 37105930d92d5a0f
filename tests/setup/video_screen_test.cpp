// The setup's direct-video drawing, checked cell by cell on a headless screen.
#include "setup/screen/video_screen.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

// Draws through the setup's video calls and reads characters and attributes back from a headless
// console of 80 by 25 cells. Drawing calls and the read-back count columns and rows from 1, while
// the calls that size, save and restore rectangles count from 0, so a block saved at 2,3 starts at
// cell 3,4. Several checks rely on each test starting with blank cells in attribute 0x07. The
// cases concentrate on the edges: clipping, swapped corners, shadows cut by the last column and
// buffers too short for their size.
class VideoScreen : public ::testing::Test {
  protected:
    // The console member is constructed before SetUp runs, so the video unit is initialised with
    // the headless screen already in place.
    void SetUp() override { InitVideoUnit(); }
    test::HeadlessConsole Con;
};

TEST_F(VideoScreen, PutCellWritesCharacterAndAttribute) {
    VideoPutCell(5, 3, 'Q', 0x1E);
    EXPECT_EQ(Con.Char(5, 3), 'Q');
    EXPECT_EQ(Con.Attr(5, 3), 0x1E);
}

TEST_F(VideoScreen, WriteStrContinuesOnTheNextRowAndStopsAtTheLastCell) {
    // Columns 78 to 80 take ABC, and the text goes on at column 1 of row 3 with DE.
    VideoWriteStr(78, 2, 0x70, "ABCDE");
    EXPECT_EQ(Con.Text(78, 2, 3), "ABC");
    EXPECT_EQ(Con.Text(1, 3, 2), "DE");
    EXPECT_EQ(Con.Attr(2, 3), 0x70);
    VideoWriteStr(79, 25, 0x70, "XYZ"); // Z would lie beyond the screen
    EXPECT_EQ(Con.Text(79, 25, 2), "XY");
    VideoWriteStr(3, 4, 0x70, "");
    EXPECT_EQ(Con.Char(3, 4), ' ');
}

TEST_F(VideoScreen, WritesOutsideTheScreenAreDropped) {
    // The first four pairs lie one cell beyond the left, right, top and bottom edges.
    for (const auto& [X, Y] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-5, -5}}) {
        VideoPutCell(X, Y, 'X', 0x4F);
        VideoPutAttr(X, Y, 0x4F);
    }
    // Unlike a single cell outside, a rectangle that overlaps the screen is clipped: the part
    // inside is still filled, corner to corner.
    VideoFillRect(-10, -10, 200, 200, CellWord('#', 0x12));
    EXPECT_EQ(Con.Char(1, 1), '#');
    EXPECT_EQ(Con.Char(80, 25), '#');
}

TEST_F(VideoScreen, FillScreenAlternatesEvenAndOddCells) {
    // The first argument goes to odd cells and the second to even ones, counted from 0 across the
    // whole screen: cell 1,1 is number 0 and cell 80,25 is number 1999.
    VideoFillScreen(CellWord('o', 0x21), CellWord('e', 0x12));
    EXPECT_EQ(Con.Char(1, 1), 'e');
    EXPECT_EQ(Con.Char(2, 1), 'o');
    EXPECT_EQ(Con.Attr(2, 1), 0x21);
    EXPECT_EQ(Con.Char(1, 2), 'e'); // 80 columns: row 2 starts on an even cell
    EXPECT_EQ(Con.Char(80, 25), 'o');
}

TEST_F(VideoScreen, FrameDrawsCornersAndEdgesAndLeavesTheInside) {
    // A marker inside the coming frame, to show that neither its character nor its attribute is
    // touched.
    VideoPutCell(5, 5, '*', 0x07);
    VideoFrame(8, 7, 3, 3, 0x1F, DOUBLE_FRAME); // corners in either order
    EXPECT_EQ(Con.Char(3, 3), 0xC9);
    EXPECT_EQ(Con.Char(8, 3), 0xBB);
    EXPECT_EQ(Con.Char(3, 7), 0xC8);
    EXPECT_EQ(Con.Char(8, 7), 0xBC);
    EXPECT_EQ(Con.Char(5, 3), 0xCD);
    EXPECT_EQ(Con.Char(5, 7), 0xCD);
    EXPECT_EQ(Con.Char(3, 5), 0xBA);
    EXPECT_EQ(Con.Char(8, 5), 0xBA);
    EXPECT_EQ(Con.Char(5, 5), '*');
    EXPECT_EQ(Con.Attr(5, 5), 0x07);
}

TEST_F(VideoScreen, FrameOfOneCellKeepsTheBottomRightCorner) {
    // All four corners fall on the same cell, so the bottom right one, 0xBC, has to be what
    // remains.
    VideoFrame(10, 10, 10, 10, 0x1F, DOUBLE_FRAME);
    EXPECT_EQ(Con.Char(10, 10), 0xBC);
}

TEST_F(VideoScreen, BoxGivesTheSamePictureForEitherDiagonal) {
    // Covers 30 by 12 cells, enough for the box and its shadow, with the attribute beside each
    // character so that a difference in colour alone shows up too.
    const auto Picture = [&] {
        std::string P;
        for (int Y = 1; Y <= 12; ++Y)
            for (int X = 1; X <= 30; ++X)
                P += static_cast<char>(Con.Char(X, Y)), P += static_cast<char>(Con.Attr(X, Y));
        return P;
    };
    VideoBox(4, 2, 20, 8, 0x1F, 0x1E, 0x08, DOUBLE_FRAME);
    const std::string First = Picture();
    // Wiped between the boxes; otherwise the earlier picture would still be there and hide a box
    // drawn wrongly.
    VideoFillRect(1, 1, 80, 25, CellWord(' ', 0x07));
    VideoBox(20, 2, 4, 8, 0x1F, 0x1E, 0x08, DOUBLE_FRAME);
    EXPECT_EQ(Picture(), First);
    VideoFillRect(1, 1, 80, 25, CellWord(' ', 0x07));
    VideoBox(4, 8, 20, 2, 0x1F, 0x1E, 0x08, DOUBLE_FRAME);
    EXPECT_EQ(Picture(), First);
    EXPECT_EQ(Con.Attr(10, 5), 0x1E);
    EXPECT_EQ(Con.Attr(4, 2), 0x1F);
}

TEST_F(VideoScreen, ShadowOfOneRowBoxIsOnlyTheRowBelow) {
    // The shadow is shifted two columns right and one row down: under columns 10 to 20 it covers
    // 12 to 22 of row 6. Its right-hand part starts at the box's second row, which a box of one
    // row lacks.
    VideoShadow(10, 5, 20, 5, 0x08);
    EXPECT_EQ(Con.Attr(11, 6), 0x07);
    EXPECT_EQ(Con.Attr(12, 6), 0x08);
    EXPECT_EQ(Con.Attr(22, 6), 0x08);
    EXPECT_EQ(Con.Attr(23, 6), 0x07);
    EXPECT_EQ(Con.Attr(21, 5), 0x07);
}

TEST_F(VideoScreen, ShadowRightOfABoxAndNoneBeyondTheLastColumn) {
    VideoPutCell(21, 3, 'k', 0x4E);
    VideoShadow(10, 2, 20, 6, 0x08);
    EXPECT_EQ(Con.Attr(21, 3), 0x08);
    EXPECT_EQ(Con.Char(21, 3), 'k'); // the character stays
    EXPECT_EQ(Con.Attr(22, 6), 0x08);
    EXPECT_EQ(Con.Attr(21, 2), 0x07); // the first row of the box casts none
    VideoShadow(70, 2, 80, 6, 0x08);  // nothing beyond column 80, no crash
    EXPECT_EQ(Con.Attr(80, 7), 0x08);
}

TEST_F(VideoScreen, RectSizeOfTheScreenAndItsLimit) {
    // Two bytes a cell plus four: 80 * 25 * 2 + 4 = 4004. A 200 by 200 rectangle would need 80004
    // and is held at 65520.
    EXPECT_EQ(VideoRectSize(0, 0, 79, 24), 4004);
    EXPECT_EQ(VideoRectSize(0, 0, 199, 199), 65520);
    EXPECT_EQ(VideoRectSize(0, 0, 0, 0), 6);
}

TEST_F(VideoScreen, SavedRectangleComesBackWhereItWasTaken) {
    VideoWriteStr(3, 4, 0x1E, "Hello");
    const VideoRect_T Saved = VideoSaveRect(2, 3, 6, 3);
    EXPECT_EQ(Saved.Width, 5);
    EXPECT_EQ(Saved.Height, 1);
    // Clearing first means that the text found afterwards can only come from the saved block.
    VideoClearRect(1, 1, 80, 25, 0x07);
    VideoRestoreRect(2, 3, Saved);
    EXPECT_EQ(Con.Text(3, 4, 5), "Hello");
    EXPECT_EQ(Con.Attr(3, 4), 0x1E);
}

TEST_F(VideoScreen, RestoreCutsAtTheRightAndBottomEdges) {
    VideoFillRect(1, 1, 20, 3, CellWord('r', 0x2F));
    const VideoRect_T Block = VideoSaveRect(0, 0, 19, 2);
    VideoClearRect(1, 1, 80, 25, 0x07);
    // The block of 20 by 3 lands on column 71, row 24, so ten columns and two rows of it fit.
    VideoRestoreRect(70, 23, Block);
    EXPECT_EQ(Con.Char(71, 24), 'r');
    EXPECT_EQ(Con.Char(80, 24), 'r');
    EXPECT_EQ(Con.Char(80, 25), 'r');
    EXPECT_EQ(Con.Char(70, 24), ' ');
    VideoRestoreRect(200, 0, Block); // the column is clamped to the last one
    EXPECT_EQ(Con.Char(80, 1), 'r');
    EXPECT_EQ(Con.Char(79, 1), ' ');
}

TEST_F(VideoScreen, SaveClampsCornersAndSortsThem) {
    VideoPutCell(1, 1, 'a', 0x07);
    VideoPutCell(80, 2, 'z', 0x07);
    // The corners become columns 0 to 79 and rows 0 to 1. Cells are stored row by row, so the last
    // cell of the second row is at 80 + 79.
    const VideoRect_T R = VideoSaveRect(100, 1, -4, -2);
    EXPECT_EQ(R.Width, 80);
    EXPECT_EQ(R.Height, 2);
    EXPECT_EQ(R.Cells[0].Char, 'a');
    EXPECT_EQ(R.Cells[80 + 79].Char, 'z');
}

TEST_F(VideoScreen, RestoreOfAShortBufferDoesNothing) {
    // The size claims 100 cells but only 3 are there; the restore must draw none rather than read
    // past the end.
    VideoRect_T Broken;
    Broken.Width = 10;
    Broken.Height = 10;
    Broken.Cells.resize(3, platform::Cell{'x', 0x07});
    VideoRestoreRect(0, 0, Broken);
    EXPECT_EQ(Con.Char(1, 1), ' ');
}

TEST_F(VideoScreen, CursorAndBrightBackgroundFlags) {
    EXPECT_TRUE(Video.CursorVisible);
    EXPECT_FALSE(Video.BrightBackground);
    // The flag in the video record and the state of the console are checked separately, since the
    // two must change together.
    SetCursorVisible(false);
    EXPECT_FALSE(Video.CursorVisible);
    EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Hidden);
    SetCursorVisible(true);
    EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Normal);
    SetBrightBackground(true);
    EXPECT_TRUE(Video.BrightBackground);
    EXPECT_TRUE(Con.Term().BrightBackground());
    SetBrightBackground(false);
    EXPECT_FALSE(Con.Term().BrightBackground());
}

} // namespace
} // namespace qv::setup
