#include "tests/support/tmux_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qv::test {

namespace {

std::vector<std::string> splitRows(const std::string& s) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        std::string row = s.substr(start, end - start);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

// tmux-256color where the terminal database has it (ncurses-base on current
// systems), else screen, which every database has.
std::string paneTerminal() {
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code ec;
        if (std::filesystem::exists(std::string(dir) + "/t/tmux-256color", ec))
            return "tmux-256color";
    }
    return "screen";
}

} // namespace

CommandResult RunCommand(const std::vector<std::string>& Argv) {
    CommandResult result;
    if (Argv.empty()) return result;
    int fds[2];
    // Close-on-exec: a program another thread of the test starts meanwhile
    // must not hold the pipe open and keep this run waiting for its end.
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    for (const auto& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The program gets every signal at its default and none blocked, as from
    // cron or a login shell, whatever the test process inherited: a program
    // that needs a signal ignored must ignore it itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            result.Output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (rc != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    return result;
}

bool TmuxSession::Available() {
    static const bool available = RunCommand({"tmux", "-V"}).ExitCode == 0;
    return available;
}

TmuxSession::TmuxSession(const std::vector<std::string>& Argv, int Columns, int Rows) {
    char dirTemplate[] = "/tmp/qvtmux-XXXXXX";
    if (!::mkdtemp(dirTemplate)) return;
    configDir_ = dirTemplate;
    // A private server whose socket goes with the directory: tmux leaves its
    // socket behind when the server ends.
    socket_ = configDir_ + "/tmux.sock";
    {
        std::ofstream conf(configDir_ + "/tmux.conf");
        conf << "set -g remain-on-exit on\n"
                "set -g default-terminal "
             << paneTerminal()
             << "\n"
                "set -g escape-time 0\n"
                "set -g status off\n"
                "set -g history-limit 0\n";
    }
    std::vector<std::string> args = {"tmux",        "-u",
                                     "-S",          socket_,
                                     "-f",          configDir_ + "/tmux.conf",
                                     "new-session", "-d",
                                     "-s",          "qv",
                                     "-x",          std::to_string(Columns),
                                     "-y",          std::to_string(Rows),
                                     "--"};
    // tmux does not always learn a pane's exit status: a small shell notes it.
    // The pane is a UTF-8 terminal whatever locale the machine running the
    // tests has, so the program in it speaks UTF-8 too.
    args.insert(
        args.end(),
        {"sh", "-c", "LC_ALL=C.UTF-8; export LC_ALL; \"$@\"; echo $? > \"$QV_TMUX_STATUS\"", "sh"});
    args.insert(args.end(), Argv.begin(), Argv.end());
    ::setenv("QV_TMUX_STATUS", (configDir_ + "/status").c_str(), 1);
    started_ = RunCommand(args).ExitCode == 0;
    ::unsetenv("QV_TMUX_STATUS");
}

TmuxSession::~TmuxSession() {
    if (!socket_.empty()) RunCommand({"tmux", "-S", socket_, "kill-server"});
    if (!configDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(configDir_, ec);
    }
}

CommandResult TmuxSession::run(const std::vector<std::string>& Args) const {
    std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
    argv.insert(argv.end(), Args.begin(), Args.end());
    return RunCommand(argv);
}

std::vector<std::string> TmuxSession::tmux(std::initializer_list<std::string_view> Args) const {
    std::vector<std::string> a;
    for (auto s : Args)
        a.emplace_back(s);
    return splitRows(run(a).Output);
}

void TmuxSession::SendKeys(std::initializer_list<std::string_view> Keys) {
    WaitUntilIdle(IDLE_TIMEOUT_MS);
    std::vector<std::string> a = {"send-keys", "-t", "qv"};
    for (auto k : Keys)
        a.emplace_back(k);
    run(a);
}

void TmuxSession::SendText(std::string_view Text) {
    WaitUntilIdle(IDLE_TIMEOUT_MS);
    run({"send-keys", "-t", "qv", "-l", std::string(Text)});
}

void TmuxSession::Resize(int Columns, int Rows) {
    run({"resize-window", "-t", "qv", "-x", std::to_string(Columns), "-y", std::to_string(Rows)});
}

void TmuxSession::KillPane() {
    run({"kill-pane", "-t", "qv"});
}

std::vector<std::string> TmuxSession::Screen() {
    return tmux({"capture-pane", "-p", "-t", "qv"});
}

std::string TmuxSession::ScreenText() {
    std::string out;
    for (const auto& r : Screen())
        out += r + "\n";
    return out;
}

bool TmuxSession::WaitForText(std::string_view Text, int TimeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    do {
        if (ScreenText().find(Text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool TmuxSession::WaitForTextGone(std::string_view Text, int TimeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    do {
        if (ScreenText().find(Text) == std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

std::string TmuxSession::Format(std::string_view Fmt) {
    const auto rows = tmux({"display-message", "-p", "-t", "qv", Fmt});
    return rows.empty() ? std::string() : rows.front();
}

bool TmuxSession::WaitForExit(int TimeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    do {
        if (ExitStatus() >= 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

int TmuxSession::ExitStatus() {
    std::ifstream in(configDir_ + "/status");
    int code = -1;
    if (!(in >> code)) return -1;
    return code;
}

namespace {

struct ProcStat {
    int Pid = 0;
    int ParentPid = 0;
    char State = '?';
    long long CpuTicks = 0; // user and system time of every thread
};

// Every process of the machine, from /proc/<pid>/stat (which every kernel has).
std::vector<ProcStat> allProcesses() {
    std::vector<ProcStat> all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string dir = entry.path().filename().string();
        if (dir.empty() || dir.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        ProcStat p;
        p.Pid = std::atoi(dir.c_str());
        std::string state, skip;
        if (!(rest >> state >> p.ParentPid)) continue;
        p.State = state.empty() ? '?' : state[0];
        // Fields 5 to 13 lie between the parent and utime, stime (14, 15).
        for (int i = 0; i < 9; ++i)
            rest >> skip;
        long long user = 0, system = 0;
        if (rest >> user >> system) p.CpuTicks = user + system;
        all.push_back(p);
    }
    return all;
}

// The processes started inside the pane, breadth-first from its own process.
std::vector<ProcStat> descendantsOf(int Root, const std::vector<ProcStat>& All) {
    std::vector<ProcStat> found;
    std::vector<int> queue = {Root};
    for (size_t i = 0; i < queue.size(); ++i)
        for (const ProcStat& p : All)
            if (p.ParentPid == queue[i]) {
                queue.push_back(p.Pid);
                found.push_back(p);
            }
    return found;
}

} // namespace

bool TmuxSession::WaitUntilIdle(int TimeoutMs) {
    if (panePid_ < 0) panePid_ = PanePid();
    if (panePid_ < 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    long long lastTicks = -1;
    for (;;) {
        bool asleep = true;
        long long ticks = 0;
        for (const ProcStat& p : descendantsOf(panePid_, allProcesses())) {
            asleep = asleep && p.State != 'R' && p.State != 'D';
            ticks += p.CpuTicks;
        }
        // Asleep at two looks and (almost) no processor time in between: it
        // waits for us, not in the middle of a step that may drop keys typed
        // ahead (as a list drawn afresh does).
        if (asleep && lastTicks >= 0 && ticks - lastTicks <= 1) return true;
        lastTicks = asleep ? ticks : -1;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
}

int TmuxSession::FindProcess(std::string_view Name) {
    for (const ProcStat& p : descendantsOf(PanePid(), allProcesses())) {
        std::ifstream comm("/proc/" + std::to_string(p.Pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name == Name) return p.Pid;
    }
    return -1;
}

int TmuxSession::PanePid() {
    const std::string s = Format("#{pane_pid}");
    return s.empty() ? -1 : std::atoi(s.c_str());
}

} // namespace qv::test
