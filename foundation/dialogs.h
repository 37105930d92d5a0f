#pragma once
// The small text-mode widgets the whole viewer shares: double-line frames,
// the one-line editor, a centred input dialog, a centred select box, a
// one-line information box and the error box behind ShowMessage
// (foundation/message_box.h). Boxes are placed for 80 columns and centred
// vertically on the screen's rows; each saves the cells beneath it and puts
// them back. Every wait for a key goes through Keyboard.KeyPressed, so the
// timers keep running while a box is open. Whatever falls outside the
// screen is not drawn.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/keyboard.h"

namespace qv {

// Which characters the line editor accepts.
enum charset_t : uint8_t { CHARSET_ALL = 0, CHARSET_FILE = 1, CHARSET_INT = 2 };

// Where ShowMessage goes: an error box, or console lines (batch runs).
enum ErrorMode_t : uint8_t { ERROR_MODE_DLG = 0, ERROR_MODE_SCROLL = 1 };

// Longest text a caller's string holds, as designed.
inline constexpr size_t DIALOG_TEXT_CAPACITY = 255;

// A double-line box in the current text attribute, its inside blanked.
void DrawDoubleFrame(int X1, int Y1, int X2, int Y2);
// A separator row joining the sides of a double frame.
void DrawSeparator(int X1, int X2, int Y);

// True when the editor accepts the character in the set.
bool CharsetAccepts(charset_t Charset, uint8_t Char);

// Edits Text in place in a field of Width cells at (X, Y) and returns the key
// that it does not use itself (Enter, Esc, Tab, vertical keys, function keys,
// Alt and Ctrl keys, a rejected character as NO_VC, Left/Right/Del at the
// edges). While Fresh, the first character, Del or Backspace replaces the
// whole text. Text never grows beyond Width or Capacity characters.
KeyCode_T EditLine(int X, int Y, int Width, std::string& Text, charset_t Charset, bool& Fresh,
                   size_t Capacity = DIALOG_TEXT_CAPACITY);

void SetInputColors(uint8_t Header, uint8_t Window, uint8_t Field);
// A centred box with a title (Prompt up to its first CR) and a field of Width
// cells; the rest of Prompt is a label behind the field. True and Text
// replaced on Enter, false and Text unchanged on Esc.
bool InputDialog(std::string_view Prompt, std::string& Text, int Width, charset_t Charset,
                 size_t Capacity = DIALOG_TEXT_CAPACITY);

void SetSelectColors(uint8_t Header, uint8_t Window, uint8_t Item, uint8_t Bar);
// A centred list of the CR-separated Items (at most 6); the chosen one
// (1-based) on Enter, 0 on Esc or when there is nothing to choose.
uint8_t SelectBox(std::string_view Title, std::string_view Items, int Start);

void SetNotesColor(uint8_t Attr);
// A one-line box in the middle of the screen; returns at once and does not
// restore the screen (the caller repaints).
void ShowInfoBox(std::string_view Text);

void SetErrorColor(uint8_t Attr);
void SetErrorMode(ErrorMode_t Mode);
ErrorMode_t GetErrorMode();

// The error box: up to 6 lines, each centred, until a key. Alt+X ends the
// run with AltXExitCode: the box closes and the call unwinds to the top of
// the program (platform::EndOfRun), which runs the exit procedure.
void ShowErrorBox(std::span<const std::string> Lines, int AltXExitCode = 0);

} // namespace qv
