// -K with SUSPEND_MAILER on the real program, ended while the mailer sleeps:
// by SIGTERM (the run wakes the mailer itself and ends with 128 + 15) and by
// kill -9 (the next -K finds the dead run's sleep file, wakes the mailer, puts
// it to sleep afresh and cuts). The mailer stand-in looks at its files once a
// second, answers only when it falls asleep and removes its answer when it
// wakes, as a mailer does. The day index of the cut log does not outlive it.
// A SIGTERM also ends the wait for another run's cut lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cut_blank_lines.h"
#include "tests/support/dated_logs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
const std::string Program;
#endif

// Falls asleep when SLEEP.NOW appears (answering with ASLEEP.NOW only once
// ANSWER.OK exists), wakes when it goes (removing its answer); every change
// of state is written to mailer.state.
constexpr const char* MAILER_SCRIPT =
    "cd \"$0\" || exit 1; state=awake\n"
    "while [ ! -e STOP ]; do\n"
    "  if [ -e SLEEP.NOW ]; then\n"
    "    if [ $state = awake ]; then state=asleep; echo asleep >> mailer.state;\n"
    "      [ -e ANSWER.OK ] && : > ASLEEP.NOW; fi\n"
    "  elif [ $state = asleep ]; then state=awake; rm -f ASLEEP.NOW; echo awake >> mailer.state;\n"
    "  fi\n"
    "  sleep 1\n"
    "done\n";

class BatchCutMailerSleep : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        Dir.write("LOGS/LINE1.LOG", test::FdLog(20));
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") +
                                   "CUT_DAYS 7\r\nCUT_AFTER_DAYS 14\r\nSUSPEND_MAILER " +
                                   Dir.dir() + "SLEEP.NOW," + Dir.dir() + "ASLEEP.NOW,10\r\n");
        Mailer = Spawn({"sh", "-c", MAILER_SCRIPT, Dir.path().string()});
    }
    void TearDown() override {
        if (Mailer > 0) {
            Dir.write("STOP", "");
            kill(Mailer, SIGKILL);
            waitpid(Mailer, nullptr, 0);
        }
    }
    static pid_t Spawn(std::vector<std::string> Args) {
        const pid_t Pid = fork();
        if (Pid == 0) {
            std::vector<char*> Argv;
            for (std::string& A : Args)
                Argv.push_back(A.data());
            Argv.push_back(nullptr);
            const int Null = ::open("/dev/null", O_RDWR);
            dup2(Null, 0);
            dup2(Null, 1);
            dup2(Null, 2);
            execvp(Argv[0], Argv.data());
            _exit(127);
        }
        return Pid;
    }
    pid_t StartCut() {
        return Spawn({"env", "QUORVEL_HOME=" + Dir.path().string(), "TEMP=" + Dir.dir() + "tmp",
                      Program, "-C:" + Dir.dir() + "QUORV.CFG", "-K:M"});
    }
    std::string State() {
        return fs::exists(Dir.path() / "mailer.state") ? Dir.read("mailer.state") : std::string();
    }
    bool WaitForState(const std::string& Want, int Seconds) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
        while (std::chrono::steady_clock::now() < Until) {
            if (State() == Want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    static int Wait(pid_t Pid) {
        int Status = 0;
        waitpid(Pid, &Status, 0);
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    }
    test::CommandResult CutNow() {
        return test::RunCommand({"env", "QUORVEL_HOME=" + Dir.path().string(),
                                 "TEMP=" + Dir.dir() + "tmp", Program,
                                 "-C:" + Dir.dir() + "QUORV.CFG", "-K:M"});
    }

    test::TempDir Dir;
    pid_t Mailer = 0;
};

TEST_F(BatchCutMailerSleep, SigtermWhileTheMailerIsAwaitedEndsTheRunAndWakesIt) {
    const pid_t Cut = StartCut();
    ASSERT_TRUE(WaitForState("asleep\n", 10)) << State();
    const auto Sent = std::chrono::steady_clock::now();
    kill(Cut, SIGTERM);
    EXPECT_EQ(Wait(Cut), 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - Sent, std::chrono::seconds(3));
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW")) << "woken on the way out";
    EXPECT_TRUE(WaitForState("asleep\nawake\n", 5)) << State();
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), test::FdLog(20)) << "nothing cut after the signal";
}

TEST_F(BatchCutMailerSleep, TheRunAfterOneKilledUnderTheSleepWakesTheMailerAndCuts) {
    const pid_t Cut = StartCut();
    ASSERT_TRUE(WaitForState("asleep\n", 10)) << State();
    kill(Cut, SIGKILL);
    Wait(Cut);
    ASSERT_TRUE(fs::exists(Dir.path() / "SLEEP.NOW")) << "the dead run's sleep file stands";
    Dir.write("ANSWER.OK", ""); // from now on the mailer answers when it falls asleep
    // The day index of the log, which the cut must not leave behind.
    const fs::path Index = Dir.path() / "INDEX" / "LINE1.x01";
    const test::CommandResult Indexed =
        test::RunCommand({"env", "QUORVEL_HOME=" + Dir.path().string(), "TEMP=" + Dir.dir() + "tmp",
                          Program, "-C:" + Dir.dir() + "QUORV.CFG", "-I"});
    EXPECT_TRUE(fs::exists(Index)) << Indexed.Output;

    const test::CommandResult R = CutNow();
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(R.Output.find("A run that ended early left the mailer asleep"), std::string::npos)
        << R.Output;
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW"));
    EXPECT_TRUE(WaitForState("asleep\nawake\nasleep\nawake\n", 5)) << State();
    const std::string Log = Dir.read("LOGS/LINE1.LOG");
    EXPECT_LT(Log.size(), test::FdLog(20).size()) << R.Output;
    EXPECT_EQ(test::WithoutBlankFront(Log), test::FdLog(7)) << "the days kept";
    EXPECT_FALSE(fs::exists(Index)) << "the index of the cut log is dropped";
}

// Another run holds the program directory's cut lock: a SIGTERM ends this
// run's wait at once, with 128 + 15, and nothing is cut.
TEST_F(BatchCutMailerSleep, SigtermWhileAnotherRunsCutIsAwaitedEndsTheWait) {
    const std::string Lock = Dir.dir() + "QUORVCUT.LCK";
    const int Held = ::open(Lock.c_str(), O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(flock(Held, LOCK_EX), 0);
    const std::string Out = Dir.dir() + "cut.out";
    const pid_t Cut = Spawn({"sh", "-c", "exec \"$@\" >\"$0\" 2>&1", Out, "env",
                             "QUORVEL_HOME=" + Dir.path().string(), "TEMP=" + Dir.dir() + "tmp",
                             Program, "-C:" + Dir.dir() + "QUORV.CFG", "-K:M"});
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < Until &&
           (!fs::exists(Out) || Dir.read("cut.out").find("waiting for it") == std::string::npos))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(Dir.read("cut.out").find("Another run is cutting logs; waiting for it"),
              std::string::npos)
        << Dir.read("cut.out");
    const auto Sent = std::chrono::steady_clock::now();
    kill(Cut, SIGTERM);
    EXPECT_EQ(Wait(Cut), 128 + SIGTERM) << Dir.read("cut.out");
    EXPECT_LT(std::chrono::steady_clock::now() - Sent, std::chrono::seconds(3));
    ::close(Held);
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), test::FdLog(20));
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW"));
}

} // namespace
} // namespace qv
