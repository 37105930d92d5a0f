// The terminal layer on a real terminal: a small program of ours in tmux.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "foundation/keyboard.h"
#include "platform/cp437.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

using test::TmuxSession;

#ifdef QV_PROGRAM_QV_DEMO_BOX
const std::string demo = QV_PROGRAM_QV_DEMO_BOX;
#else
const std::string demo;
#endif

// The demo inside a shell that shows what the terminal looks like afterwards.
std::vector<std::string> wrapped(const std::string& mode) {
    return {"sh", "-c",
            "echo BEFORE-MARK; \"$0\" \"$1\"; echo \"EXIT=$?\"; stty -a | tr ';' '\\n' | "
            "grep -o -w -e '-\\?icanon' -e '-\\?echo' | tr '\\n' ' '; echo; exec sleep 60",
            demo, mode};
}

class TerminalE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        if (demo.empty()) GTEST_SKIP() << "qv_demo_box is not built";
    }
    // The terminal is as the shell left it: main screen, cursor on, cooked mode.
    void expectRestored(TmuxSession& s, const std::string& exitLine) {
        ASSERT_TRUE(s.WaitForText(exitLine)) << s.ScreenText();
        ASSERT_TRUE(s.WaitForText("icanon")) << s.ScreenText();
        const std::string screen = s.ScreenText();
        EXPECT_NE(screen.find("BEFORE-MARK"), std::string::npos) << screen;
        EXPECT_NE(screen.find("icanon echo"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Quorvel demo"), std::string::npos) << screen;
        EXPECT_EQ(s.Format("#{alternate_on}"), "0");
        EXPECT_EQ(s.Format("#{cursor_flag}"), "1");
    }
};

TEST_F(TerminalE2E, MessageBoxIsAnsweredAndTheTerminalRestored) {
    TmuxSession s(wrapped("message"), 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Hello from the message box")) << s.ScreenText();
    const auto rows = s.Screen();
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[0].rfind("Quorvel demo: message", 0), 0u) << rows[0];
    // Two lines: T = 11, frame from row 12 (index 11), column 37 for the widest line.
    EXPECT_NE(rows[11].find("\u250C\u2500\u2500"), std::string::npos) << rows[11];
    EXPECT_NE(rows[12].find("\u2502 Hello from the message box \u2502"), std::string::npos)
        << rows[12];
    EXPECT_NE(rows[14].find("Alt+X - Exit"), std::string::npos) << rows[14];
    EXPECT_NE(rows[24].find("rows=25"), std::string::npos) << rows[24];
    EXPECT_EQ(s.Format("#{alternate_on}"), "1");
    s.SendKeys({"Enter"});
    expectRestored(s, "EXIT=0");
    EXPECT_NE(s.ScreenText().find("qv_demo_box: answered"), std::string::npos);
}

TEST_F(TerminalE2E, LargerTerminalGivesMoreRowsAndEscClosesTheBox) {
    TmuxSession s(wrapped("message"), 100, 40);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Hello from the message box")) << s.ScreenText();
    const auto rows = s.Screen();
    ASSERT_GE(rows.size(), 40u);
    EXPECT_NE(rows[39].find("rows=40"), std::string::npos) << rows[39];
    // T = (40 - 2) / 2 = 19: the first line on row 21 (index 20).
    EXPECT_NE(rows[20].find("Hello from the message box"), std::string::npos) << rows[20];
    s.SendKeys({"Escape"});
    expectRestored(s, "EXIT=0");
}

TEST_F(TerminalE2E, AltXInTheBoxOfAFatalErrorEndsWithExitCode1) {
    TmuxSession s(wrapped("fatal"), 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("configuration file is missing")) << s.ScreenText();
    s.SendKeys({"M-x"});
    expectRestored(s, "EXIT=1");
}

TEST_F(TerminalE2E, InputDialogTakesTypedText) {
    TmuxSession s(wrapped("input"), 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Enter a name:")) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("start")) << s.ScreenText();
    s.SendText("M\xc3\xbcller"); // typed on a UTF-8 terminal
    s.SendKeys({"Enter"});
    expectRestored(s, "EXIT=0");
    EXPECT_NE(s.ScreenText().find("entered M\xc3\xbcller"), std::string::npos) << s.ScreenText();
}

TEST_F(TerminalE2E, KeysFromARealTerminal) {
    TmuxSession s({demo, "keys"}, 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Press keys")) << s.ScreenText();
    struct K {
        const char* tmuxKey;
        int code;
        int ch;
    };
    const K keys[] = {
        {"F1", KEY_F1, -1},
        {"F10", KEY_F10, -1},
        {"S-F2", KEY_SHIFT_F2, -1},
        {"C-F3", KEY_CTRL_F3, -1},
        {"M-F5", KEY_ALT_F5, -1},
        {"Home", KEY_HOME, -1},
        {"End", KEY_END, -1},
        {"PPage", KEY_PAGEUP, -1},
        {"C-NPage", KEY_CTRL_PAGEDOWN, -1},
        {"C-Left", KEY_CTRL_LEFT, -1},
        {"C-Right", KEY_CTRL_RIGHT, -1},
        {"Up", KEY_UP, -1},
        {"DC", KEY_DEL, -1},
        {"IC", KEY_INS, -1},
        {"BSpace", KEY_BACK, -1},
        {"Tab", KEY_TAB, -1},
        {"BTab", KEY_SHIFT_TAB, -1},
        {"Enter", KEY_RETURN, -1},
        {"C-j", KEY_CTRL_RETURN, -1},
        {"M-x", KEY_ALTX, -1},
        {"M-1", KEY_ALT1, -1},
        {"C-s", KEY_CTRLS, -1},
        {"C-z", KEY_CTRLZ, -1},
        {"Escape", KEY_ESC, -1},
        {"a", NO_VC, 'a'},
    };
    for (const K& k : keys) {
        s.SendKeys({"x"}); // a different key between, so every key shows afresh
        ASSERT_TRUE(s.WaitForText("code=0 char=120 ")) << k.tmuxKey << "\n" << s.ScreenText();
        s.SendKeys({k.tmuxKey});
        const std::string want =
            "code=" + std::to_string(k.code) + " char=" + std::to_string(k.ch) + " ";
        EXPECT_TRUE(s.WaitForText(want)) << k.tmuxKey << " wanted " << want << "\n"
                                         << s.ScreenText();
    }
    s.SendKeys({"C-c"}); // a key, not a signal
    ASSERT_TRUE(s.WaitForExit()) << s.ScreenText();
    EXPECT_EQ(s.ExitStatus(), 0);
}

TEST_F(TerminalE2E, ResizeRedrawsAtTheNewSize) {
    TmuxSession s({demo, "wait"}, 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("rows=25")) << s.ScreenText();
    s.Resize(90, 37);
    EXPECT_TRUE(s.WaitForText("rows=37")) << s.ScreenText();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForExit()) << s.ScreenText();
    EXPECT_EQ(s.ExitStatus(), 0);
}

// Control bytes in a log line are characters of code page 437 on the screen:
// the terminal shows their glyphs and obeys none of them.
TEST_F(TerminalE2E, EveryByteShowsAsItsGlyph) {
    TmuxSession s(wrapped("glyphs"), 80, 25);
    ASSERT_TRUE(s.Started());
    std::vector<std::string> want;
    for (int row = 0; row < 8; ++row) {
        std::string bytes = " ";
        for (int b = row * 32; b < row * 32 + 32; ++b)
            bytes += static_cast<char>(b);
        want.push_back(platform::Cp437ToUtf8(bytes + " "));
    }
    ASSERT_TRUE(s.WaitForText(want.back())) << s.ScreenText(); // the last row drawn
    const auto rows = s.Screen();
    ASSERT_GE(rows.size(), 25u);
    for (size_t row = 0; row < want.size(); ++row)
        EXPECT_EQ(rows[2 + row].rfind(want[row], 0), 0u) << "bytes from " << row * 32 << "\n"
                                                         << rows[2 + row];
    // Nothing the bytes could have done happened: the frame rows stand where
    // they were, and the last row still shows the size.
    EXPECT_EQ(rows[0].rfind("Quorvel demo: glyphs", 0), 0u) << rows[0];
    EXPECT_NE(rows[24].find("rows=25"), std::string::npos) << rows[24];
    EXPECT_EQ(s.Format("#{alternate_on}"), "1");
    s.SendKeys({"Enter"});
    expectRestored(s, "EXIT=0");
}

class SignalE2E : public TerminalE2E, public ::testing::WithParamInterface<int> {};

// The program ends through its normal exit path with 128 + the signal.
TEST_P(SignalE2E, SignalWhileWaitingRestoresTheTerminal) {
    TmuxSession s(wrapped("wait"), 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Quorvel demo: wait")) << s.ScreenText();
    const int program = s.FindProcess("qv_demo_box");
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, GetParam()), 0);
    expectRestored(s, "EXIT=" + std::to_string(128 + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalE2E, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

class CrashE2E : public TerminalE2E, public ::testing::WithParamInterface<const char*> {};

// A crash still gives the terminal back before the program dies.
TEST_P(CrashE2E, FatalEndRestoresTheTerminal) {
    TmuxSession s(wrapped(GetParam()), 80, 25);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Quorvel demo:")) << s.ScreenText();
    s.SendKeys({"Enter"});
    expectRestored(s, "EXIT=134"); // SIGABRT
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashE2E, ::testing::Values("abort", "throw"));

TEST(TerminalBatch, NoTerminalGivesAMessageAndNoScreen) {
    if (demo.empty()) GTEST_SKIP() << "qv_demo_box is not built";
    const auto r = test::RunCommand({demo, "message"});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Output.find("not a terminal"), std::string::npos) << r.Output;
    EXPECT_EQ(r.Output.find("\x1b["), std::string::npos) << r.Output;
}

} // namespace
} // namespace qv
