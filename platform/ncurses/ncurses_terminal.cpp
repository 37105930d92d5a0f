#include "platform/ncurses/ncurses_terminal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#else
#include <curses.h>
#include <term.h>
#endif

#include "platform/cp437.h"
#include "platform/end_request.h"

namespace qv::platform {

namespace {

// What a signal handler needs to give the terminal back: only plain data and
// async-signal-safe calls (write, tcsetattr).
struct RestoreState {
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t suspended = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    int inFd = 0;
    int outFd = 1;
    bool haveInMode = false;
    bool haveOutMode = false;
    termios inMode{};
    termios outMode{};
    char reset[256] = {};
    size_t resetLen = 0;
    int wake[2] = {-1, -1};
};

RestoreState g;

constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction oldQuit[4], oldFatal[5], oldWinch, oldCont;

void asyncRestore() {
    if (!g.active) return;
    g.active = 0;
    if (g.resetLen) {
        ssize_t r = ::write(g.outFd, g.reset, g.resetLen);
        (void)r;
    }
    if (g.haveOutMode) tcsetattr(g.outFd, TCSANOW, &g.outMode);
    if (g.haveInMode) tcsetattr(g.inFd, TCSANOW, &g.inMode);
}

void wakeUp() {
    if (g.wake[1] >= 0) {
        const char c = 1;
        ssize_t r = ::write(g.wake[1], &c, 1);
        (void)r;
    }
}

// A quit signal asks for the end of the run (128 + its number); the program
// ends through its exit procedure at its next wait for a key. A repeated
// signal (a hang-up is often sent twice) changes nothing.
void onQuitSignal(int sig) {
    if (g.suspended && (sig == SIGINT || sig == SIGQUIT)) return; // meant for the outside program
    RequestEnd(128 + sig);
}

void onFatalSignal(int sig) {
    asyncRestore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onWinch(int) {
    g.resized = 1;
    wakeUp();
}

void onCont(int) {
    g.continued = 1;
    wakeUp();
}

std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void onTerminate() {
    RestoreNcursesTerminal();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void appendCap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    const size_t n = std::strlen(s);
    if (g.resetLen + n >= sizeof g.reset) return;
    std::memcpy(g.reset + g.resetLen, s, n);
    g.resetLen += n;
}

// PC colour number (0-7) to curses colour.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Box drawing on a terminal whose locale cannot show the glyphs: the
// terminal's line-drawing set (double lines become single).
char acsFallback(uint8_t b) {
    switch (b) {
    case 0xC4:
    case 0xCD:
        return 'q';
    case 0xB3:
    case 0xBA:
        return 'x';
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
        return 'l';
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7:
        return 'k';
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3:
        return 'm';
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD:
        return 'j';
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
        return 't';
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
        return 'u';
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
        return 'w';
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
        return 'v';
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
        return 'n';
    case 0xB0:
    case 0xB1:
    case 0xB2:
        return 'a';
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
        return '0';
    default:
        return 0;
    }
}

class NcursesTerminal : public Terminal {
  public:
    NcursesTerminal(SCREEN* screen, FILE* out, FILE* in, bool utf8)
        : screen_(screen), out_(out), in_(in), utf8_(utf8) {
        initColours();
        for (int b = 0; b < 256; ++b) {
            const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
            char buf[MB_LEN_MAX];
            std::mbstate_t st{};
            shownAs_[b] = u;
            showable_[b] =
                std::wcrtomb(buf, static_cast<wchar_t>(u), &st) != static_cast<size_t>(-1);
        }
    }
    ~NcursesTerminal() override { RestoreNcursesTerminal(); }

    int Rows() const override { return LINES; }
    int Columns() const override { return COLS; }

    void Present(const CellBuffer& Cells, const CursorState& Cursor) override {
        if (!g.active || g.suspended) return;
        const int rows = std::min(Cells.Rows(), LINES);
        const int cols = std::min(Cells.Columns(), COLS);
        if (shadowRows_ != Cells.Rows() || shadowCols_ != Cells.Columns()) {
            shadow_.assign(static_cast<size_t>(Cells.Rows()) * Cells.Columns(), Cell{});
            shadowRows_ = Cells.Rows();
            shadowCols_ = Cells.Columns();
            invalid_ = true;
        }
        bool changed = invalid_;
        if (invalid_) clearok(curscr, TRUE);
        const auto& cells = Cells.Cells();
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                const size_t i = static_cast<size_t>(y) * shadowCols_ + x;
                const Cell c = cells[i];
                if (!invalid_ && shadow_[i] == c) continue;
                shadow_[i] = c;
                drawCell(y, x, c);
                changed = true;
            }
        }
        invalid_ = false;
        const bool cursorMoved = Cursor.X != cursor_.X || Cursor.Y != cursor_.Y;
        if (Cursor.Shape != cursor_.Shape || !cursorKnown_) {
            curs_set(Cursor.Shape == CursorShape::Hidden  ? 0
                     : Cursor.Shape == CursorShape::Block ? 2
                                                          : 1);
            changed = true;
        }
        if (changed || cursorMoved || !cursorKnown_) {
            const int cy = std::clamp(Cursor.Y, 1, std::max(1, std::min(rows, LINES))) - 1;
            const int cx = std::clamp(Cursor.X, 1, std::max(1, std::min(cols, COLS))) - 1;
            move(cy, cx);
            refresh();
        }
        cursor_ = Cursor;
        cursorKnown_ = true;
    }

