#pragma once
// The title screen of an interactive start (INTRO on): a grey panel with the
// program's name in block letters, its version and what it reads; it stays
// until a key is pressed.
namespace qv {

// Draws the title screen centred on the screen's rows (nothing without a
// terminal).
void DrawTitleScreen();

// Pauses the list watchers, draws the title screen, waits for a key (the
// other duties go on), drops it and resumes the watchers. The main window
// drawn next covers it.
void ShowTitleScreen();

} // namespace qv
