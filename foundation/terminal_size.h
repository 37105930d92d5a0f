#pragma once
// The screen needs a terminal of at least 80 x 25 cells. A smaller one would
// silently lose the bottom rows or the right columns, so the program says so
// on the terminal and waits until it is made large enough, at start and
// after every resize while it runs.
#include <string>

namespace qv {

inline constexpr int MIN_TERMINAL_COLUMNS = 80;
inline constexpr int MIN_TERMINAL_ROWS = 25;

// The open terminal has at least 80 x 25 cells (true without a terminal).
bool TerminalLargeEnough();

// "needs at least 80 x 25, this terminal has <columns> x <rows>" in the
// current language.
std::string TerminalTooSmallText(int Columns, int Rows);

// When the terminal is too small: shows the text above on it (with "Esc -
// Exit") and waits, running the background duties as every key wait does,
// until the terminal is resized large enough (true; the screen's cells are
// back as they were) or Esc is pressed (false). True at once when the
// terminal is large enough or none is open.
bool WaitForLargeEnoughTerminal();

} // namespace qv
