#pragma once
// The main window's frame: title bar with identity and clock, the desktop, the
// list, state and info windows with their labels, and the two bottom rows; and
// the reading status the day loader shows while it reads a log.
#include <cstdint>
#include <string_view>

namespace qv {

// Rows of the screen the main window is laid out for.
int MainWindowRows();
// The number of list rows, R = rows - 9.
int ListRows();

// Computes the title-bar columns from the main AKA, BBSNAME and SYSOP.
void ComputeMainHeaderLayout();
// Draws the whole frame (once at start-up and after a resize).
void DrawMainWindow();
// The time in the title bar (the clock watcher calls it).
void DrawClock();
// The state window's task and date.
void DrawStateWindow();
// The list window's inner rows cleared.
void ClearListWindow();

// Shown while the day loader reads a log: the task and date, and an
// information box "Reading logfile ..." (or "Creating Index for ...", or
// "Please wait..."). The rows under the box are saved until
// RestoreReadingStatus.
void ShowReadingStatus(bool PleaseWaitOnly, bool CreatingIndex, std::string_view LogName);
void RestoreReadingStatus();
// Hands the two to the day loader.
void RegisterReadingStatus();

} // namespace qv
