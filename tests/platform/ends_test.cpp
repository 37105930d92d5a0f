// What every end of a run rests on, each tried in a child process of its
// own: quit signals held during a section that must not be left half done,
// the memory kept back for the exit procedure, and the signals of a failed
// write.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/end_request.h"
#include "platform/memory_reserve.h"
#include "platform/quit_signal_hold.h"
#include "platform/quit_signals.h"
#include "platform/write_signals.h"

namespace qv::platform {
namespace {

// Runs Body in a forked child with every signal at its default; its exit
// code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& Body) {
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        for (int Signal = 1; Signal < NSIG; ++Signal)
            if (Signal != SIGKILL && Signal != SIGSTOP) std::signal(Signal, SIG_DFL);
        sigset_t None;
        sigemptyset(&None);
        sigprocmask(SIG_SETMASK, &None, nullptr);
        ::_exit(Body());
    }
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Two different quit signals during a held section (a log being cut, a
// mailer asleep) are one request to end: the process lives on to its exit
// procedure. Outside a hold a second signal does not end it either: the
// first decides the code, and the later one breaks off a read that hangs.
TEST(QuitSignalHoldTest, SignalsHeldTogetherAreOneRequestToEnd) {
    struct Case {
        const char* Name;
        std::vector<int> Signals;
        int Code; // the child's result: 128 + the signal it ended with
    };
    const Case Cases[] = {
        {"TERM then HUP", {SIGTERM, SIGHUP}, 128 + SIGHUP},
        {"TERM twice", {SIGTERM, SIGTERM}, 128 + SIGTERM},
        {"all four", {SIGQUIT, SIGTERM, SIGINT, SIGHUP}, 128 + SIGHUP},
    };
    for (const Case& C : Cases) {
        const int Result = InChild([&C] {
            RequestEndOnQuitSignals();
            {
                QuitSignalHold Hold;
                for (const int Signal : C.Signals)
                    ::kill(::getpid(), Signal);
            }
            // Still alive: the request waits for the next safe point.
            return EndRequested() ? RequestedEndCode() : 0;
        });
        EXPECT_EQ(Result, C.Code) << C.Name;
    }
    // Without a hold, a second signal before a safe point changes nothing of
    // the end: the process lives on, with the first signal's code.
    EXPECT_EQ(InChild([] {
                  RequestEndOnQuitSignals();
                  ::kill(::getpid(), SIGTERM);
                  ::kill(::getpid(), SIGHUP);
                  ::kill(::getpid(), SIGINT);
                  return EndRequested() ? RequestedEndCode() : 0;
              }),
              128 + SIGTERM);
    // A read that waits for ever (a FIFO nobody writes) gives way to a signal
    // after the first: it fails with EINTR, and the work reaches its end.
    EXPECT_EQ(InChild([] {
                  RequestEndOnQuitSignals();
                  ::kill(::getpid(), SIGTERM);
                  int Pipe[2];
                  if (::pipe(Pipe) != 0) return 1;
                  const pthread_t Reader = ::pthread_self();
                  std::thread Later([Reader] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(100));
                      ::pthread_kill(Reader, SIGHUP);
                  });
                  char Byte;
                  const ssize_t Got = ::read(Pipe[0], &Byte, 1);
                  const int Error = errno;
                  Later.join();
                  return Got < 0 && Error == EINTR ? RequestedEndCode() : 2;
              }),
              128 + SIGTERM);
    // A signal the program does not catch ends it once the hold is left.
    EXPECT_EQ(InChild([] {
                  {
                      QuitSignalHold Hold;
                      ::kill(::getpid(), SIGTERM);
                  }
                  return 0;
              }),
              128 + SIGTERM);
}

// With an address-space limit, allocations fail: the first failure gives
// the reserve back and fails itself, so that what the end of the run needs
// (here a message of 200 KB and its printing) still gets memory.
TEST(MemoryReserveTest, TheFirstFailedAllocationLeavesMemoryForTheEnd) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer reserves address space of its own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer reserves address space of its own";
#endif
#endif
    const auto Exhaust = [](bool WithReserve) {
        return InChild([WithReserve] {
            if (WithReserve) ReserveMemoryForTheEnd();
            rlimit Limit{};
            getrlimit(RLIMIT_AS, &Limit);
            // Room for little more than what the process has now.
            FILE* Status = std::fopen("/proc/self/statm", "r");
            unsigned long Pages = 0;
            if (Status == nullptr || std::fscanf(Status, "%lu", &Pages) != 1) return 3;
            std::fclose(Status);
            Limit.rlim_cur = Pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (8u << 20);
            if (setrlimit(RLIMIT_AS, &Limit) != 0) return 3;
            std::vector<std::unique_ptr<char[]>> Hoard;
            try {
                for (;;)
                    Hoard.push_back(std::make_unique<char[]>(64 * 1024));
            } catch (const std::bad_alloc&) {
                // The ordinary work keeps what it holds; the end needs more.
            }
            try {
                const std::string Message(200 * 1024, 'x');
                return MemoryRanOut() && Message.size() == 200 * 1024 ? 0 : 1;
            } catch (const std::bad_alloc&) {
                return 2;
            }
        });
    };
    EXPECT_EQ(Exhaust(true), 0);
    EXPECT_EQ(Exhaust(false), 2) << "without the reserve the end finds no memory";
}

// A write past a file-size limit or into a pipe nobody reads fails with an
// error the program reports, instead of ending the process.
TEST(WriteSignalsTest, AFailedWriteIsAnErrorNotTheEnd) {
    const int Result = InChild([] {
        IgnoreWriteSignals();
        int Pipe[2];
        if (::pipe(Pipe) != 0) return 3;
        ::close(Pipe[0]);
        const bool PipeFailed = ::write(Pipe[1], "x", 1) < 0 && errno == EPIPE;
        const rlimit Limit{0, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) return 3;
        char Name[] = "/tmp/qv-write-signals-XXXXXX";
        const int Fd = ::mkstemp(Name);
        if (Fd < 0) return 3;
        const bool SizeFailed = ::write(Fd, "x", 1) < 0 && errno == EFBIG;
        ::close(Fd);
        ::unlink(Name);
        return PipeFailed && SizeFailed ? 0 : 1;
    });
    EXPECT_EQ(Result, 0);
}

} // namespace
} // namespace qv::platform
