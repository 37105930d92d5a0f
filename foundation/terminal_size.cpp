#include "foundation/terminal_size.h"

#include <vector>

#include "foundation/keyboard.h"
#include "foundation/run_env.h"
#include "platform/cell_buffer.h"
#include "platform/console.h"

namespace qv {

namespace {

constexpr uint8_t TEXT_ATTR = 0x07;

// The text from column 1 of the top rows, split after its comma when the
// terminal is too narrow for it in one row.
void showTooSmall() {
    const int Columns = console::TerminalColumns();
    const int Rows = console::TerminalRows();
    platform::CellBuffer& Cells = console::Cells();
    Cells.Fill(1, 1, Cells.Columns(), Cells.Rows(), platform::Cell{' ', TEXT_ATTR});
    const std::string Text = TerminalTooSmallText(Columns, Rows);
    std::vector<std::string> Lines;
    const size_t Comma = Text.find(", ");
    if (static_cast<int>(Text.size()) > Columns && Comma != std::string::npos) {
        Lines.push_back(Text.substr(0, Comma + 1));
        Lines.push_back(Text.substr(Comma + 2));
    } else {
        Lines.push_back(Text);
    }
    Lines.emplace_back(Lang("Esc - Exit", "Esc - Ende"));
    int Y = 1;
    for (const std::string& Line : Lines)
        console::WriteAt(1, Y++, Line, TEXT_ATTR);
    console::Refresh();
}

} // namespace

bool TerminalLargeEnough() {
    return !console::IsOpen() || (console::TerminalColumns() >= MIN_TERMINAL_COLUMNS &&
                                  console::TerminalRows() >= MIN_TERMINAL_ROWS);
}

std::string TerminalTooSmallText(int Columns, int Rows) {
    const std::string Size = std::to_string(Columns) + " x " + std::to_string(Rows);
    return RunEnv.German ? "braucht mindestens 80 x 25, dieses Terminal hat " + Size
                         : "needs at least 80 x 25, this terminal has " + Size;
}

bool WaitForLargeEnoughTerminal() {
    if (TerminalLargeEnough()) return true;
    const std::vector<platform::Cell> Kept = console::Cells().Cells();
    const int KeptRows = console::ScreenRows();
    bool Large = false;
    showTooSmall();
    for (;;) {
        if (console::TakeResize()) {
            if (TerminalLargeEnough()) {
                Large = true;
                break;
            }
            showTooSmall();
        }
        if (console::KeyPressed()) {
            Keyboard.ReadKey();
            if (Keyboard.GetKeyCode() == KEY_ESC) break;
            continue;
        }
        Keyboard.ReleaseTimeSlice();
        Keyboard.PollTimers();
    }
    // The cells as they were; a caller that takes the new size repaints.
    platform::CellBuffer& Cells = console::Cells();
    if (Cells.Rows() == KeptRows) {
        const int Columns = Cells.Columns();
        for (size_t I = 0; I < Kept.size(); ++I)
            Cells.Put(static_cast<int>(I % static_cast<size_t>(Columns)) + 1,
                      static_cast<int>(I / static_cast<size_t>(Columns)) + 1, Kept[I]);
    }
    console::Refresh();
    return Large;
}

} // namespace qv
