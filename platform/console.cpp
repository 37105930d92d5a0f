#include "platform/console.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <poll.h>
#include <unistd.h>

#include "platform/blocking_wait.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/end_request.h"
#include "platform/headless/headless_terminal.h"
#include "platform/key_decoder.h"
#include "platform/ncurses/ncurses_terminal.h"

namespace qv::console {

uint8_t TextAttr = 7;

namespace {

constexpr int kColumns = 80;
constexpr int kMinRows = 25;
constexpr int kMaxRows = 255;
constexpr int64_t kPresentEveryMs = 40;
constexpr int kDefaultEscDelay = 40;

struct State {
    std::unique_ptr<platform::Terminal> term;
    platform::CellBuffer cells{kMinRows, kColumns};
    platform::KeyDecoder decoder;
    WindowRect win{1, 1, kColumns, kMinRows};
    int x = 1; // output position, window-relative
    int y = 1;
    platform::CursorShape shape = platform::CursorShape::Normal;
    int pendingScan = -1;
    bool resized = false;
    int escDelay = kDefaultEscDelay;
    uint64_t shownGeneration = ~uint64_t{0};
    platform::CursorState shownCursor{};
    int64_t lastPresent = 0;
    TerminalHooks hooks;
};

// The console's state is built on first use and never destroyed: the exit
// procedure and the terminal's own exit hook may still use it while the
// process's statics are being torn down.
State& st() {
    alignas(State) static unsigned char storage[sizeof(State)];
    static State* const s = ::new (storage) State();
    return *s;
}

int clampRows(int rows) {
    return std::clamp(rows, kMinRows, kMaxRows);
}

platform::Cell blank() {
    return platform::Cell{' ', TextAttr};
}

platform::CursorState cursorState() {
    const State& s = st();
    return platform::CursorState{s.win.X1 + s.x - 1, s.win.Y1 + s.y - 1, s.shape};
}

void present(bool force) {
    State& s = st();
    if (!s.term) return;
    const platform::CursorState c = cursorState();
    if (!force && s.cells.Generation() == s.shownGeneration && c.X == s.shownCursor.X &&
        c.Y == s.shownCursor.Y && c.Shape == s.shownCursor.Shape)
        return;
    s.term->Present(s.cells, c);
    s.shownGeneration = s.cells.Generation();
    s.shownCursor = c;
    s.lastPresent = platform::MonotonicMs();
}

// While a long task writes without waiting for keys, the screen still moves.
void maybePresent() {
    State& s = st();
    if (s.term && platform::MonotonicMs() - s.lastPresent >= kPresentEveryMs) present(false);
}

void handleResize() {
    State& s = st();
    s.term->UpdateSize();
    s.term->Invalidate();
    s.resized = true;
    present(true);
}

// Reads what the terminal has (waiting at most TimeoutMs for the first byte)
// and decodes it, giving a lone ESC its short delay to become a sequence.
void pump(int TimeoutMs) {
    State& s = st();
    std::string bytes;
    const platform::InputWait w = [&] {
        if (TimeoutMs == 0) return s.term->ReadInput(bytes, 0, false);
        const platform::BlockingWait blocked;
        return s.term->ReadInput(bytes, TimeoutMs, false);
    }();
    if (w == platform::InputWait::Ended) return;
    if (w == platform::InputWait::Resized) {
        handleResize();
        return;
    }
    if (bytes.empty()) return;
    s.decoder.Feed(bytes);
    s.decoder.Decode(false);
    while (s.decoder.Incomplete()) {
        bytes.clear();
        const platform::InputWait more = s.term->ReadInput(bytes, s.escDelay, true);
        if (more == platform::InputWait::Bytes) {
            s.decoder.Feed(bytes);
            s.decoder.Decode(false);
        } else {
            s.decoder.Decode(true);
        }
    }
}

// Without a terminal a key is a byte of standard input (line by line on a
// terminal in its normal mode; at once when input is a file, a pipe or gone).
bool stdinReady(int TimeoutMs) {
    pollfd p{0, POLLIN, 0};
    const platform::BlockingWait blocked;
    const int r = ::poll(&p, 1, TimeoutMs);
    return r > 0 || (r < 0 && errno != EINTR);
}

bool haveKey() {
    const State& s = st();
    return s.pendingScan >= 0 || s.decoder.HasKey();
}

void resetForScreen(int rows) {
    State& s = st();
    s.cells = platform::CellBuffer(rows, kColumns);
    s.win = WindowRect{1, 1, kColumns, rows};
    s.x = s.y = 1;
    s.pendingScan = -1;
    s.decoder.Clear();
    s.shownGeneration = ~uint64_t{0};
    s.shape = platform::CursorShape::Normal;
    TextAttr = 7;
}

// How the terminal's keys are read: from the environment for the real
// terminal; as an xterm with the default delay for any other back end, so
// that tests decode the same wherever they run.
struct InputSettings {
    bool VtShiftKeys = false;
    int EscDelay = kDefaultEscDelay;
};

InputSettings settingsFromEnvironment() {
    InputSettings in;
    // The Linux console and rxvt send Shift+F1 and Shift+F2 as F11 and F12.
    const char* term = std::getenv("TERM");
    const std::string_view termName = term ? term : "";
    in.VtShiftKeys = termName.starts_with("linux") || termName.starts_with("rxvt");
    if (const char* e = std::getenv("ESCDELAY")) {
        const int v = std::atoi(e);
        if (v > 0 && v <= 2000) in.EscDelay = v;
    }
    return in;
}

void attach(std::unique_ptr<platform::Terminal> t, InputSettings In = {}) {
    State& s = st();
    s.term = std::move(t);
    s.decoder = platform::KeyDecoder(s.term->Utf8(), In.VtShiftKeys);
    s.escDelay = In.EscDelay;
    resetForScreen(clampRows(s.term->Rows()));
    s.resized = false;
    s.term->Invalidate();
    if (s.hooks.AfterOpen) s.hooks.AfterOpen();
}

} // namespace

bool OpenTerminal(std::string& Error) {
    if (IsOpen()) return true;
    if (!::isatty(0) || !::isatty(1)) {
        Error = "standard input and output are not a terminal";
        return false;
    }
    platform::NcursesOptions opts;
    auto t = platform::OpenNcursesTerminal(opts, Error);
    if (!t) return false;
    attach(std::move(t), settingsFromEnvironment());
    return true;
}

platform::HeadlessTerminal& OpenHeadless(int Rows, int Columns) {
    Close();
    auto t = std::make_unique<platform::HeadlessTerminal>(Rows, Columns);
    platform::HeadlessTerminal& ref = *t;
    attach(std::move(t));
    return ref;
}

void OpenWith(std::unique_ptr<platform::Terminal> Backend) {
    Close();
    if (Backend) attach(std::move(Backend));
}

void Close() {
    State& s = st();
    if (!s.term) return;
    if (s.hooks.BeforeClose) s.hooks.BeforeClose();
    present(false);
    s.term.reset();
    resetForScreen(kMinRows);
}

void SetTerminalHooks(TerminalHooks Hooks) {
    st().hooks = std::move(Hooks);
}

bool IsOpen() {
    return st().term != nullptr;
}

platform::Terminal* Backend() {
    return st().term.get();
}

platform::CellBuffer& Cells() {
    return st().cells;
}

int ScreenRows() {
    return st().cells.Rows();
}

int ScreenColumns() {
    return st().cells.Columns();
}

void SetScreenRows(int Rows) {
    State& s = st();
    Rows = clampRows(Rows);
    s.cells.Resize(Rows, kColumns);
    s.win = WindowRect{1, 1, kColumns, Rows};
    s.x = std::min(s.x, kColumns);
    s.y = std::min(s.y, Rows);
}

int TerminalRows() {
    return IsOpen() ? st().term->Rows() : kMinRows;
}

int TerminalColumns() {
    return IsOpen() ? st().term->Columns() : kColumns;
}

bool TakeResize() {
    State& s = st();
    const bool r = s.resized;
    s.resized = false;
    return r;
}

void TextColor(uint8_t C) {
    if (C > 15) C = static_cast<uint8_t>((C & 15) | 0x80);
    TextAttr = static_cast<uint8_t>((TextAttr & 0x70) | C);
}

void TextBackground(uint8_t C) {
    TextAttr = static_cast<uint8_t>((TextAttr & 0x8F) | ((C & 7) << 4));
}

void SetBrightBackground(bool On) {
    if (IsOpen()) st().term->SetBrightBackground(On);
}

void Window(int X1, int Y1, int X2, int Y2) {
    State& s = st();
    if (X1 < 1 || Y1 < 1 || X1 > X2 || Y1 > Y2 || X2 > s.cells.Columns() || Y2 > s.cells.Rows())
        return;
    s.win = WindowRect{X1, Y1, X2, Y2};
    s.x = s.y = 1;
}

WindowRect CurrentWindow() {
    return st().win;
}

void GotoXY(int X, int Y) {
    State& s = st();
    if (X < 1 || Y < 1 || X > s.win.X2 - s.win.X1 + 1 || Y > s.win.Y2 - s.win.Y1 + 1) return;
    s.x = X;
    s.y = Y;
}

int WhereX() {
    return st().x;
}

void GotoScreenXY(int X, int Y) {
    const WindowRect w = st().win;
    GotoXY(X - w.X1 + 1, Y - w.Y1 + 1);
}

int WhereY() {
    return st().y;
}

void Write(std::string_view Text) {
    State& s = st();
    if (!s.term) {
        const std::string line = platform::Cp437ToConsole(Text);
        std::fwrite(line.data(), 1, line.size(), stdout);
        return;
    }
    const int width = s.win.X2 - s.win.X1 + 1;
    const int room = std::max(0, width - s.x + 1);
    const std::string_view shown = Text.substr(0, std::min(Text.size(), static_cast<size_t>(room)));
    s.cells.PutText(s.win.X1 + s.x - 1, s.win.Y1 + s.y - 1, shown, TextAttr);
    s.x = static_cast<int>(std::min<size_t>(static_cast<size_t>(s.x) + Text.size(), 1000));
    maybePresent();
}

void WriteLn(std::string_view Text) {
    State& s = st();
    if (!s.term) {
        std::string line = platform::Cp437ToConsole(Text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        return;
    }
    Write(Text);
    s.x = 1;
    if (s.y >= s.win.Y2 - s.win.Y1 + 1) {
        s.cells.Scroll(s.win.X1, s.win.Y1, s.win.X2, s.win.Y2, 1, blank());
    } else {
        ++s.y;
    }
    maybePresent();
}

void WriteAt(int X, int Y, std::string_view Text, uint8_t Attr) {
    State& s = st();
    if (!s.term) return;
    s.cells.PutText(X, Y, Text, Attr);
    maybePresent();
}

void PutCell(int X, int Y, uint8_t Char, uint8_t Attr) {
    State& s = st();
    if (!s.term) return;
    s.cells.Put(X, Y, platform::Cell{Char, Attr});
}

void ClrScr() {
    State& s = st();
    if (!s.term) return;
    s.cells.Fill(s.win.X1, s.win.Y1, s.win.X2, s.win.Y2, blank());
    s.x = s.y = 1;
}

void ClrEol() {
    State& s = st();
    if (!s.term) return;
    const int y = s.win.Y1 + s.y - 1;
    s.cells.Fill(s.win.X1 + s.x - 1, y, s.win.X2, y, blank());
}

void InsLine() {
    State& s = st();
    if (!s.term) return;
    s.cells.Scroll(s.win.X1, s.win.Y1 + s.y - 1, s.win.X2, s.win.Y2, -1, blank());
}

void DelLine() {
    State& s = st();
    if (!s.term) return;
    s.cells.Scroll(s.win.X1, s.win.Y1 + s.y - 1, s.win.X2, s.win.Y2, 1, blank());
}

void SetCursorShape(platform::CursorShape Shape) {
    st().shape = Shape;
}

platform::CursorShape GetCursorShape() {
    return st().shape;
}

bool KeyPressed() {
    State& s = st();
    platform::ThrowIfEndRequested();
    // Past the throw a request stands only while the program ends: no key
    // will come (the terminal is gone or a signal asked for the end), so a
    // key is there at once - ReadKey gives Esc - and no loop waits for ever.
    if (platform::EndRequested()) return true;
    if (!s.term) return stdinReady(0);
    present(false);
    if (haveKey()) return true;
    pump(0);
    platform::ThrowIfEndRequested();
    return haveKey();
}

bool WaitInput(int Ms) {
    State& s = st();
    platform::ThrowIfEndRequested();
    if (!s.term) return stdinReady(Ms);
    present(false);
    if (haveKey()) return true;
    if (Ms < 0) {
        // Whatever ends the back end's wait ends this one.
        pump(-1);
        platform::ThrowIfEndRequested();
        return haveKey();
    }
    const int64_t until = platform::MonotonicMs() + Ms;
    for (;;) {
        const int64_t left = until - platform::MonotonicMs();
        pump(static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX)));
        platform::ThrowIfEndRequested();
        // A resize ends the wait too (the caller takes the new size); while
        // the program ends, nothing more is waited for.
        if (haveKey() || s.resized || left <= 0 || platform::EndRequested() ||
            platform::TakeInputWake())
            break;
    }
    return haveKey();
}

