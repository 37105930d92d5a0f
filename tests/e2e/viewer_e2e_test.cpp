// The viewer on a real terminal: started on the sample system, driven by keys,
// and the terminal given back as it was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;

#ifdef QV_PROGRAM_QUORVEL
const std::string Viewer = QV_PROGRAM_QUORVEL;
#else
const std::string Viewer;
#endif

class ViewerE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        if (Viewer.empty()) GTEST_SKIP() << "quorvel is not built";
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(),
                              std::filesystem::copy_options::recursive);
    }
    // The viewer inside a shell that shows the terminal's state afterwards.
    std::vector<std::string> Command() const {
        return {"sh", "-c",
                "echo BEFORE-MARK; QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026; "
                "echo \"EXIT=$?\"; stty -a | tr ';' '\\n' | grep -o -w -e '-\\?icanon' | "
                "tr '\\n' ' '; echo; exec sleep 60",
                Dir.path().string(), Viewer};
    }
    static std::string Row(TmuxSession& S, size_t Index) {
        const auto Rows = S.Screen();
        return Index < Rows.size() ? Rows[Index] : std::string();
    }

    test::TempDir Dir;
};

TEST_F(ViewerE2E, MoveSwitchChangeDayAndTaskHelpAndQuit) {
    TmuxSession S(Command(), 100, 30);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS")) << S.ScreenText();
    // 80 columns at the left of a wider terminal, the rows follow the terminal.
    EXPECT_NE(Row(S, 0).find("Quorvel v1.40a6"), std::string::npos);
    EXPECT_NE(Row(S, 29).find("F1 - Help"), std::string::npos) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("16.12.2026"), std::string::npos);
    EXPECT_NE(S.ScreenText().find("Anna Schmidt"), std::string::npos);

    S.SendKeys({"Down"});
    ASSERT_TRUE(S.WaitForText("Level:")) << S.ScreenText();
    EXPECT_NE(S.ScreenText().find("Hans Mustermann"), std::string::npos);

    S.SendKeys({"F4"});
    ASSERT_TRUE(S.WaitForText("Outbound")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("The Fine BBS")) << S.ScreenText();
    S.SendKeys({"Space"});
    ASSERT_TRUE(S.WaitForText("Inbound")) << S.ScreenText();

    S.SendKeys({"Left"});
    ASSERT_TRUE(S.WaitForText("15.12.2026")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("Point of No Return")) << S.ScreenText();
    S.SendKeys({"Right"});
    ASSERT_TRUE(S.WaitForText("16.12.2026")) << S.ScreenText();

    S.SendKeys({"C-Right"});
    ASSERT_TRUE(S.WaitForText("Task:   2")) << S.ScreenText();
    S.SendKeys({"C-Left"});
    ASSERT_TRUE(S.WaitForText("Task:   1")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS")) << S.ScreenText();

    S.SendKeys({"F1"});
    ASSERT_TRUE(S.WaitForText("switch between inbound and outbound")) << S.ScreenText();
    S.SendKeys({"Enter"});
    ASSERT_TRUE(S.WaitForTextGone("switch between inbound and outbound")) << S.ScreenText();

    S.SendKeys({"Escape"});
    ASSERT_TRUE(S.WaitForText("EXIT=0")) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("icanon")) << S.ScreenText();
    const std::string Screen = S.ScreenText();
    EXPECT_NE(Screen.find("BEFORE-MARK"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("-icanon"), std::string::npos) << Screen;
    EXPECT_EQ(Screen.find("Bit Bucket BBS"), std::string::npos) << Screen;
    EXPECT_EQ(S.Format("#{alternate_on}"), "0");
    EXPECT_EQ(S.Format("#{cursor_flag}"), "1");
}

} // namespace
} // namespace qv
