#pragma once
// The console run time: the one way the program writes to the screen and
// reads keys. It keeps the text screen as a cell buffer (rows x 80 cells of
// code page 437 character and attribute), shows it through a back end, and
// offers the classic text-mode primitives: a window, a cursor position
// inside it, a text attribute, writing, clearing, scrolling, delays, keys.
//
// Coordinates are 1-based, column X and row Y. GotoXY, WhereX/WhereY and
// Write work inside the current window (initially the whole screen);
// WriteAt, PutCell and the Cells() buffer use screen coordinates.
//
// Every write is clipped: text that runs past the window's right edge, or a
// position outside the screen, is dropped; nothing wraps or scrolls except
// WriteLn at the window's last row. Every byte shows as its code page 437
// glyph, control bytes (0-31, 127) included: Write never interprets them.
//
// Without an open terminal (batch mode) Write and WriteLn go to standard
// output as console lines in the locale's encoding, control bytes replaced;
// positioning, colours and clearing then do nothing, and no terminal is
// touched.
//
// The screen is shown when the program waits (KeyPressed, ReadKey, WaitInput,
// Delay), by Refresh(), and at most every 40 ms while writes go on.
//
// The console's state (cell buffer, window, key decoder and the back end it
// owns) is built on first use and lives until the process ends: it is never
// destroyed, so the exit procedure and the terminal's own exit hook can use
// it however late they run. Close() gives the terminal back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cell_buffer.h"
#include "platform/terminal.h"

namespace qv::platform {
class HeadlessTerminal;
}

namespace qv::console {

// ---- opening and closing ----

// Opens the real terminal (ncurses on standard input and output); false and a
// message when there is none. The screen gets the terminal's rows (at least 25).
bool OpenTerminal(std::string& Error);
// Opens a headless terminal of the given size for tests; it belongs to the console.
// Its keys are read as an xterm's whatever TERM and ESCDELAY say.
platform::HeadlessTerminal& OpenHeadless(int Rows = 25, int Columns = 80);
// Uses the given back end (benchmarks, special set-ups).
void OpenWith(std::unique_ptr<platform::Terminal> Backend);
// Shows the last state and gives the terminal back as it was found.
void Close();
bool IsOpen();
platform::Terminal* Backend();
// Run right after a terminal was opened and right before it is closed (the
// threaded build starts and ends its screen refresh thread there).
struct TerminalHooks {
    std::function<void()> AfterOpen;
    std::function<void()> BeforeClose;
};
void SetTerminalHooks(TerminalHooks Hooks);

// ---- the screen ----

// The cell buffer: ScreenRows() x 80.
platform::CellBuffer& Cells();
int ScreenRows();
int ScreenColumns();
// Sets the number of screen rows (the window becomes the whole screen).
void SetScreenRows(int Rows);
// The terminal's real size (25 x 80 when none is open).
int TerminalRows();
int TerminalColumns();
// True once after the terminal's size changed (the screen shows the buffer
// again at once; the caller may take the new rows and repaint).
bool TakeResize();

// ---- text attribute ----

// Attribute of the text written next: foreground bits 0-3, background bits
// 4-6, bit 7 blink (or bright background). Programs may set it directly.
extern uint8_t TextAttr;
// C above 15 sets the blink bit with foreground C and 15.
void TextColor(uint8_t C);
void TextBackground(uint8_t C);
// Bit 7 shows as a bright background (true) or as blinking (false, the default).
void SetBrightBackground(bool On);

// ---- window and position ----

// The window is the rectangle all of the calls below work in; ignored unless
// X1 <= X2, Y1 <= Y2 and both corners lie on the screen. Moves to (1, 1).
void Window(int X1, int Y1, int X2, int Y2);
struct WindowRect {
    int X1, Y1, X2, Y2;
};
WindowRect CurrentWindow();
// Moves the output position (and the cursor) within the window; ignored when
// the position lies outside the window.
void GotoXY(int X, int Y);
int WhereX();
int WhereY();
// GotoXY by screen position; ignored when the cell lies outside the window.
void GotoScreenXY(int X, int Y);

// ---- output ----

// Writes at the output position in TextAttr and advances it.
void Write(std::string_view Text);
// Write, then the start of the next line; at the window's last row the window
// scrolls up by one line.
void WriteLn(std::string_view Text = {});
// Writes at a screen position in the given attribute; the output position
// stays.
void WriteAt(int X, int Y, std::string_view Text, uint8_t Attr);
void PutCell(int X, int Y, uint8_t Char, uint8_t Attr);
// The window blanked in TextAttr; position (1, 1).
void ClrScr();
// Blanks from the output position to the window's right edge.
void ClrEol();
// A blank line at the output row; the rows below move down (the last is lost).
void InsLine();
// The output row removed; the rows below move up, a blank line at the bottom.
void DelLine();

// ---- cursor ----

void SetCursorShape(platform::CursorShape Shape);
platform::CursorShape GetCursorShape();

// ---- keys ----
// Every wait for a key (KeyPressed, WaitInput, ReadKey) throws
// platform::EndOfRun once the end of the run is requested
// (platform/end_request.h), until the top begins to end; after that a
// request means that no key will come: KeyPressed says a key is there,
// ReadKey gives Esc and the waits return at once, so that a box shown while
// the program ends (the threaded build's run-time error report) closes.
// Without a terminal, keys are the bytes of standard input (a line end is
// Enter; end of input is Enter as well), so a wait for a key never hangs in
// a batch run.

// A key is waiting (never waits itself).
bool KeyPressed();
// The next key, waiting for it: a character, or 0 followed (next call) by
// the scan code of an extended key.
uint8_t ReadKey();
// Waits until a key is there, the terminal was resized (TakeResize) or Ms
// milliseconds passed (a negative Ms: no limit); true when a key is there.
bool WaitInput(int Ms);
// Drops every key waiting now.
void FlushKeys();
// How long a lone ESC waits for the rest of a key sequence (default 40 ms;
// on the real terminal $ESCDELAY when set).
void SetEscDelay(int Ms);

// ---- time and sound ----

// Shows the screen and waits Ms milliseconds (monotonic clock).
void Delay(int Ms);
// The terminal's bell (a terminal plays no tones).
void Beep();
// Beeps, then waits Ms milliseconds.
void PlaySound(int Hz, int Ms);

// ---- showing, and giving the terminal away ----

// Shows every change now.
void Refresh();
// Gives the terminal to an outside program, and takes it back (redrawing it).
void Suspend();
void Resume();

} // namespace qv::console
