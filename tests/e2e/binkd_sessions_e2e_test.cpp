// binkd's sessions at once in the real viewer: a log whose sessions stand in
// between each other, read through the shipped examples/BINKD.SD. The session
// list shows each session with its own files (Alt+Y), and the call to a
// closed port, among the calls without connect (Alt+W), shows the address
// called and binkd's reason.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;
using test::Viewer;

constexpr int WAIT_MS = 20000;

// binkd logs no year: its "15 Dec" is the most recent 15 December up to today.
std::string MostRecentDecember15() {
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    int year = today.tm_year + 1900;
    if (today.tm_mon < 11 || today.tm_mday < 15) --year;
    return "15-12-" + std::to_string(year);
}

class BinkdSessionsE2E : public test::ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) +
                                       "/tests/analysis/data/binkd_at_once.log",
                                   Dir.file("binkd.log"));
        std::ofstream(Dir.file("QUORV.CFG"))
            << "BBSNAME \"Hub Central\"\nSYSOP \"Hanna Hub\"\nAKA 2:5020/10\n"
            << "MAILER MSD\nMAILER_SD " << QV_SOURCE_DIR << "/examples/BINKD.SD\n"
            << "MAILER_LOG " << Dir.file("binkd.log") << ",binkd\n"
            << "LANGUAGE English\nUSE_INDEX N\nINTRO N\nEXIT_PROMPT N\nSHOW_ALL Y\n";
    }
    std::vector<std::string> Command() const {
        return {"sh", "-c",
                "QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:" + MostRecentDecember15() +
                    test::SHOW_EXIT_AND_TERMINAL,
                Dir.path().string(), Viewer};
    }
    // The file list of the session under the cursor: what it shows, closed again.
    static std::string FileList(TmuxSession& S) {
        S.SendKeys({"M-y"});
        EXPECT_TRUE(S.WaitForText("Filelist of current session:", WAIT_MS)) << S.ScreenText();
        const std::string screen = S.ScreenText();
        S.SendKeys({"M-y"});
        EXPECT_TRUE(S.WaitForTextGone("Filelist of current session:", WAIT_MS)) << S.ScreenText();
        return screen;
    }
};

TEST_F(BinkdSessionsE2E, EachSessionShowsItsOwnFilesAndTheRefusedCallItsAddressAndReason) {
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Alpha Station", WAIT_MS)) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("Gamma Hub", WAIT_MS)) << S.ScreenText();

    // The first inbound session: its two packets, not Gamma's file between them.
    std::string files = FileList(S);
    EXPECT_NE(files.find("a1.pkt"), std::string::npos) << files;
    EXPECT_NE(files.find("a2.pkt"), std::string::npos) << files;
    EXPECT_EQ(files.find("g1.zip"), std::string::npos) << files;

    // The outgoing session that ran while both of them came and went.
    S.SendKeys({"F4"});
    ASSERT_TRUE(S.WaitForText("Beta Point", WAIT_MS)) << S.ScreenText();
    files = FileList(S);
    EXPECT_NE(files.find("big.zip"), std::string::npos) << files;
    EXPECT_NE(files.find("back.txt"), std::string::npos) << files;
    EXPECT_EQ(files.find("a1.pkt"), std::string::npos) << files;
    EXPECT_EQ(files.find("g.pkt"), std::string::npos) << files;

    // The call to the closed port.
    S.SendKeys({"M-w"});
    ASSERT_TRUE(S.WaitForText("Connection refused", WAIT_MS)) << S.ScreenText();
    // Its row names the address called (binkd names no system), as the panel does.
    EXPECT_NE(S.ScreenText().find("10:00:20 2:5020/4"), std::string::npos) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("AKA: 2:5020/4"), std::string::npos) << S.ScreenText();
    EXPECT_EQ(S.ScreenText().find("10:00:20 n/a"), std::string::npos) << S.ScreenText();

    S.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(S, WAIT_MS, Screen));
}

} // namespace
} // namespace qv
