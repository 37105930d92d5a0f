#pragma once
// Whole-screen copies around every modal box, dialog and menu run: a stack
// of at most 12 copies of the setup's 80 x 25 screen. A push on a full
// stack and a pop on an empty one do nothing, so pushes and pops pair up
// even when the stack was full (the extra pop then restores the copy below).
// The stack is program-wide and lives for the whole run.
namespace qv::setup {

inline constexpr int MAX_SCREEN_COPIES = 12;

void InitScreenStack();
void PushScreen();
// Puts the newest copy back and drops it.
void PopScreen();
// Pops until the stack is empty: the screen then shows the oldest copy.
void PopAllScreens();
int ScreenStackDepth();

} // namespace qv::setup
