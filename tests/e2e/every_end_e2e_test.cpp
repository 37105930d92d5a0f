// The ends that used to skip the exit procedure or leave something behind,
// on the real binaries: a terminal type that is refused, a quit signal in
// the middle of a batch run, the run-time error box of the threaded build
// ended by a signal or a closed terminal, a stop and a continue while the
// clock paints, and the terminate semaphore with SAVE_LAST.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;
using test::TmuxSession;
using test::UnderSanitizer;

// The exit procedure ran once: the run's own scratch file is gone and the
// end line stands once in the program log.
class EndsE2E : public test::EachViewerSampleTest {
  protected:
    // A scratch file of the run with process id Pid, as it makes them.
    std::string MakeScratchFileOf(int Pid) {
        return Dir.write("QUORV-" + std::to_string(Pid) + ".TMP", "an extract");
    }
    void ExpectExitProcedureRanOnce() {
        for (const auto& E : fs::directory_iterator(Dir.path()))
            EXPECT_NE(E.path().filename().string().rfind("QUORV-", 0), 0u)
                << E.path() << " left behind";
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
    }
};

// ---- a terminal type that cannot place the cursor ----

using RefusedTerminalE2E = EndsE2E;

// The shell notes the terminal's modes before and after the viewer.
TEST_P(RefusedTerminalE2E, TheRefusalLeavesTheTerminalAsItFoundIt) {
    const std::string Modes = "stty -a | tr ';' '\\n' | grep -o -w -e '-\\?icanon' -e '-\\?echo' "
                              "-e '-\\?onlcr' | tr '\\n' ' '";
    TmuxSession S({"sh", "-c",
                   "echo \"BEFORE: $(" + Modes +
                       ")\"; TERM=dumb QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\"; "
                       "echo \"EXIT=$?\"; echo \"AFTER: $(" +
                       Modes + ")\"; exec sleep 60",
                   Dir.path().string(), Program().Path},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("AFTER:", SLOW_MS)) << S.ScreenText();
    const std::string Screen = S.ScreenText();
    EXPECT_NE(Screen.find("EXIT=1"), std::string::npos) << Screen;
    EXPECT_NE(Screen.find("cannot use terminal type 'dumb': it cannot address the cursor"),
              std::string::npos)
        << Screen;
    const auto ModesAt = [&](const std::string& Label) {
        const size_t At = Screen.find(Label);
        return At == std::string::npos
                   ? std::string()
                   : Screen.substr(At + Label.size(), Screen.find('\n', At) - At - Label.size());
    };
    EXPECT_NE(ModesAt("BEFORE: ").find("icanon"), std::string::npos) << Screen;
    EXPECT_EQ(ModesAt("AFTER: "), ModesAt("BEFORE: ")) << Screen;
    // The lines after the message start at the left: output newlines still
    // become a return and a line feed.
    EXPECT_NE(Screen.find("\nEXIT=1"), std::string::npos) << Screen;
}

