// The viewer's background duties on a real terminal: a terminate semaphore
// ends it from the session list's key wait with exit code 0 and the terminal
// given back; the title screen waits for a key; new mail for the sysop shows
// its mark.
#include <gtest/gtest.h>

#include <chrono>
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
using test::SLOW_MS;
using test::TmuxSession;
using test::WaitUntil;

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

INSTANTIATE_TEST_SUITE_P(Builds, ViewerServicesE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