    void Invalidate() override { invalid_ = true; }

    void SetBrightBackground(bool On) override {
        if (bright_ != On) invalid_ = true;
        bright_ = On;
    }

    InputWait ReadInput(std::string& Out, int TimeoutMs, bool ForSequence) override {
        (void)ForSequence;
        for (;;) {
            if (EndRequested()) return InputWait::Ended;
            if (g.continued && g.active) {
                g.continued = 0;
                // The terminal is set again by UpdateSize: this wait may run
                // without the program's lock, beside a thread that paints.
                continued_ = true;
                return InputWait::Resized;
            }
            if (g.resized) {
                g.resized = 0;
                return InputWait::Resized;
            }
            pollfd fds[2] = {{g.inFd, POLLIN, 0}, {g.wake[0], POLLIN, 0}};
            const int r = ::poll(fds, 2, TimeoutMs < 0 ? -1 : TimeoutMs);
            if (EndRequested()) return InputWait::Ended;
            if (r < 0) {
                if (errno == EINTR) continue;
                return InputWait::Timeout;
            }
            if (r == 0) return InputWait::Timeout;
            if (fds[1].revents & POLLIN) {
                char drain[64];
                while (::read(g.wake[0], drain, sizeof drain) > 0) {}
                // A signal's flag says why; otherwise another thread woke the
                // wait (WakeWait): it ends as if its time were up.
                if (EndRequested() || g.resized || (g.continued && g.active)) continue;
                return InputWait::Timeout;
            }
            // POLLNVAL too: a closed input would otherwise spin here for ever.
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
                char buf[4096];
                const ssize_t n = ::read(g.inFd, buf, sizeof buf);
                if (n > 0) {
                    Out.append(buf, static_cast<size_t>(n));
                    return InputWait::Bytes;
                }
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                // The terminal is gone: nobody is left to press a key.
                RequestEnd(128 + SIGHUP);
                return InputWait::Ended;
            }
        }
    }

