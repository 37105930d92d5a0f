#pragma once
// A headless screen for one test: the console opened on a HeadlessTerminal,
// a fake monotonic clock, and the global Screen and Keyboard built afresh.
// Keys are scripted as the bytes a terminal sends (see qv::test::keys);
// Then() runs a check (or pushes more keys) when the program next waits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/headless/headless_terminal.h"

namespace qv::test {

// Terminal bytes of common keys (xterm).
namespace keys {
inline constexpr const char* Enter = "\r";
inline constexpr const char* Esc = "\x1b"; // push alone: it waits for its delay
inline constexpr const char* Tab = "\t";
inline constexpr const char* ShiftTab = "\x1b[Z";
inline constexpr const char* Backspace = "\x7f";
inline constexpr const char* Up = "\x1b[A";
inline constexpr const char* Down = "\x1b[B";
inline constexpr const char* Right = "\x1b[C";
inline constexpr const char* Left = "\x1b[D";
inline constexpr const char* Home = "\x1b[H";
inline constexpr const char* End = "\x1b[F";
inline constexpr const char* Ins = "\x1b[2~";
inline constexpr const char* Del = "\x1b[3~";
inline constexpr const char* PgUp = "\x1b[5~";
inline constexpr const char* PgDn = "\x1b[6~";
inline constexpr const char* F1 = "\x1bOP";
inline constexpr const char* F2 = "\x1bOQ";
inline constexpr const char* F3 = "\x1bOR";
inline constexpr const char* F4 = "\x1bOS";
inline constexpr const char* F5 = "\x1b[15~";
inline constexpr const char* F6 = "\x1b[17~";
inline constexpr const char* F7 = "\x1b[18~";
inline constexpr const char* F8 = "\x1b[19~";
inline constexpr const char* F9 = "\x1b[20~";
inline constexpr const char* F10 = "\x1b[21~";
inline constexpr const char* AltF1 = "\x1b[1;3P";
inline constexpr const char* AltF2 = "\x1b[1;3Q";
inline constexpr const char* AltF3 = "\x1b[1;3R";
inline constexpr const char* AltF5 = "\x1b[15;3~";
inline constexpr const char* AltF6 = "\x1b[17;3~";
inline constexpr const char* CtrlLeft = "\x1b[1;5D";
inline constexpr const char* CtrlRight = "\x1b[1;5C";
inline constexpr const char* CtrlEnd = "\x1b[1;5F";
inline constexpr const char* CtrlEnter = "\n"; // Ctrl+J, as most terminals give no Ctrl+Enter
inline constexpr const char* CtrlF = "\x06";
inline constexpr const char* CtrlY = "\x19";
inline constexpr const char* AltX = "\x1bx";
// Alt+letter: ESC followed by the letter.
inline std::string Alt(char Letter) {
    return std::string("\x1b") + Letter;
}
} // namespace keys

class HeadlessConsole {
  public:
    explicit HeadlessConsole(int Rows = 25, int Columns = 80);
    ~HeadlessConsole();
    HeadlessConsole(const HeadlessConsole&) = delete;
    HeadlessConsole& operator=(const HeadlessConsole&) = delete;

    platform::HeadlessTerminal& Term() { return *term_; }
    platform::FakeClock& Clock() { return clock_; }

    // Keys as terminal bytes; each call arrives as one read.
    HeadlessConsole& Keys(std::string_view Bytes);
    // The next Waits waits for input pass without a key.
    HeadlessConsole& Pause(int Waits = 1);
    // Runs when the program waits for a key and the keys before are used up.
    HeadlessConsole& Then(std::function<void()> Step);

    // The screen as the program wrote it (the live cell buffer).
    std::string Text(int X, int Y, int Length) const;
    std::string Row(int Y) const;
    uint8_t Char(int X, int Y) const;
    uint8_t Attr(int X, int Y) const;
    // Row text with trailing blanks removed.
    std::string RowTrimmed(int Y) const;

  private:
    platform::FakeClock clock_;
    platform::ScopedClock scopedClock_;
    platform::HeadlessTerminal* term_;
};

} // namespace qv::test
