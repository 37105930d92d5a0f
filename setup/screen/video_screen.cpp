/*
 * Draws into the console's cell buffer and copies rectangles out of it and back. Writes go through
 * Store and reads through Load, which both ask OnScreen, so the drawing functions can pass
 * coordinates outside the screen. Boxes are composed of fill, frame and shadow. Save and restore
 * work with 0-based corners and add 1 when they reach a cell. Video records the last cursor and
 * background settings handed to the console.
 */
#include "setup/screen/video_screen.h"

#include <algorithm>
#include <utility>

#include "platform/console.h"

namespace qv::setup {

VideoState_T Video;

namespace {

// Video memory is the console's cell buffer, seen as 80 x 25.
bool OnScreen(int X, int Y) {
    // The second test covers a console buffer smaller than 80 x 25.
    return X >= 1 && Y >= 1 && X <= VIDEO_COLUMNS && Y <= VIDEO_ROWS &&
           console::Cells().Contains(X, Y);
}

void Store(int X, int Y, platform::Cell C) {
    if (OnScreen(X, Y)) console::Cells().Put(X, Y, C);
}

platform::Cell Load(int X, int Y) {
    if (OnScreen(X, Y)) return console::Cells().At(X, Y);
    return platform::Cell{};
}

platform::Cell FromWord(uint16_t Word) {
    // The inverse of CellWord: 0x1E20 becomes a blank (0x20) with attribute 0x1E.
    return platform::Cell{static_cast<uint8_t>(Word & 0xFF), static_cast<uint8_t>(Word >> 8)};
}

void Order(int& A, int& B) {
    if (A > B) std::swap(A, B);
}

} // namespace

void InitVideoUnit() {
    Video = VideoState_T{};
}

void VideoPutCell(int X, int Y, uint8_t Ch, uint8_t Attr) {
    Store(X, Y, platform::Cell{Ch, Attr});
}

void VideoPutAttr(int X, int Y, uint8_t Attr) {
    if (!OnScreen(X, Y)) return;
    platform::Cell C = Load(X, Y);
    C.Attr = Attr;
    Store(X, Y, C);
}

void VideoWriteStr(int X, int Y, uint8_t Attr, std::string_view S) {
    if (S.size() > 255) S = S.substr(0, 255);
    // A linear offset, as in video memory: the right edge does not stop it.
    long Offset = static_cast<long>(Y - 1) * VIDEO_COLUMNS + (X - 1);
    // Characters that fall before the first cell are skipped but still counted. "ABC" at (79, 1)
    // has offsets 78, 79 and 80, so C lands in column 1 of row 2.
    for (const char Ch : S) {
        if (Offset >= 0 && Offset < static_cast<long>(VIDEO_COLUMNS) * VIDEO_ROWS)
            Store(static_cast<int>(Offset % VIDEO_COLUMNS) + 1,
                  static_cast<int>(Offset / VIDEO_COLUMNS) + 1,
                  platform::Cell{static_cast<uint8_t>(Ch), Attr});
        ++Offset;
    }
}

void VideoFillScreen(uint16_t OddCell, uint16_t EvenCell) {
    const int Pairs = VIDEO_COLUMNS * VIDEO_ROWS / 2;
    for (int I = 0; I < Pairs * 2; ++I)
        Store(I % VIDEO_COLUMNS + 1, I / VIDEO_COLUMNS + 1, FromWord(I % 2 ? OddCell : EvenCell));
}

void VideoFrame(int X1, int Y1, int X2, int Y2, uint8_t Attr, std::string_view Frame) {
    // The characters are read by index 0 to 7, so a shorter string would be read past its end.
    if (Frame.size() < 8) return;
    Order(X1, X2);
    Order(Y1, Y2);
    const auto Ch = [&](size_t I) { return static_cast<uint8_t>(Frame[I]); };
    VideoPutCell(X1, Y1, Ch(0), Attr);
    VideoPutCell(X2, Y1, Ch(2), Attr);
    VideoPutCell(X1, Y2, Ch(6), Attr);
    VideoPutCell(X2, Y2, Ch(4), Attr);
    for (int X = X1 + 1; X < X2; ++X) {
        VideoPutCell(X, Y1, Ch(1), Attr);
        VideoPutCell(X, Y2, Ch(5), Attr);
    }
    for (int Y = Y1 + 1; Y < Y2; ++Y) {
        VideoPutCell(X1, Y, Ch(7), Attr);
        VideoPutCell(X2, Y, Ch(3), Attr);
    }
}

void VideoFillRect(int X1, int Y1, int X2, int Y2, uint16_t Cell) {
    Order(X1, X2);
    Order(Y1, Y2);
    // Clipping needs ordered corners: columns 90 to 95 become 90 to 80, and the loop draws
    // nothing.
    X1 = std::max(X1, 1);
    Y1 = std::max(Y1, 1);
    X2 = std::min(X2, VIDEO_COLUMNS);
    Y2 = std::min(Y2, VIDEO_ROWS);
    for (int Y = Y1; Y <= Y2; ++Y)
        for (int X = X1; X <= X2; ++X)
            Store(X, Y, FromWord(Cell));
}

void VideoClearRect(int X1, int Y1, int X2, int Y2, uint8_t Attr) {
    VideoFillRect(X1, Y1, X2, Y2, CellWord(' ', Attr));
}

void VideoShadow(int X1, int Y1, int X2, int Y2, uint8_t Attr) {
    Order(X1, X2);
    Order(Y1, Y2);
    // The shadow is offset two columns right and one row down: a box from (25, 4) to (55, 14)
    // changes columns 27 to 57 of row 15, and columns 56 and 57 of rows 5 to 14.
    for (int X = X1 + 2; X <= X2 + 2; ++X)
        VideoPutAttr(X, Y2 + 1, Attr);
    if (Y2 - Y1 > 0)
        for (int Y = Y1 + 1; Y <= Y2; ++Y) {
            VideoPutAttr(X2 + 1, Y, Attr);
            VideoPutAttr(X2 + 2, Y, Attr);
        }
}

void VideoBox(int X1, int Y1, int X2, int Y2, uint8_t FrameAttr, uint8_t FillAttr,
              uint8_t ShadowAttr, std::string_view Frame) {
    Order(X1, X2);
    Order(Y1, Y2);
    // The fill covers the border cells too, so it must come before the frame.
    VideoClearRect(X1, Y1, X2, Y2, FillAttr);
    VideoFrame(X1, Y1, X2, Y2, FrameAttr, Frame);
    VideoShadow(X1, Y1, X2, Y2, ShadowAttr);
}

namespace {
constexpr int32_t MAX_RECT_BYTES = 65520;
constexpr int32_t MAX_RECT_CELLS = (MAX_RECT_BYTES - 4) / 2;
} // namespace

uint16_t VideoRectSize(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    const int64_t Size =
        (static_cast<int64_t>(X2) - X1 + 1) * (static_cast<int64_t>(Y2) - Y1 + 1) * 2 + 4;
    // Clamped before the cast, which would otherwise wrap at 65536; the whole screen gives 80 * 25
    // * 2 + 4 = 4004.
    return static_cast<uint16_t>(std::clamp<int64_t>(Size, 0, MAX_RECT_BYTES));
}

VideoRect_T VideoSaveRect(int X1, int Y1, int X2, int Y2) {
    X1 = std::clamp(X1, 0, VIDEO_COLUMNS - 1);
    X2 = std::clamp(X2, 0, VIDEO_COLUMNS - 1);
    Y1 = std::max(Y1, 0);
    Y2 = std::max(Y2, 0);
    Order(X1, X2);
    Order(Y1, Y2);
    VideoRect_T Rect;
    // At least 1 after clamping and ordering, so the division below is defined; 80 columns allow
    // 32758 / 80 = 409 rows.
    Rect.Width = static_cast<uint16_t>(X2 - X1 + 1);
    // Only as many rows as the old 65520-byte buffer held.
    const int MaxRows = MAX_RECT_CELLS / Rect.Width;
    Rect.Height = static_cast<uint16_t>(std::min(Y2 - Y1 + 1, MaxRows));
    Rect.Cells.reserve(static_cast<size_t>(Rect.Width) * Rect.Height);
    for (int R = 0; R < Rect.Height; ++R)
        for (int C = 0; C < Rect.Width; ++C)
            Rect.Cells.push_back(Load(X1 + C + 1, Y1 + R + 1));
    return Rect;
}

void VideoRestoreRect(int X, int Y, const VideoRect_T& Rect) {
    // The column limit is the setup's fixed last column.
    X = std::clamp(X, 0, VIDEO_COLUMNS - 1);
    Y = std::max(Y, 0);
    const size_t Needed = static_cast<size_t>(Rect.Width) * Rect.Height;
    // A record with fewer cells than its size states is ignored, as the loop would index past
    // them.
    if (Rect.Cells.size() < Needed) return;
    // Only the copied columns are limited; the index below still steps by the full Width. Twenty
    // saved columns put back at X = 70 show their first ten.
    const int Cols = std::min(VIDEO_COLUMNS - X, static_cast<int>(Rect.Width));
    for (int R = 0; R < Rect.Height && Y + R <= VIDEO_ROWS - 1; ++R)
        for (int C = 0; C < Cols; ++C)
            Store(X + C + 1, Y + R + 1, Rect.Cells[static_cast<size_t>(R) * Rect.Width + C]);
}

void SetCursorVisible(bool On) {
    console::SetCursorShape(On ? platform::CursorShape::Normal : platform::CursorShape::Hidden);
    Video.CursorVisible = On;
}

void SetBrightBackground(bool On) {
    Video.BrightBackground = On;
    console::SetBrightBackground(On);
}

} // namespace qv::setup
