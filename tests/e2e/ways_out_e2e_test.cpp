// Every way out of the real viewer on a real terminal: the keys that quit,
// the exit choice of a fatal and of a non-fatal error box, the terminate
// semaphore, the quit signals and the terminal going away. Each ends with
// its exit code (a signal: 128 + its number), the end line written once to
// the program log, the scratch file removed and the terminal given back.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;
using test::TmuxSession;

enum class Way { Esc, AltX, FatalBoxAltX, BoxAltX, TerminateSemaphore, Signal };

struct WayOut {
    const char* Name;
    Way How;
    int Signal; // Way::Signal only
    int Code;   // the exit code it ends with
};

void PrintTo(const WayOut& W, std::ostream* Out) {
    *Out << W.Name;
}

// Each way out, for each build of the viewer.
using BuildAndWay = std::tuple<test::ViewerProgram, WayOut>;

class WaysOutE2E : public test::SampleSystemTest,
                   public ::testing::WithParamInterface<BuildAndWay> {
  protected:
    const test::ViewerProgram& Program() const override { return std::get<0>(GetParam()); }
    // The scratch file of the running viewer, as an extract makes it.
    std::string MakeOwnScratchFile(TmuxSession& S) {
        const int Pid = S.FindProcess(Program().Name);
        if (Pid <= 0) return {};
        return Dir.write("QUORV-" + std::to_string(Pid) + ".TMP", "an extract");
    }
    // The exit procedure ran once: the run's scratch file is gone and the end
    // line stands once in the program log.
    void ExpectExitProcedureRanOnce(const std::string& Scratch) {
        EXPECT_FALSE(fs::exists(Scratch));
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
    }
};

TEST_P(WaysOutE2E, EndsWithItsCodeThroughTheExitProcedureAndGivesTheTerminalBack) {
    const WayOut& W = std::get<1>(GetParam());
    std::string Expect = "Bit Bucket BBS";
    switch (W.How) {
    case Way::FatalBoxAltX:
        // The index directory cannot be made: the program cannot go on.
        Dir.write("INDEX", "a file where the directory belongs");
        Expect = "Unable to create directory for indexes";
        break;
    case Way::BoxAltX:
        Configure("LINES 50\r\n");
        Expect = "Unable to set the textmode with 50 lines.";
        break;
    case Way::TerminateSemaphore:
        Configure("TERMINATE_SEMA TERMINATE.QV\r\n");
        break;
    default:
        break;
    }
    TmuxSession S(Command(), 80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText(Expect, SLOW_MS)) << S.ScreenText();
    const std::string Scratch = MakeOwnScratchFile(S);
    ASSERT_FALSE(Scratch.empty());

    switch (W.How) {
    case Way::Esc:
        S.SendKeys({"Escape"});
        break;
    case Way::AltX:
    case Way::FatalBoxAltX:
    case Way::BoxAltX:
        S.SendKeys({"M-x"});
        break;
    case Way::TerminateSemaphore:
        Dir.write("TERMINATE.QV", "");
        break;
    case Way::Signal: {
        const int Pid = S.FindProcess(Program().Name);
        ASSERT_GT(Pid, 0);
        ASSERT_EQ(::kill(Pid, W.Signal), 0);
        break;
    }
    }
    ASSERT_TRUE(S.WaitForText("EXIT=" + std::to_string(W.Code), SLOW_MS)) << S.ScreenText();
    ASSERT_TRUE(S.WaitForText("icanon", SLOW_MS)) << S.ScreenText();
    const std::string Screen = S.ScreenText();
    EXPECT_EQ(Screen.find("-icanon"), std::string::npos) << Screen;
    EXPECT_EQ(S.Format("#{alternate_on}"), "0");
    EXPECT_EQ(S.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(Screen.find("Segmentation"), std::string::npos) << Screen;
    ExpectExitProcedureRanOnce(Scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Builds, WaysOutE2E,
    ::testing::Combine(::testing::ValuesIn(test::ViewerPrograms()),
                       ::testing::Values(WayOut{"EscInTheList", Way::Esc, 0, 0},
                                         WayOut{"AltXInTheList", Way::AltX, 0, 0},
                                         WayOut{"AltXInAFatalErrorBox", Way::FatalBoxAltX, 0, 1},
                                         WayOut{"AltXInAnErrorBoxItGoesOnFrom", Way::BoxAltX, 0, 0},
                                         WayOut{"TerminateSemaphore", Way::TerminateSemaphore, 0,
                                                0},
                                         WayOut{"Sigterm", Way::Signal, SIGTERM, 128 + SIGTERM},
                                         WayOut{"Sighup", Way::Signal, SIGHUP, 128 + SIGHUP},
                                         WayOut{"Sigint", Way::Signal, SIGINT, 128 + SIGINT},
                                         WayOut{"Sigquit", Way::Signal, SIGQUIT, 128 + SIGQUIT})),
    [](const ::testing::TestParamInfo<BuildAndWay>& Info) {
        return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).Name;
    });

// Closing the terminal window: the viewer loses its terminal and ends as for
// a hang-up. The shell that started it ignores the hang-up, so that it can
// note the exit code in a file.
using TerminalGoneE2E = test::EachViewerSampleTest;

TEST_P(TerminalGoneE2E, ClosingTheTerminalEndsTheViewerAsAHangUp) {
    TmuxSession S({"sh", "-c",
                   "trap '' HUP; QUORVEL_HOME=\"$0\" \"$1\" \"-C:$0/QUORV.CFG\" -D:16-12-2026; "
                   "echo $? > \"$0/EXIT_CODE\"",
                   Dir.path().string(), Program().Path},
                  80, 25);
    ASSERT_TRUE(S.Started());
    ASSERT_TRUE(S.WaitForText("Bit Bucket BBS", SLOW_MS)) << S.ScreenText();
    const int Pid = S.FindProcess(Program().Name);
    ASSERT_GT(Pid, 0);
    const std::string Scratch = Dir.write("QUORV-" + std::to_string(Pid) + ".TMP", "an extract");
    S.KillPane();
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SLOW_MS);
    while (Dir.read("EXIT_CODE").empty() && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Dir.read("EXIT_CODE"), std::to_string(128 + SIGHUP) + "\n");
    EXPECT_FALSE(fs::exists(Scratch));
    EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
}

INSTANTIATE_TEST_SUITE_P(Builds, TerminalGoneE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
