#pragma once
// The few screen and key operations the viewer's windows are drawn and driven
// with, on top of the screen and keyboard objects: text at a position in an
// attribute, repeated characters, frames, saved rectangles and keys. Keeps
// the windows' code short and in the terms of the 80-column screen.
#include <cstdint>
#include <string_view>

#include "foundation/keyboard.h"

namespace qv::ui {

// Text at column X, row Y (1-based) in the attribute; nothing wraps or scrolls.
void Write(int X, int Y, std::string_view Text, uint8_t Attr);
// Count times the character Ch from (X, Y).
void Repeat(int X, int Y, uint8_t Ch, int Count, uint8_t Attr);
// Double-line frame with a blank inside.
void Frame(int X1, int Y1, int X2, int Y2, uint8_t Attr);
// Double-line separator across a frame at row Y.
void Separator(int X1, int X2, int Y, uint8_t Attr);
// Copies the cell left of (X, Y) into it.
void CopyCellFromLeft(int X, int Y);

int Rows();
// Saves a rectangle; 0 when it could not be saved (restoring 0 does nothing).
int SaveRect(int X, int Y, int Width, int Height);
void RestoreRect(int Slot);
void CursorHome();

// Waits for a key, running the idle work (watchers) meanwhile, and reads it.
void ReadKey();
// True when a key is waiting; runs the idle work once when none is.
bool KeyPressed();
KeyCode_T Key();
// The character of the last key, -1 for none.
int Char();
void FlushKeys();

} // namespace qv::ui
