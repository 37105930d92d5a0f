/*
 * Starts a program as a cron job would run, in its own session with default signals and only the
 * given environment, and collects its output and its end. The constructor makes the pipes and
 * forks, Wait reads both pipes on threads while it polls for the end, and the destructor kills and
 * reaps what Wait has not. The member pid_ tells them whether a child is still to be reaped.
 */
#include "tests/support/cron_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace qv::test {

namespace {

// In the forked child: only async-signal-safe calls until the exec.
[[noreturn]] void BecomeCronJob(const std::vector<char*>& Argv, const std::vector<char*>& Env,
                                const CronJob& Job, int Out, int Err) {
    ::setsid();
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    // Exec resets handlers but keeps ignored signals ignored, so each is set back here. SIGKILL
    // and SIGSTOP cannot be changed.
    for (int Signal = 1; Signal < NSIG; ++Signal)
        if (Signal != SIGKILL && Signal != SIGSTOP) ::sigaction(Signal, &Default, nullptr);
    // The signal mask outlives exec too; a signal blocked in the test would stay blocked in the
    // program.
    sigset_t None;
    sigemptyset(&None);
    ::sigprocmask(SIG_SETMASK, &None, nullptr);
    // Soft and hard limit are equal, so an unprivileged program cannot raise it again. Exit code
    // 126 means the setup failed, 127 that exec did.
    if (Job.FileSizeLimit) {
        const rlimit Limit{*Job.FileSizeLimit, *Job.FileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &Limit) != 0) ::_exit(126);
    }
    if (Job.AddressSpaceLimit) {
        const rlimit Limit{*Job.AddressSpaceLimit, *Job.AddressSpaceLimit};
        if (::setrlimit(RLIMIT_AS, &Limit) != 0) ::_exit(126);
    }
    const int Null = ::open("/dev/null", O_RDONLY);
    // The copies made by dup2 stay open across exec, while the pipe ends themselves close.
    if (Null < 0 || ::dup2(Null, 0) < 0 || ::dup2(Out, 1) < 0 || ::dup2(Err, 2) < 0) ::_exit(126);
    ::execve(Argv[0], Argv.data(), Env.data());
    ::_exit(127);
}

// Ends only when every write end is closed, which is why the parent closes its own after the fork.
void ReadAll(int Fd, std::string& Into) {
    char Buf[4096];
    ssize_t N;
    while ((N = ::read(Fd, Buf, sizeof Buf)) > 0)
        Into.append(Buf, static_cast<size_t>(N));
}

} // namespace

CronProcess::CronProcess(const CronJob& Job) {
    if (Job.Argv.empty()) return;
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    std::vector<char*> Argv, Env;
    for (const std::string& A : Job.Argv)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    for (const std::string& E : Job.Env)
        Env.push_back(const_cast<char*>(E.c_str()));
    Env.push_back(nullptr);
    int Out[2], Err[2];
    if (::pipe2(Out, O_CLOEXEC) != 0) return;
    if (::pipe2(Err, O_CLOEXEC) != 0) {
        ::close(Out[0]);
        ::close(Out[1]);
        return;
    }
    // With no reader left, the program's writes to stdout raise SIGPIPE or fail with EPIPE.
    if (Job.StdoutClosed) {
        ::close(Out[0]);
        Out[0] = -1;
    }
    pid_ = ::fork();
    if (pid_ == 0) BecomeCronJob(Argv, Env, Job, Out[1], Err[1]);
    ::close(Out[1]);
    ::close(Err[1]);
    out_ = Out[0];
    err_ = Err[0];
}

CronProcess::~CronProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

CronOutcome CronProcess::Wait(int TimeoutMs) {
    CronOutcome Outcome;
    if (pid_ <= 0) return Outcome;
    // Both outputs are read while the process runs, so that it never waits
    // on a full pipe.
    std::thread ReadOut([this, &Outcome] {
        if (out_ >= 0) ReadAll(out_, Outcome.Out);
    });
    std::thread ReadErr([this, &Outcome] { ReadAll(err_, Outcome.Err); });
    int Status = 0;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    pid_t Done = 0;
    while ((Done = ::waitpid(pid_, &Status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Done == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &Status, 0);
    }
    // Already reaped: the destructor must not signal this number, which the system may give to
    // another process.
    pid_ = -1;
    // A child of the program that kept the pipes open ends with its session.
    ReadOut.join();
    ReadErr.join();
    if (WIFEXITED(Status)) Outcome.ExitCode = WEXITSTATUS(Status);
    // A program killed at the timeout shows SIGKILL here, and ExitCode keeps its default.
    if (WIFSIGNALED(Status)) Outcome.Signal = WTERMSIG(Status);
    return Outcome;
}

CronOutcome RunCronJob(const CronJob& Job, int TimeoutMs) {
    CronProcess P(Job);
    return P.Wait(TimeoutMs);
}

bool WaitsInOpen(pid_t Pid) {
    // The first field is the number of the call the process is blocked in, as when opening a FIFO
    // without a peer. For a running process it is a word, so reading a number fails and the answer
    // is false.
    std::ifstream Syscall("/proc/" + std::to_string(Pid) + "/syscall");
    long Number = -1;
    return (Syscall >> Number) && (Number == SYS_openat || Number == SYS_open);
}

} // namespace qv::test
