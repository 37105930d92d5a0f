#include "foundation/screen.h"

#include <algorithm>

#include "foundation/terminal_size.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

Screen_T Screen;

void InitScreenUnit() {
    Screen.Init();
}

namespace {

uint8_t terminalRows() {
    return static_cast<uint8_t>(std::clamp(console::TerminalRows(), 25, 255));
}

} // namespace

void Screen_T::Init() {
    ShowCursor();
    CursorHidden = true;
    Columns = 80;
    ModeChanged = false;
    for (auto& s : Slots)
        s = SavedRect_T{};
    Rows = console::IsOpen() ? terminalRows() : 25;
    if (console::IsOpen()) console::SetScreenRows(Rows);
}

void Screen_T::Done() {
    for (auto& s : Slots)
        s = SavedRect_T{};
    if (ModeChanged) RestoreVideoMode();
    ShowCursor();
}

uint16_t Screen_T::SaveRect(int X, int Y, int Width, int Height) {
    X = std::clamp(X, 1, static_cast<int>(Columns));
    Y = std::clamp(Y, 1, static_cast<int>(Rows));
    Width = std::clamp(Width, 0, Columns + 1 - X);
    Height = std::clamp(Height, 0, Rows + 1 - Y);
    int slot = 1;
    while (slot <= MAX_SAVED_RECTS && Slots[slot].InUse)
        ++slot;
    if (slot > MAX_SAVED_RECTS) return 0;
    SavedRect_T& s = Slots[slot];
    s.X = static_cast<uint8_t>(X);
    s.Y = static_cast<uint8_t>(Y);
    s.Width = static_cast<uint8_t>(Width);
    s.Height = static_cast<uint8_t>(Height);
    s.Buffer.clear();
    s.Buffer.reserve(static_cast<size_t>(Width) * Height);
    const platform::CellBuffer& cells = console::Cells();
    for (int r = Y; r < Y + Height; ++r)
        for (int c = X; c < X + Width; ++c)
            s.Buffer.push_back(cells.At(c, r));
    s.InUse = true;
    return static_cast<uint16_t>(slot);
}

void Screen_T::RestoreRect(int Slot) {
    if (Slot < 1 || Slot > MAX_SAVED_RECTS || !Slots[Slot].InUse) return;
    SavedRect_T& s = Slots[Slot];
    platform::CellBuffer& cells = console::Cells();
    size_t i = 0;
    // The screen may have shrunk since: cells beyond it are dropped.
    for (int r = s.Y; r < s.Y + s.Height; ++r)
        for (int c = s.X; c < s.X + s.Width; ++c)
            cells.Put(c, r, s.Buffer[i++]);
    s = SavedRect_T{};
}

void Screen_T::ShowCursor() {
    console::SetCursorShape(platform::CursorShape::Normal);
    CursorHidden = false;
}

void Screen_T::HideCursor() {
    console::SetCursorShape(platform::CursorShape::Hidden);
    CursorHidden = true;
}

void Screen_T::SetTextLines(uint8_t& N) {
    if (console::IsOpen() && console::TerminalRows() != N) N = terminalRows();
    N = std::max<uint8_t>(N, 25);
    if (console::IsOpen()) console::SetScreenRows(N);
    Rows = N;
    ModeChanged = true;
}

void Screen_T::HandleTerminalResize() {
    // Too small to show the screen: said on the terminal until it is large
    // enough; Esc there ends the run.
    if (!WaitForLargeEnoughTerminal()) platform::EndRun(0);
    const uint8_t rows = terminalRows();
    if (rows != Rows) {
        Rows = rows;
        console::SetScreenRows(rows);
    }
    if (resizeHandler_) resizeHandler_();
}

} // namespace qv