uint8_t ReadKey() {
    State& s = st();
    if (s.pendingScan >= 0) {
        const auto sc = static_cast<uint8_t>(s.pendingScan);
        s.pendingScan = -1;
        return sc;
    }
    platform::ThrowIfEndRequested();
    if (!s.term) {
        if (platform::EndRequested()) return 27;
        // No terminal: a byte of standard input; a line end or none at all is Enter.
        unsigned char c = 0;
        const platform::BlockingWait blocked;
        if (::read(0, &c, 1) != 1 || c == '\n') return 13;
        return c;
    }
    present(false);
    while (!s.decoder.HasKey()) {
        pump(-1);
        platform::ThrowIfEndRequested();
        // A key asked for while the program ends (it never comes): Esc.
        if (platform::EndRequested() && !s.decoder.HasKey()) return 27;
        present(false);
    }
    const platform::BiosKey k = s.decoder.PopKey();
    if (k.Char == 0) {
        s.pendingScan = k.Scan;
        return 0;
    }
    return k.Char;
}

void FlushKeys() {
    State& s = st();
    s.pendingScan = -1;
    if (!s.term) return;
    pump(0);
    s.decoder.Clear();
}

void SetEscDelay(int Ms) {
    st().escDelay = std::clamp(Ms, 1, 2000);
}

void Delay(int Ms) {
    present(false);
    const platform::BlockingWait blocked;
    platform::CurrentClock().SleepMs(Ms);
}

void Beep() {
    if (IsOpen()) st().term->Beep();
}

void PlaySound(int /*Hz*/, int Ms) {
    Beep();
    Delay(Ms);
}

void Refresh() {
    present(false);
}

void Suspend() {
    State& s = st();
    if (!s.term) return;
    present(false);
    s.term->Suspend();
}

void Resume() {
    State& s = st();
    if (!s.term) return;
    s.term->Resume();
    s.decoder.Clear();
    s.pendingScan = -1;
    if (s.term->UpdateSize()) s.resized = true;
    present(true);
}

} // namespace qv::console
