/*
 * Starts a program detached from the viewer and learns whether its exec succeeded.
 * StartProgramSession pauses the watchers, forks a child that forks again, reaps that child, then
 * reads a pipe that delivers an errno or just closes. PausedHere carries the choice of watchers
 * from pause to resume, so a pause needs its resume before the next pause.
 */
#include "os2/program_session.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/write_signals.h"
#include "viewer/watchers.h"

namespace qv::os2 {

namespace {

std::array<bool, 4> PausedHere{};

std::array<PeriodicThread_T*, 4> CheckerThreads() {
    return {TestForNewMaiThread.get(), TestForRereadSemaThread.get(),
            TestForReindexSemaThread.get(), TestForEndSemaThread.get()};
}

bool GraphicalDesktop() {
    // A variable that is set but empty counts as no desktop.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* Value = std::getenv(Name); Value != nullptr && *Value != '\0') return true;
    return false;
}

// Runs in the forked child: only async-signal-safe calls. A second fork
// leaves the program to init, so that no child of the viewer stays behind
// unreaped; the exec's failure comes back through the pipe.
[[noreturn]] void StartInChild(const std::vector<char*>& Args, int Report) {
    setsid();
    // The viewer ignores them for its own writes; the program started gets
    // them as from a shell.
    platform::DefaultWriteSignalsInChild();
    const int Null = ::open("/dev/null", O_RDWR);
    if (Null >= 0) {
        ::dup2(Null, 0);
        ::dup2(Null, 1);
        ::dup2(Null, 2);
        // With standard files closed, Null may itself be 0, 1 or 2 and must then stay open.
        if (Null > 2) ::close(Null);
    }
    const pid_t Program = ::fork();
    if (Program < 0) {
        const int Error = errno;
        (void)!::write(Report, &Error, sizeof Error);
        ::_exit(1);
    }
    if (Program == 0) {
        ::execv(Args[0], Args.data());
        const int Error = errno;
        (void)!::write(Report, &Error, sizeof Error);
        ::_exit(127);
    }
    ::_exit(0);
}

} // namespace

void PauseCheckerThreads() {
    const auto Threads = CheckerThreads();
    for (size_t I = 0; I < Threads.size(); ++I) {
        PausedHere[I] = Threads[I] != nullptr && Threads[I]->GetState() == Thread_Started;
        if (PausedHere[I]) Threads[I]->Pause();
    }
}

void ResumeCheckerThreads() {
    const auto Threads = CheckerThreads();
    for (size_t I = 0; I < Threads.size(); ++I) {
        if (PausedHere[I] && Threads[I] != nullptr) Threads[I]->Resume();
        PausedHere[I] = false;
    }
}

int StartProgramSession(const std::vector<std::string>& Argv) {
    if (Argv.empty() || !GraphicalDesktop()) return -1;
    // Built before the fork, since allocating in the child is not async-signal-safe; the pointers
    // borrow the strings of Argv.
    std::vector<char*> Args;
    for (const std::string& Word : Argv)
        Args.push_back(const_cast<char*>(Word.c_str()));
    Args.push_back(nullptr);

    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0) return errno;
    PauseCheckerThreads();
    const pid_t Child = ::fork();
    if (Child == 0) StartInChild(Args, Pipe[1]);
    // Saved before close can change errno. The parent's write end must go too, or the read below
    // would never see the end of the pipe.
    const int ForkError = Child < 0 ? errno : 0;
    ::close(Pipe[1]);
    int Error = ForkError;
    if (Child > 0) {
        int Status = 0;
        while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {}
        int Reported = 0;
        ssize_t Got = 0;
        // A successful exec closes the write end through O_CLOEXEC, so read gives 0 and Error
        // stays 0; a failed one delivers a whole int, for example ENOENT.
        while ((Got = ::read(Pipe[0], &Reported, sizeof Reported)) < 0 && errno == EINTR) {}
        if (Got == static_cast<ssize_t>(sizeof Reported)) Error = Reported;
    }
    ::close(Pipe[0]);
    ResumeCheckerThreads();
    return Error;
}

} // namespace qv::os2
