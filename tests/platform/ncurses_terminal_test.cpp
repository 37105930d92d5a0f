#include "platform/end_request.h"
#include "platform/ncurses/ncurses_terminal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_LEAK_CHECK 1
#endif
#endif
#ifdef QV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace qv {
namespace {

// ncurses keeps a block of a refused terminal until the program ends, which
// the program does at once after this failure.
class IgnoreLibraryLeaks {
  public:
    IgnoreLibraryLeaks() {
#ifdef QV_LEAK_CHECK
        __lsan_disable();
#endif
    }
    ~IgnoreLibraryLeaks() {
#ifdef QV_LEAK_CHECK
        __lsan_enable();
#endif
    }
    IgnoreLibraryLeaks(const IgnoreLibraryLeaks&) = delete;
    IgnoreLibraryLeaks& operator=(const IgnoreLibraryLeaks&) = delete;
};

// Opens the back end over pipes for terminal type Type, which it must refuse;
// Error: the reason it gives. Call inside ASSERT_NO_FATAL_FAILURE.
void OpenRefused(const char* Type, std::string& Error) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    platform::NcursesOptions o;
    o.InputFd = in[0];
    o.OutputFd = out[1];
    o.TermName = Type;
    o.InstallSignalHandlers = false;
    {
        IgnoreLibraryLeaks ncursesLeaksARefusedTerminal;
        EXPECT_EQ(platform::OpenNcursesTerminal(o, Error), nullptr) << Type;
    }
    for (int fd : {in[0], in[1], out[0], out[1]})
        ::close(fd);
}

// The message is printed on the terminal by the caller: a hostile TERM must
// not smuggle commands into it.
TEST(NcursesTerminal, UnknownTerminalTypeIsRefusedWithAPrintableMessage) {
    std::string error;
    ASSERT_NO_FATAL_FAILURE(OpenRefused("no-such-term\x1b[2J\x07", error));
    EXPECT_EQ(error, "cannot use terminal type 'no-such-term?[2J?'");
}

// A full screen cannot be drawn where the cursor cannot be put anywhere.
TEST(NcursesTerminal, TerminalTypesThatCannotAddressTheCursorAreRefused) {
    // (An unknown type is refused as the test above shows.)
    for (const char* Type : {"dumb"}) {
        std::string error;
        ASSERT_NO_FATAL_FAILURE(OpenRefused(Type, error));
        EXPECT_EQ(error, "cannot use terminal type '" + std::string(Type) +
                             "': it cannot address the cursor");
    }
}

// A pseudo terminal for the back end: the program's side as input and output.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    PseudoTerminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        if (const char* name = ::ptsname(master)) slave = ::open(name, O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        for (int fd : {master, slave})
            if (fd >= 0) ::close(fd);
    }
    bool Ok() const { return slave >= 0; }
};

// Nobody is left to type once the terminal's input is gone: the wait asks for
// the end of the run (as a hang-up does) instead of spinning on the dead input.
TEST(NcursesTerminal, InputGoneRequestsTheEndOfTheRun) {
    PseudoTerminal pty;
    if (!pty.Ok()) GTEST_SKIP() << "no pseudo terminal";
    platform::ResetEndRequest();
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    platform::NcursesOptions o;
    o.InputFd = ::dup(pty.slave);
    o.OutputFd = pty.slave;
    o.TermName = "xterm";
    o.InstallSignalHandlers = false;
    std::string error;
    auto t = platform::OpenNcursesTerminal(o, error);
    ASSERT_TRUE(t) << error;
    ::close(o.InputFd); // the input is gone
    std::string bytes;
    platform::InputWait w = platform::InputWait::Timeout;
    for (int i = 0; i < 100 && w != platform::InputWait::Ended; ++i)
        w = t->ReadInput(bytes, 10, false);
    EXPECT_EQ(w, platform::InputWait::Ended);
    EXPECT_EQ(platform::RequestedEndCode(), 128 + SIGHUP);
    // Every later wait returns at once: nothing is waited for any more.
    EXPECT_EQ(t->ReadInput(bytes, -1, false), platform::InputWait::Ended);
    t.reset();
    platform::ResetEndRequest();
}

} // namespace
} // namespace qv
