#pragma once
// Runs a program of ours in a detached tmux session on a private tmux server,
// sends it keys and reads its screen: the end-to-end harness. Tests skip
// when tmux is missing (TmuxSession::Available()).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

struct CommandResult {
    int ExitCode = -1;  // -1: could not run or killed by a signal
    std::string Output; // standard output and standard error
};

// Runs a program from an argument vector (looked up in PATH), no shell.
CommandResult RunCommand(const std::vector<std::string>& Argv);

class TmuxSession {
  public:
    static bool Available();

    // Starts Argv in a session of Columns x Rows (TERM=tmux-256color, or screen
    // where the terminal database lacks it; UTF-8).
    // The pane stays after the program ended, so its screen and exit status
    // can still be read.
    TmuxSession(const std::vector<std::string>& Argv, int Columns = 80, int Rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }

    // Keys by tmux names: "Enter", "Escape", "F1", "C-Left", "M-x", "BTab", ...
    // Both senders first wait (WaitUntilIdle, at most IDLE_TIMEOUT_MS) for the
    // program to wait for input, since a program may empty its keyboard
    // buffer after a step, as a user pressing too early would see.
    void SendKeys(std::initializer_list<std::string_view> Keys);
    // Text typed as it stands.
    void SendText(std::string_view Text);
    void Resize(int Columns, int Rows);
    // Closes the pane as closing a terminal window does: its program loses
    // the terminal (a hang-up).
    void KillPane();

    // The visible screen, one string per row (UTF-8, trailing blanks dropped).
    std::vector<std::string> Screen();
    std::string ScreenText(); // rows joined with '\n'
    // Long enough for a loaded CI machine running sanitized builds in parallel;
    // a passing test never waits for it.
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;

    // Polls the screen until it shows Text (true) or TimeoutMs passed (false).
    bool WaitForText(std::string_view Text, int TimeoutMs = DEFAULT_TIMEOUT_MS);
    bool WaitForTextGone(std::string_view Text, int TimeoutMs = DEFAULT_TIMEOUT_MS);

    // A tmux format of the pane, e.g. "#{cursor_flag}", "#{alternate_on}".
    std::string Format(std::string_view Fmt);
    // Waits until the program has ended; its exit code (-1 while it runs).
    bool WaitForExit(int TimeoutMs = DEFAULT_TIMEOUT_MS);
    int ExitStatus();
    int PanePid();
    // Waits until every process in the pane sleeps and uses no processor
    // time; false when it did not within TimeoutMs.
    bool WaitUntilIdle(int TimeoutMs = DEFAULT_TIMEOUT_MS);
    static constexpr int IDLE_TIMEOUT_MS = 5000;
    // The process id of a process of that name started inside the pane; -1 if none.
    int FindProcess(std::string_view Name);

  private:
    std::vector<std::string> tmux(std::initializer_list<std::string_view> Args) const;
    CommandResult run(const std::vector<std::string>& Args) const;

    std::string socket_;
    std::string configDir_;
    bool started_ = false;
    int panePid_ = -1;
};

} // namespace qv::test
