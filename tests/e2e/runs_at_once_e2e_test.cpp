// The viewer open on a session's extract while cron's batch runs go on in
// the same program directory: they end without touching the viewer's scratch
// file, the viewer still shows and writes its own extract, and its own end
// removes that file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;
using test::TmuxSession;

// Runs once for each viewer program. The batch runs and the viewer are the same binary working in
// the same scratch directory, so a run that removed files it did not make would show up here.
class RunsAtOnceE2E : public test::EachViewerSampleTest {
  protected:
    std::vector<std::string> Batch(const std::vector<std::string>& Args) const {
        // env sets QUORVEL_HOME without a shell, so each element reaches the program as one
        // argument, unquoted.
        std::vector<std::string> Argv{"env", "QUORVEL_HOME=" + Dir.path().string(), Program().Path,
                                      "-C:" + Dir.dir() + "QUORV.CFG", "-D:16-12-2026"};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        return Argv;
    }
};

TEST_P(RunsAtOnceE2E, BatchRunsBesideTheOpenViewerLeaveItsExtractAlone) {
    const fs::path Dat = std::string(QV_BINARY_DIR) + "/viewer/QUORV.DAT";
    // Copied only when the build has produced it; without it the test goes on.
    if (fs::exists(Dat)) fs::copy(Dat, Dir.path() / "QUORV.DAT");
    Configure("SAVE_FILE " + Dir.file("SAVED.TXT") + "\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    // The session's text on screen shows that it has been opened before its extract is looked for.
    ASSERT_TRUE(S.WaitForText("10:02:18  CONNECT 28800/ARQ/V34", SLOW_MS)) << S.ScreenText();
    const int Pid = S.FindProcess(Program().Name);
    ASSERT_GT(Pid, 0);
    // The process id is part of the name: a viewer with id 4711 has QUORV-4711.TMP.
    const std::string Extract = Dir.file("QUORV-" + std::to_string(Pid) + ".TMP");
    const std::string Before = Dir.read(fs::path(Extract).filename().string());
    // Known content here keeps the later comparison from passing on two empty reads.
    ASSERT_NE(Before.find("CONNECT 28800/ARQ/V34"), std::string::npos) << Before;

    // A report, statistics and a reindex, started together.
    const std::vector<std::vector<std::string>> Runs{
        {"-T:1", "-R:T," + Dir.file("REP.TXT")}, {"-S1:T," + Dir.file("STAT.TXT")}, {"-I"}};
    // Sized before the threads start: each writes only its own element and nothing reallocates, so
    // no lock is needed.
    std::vector<test::CommandResult> Results(Runs.size());
    std::vector<std::thread> Threads;
    for (size_t I = 0; I < Runs.size(); ++I)
        Threads.emplace_back([&, I] { Results[I] = test::RunCommand(Batch(Runs[I])); });
    // Results and the written files may be read only after every join.
    for (std::thread& T : Threads)
        T.join();
    for (const test::CommandResult& R : Results)
        EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(Dir.read("REP.TXT").find("Call report of"), std::string::npos);
    EXPECT_NE(Dir.read("STAT.TXT").find("Call statistics of"), std::string::npos);
    EXPECT_EQ(Dir.read(fs::path(Extract).filename().string()), Before)
        << "the batch runs' ends left the viewer's extract alone";

    // The viewer writes what it shows (Alt+S) from its own extract still.
    S.SendKeys({"M-s"});
    ASSERT_TRUE(S.WaitForText("Path and name of the file to write to:", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("F1 - Help", SLOW_MS)) << S.ScreenText();
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SLOW_MS);
    // The screen can return before the file is filled, so this polls; running out of time is
    // reported by the check below.
    while (Dir.read("SAVED.TXT").empty() && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(Dir.read("SAVED.TXT").find("CONNECT 28800/ARQ/V34"), std::string::npos);

    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("10:02:18  CONNECT", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Escape"});
    // The shown exit code proves the viewer has ended, so the file check cannot come too early.
    ASSERT_TRUE(S.WaitForText("EXIT=0", SLOW_MS)) << S.ScreenText();
    EXPECT_FALSE(fs::exists(Extract)) << "the viewer's end removes its own scratch file";
}

INSTANTIATE_TEST_SUITE_P(Builds, RunsAtOnceE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
