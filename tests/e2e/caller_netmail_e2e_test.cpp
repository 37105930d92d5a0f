// The sample system as it stands, on a real terminal: its NETMAIL names the
// directory through $ENV:QUORVEL_HOME$, and both the netmail to a caller
// (Alt+N in a session's extract) and the new-mail mark find it there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;
using test::TmuxSession;
using test::WaitUntil;

class CallerNetmailE2E : public test::EachViewerSampleTest {};

TEST_P(CallerNetmailE2E, AltNWritesIntoTheSamplesNetmailDirectoryAndTheNewMailMarkLights) {
    // The sample's own NETMAIL line, with mail for the sysop waiting there.
    fs::create_directory(Dir.file("NETMAIL"));
    std::string Mail(190, '\0');
    Mail.replace(0, 10, "Karl Klein");
    Mail.replace(36, 15, "Hans Mustermann");
    Dir.write("NETMAIL/1.MSG", Mail + "Hello\r\n");
    Configure("INTRO Y\r\nNEW_MAIL_FLAG Y\r\nEDITOR true\r\n");
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());

    // Enter ends the title screen as any key does.
    ASSERT_TRUE(S.WaitForText("Version 1.40 Alpha6", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    EXPECT_TRUE(S.WaitForText("New Mail", SLOW_MS)) << S.ScreenText();

    // The first call's extract, sent to its caller.
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Session completed", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"M-n"});
    ASSERT_TRUE(S.WaitForText("Send as Netmail? Anna Schmidt (2:240/7000)", SLOW_MS))
        << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Subject of netmail:", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForText("Use space to select the flags:", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Dir.file("NETMAIL/2.MSG")); })) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("path is invalid"), std::string::npos) << S.ScreenText();

    const std::string Sent = Dir.read("NETMAIL/2.MSG");
    ASSERT_GT(Sent.size(), 190u);
    EXPECT_EQ(Sent.substr(0, 15), "Hans Mustermann");
    EXPECT_EQ(Sent.substr(36, 12), "Anna Schmidt");
    EXPECT_NE(Sent.find("Bit Bucket BBS, 2:240/7000"), std::string::npos);
    // The program log names the file as it is spelt.
    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_NE(Log.find("=> " + Dir.file("NETMAIL/2.MSG") + "\r\n"), std::string::npos) << Log;

    // Back in the list: the mail for the sysop keeps its mark.
    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForTextGone("Session completed", SLOW_MS)) << S.ScreenText();
    EXPECT_TRUE(S.WaitForText("New Mail", SLOW_MS)) << S.ScreenText();
    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, SLOW_MS, Screen));
}

INSTANTIATE_TEST_SUITE_P(Builds, CallerNetmailE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