    bool UpdateSize() override {
        if (!g.active) return false;
        if (continued_) {
            // Back from a stop: the shell may have changed the terminal's modes.
            continued_ = false;
            reset_prog_mode();
            invalid_ = true;
            cursorKnown_ = false;
        }
        winsize ws{};
        if (::ioctl(g.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
            return false;
        if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
        resizeterm(ws.ws_row, ws.ws_col);
        invalid_ = true;
        cursorKnown_ = false;
        return true;
    }

    void Beep() override {
        if (g.active && !g.suspended) beep();
    }

    void Suspend() override {
        if (!g.active || g.suspended) return;
        def_prog_mode();
        endwin();
        g.suspended = 1;
    }

    void Resume() override {
        if (!g.suspended || !g.active) return;
        g.suspended = 0;
        reset_prog_mode();
        invalid_ = true;
        cursorKnown_ = false;
        UpdateSize();
    }

    bool Utf8() const override { return utf8_; }

    // Called once by RestoreNcursesTerminal.
    void shutdown() {
        if (!screen_) return;
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        out_ = in_ = nullptr;
    }

  private:
    void initColours() {
        if (!has_colors()) return;
        start_color();
        colours16_ = COLORS >= 16 && COLOR_PAIRS >= 257;
        pairInit_.assign(colours16_ ? 257 : 65, false);
    }

    // The colour pair and extra attributes that show a PC attribute byte.
    void attrFor(uint8_t a, attr_t& attrs, short& pair) {
        attrs = A_NORMAL;
        pair = 0;
        int fg = a & 0x0F;
        int bg = (a >> 4) & 0x07;
        const bool bit7 = (a & 0x80) != 0;
        if (bit7 && !bright_) attrs |= A_BLINK;
        if (!has_colors()) {
            if (bg != 0) attrs |= A_REVERSE;
            if (fg & 8) attrs |= A_BOLD;
            return;
        }
        int index;
        short cf, cb;
        if (colours16_) {
            if (bit7 && bright_) bg += 8;
            cf = static_cast<short>(pcToCurses[fg & 7] + ((fg & 8) ? 8 : 0));
            cb = static_cast<short>(pcToCurses[bg & 7] + ((bg & 8) ? 8 : 0));
            index = 1 + fg + 16 * bg;
        } else {
            if (fg & 8) attrs |= A_BOLD;
            cf = pcToCurses[fg & 7];
            cb = pcToCurses[bg & 7];
            index = 1 + (fg & 7) + 8 * bg;
        }
        if (index >= COLOR_PAIRS || index >= static_cast<int>(pairInit_.size())) return;
        if (!pairInit_[index]) {
            init_pair(static_cast<short>(index), cf, cb);
            pairInit_[index] = true;
        }
        pair = static_cast<short>(index);
    }

    void drawCell(int y, int x, Cell c) {
        attr_t attrs;
        short pair;
        attrFor(c.Attr, attrs, pair);
        cchar_t cc;
        wchar_t w[2] = {static_cast<wchar_t>(shownAs_[c.Char]), 0};
        if (!showable_[c.Char]) {
            if (const char acs = acsFallback(c.Char)) {
                w[0] = static_cast<wchar_t>(acs);
                attrs |= A_ALTCHARSET;
            } else {
                w[0] = L'?';
            }
        }
        setcchar(&cc, w, attrs, pair, nullptr);
        mvadd_wch(y, x, &cc);
    }

    SCREEN* screen_;
    FILE* out_;
    FILE* in_;
    bool utf8_;
    bool colours16_ = false;
    bool bright_ = false;
    bool invalid_ = true;
    bool cursorKnown_ = false;
    bool continued_ = false; // a SIGCONT seen by the wait, not yet acted on
    std::vector<bool> pairInit_;
    std::vector<Cell> shadow_;
    int shadowRows_ = 0;
    int shadowCols_ = 0;
    CursorState cursor_;
    char32_t shownAs_[256] = {};
    bool showable_[256] = {};
};

NcursesTerminal* current = nullptr;

void installHandlers() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onQuitSignal;
    for (size_t i = 0; i < 4; ++i)
        sigaction(quitSignals[i], &sa, &oldQuit[i]);
    sa.sa_handler = onFatalSignal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < 5; ++i)
        sigaction(fatalSignals[i], &sa, &oldFatal[i]);
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = onWinch;
    sigaction(SIGWINCH, &sa, &oldWinch);
    sa.sa_handler = onCont;
    sigaction(SIGCONT, &sa, &oldCont);
}

void removeHandlers() {
    // While the program ends, a further quit signal (the second hang-up of a
    // closed terminal) must not cut its exit procedure short: the handler
    // stays and does nothing more than note it.
    if (!Ending())
        for (size_t i = 0; i < 4; ++i)
            sigaction(quitSignals[i], &oldQuit[i], nullptr);
    for (size_t i = 0; i < 5; ++i)
        sigaction(fatalSignals[i], &oldFatal[i], nullptr);
    sigaction(SIGWINCH, &oldWinch, nullptr);
    sigaction(SIGCONT, &oldCont, nullptr);
}

