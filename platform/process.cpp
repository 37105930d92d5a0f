#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv::platform {

namespace {

bool IsExecutableFile(const std::string& Path) {
    struct stat Info {};
    return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) &&
           access(Path.c_str(), X_OK) == 0;
}

// Ignores the keyboard's interrupt and quit for the parent while a child has
// the terminal, as system() does; restored when it goes out of scope.
class IgnoreKeyboardSignals {
  public:
    IgnoreKeyboardSignals() {
        struct sigaction Ignore {};
        Ignore.sa_handler = SIG_IGN;
        sigemptyset(&Ignore.sa_mask);
        sigaction(SIGINT, &Ignore, &oldInt_);
        sigaction(SIGQUIT, &Ignore, &oldQuit_);
    }
    ~IgnoreKeyboardSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    IgnoreKeyboardSignals(const IgnoreKeyboardSignals&) = delete;
    IgnoreKeyboardSignals& operator=(const IgnoreKeyboardSignals&) = delete;

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

} // namespace

std::string EnvironmentPath() {
    const char* Path = std::getenv("PATH");
    return Path != nullptr ? Path : "";
}

std::string FindInPath(std::string_view Name, std::string_view PathVar) {
    if (Name.empty()) return {};
    if (Name.find('/') != std::string_view::npos) return std::string(Name);
    size_t Start = 0;
    while (Start <= PathVar.size()) {
        size_t End = PathVar.find(':', Start);
        if (End == std::string_view::npos) End = PathVar.size();
        std::string Dir(PathVar.substr(Start, End - Start));
        if (!Dir.empty()) {
            if (Dir.back() != '/') Dir.push_back('/');
            std::string Candidate = Dir + std::string(Name);
            if (IsExecutableFile(Candidate)) return Candidate;
        }
        Start = End + 1;
    }
    return {};
}

ProcessResult RunAndWait(const std::vector<std::string>& Argv) {
    ProcessResult Result;
    if (Argv.empty() || Argv[0].empty()) {
        Result.StartError = ENOENT;
        return Result;
    }
    std::vector<char*> Args;
    Args.reserve(Argv.size() + 1);
    for (const std::string& Arg : Argv)
        Args.push_back(const_cast<char*>(Arg.c_str()));
    Args.push_back(nullptr);

    IgnoreKeyboardSignals Ignore;
    posix_spawnattr_t Attr;
    posix_spawnattr_init(&Attr);
    sigset_t Defaults;
    sigemptyset(&Defaults);
    for (int Signal :
         {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH, SIGHUP, SIGTERM})
        sigaddset(&Defaults, Signal);
    sigset_t NoMask;
    sigemptyset(&NoMask);
    posix_spawnattr_setsigdefault(&Attr, &Defaults);
    posix_spawnattr_setsigmask(&Attr, &NoMask);
    posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t Child = 0;
    const int Error = posix_spawn(&Child, Args[0], nullptr, &Attr, Args.data(), environ);
    posix_spawnattr_destroy(&Attr);
    if (Error != 0) {
        Result.StartError = Error;
        return Result;
    }
    int Status = 0;
    pid_t Waited;
    do {
        Waited = waitpid(Child, &Status, 0);
    } while (Waited < 0 && errno == EINTR);
    if (Waited < 0) return Result; // ran, but its end could not be seen
    if (WIFEXITED(Status)) {
        Result.ExitStatus = WEXITSTATUS(Status);
    } else if (WIFSIGNALED(Status)) {
        Result.TermSignal = WTERMSIG(Status);
    }
    return Result;
}

} // namespace qv::platform
