#pragma once
// Starts one of our programs as cron starts it: a session of its own, the
// environment given and nothing else, standard input from /dev/null,
// standard output and standard error apart, every signal at its default and
// none blocked, whatever the test process (or what started it) ignores or
// blocks. A file-size or address-space limit can be set for the program
// alone, as `ulimit -f` or `ulimit -v` would in the crontab line.
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::test {

struct CronJob {
    std::vector<std::string> Argv;           // Argv[0] is the program's path
    std::vector<std::string> Env;            // "NAME=value", the whole environment
    std::optional<rlim_t> FileSizeLimit;     // bytes (RLIMIT_FSIZE)
    std::optional<rlim_t> AddressSpaceLimit; // bytes (RLIMIT_AS)
    // Standard output is a pipe whose reader has gone (`| head -c1` once
    // head has ended): every write to it fails.
    bool StdoutClosed = false;
};

struct CronOutcome {
    int ExitCode = -1; // -1 when ended by a signal or not started
    int Signal = 0;    // the signal that ended it
    std::string Out, Err;
};

class CronProcess {
  public:
    explicit CronProcess(const CronJob& Job);
    ~CronProcess(); // a process still running is killed
    CronProcess(const CronProcess&) = delete;
    CronProcess& operator=(const CronProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }
    // Waits for the end (at most TimeoutMs; then the process is killed and
    // the outcome says SIGKILL).
    CronOutcome Wait(int TimeoutMs);

  private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

// Starts the job and waits for its end.
CronOutcome RunCronJob(const CronJob& Job, int TimeoutMs);

// Whether the process waits in an open, from the kernel's view of it: a
// run opening a log that is a FIFO nobody writes waits there until a writer
// comes, so a signal sent then comes before its work is done.
bool WaitsInOpen(pid_t Pid);

} // namespace qv::test
