#pragma once
// A back end that shows the cell buffer and delivers the bytes of key
// presses: ncurses on a real terminal, headless for tests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cell_buffer.h"

namespace qv::platform {

enum class CursorShape : uint8_t { Hidden, Normal, Block };

struct CursorState {
    int X = 1; // 1-based column
    int Y = 1; // 1-based row
    CursorShape Shape = CursorShape::Normal;
};

// Why a wait for input ended. Ended: the end of the run was requested
// (platform/end_request.h: a signal, the terminal gone); nothing was read.
enum class InputWait : uint8_t { Bytes, Timeout, Resized, Ended };

class Terminal {
  public:
    virtual ~Terminal() = default;

    // Size of the terminal in character cells.
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;

    // Shows the buffer and the cursor; only cells changed since the last call
    // are sent. A buffer wider or taller than the terminal is cut at its edges.
    virtual void Present(const CellBuffer& Cells, const CursorState& Cursor) = 0;
    // The next Present sends every cell (after the screen was given away).
    virtual void Invalidate() = 0;

    // Attribute bit 7: blinking (false) or bright background colours (true).
    virtual void SetBrightBackground(bool On) = 0;

    // Appends the bytes the terminal sent to Out. Waits at most TimeoutMs for the
    // first (0: no wait, negative: without limit). ForSequence: the wait is for the
    // rest of a key sequence, not for a new key.
    virtual InputWait ReadInput(std::string& Out, int TimeoutMs, bool ForSequence) = 0;

    // Reads the terminal's size again after a resize; true when it changed.
    virtual bool UpdateSize() = 0;

    virtual void Beep() = 0;

    // Gives the terminal back (an outside program runs) and takes it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    // The terminal's input and output encoding is UTF-8.
    virtual bool Utf8() const { return true; }
};

} // namespace qv::platform