INSTANTIATE_TEST_SUITE_P(Builds, RefusedTerminalE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

// ---- a quit signal during a batch run ----

using BatchQuitE2E = EndsE2E;

// Statistics of 999 days read the mailer logs day by day. The first log is
// a FIFO: the run holds there until the test writes it, so the signal comes
// while the work is under way. The run stops before the next day's read and
// ends through the exit procedure with 128 + the signal: no statistics, no
// scratch file, no temporary directory, the end line written.
TEST_P(BatchQuitE2E, SigtermStopsTheWorkAndEndsThroughTheExitProcedure) {
    const std::string Log = Dir.read("LOGS/LINE1.LOG");
    ASSERT_FALSE(Log.empty());
    fs::remove(Dir.file("LOGS/LINE1.LOG"));
    ASSERT_EQ(::mkfifo(Dir.file("LOGS/LINE1.LOG").c_str(), 0600), 0);
    fs::create_directory(Dir.file("TEMP"));

    const std::string Home = "QUORVEL_HOME=" + Dir.path().string();
    const std::string Temp = "TEMP=" + Dir.file("TEMP");
    const std::string Config = "-C:" + Dir.file("QUORV.CFG");
    std::vector<std::string> Strings = {Program().Path, Config, "-D:16-12-2026", "-S999:T"};
    std::vector<char*> Argv;
    for (std::string& A : Strings)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    std::vector<char*> Env;
    std::string HomeVar = Home, TempVar = Temp, PathVar = "PATH=/usr/bin:/bin";
    Env = {HomeVar.data(), TempVar.data(), PathVar.data(), nullptr};

    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    const std::string Out = Dir.file("CONSOLE.TXT");
    posix_spawn_file_actions_addopen(&Files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Files, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&Files, 1, 2);
    pid_t Pid = -1;
    ASSERT_EQ(posix_spawn(&Pid, Argv[0], &Files, nullptr, Argv.data(), Env.data()), 0);
    posix_spawn_file_actions_destroy(&Files);
    MakeScratchFileOf(Pid);

    // Opening the FIFO for writing returns once the run opened it to read.
    const int Fifo = ::open(Dir.file("LOGS/LINE1.LOG").c_str(), O_WRONLY);
    ASSERT_GE(Fifo, 0);
    ASSERT_EQ(::kill(Pid, SIGTERM), 0);
    ASSERT_EQ(::write(Fifo, Log.data(), Log.size()), static_cast<ssize_t>(Log.size()));
    ::close(Fifo);

    int Status = 0;
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SLOW_MS);
    pid_t Done = 0;
    while ((Done = ::waitpid(Pid, &Status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Done == 0) {
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, &Status, 0);
        FAIL() << "the run did not end: " << Dir.read("CONSOLE.TXT");
    }
    const std::string Console = Dir.read("CONSOLE.TXT");
    ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status) << ": " << Console;
    EXPECT_EQ(WEXITSTATUS(Status), 128 + SIGTERM) << Console;
    EXPECT_FALSE(fs::exists(Dir.file("STATIST.TXT"))) << Console;
    EXPECT_FALSE(fs::exists(Dir.file("TEMP/QUORVTMP")));
    ExpectExitProcedureRanOnce();
}

