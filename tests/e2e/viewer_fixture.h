#pragma once
// The base of the tests that run the built viewer in tmux: skipped where tmux
// or the program is missing, with a scratch directory for its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv::test {

#ifdef QV_PROGRAM_QUORVEL
inline const std::string Viewer = QV_PROGRAM_QUORVEL;
#else
inline const std::string Viewer;
#endif

// What a shell runs after the viewer ends: its exit code as "EXIT=<n>", the
// terminal's canonical-mode flag ("icanon" once the terminal is given back),
// then it stays so that the screen can still be read.
inline const std::string SHOW_EXIT_AND_TERMINAL = "; echo \"EXIT=$?\"; stty -a | tr ';' '\\n' | "
                                                  "grep -o -w -e '-\\?icanon' | tr '\\n' ' '; "
                                                  "echo; exec sleep 60";

class ViewerTest : public ::testing::Test {
  protected:
    // A derived SetUp returns at once when this skipped (IsSkipped()).
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        if (Viewer.empty()) GTEST_SKIP() << "quorvel is not built";
    }

    // After the viewer was asked to end: it ended with exit code 0 and gave the
    // terminal back in cooked mode, on the main screen, with the cursor on.
    // Screen: the shell's screen then. Call inside ASSERT_NO_FATAL_FAILURE.
    static void ExpectEndedAndTerminalRestored(TmuxSession& S, int TimeoutMs, std::string& Screen) {
        ASSERT_TRUE(S.WaitForText("EXIT=0", TimeoutMs)) << S.ScreenText();
        ASSERT_TRUE(S.WaitForText("icanon", TimeoutMs)) << S.ScreenText();
        Screen = S.ScreenText();
        EXPECT_EQ(Screen.find("-icanon"), std::string::npos) << Screen;
        EXPECT_EQ(S.Format("#{alternate_on}"), "0");
        EXPECT_EQ(S.Format("#{cursor_flag}"), "1");
    }

    TempDir Dir;
};

// The sample system of examples/ copied into the scratch directory, which is
// the viewer's program directory; the viewer started on 16 December 2026.
class SampleSystemTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(),
                              std::filesystem::copy_options::recursive);
    }
    // Lines added to the sample configuration.
    void Configure(const std::string& Lines) {
        std::ofstream(Dir.file("QUORV.CFG"), std::ios::app) << "\r\n" << Lines;
    }
    // The viewer inside a shell that shows its exit code and the terminal's
    // state afterwards (Then: what the shell runs after the viewer).
    std::vector<std::string> Command(const std::string& Then = SHOW_EXIT_AND_TERMINAL) const {
        return {"sh", "-c",
                "QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026" + Then,
                Dir.path().string(), Viewer};
    }
    // How often the program log holds Text.
    size_t LogCount(const std::string& Text) const {
        const std::string Log = Dir.read("QUORV.LOG");
        size_t N = 0;
        for (size_t At = Log.find(Text); At != std::string::npos; At = Log.find(Text, At + 1))
            ++N;
        return N;
    }
};

} // namespace qv::test