bool handlersInstalled = false;

void giveModesBack() {
    if (g.haveOutMode) tcsetattr(g.outFd, TCSANOW, &g.outMode);
    if (g.haveInMode) tcsetattr(g.inFd, TCSANOW, &g.inMode);
}

// A name from the environment as it may go into a message printed on the
// terminal: control and 8-bit bytes become '?'.
std::string printableName(std::string_view Name) {
    std::string out(Name.substr(0, 64));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
    return out;
}

} // namespace

void RestoreNcursesTerminal() {
    if (!current) return;
    NcursesTerminal* t = current;
    current = nullptr;
    if (g.suspended) g.suspended = 0;
    t->shutdown();
    g.active = 0; // endwin has done the full job
    giveModesBack();
    if (handlersInstalled) {
        removeHandlers();
        handlersInstalled = false;
    }
    SetEndWake(nullptr);
    for (int& fd : g.wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

std::unique_ptr<Terminal> OpenNcursesTerminal(const NcursesOptions& Options, std::string& Error) {
    if (current) {
        Error = "the terminal is open already";
        return nullptr;
    }
    // Wide characters need the user's locale; a plain "C" locale gets UTF-8,
    // which is what terminals speak today.
    const char* loc = std::setlocale(LC_CTYPE, "");
    if (!loc || std::string_view(loc) == "C" || std::string_view(loc) == "POSIX")
        std::setlocale(LC_CTYPE, "C.UTF-8");
    const bool utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";

    g = RestoreState{};
    g.inFd = Options.InputFd;
    g.outFd = Options.OutputFd;
    g.haveInMode = ::isatty(g.inFd) && tcgetattr(g.inFd, &g.inMode) == 0;
    g.haveOutMode = ::isatty(g.outFd) && tcgetattr(g.outFd, &g.outMode) == 0;

    const int outDup = ::dup(Options.OutputFd);
    const int inDup = ::dup(Options.InputFd);
    FILE* out = outDup >= 0 ? ::fdopen(outDup, "w") : nullptr;
    FILE* in = inDup >= 0 ? ::fdopen(inDup, "r") : nullptr;
    if (!out || !in) {
        if (out)
            std::fclose(out);
        else if (outDup >= 0)
            ::close(outDup);
        if (in)
            std::fclose(in);
        else if (inDup >= 0)
            ::close(inDup);
        Error = "cannot open the terminal's input and output";
        return nullptr;
    }
    const char* term = Options.TermName ? Options.TermName : std::getenv("TERM");
    if (!term || !*term) term = "xterm";
    SCREEN* screen = newterm(term, out, in);
    if (!screen) {
        std::fclose(out);
        std::fclose(in);
        giveModesBack();
        Error = "cannot use terminal type '" + printableName(term) + "'";
        return nullptr;
    }
    set_term(screen);
    // A full screen needs a terminal that can put the cursor anywhere.
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (!cup || cup == reinterpret_cast<char*>(-1)) {
        delscreen(screen);
        std::fclose(out);
        std::fclose(in);
        // newterm already set its own modes; a refusal leaves the terminal
        // as the user had it.
        giveModesBack();
        Error =
            "cannot use terminal type '" + printableName(term) + "': it cannot address the cursor";
        return nullptr;
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);

    appendCap("sgr0");
    appendCap("cnorm");
    appendCap("rmcup");

    if (::pipe(g.wake) == 0) {
        for (int fd : g.wake) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    auto t = std::make_unique<NcursesTerminal>(screen, out, in, utf8);
    current = t.get();
    SetEndWake(wakeUp);
    g.active = 1;
    if (Options.InstallSignalHandlers) {
        installHandlers();
        handlersInstalled = true;
    }
    static bool exitHooks = false;
    if (!exitHooks) {
        exitHooks = true;
        std::atexit(RestoreNcursesTerminal);
        previousTerminate = std::set_terminate(onTerminate);
    }
    return t;
}

} // namespace qv::platform
