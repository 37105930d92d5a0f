#include "platform/ncurses/ncurses_terminal.h"

#include <gtest/gtest.h>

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

// The message is printed on the terminal by the caller: a hostile TERM must
// not smuggle commands into it.
TEST(NcursesTerminal, UnknownTerminalTypeIsRefusedWithAPrintableMessage) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    platform::NcursesOptions o;
    o.InputFd = in[0];
    o.OutputFd = out[1];
    o.TermName = "no-such-term\x1b[2J\x07";
    o.InstallSignalHandlers = false;
    std::string error;
    {
        IgnoreLibraryLeaks ncursesLeaksARefusedTerminal;
        EXPECT_EQ(platform::OpenNcursesTerminal(o, error), nullptr);
    }
    EXPECT_EQ(error, "cannot use terminal type 'no-such-term?[2J?'");
    for (int fd : {in[0], in[1], out[0], out[1]})
        ::close(fd);
}

} // namespace
} // namespace qv
