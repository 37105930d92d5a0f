// The viewer's background duties on a real terminal: a terminate semaphore
// ends it from the session list's key wait with exit code 0 and the terminal
// given back; the title screen waits for a key; new mail for the sysop shows
// its mark.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TmuxSession;

// Every wait polls for what it expects and gives up only after this long: a
// loaded two-core machine running a sanitizer build may take seconds for what
// takes milliseconds elsewhere, and a passing test never waits it out.
constexpr int SLOW_MS = 30000;

// Polls Done until it holds (true) or TimeoutMs passed (false).
bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = SLOW_MS) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Done()) {
        if (std::chrono::steady_clock::now() >= Until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ViewerServicesE2E : public test::EachViewerSampleTest {};

TEST_P(ViewerServicesE2E, TerminateSemaphoreEndsTheViewerWithExitZeroAndTheTerminalRestored) {
    Configure("TERMINATE_SEMA TERMINATE.QV\r\nREREAD_SEMA REREAD.QV\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();

    // A reread request is taken (the semaphore goes) and the viewer stays
    // (showing today when the day shown was yesterday).
    Dir.write("REREAD.QV", "");
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(Dir.file("REREAD.QV")); }))
        << "reread semaphore not taken";
    ASSERT_TRUE(S.WaitForText("F1 - Help", SLOW_MS)) << S.ScreenText();

    Dir.write("TERMINATE.QV", "");
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    // The closing banner stays readable in the shell.
    EXPECT_NE(Screen.find("Comfortable logfile-viewer"), std::string::npos) << Screen;
    EXPECT_FALSE(fs::exists(Dir.file("TERMINATE.QV")));
    EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
}

TEST_P(ViewerServicesE2E, TitleScreenWaitsForAKeyAndNewMailShowsItsMark) {
    fs::create_directory(Dir.file("netmail"));
    std::string Msg(190, '\0');
    Msg.replace(0, 11, "Karl Klein");
    Msg.replace(36, 15, "Hans Mustermann");
    Dir.write("netmail/1.MSG", Msg + "Hello\r\n");
    Configure("INTRO Y\r\nNEW_MAIL_FLAG Y\r\nNETMAIL " + Dir.file("netmail") + "\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Version 1.40 Alpha6", SLOW_MS)) << S.ScreenText();
    EXPECT_TRUE(S.WaitForText("The comfortable logfile-viewer", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Space"});
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("New Mail", SLOW_MS)) << S.ScreenText();

    // The mail read: the mark goes.
    fs::remove(Dir.file("netmail/1.MSG"));
    ASSERT_TRUE(S.WaitForTextGone("New Mail", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForText("EXIT=0", SLOW_MS)) << S.ScreenText();
}

// Every way out ends the viewer through its exit procedure, once, with the
// terminal given back: a signal while the list waits (128 + its number), and
// Alt+X in an error box.
class ViewerWaysOutE2E : public ViewerServicesE2E {};

TEST_P(ViewerWaysOutE2E, SignalsWhileTheListWaits) {
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(Signal);
        fs::remove(Dir.file("QUORV.LOG"));
        TmuxSession S(Command(), 80, 25);
        ASSERT_TRUE(S.Started());
        ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
        const int Pid = S.FindProcess(fs::path(Program().Path).filename().string());
        ASSERT_GT(Pid, 0);
        ASSERT_EQ(::kill(Pid, Signal), 0);
        ASSERT_TRUE(S.WaitForText("EXIT=" + std::to_string(128 + Signal), SLOW_MS))
            << S.ScreenText();
        ASSERT_TRUE(S.WaitForText("icanon", SLOW_MS)) << S.ScreenText();
        EXPECT_EQ(S.ScreenText().find("-icanon"), std::string::npos) << S.ScreenText();
        EXPECT_EQ(S.Format("#{alternate_on}"), "0");
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
    }
}

TEST_P(ViewerWaysOutE2E, AltXInAnErrorBox) {
    TmuxSession S({"sh", "-c",
                   "QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:31-02-2026" +
                       test::SHOW_EXIT_AND_TERMINAL,
                   Dir.path().string(), Program().Path},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("is not a date", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"M-x"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
    EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
}

// The threaded build's ways out (each ends its threads before the exit
// procedure's last line).
std::vector<test::ViewerProgram> ThreadedBuilds() {
    std::vector<test::ViewerProgram> Builds = test::ViewerPrograms();
    std::erase_if(Builds, [](const test::ViewerProgram& P) { return P.Name != "quorvel2"; });
    return Builds;
}

INSTANTIATE_TEST_SUITE_P(Builds, ViewerWaysOutE2E, ::testing::ValuesIn(ThreadedBuilds()),
                         test::ProgramName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ViewerWaysOutE2E);

INSTANTIATE_TEST_SUITE_P(Builds, ViewerServicesE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
