#pragma once
// The base of the tests that run the built viewer in tmux: skipped where tmux
// or the program is missing, with a scratch directory for its files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv::test {

// Whether the programs under test carry a sanitizer, which needs more address
// space than a test's limits allow.
inline bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Every wait polls for what it expects and gives up only after this long: a
// loaded two-core machine running a sanitizer build may take seconds for what
// takes milliseconds elsewhere, and a passing test never waits it out.
inline constexpr int SLOW_MS = 30000;

// Polls Done until it holds (true) or TimeoutMs passed (false).
inline bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = SLOW_MS) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Done()) {
        if (std::chrono::steady_clock::now() >= Until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

#ifdef QV_PROGRAM_QUORVEL
inline const std::string Viewer = QV_PROGRAM_QUORVEL;
#else
inline const std::string Viewer;
#endif

// A build of the viewer: the same tests run against each one built.
struct ViewerProgram {
    std::string Name;
    std::string Path; // empty: not built
    std::string Title;
};

inline std::vector<ViewerProgram> ViewerPrograms() {
    std::vector<ViewerProgram> Programs{{"quorvel", Viewer, "Quorvel v1.40a6"}};
#ifdef QV_PROGRAM_QUORVEL2
    Programs.push_back({"quorvel2", QV_PROGRAM_QUORVEL2, "Quorvel/2 v1.40a6"});
#endif
    return Programs;
}

// How a test's name shows its build.
inline void PrintTo(const ViewerProgram& Program, std::ostream* Out) {
    *Out << Program.Name;
}

inline std::string ProgramName(const ::testing::TestParamInfo<ViewerProgram>& Info) {
    return Info.param.Name;
}

// What a shell runs after the viewer ends: its exit code as "EXIT=<n>", the
// terminal's canonical-mode flag ("icanon" once the terminal is given back),
// then it stays so that the screen can still be read.
inline const std::string SHOW_EXIT_AND_TERMINAL = "; echo \"EXIT=$?\"; stty -a | tr ';' '\\n' | "
                                                  "grep -o -w -e '-\\?icanon' | tr '\\n' ' '; "
                                                  "echo; exec sleep 60";

// The demo script running Program on the sample day in the directory Home,
// inside a shell that shows its exit code and the terminal's state afterwards
// (Before: what the shell runs first; Args: what follows the script's "build").
inline std::vector<std::string> DemoCommand(const std::string& Home, const std::string& Program,
                                            const std::string& Args = "",
                                            const std::string& Before = "") {
    return {"sh",
            "-c",
            Before + "QV_DEMO_HOME=\"$0\" QV_DEMO_PROGRAM=\"$1\" \"$2\" build" + Args +
                SHOW_EXIT_AND_TERMINAL,
            Home,
            Program,
            std::string(QV_SOURCE_DIR) + "/scripts/run-demo.sh"};
}

class ViewerTest : public ::testing::Test {
  protected:
    // A derived SetUp returns at once when this skipped (IsSkipped()).
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        if (Program().Path.empty()) GTEST_SKIP() << Program().Name << " is not built";
    }

    // The build under test: quorvel unless a test runs for each build.
    virtual const ViewerProgram& Program() const {
        static const ViewerProgram Quorvel = ViewerPrograms().front();
        return Quorvel;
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

// A test of the viewer that runs for each build (TEST_P, instantiated with
// ViewerPrograms() and ProgramName).
class EachViewerTest : public ViewerTest, public ::testing::WithParamInterface<ViewerProgram> {
  protected:
    const ViewerProgram& Program() const override { return GetParam(); }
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
        return {"sh", "-c", "QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026" + Then,
                Dir.path().string(), Program().Path};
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

// The sample system's tests that run for each build.
class EachViewerSampleTest : public SampleSystemTest,
                             public ::testing::WithParamInterface<ViewerProgram> {
  protected:
    const ViewerProgram& Program() const override { return GetParam(); }
};

} // namespace qv::test
