#pragma once
// Child processes for tests of runs at once: each waits at a gate, so that
// they all start their work at the same moment; the parent opens the gate and
// collects their exit codes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace qv::test {

class ProcessGate {
  public:
    ProcessGate() {
        if (::pipe(fds_) != 0) std::abort();
    }
    ~ProcessGate() {
        Wait();
        if (fds_[0] >= 0) ::close(fds_[0]);
    }
    ProcessGate(const ProcessGate&) = delete;
    ProcessGate& operator=(const ProcessGate&) = delete;

    // Runs Work in a child once the gate opens; the child ends with Work's
    // result, without running anything of the parent's at its exit.
    pid_t Spawn(const std::function<int()>& Work) {
        const pid_t Pid = ::fork();
        if (Pid == 0) {
            ::close(fds_[1]);
            char C;
            while (::read(fds_[0], &C, 1) < 0) {}
            ::_exit(Work());
        }
        children_.push_back(Pid);
        return Pid;
    }
    // Lets every child go.
    void Open() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    // Opens the gate and waits for the children: their exit codes in the
    // order they were spawned (128 for one ended by a signal).
    std::vector<int> Wait() {
        Open();
        std::vector<int> Codes;
        for (pid_t Pid : children_) {
            int Status = 0;
            ::waitpid(Pid, &Status, 0);
            Codes.push_back(WIFEXITED(Status) ? WEXITSTATUS(Status) : 128);
        }
        children_.clear();
        return Codes;
    }

  private:
    int fds_[2] = {-1, -1};
    std::vector<pid_t> children_;
};

// The id of a process that has ended.
inline int EndedProcessId() {
    const pid_t Pid = ::fork();
    if (Pid == 0) ::_exit(0);
    ::waitpid(Pid, nullptr, 0);
    return static_cast<int>(Pid);
}

} // namespace qv::test
