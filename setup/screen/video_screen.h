#pragma once
// The setup program's direct-video drawing: cells written straight into the
// console's cell buffer (its "video memory"), rectangles saved and put back,
// the cursor and the meaning of attribute bit 7. The setup's screen is
// 80 x 25; every write outside it is dropped, so no caller can reach past
// the buffer, while a string that passes the right edge still continues on
// the next row as it did in video memory.
//
// Drawing coordinates are 1-based (column X, row Y); the rectangle save and
// restore take 0-based corners, as their callers pass column - 1, row - 1.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/cell_buffer.h"

namespace qv::setup {

// The setup's screen geometry; the menu system sizes its desktop from these.
inline constexpr int VIDEO_COLUMNS = 80;
inline constexpr int VIDEO_ROWS = 25;

// The frame characters in the order top-left, top, top-right, right,
// bottom-right, bottom, bottom-left, left.
inline constexpr std::string_view DOUBLE_FRAME = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";

// Program-wide video state (set by InitVideoUnit and the two setters).
struct VideoState_T {
    uint8_t ScreenCols = VIDEO_COLUMNS;
    uint8_t ScreenRows = VIDEO_ROWS;
    bool BrightBackground = false;
    bool CursorVisible = true;
};
extern VideoState_T Video;

// A cell word as video memory holds it: attribute in the high byte.
inline constexpr uint16_t CellWord(uint8_t Ch, uint8_t Attr) {
    return static_cast<uint16_t>(Attr << 8 | Ch);
}

void InitVideoUnit();

void VideoPutCell(int X, int Y, uint8_t Ch, uint8_t Attr);
// Changes the attribute of a cell and keeps its character.
void VideoPutAttr(int X, int Y, uint8_t Attr);
// Writes S rightwards from (X, Y); past the right edge it goes on at the
// start of the next row; past the last cell it is dropped.
void VideoWriteStr(int X, int Y, uint8_t Attr, std::string_view S);
// The whole screen: even cells (row-major, 0-based) get EvenCell, odd ones
// OddCell; with an odd cell count the last cell is left alone.
void VideoFillScreen(uint16_t OddCell, uint16_t EvenCell);
// Corners in any order; the inside is not touched.
void VideoFrame(int X1, int Y1, int X2, int Y2, uint8_t Attr, std::string_view Frame);
void VideoClearRect(int X1, int Y1, int X2, int Y2, uint8_t Attr);
void VideoFillRect(int X1, int Y1, int X2, int Y2, uint16_t Cell);
// The shadow beneath and to the right of a box: only the attributes change.
void VideoShadow(int X1, int Y1, int X2, int Y2, uint8_t Attr);
// Clear, frame and shadow in one.
void VideoBox(int X1, int Y1, int X2, int Y2, uint8_t FrameAttr, uint8_t FillAttr,
              uint8_t ShadowAttr, std::string_view Frame);

// Saved cells of a rectangle, row after row.
struct VideoRect_T {
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<platform::Cell> Cells;
};

// Bytes a saved rectangle takes in video-memory form (2 per cell plus a
// 4-byte header), at most 65520; corners 0-based and in order.
uint16_t VideoRectSize(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Corners 0-based: columns clamped to the screen, rows to at least 0 (rows
// below the screen save as blanks). At most 32758 cells are kept, as the
// 65520-byte buffer held.
VideoRect_T VideoSaveRect(int X1, int Y1, int X2, int Y2);
// Puts a saved rectangle back with its top-left corner at the 0-based
// (X, Y); rows below the screen and cells right of the last column are dropped.
void VideoRestoreRect(int X, int Y, const VideoRect_T& Rect);

void SetCursorVisible(bool On);
// Attribute bit 7: bright backgrounds (true) or blinking (false).
void SetBrightBackground(bool On);

} // namespace qv::setup