INSTANTIATE_TEST_SUITE_P(Builds, BatchQuitE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

// ---- the run-time error box of the threaded build ----

std::vector<test::ViewerProgram> ThreadedBuild() {
    for (const test::ViewerProgram& P : test::ViewerPrograms())
        if (P.Name == "quorvel2") return {P};
    return {{"quorvel2", "", "Quorvel/2 v1.40a6"}};
}

enum class BoxEnd { Sigterm, TerminalGone, Enter };

struct BoxCase {
    const char* Name;
    BoxEnd How;
    int Code;
};

void PrintTo(const BoxCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class RuntimeErrorBoxE2E : public test::SampleSystemTest,
                           public ::testing::WithParamInterface<BoxCase> {
  protected:
    const test::ViewerProgram& Program() const override {
        static const test::ViewerProgram Threaded = ThreadedBuild().front();
        return Threaded;
    }
};

// Each thread's stack is as large as the stack limit; with an address-space
// limit that leaves room for one, starting the watchers fails, a failure
// nothing handles: the box "Runtime error 100 at ..." stands. Whatever ends
// it ends the program through the exit procedure with its own code, and
// the process neither spins nor hangs meanwhile.
TEST_P(RuntimeErrorBoxE2E, WhateverEndsTheBoxEndsTheProgramWithItsCode) {
    if (UnderSanitizer()) GTEST_SKIP() << "a sanitizer needs more address space than the limit";
    const BoxCase& C = GetParam();
    TmuxSession S({"sh", "-c",
                   "trap '' HUP; ulimit -s 1000000; ulimit -v 1500000; QUORVEL_HOME=\"$0\" "
                   "\"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026; echo $? > \"$0/EXIT_CODE\"; "
                   "exec sleep 60",
                   Dir.path().string(), Program().Path},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Runtime error 100 at ", SLOW_MS)) << S.ScreenText();
    ASSERT_TRUE(S.WaitUntilIdle()) << "the box must wait without using the processor";
    const std::string Scratch =
        Dir.write("QUORV-" + std::to_string(S.FindProcess("quorvel2")) + ".TMP", "an extract");
    switch (C.How) {
    case BoxEnd::Sigterm: {
        const int Pid = S.FindProcess("quorvel2");
        ASSERT_GT(Pid, 0);
        ASSERT_EQ(::kill(Pid, SIGTERM), 0);
        break;
    }
    case BoxEnd::TerminalGone:
        S.KillPane();
        break;
    case BoxEnd::Enter:
        S.SendKeys({"Enter"});
        break;
    }
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SLOW_MS);
    while (Dir.read("EXIT_CODE").empty() && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Dir.read("EXIT_CODE"), std::to_string(C.Code) + "\n");
    EXPECT_FALSE(fs::exists(Scratch));
    EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
}

INSTANTIATE_TEST_SUITE_P(Builds, RuntimeErrorBoxE2E,
                         ::testing::Values(BoxCase{"Sigterm", BoxEnd::Sigterm, 128 + SIGTERM},
                                           BoxCase{"TerminalGone", BoxEnd::TerminalGone,
                                                   128 + SIGHUP},
                                           BoxCase{"Enter", BoxEnd::Enter, 2}),
                         [](const ::testing::TestParamInfo<BoxCase>& Info) {
                             return std::string("quorvel2_") + Info.param.Name;
                         });

// ---- stopped and continued ----

using StopContinueE2E = EndsE2E;

// A stop and a continue (Ctrl+Z and fg in a shell) while the clock paints
// every second: the screen comes back whole and the viewer ends normally.
// Under ThreadSanitizer a race between the key wait and the painting thread
// would end the program with the sanitizer's report and its exit code.
TEST_P(StopContinueE2E, TheScreenComesBackAndTheViewerEndsNormally) {
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    const int Pid = S.FindProcess(Program().Name);
    ASSERT_GT(Pid, 0);
    for (int Round = 0; Round < 3; ++Round) {
        ASSERT_EQ(::kill(Pid, SIGSTOP), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(::kill(Pid, SIGCONT), 0);
        // At least one tick of the clock after each continue.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    EXPECT_EQ(Screen.find("ThreadSanitizer"), std::string::npos) << Screen;
    ExpectExitProcedureRanOnce();
}

INSTANTIATE_TEST_SUITE_P(Builds, StopContinueE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

// ---- the terminate semaphore with SAVE_LAST ----

enum class Where { List, Extract };

using BuildAndWhere = std::tuple<test::ViewerProgram, Where>;

class TerminateSavesE2E : public test::SampleSystemTest,
                          public ::testing::WithParamInterface<BuildAndWhere> {
  protected:
    const test::ViewerProgram& Program() const override { return std::get<0>(GetParam()); }
};

// The sample has SAVE_LAST on. The user moves to the day before and down
// one row; the terminate semaphore then ends the viewer, in the list or in
// a session's extract. QUORV.SAV holds that day and row, as after Esc.
TEST_P(TerminateSavesE2E, TheSemaphoreSavesThePositionAsAQuitDoes) {
    Configure("TERMINATE_SEMA TERMINATE.QV\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("16.12.2026", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Left"});
    ASSERT_TRUE(S.WaitForText("15.12.2026", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Down"});
    if (std::get<1>(GetParam()) == Where::Extract) {
        S.SendKeys({"Enter"});
        ASSERT_TRUE(S.WaitForTextGone("15.12.2026", SLOW_MS)) << S.ScreenText();
    }
    ASSERT_TRUE(S.WaitUntilIdle());
    Dir.write("TERMINATE.QV", "");
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    const std::string Saved = Dir.read("QUORV.SAV");
    ASSERT_EQ(Saved.size(), 156u);
    EXPECT_EQ(static_cast<uint8_t>(Saved[1]), 15); // day
    EXPECT_EQ(static_cast<uint8_t>(Saved[3]), 12); // month
    EXPECT_EQ(static_cast<uint8_t>(Saved[5]) | static_cast<uint8_t>(Saved[6]) << 8, 2026);
    EXPECT_EQ(static_cast<uint8_t>(Saved[9]), 2); // the cursor's row
    EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
}

INSTANTIATE_TEST_SUITE_P(Builds, TerminateSavesE2E,
                         ::testing::Combine(::testing::ValuesIn(test::ViewerPrograms()),
                                            ::testing::Values(Where::List, Where::Extract)),
                         [](const ::testing::TestParamInfo<BuildAndWhere>& Info) {
                             return std::get<0>(Info.param).Name +
                                    (std::get<1>(Info.param) == Where::List ? "_InTheList"
                                                                            : "_InAnExtract");
                         });

} // namespace
} // namespace qv
