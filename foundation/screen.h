#pragma once
// The screen object: rows and columns of the text screen, the cursor, the
// number of text lines, and 30 slots of saved rectangles that every box
// puts back when it closes. Drawing itself goes through the console
// (platform/console.h).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/cell_buffer.h"

namespace qv {

inline constexpr int MAX_SAVED_RECTS = 30;

struct SavedRect_T {
    uint8_t X = 0; // upper-left cell, 1-based
    uint8_t Y = 0;
    uint8_t Width = 0;
    uint8_t Height = 0;
    bool InUse = false;
    std::vector<platform::Cell> Buffer; // Width x Height cells, row by row
};

class Screen_T {
  public:
    Screen_T() = default;
    // Takes the rows of the terminal (25 without one); all slots free.
    void Init();
    // Frees every saved rectangle and shows the cursor.
    void Done();

    // Saves the cells of a rectangle; the slot number 1..30, or 0 when all are
    // in use. A corner left of or above the screen moves to column or row 1,
    // one beyond it to the last; the size is cut at the screen's edges.
    uint16_t SaveRect(int X, int Y, int Width, int Height);
    // Puts slot 1..30 back and frees it; any other number, or a free slot, does nothing.
    void RestoreRect(int Slot);

    uint8_t GetRows() const { return Rows; }
    uint8_t GetColumns() const { return Columns; }
    void ShowCursor();
    void HideCursor();

    // Asks for N text lines. A terminal cannot change its size: when it has
    // not N rows the request is refused and N comes back as the rows it has,
    // which the screen then uses.
    void SetTextLines(uint8_t& N);
    // Nothing to switch back on a terminal; forgets the change.
    void RestoreVideoMode() { ModeChanged = false; }

    // The terminal's window changed size: take its rows and call the handler
    // (the program repaints). Called from the keyboard's idle loop. A
    // terminal smaller than 80 x 25 is first waited for (terminal_size.h);
    // Esc there ends the run with exit code 0.
    void HandleTerminalResize();
    void SetResizeHandler(std::function<void()> Handler) { resizeHandler_ = std::move(Handler); }

    bool CursorHidden = true;
    uint8_t Rows = 25;
    uint8_t Columns = 80;
    bool ModeChanged = false;
    std::array<SavedRect_T, MAX_SAVED_RECTS + 1> Slots{}; // 1..30; 0 unused

  private:
    std::function<void()> resizeHandler_;
};

extern Screen_T Screen;

void InitScreenUnit();

} // namespace qv
