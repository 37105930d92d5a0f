// The exit procedure: scratch files and an empty temporary directory go, the
// registered files are closed, the watchers stop in their order, the
// terminal is given back, and the end line is written exactly once.
#include "viewer/shutdown.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

#include "analysis/temp_files.h"
#include "config/config_records.h"
#include "foundation/buf_file.h"
#include "foundation/keyboard.h"
#include "foundation/program_log.h"
#include "foundation/scratch_files.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "tests/support/headless_console.h"
#include "tests/viewer/viewer_services_fixture.h"
#include "viewer/watchers.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class Shutdown : public test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        InstallExitProcedure();
    }
    void TearDown() override {
        RunExitProcedure(); // never leave it armed for the test program's own end
        ServicesTest::TearDown();
    }
};

TEST_F(Shutdown, BatchEndDeletesTheScratchFilesAndWritesTheEndLineOnceWhenCalledTwice) {
    RunEnv.WorkMode = ModeAuto;
    const std::string Extract = Dir.write(OwnScratchName("", "QUORV"), "extract");
    const std::string Text = Dir.write(OwnScratchName("", "QUORV2"), "netmail text");
    const std::string Shown = Dir.write(OwnScratchName("", SCREEN_OUTPUT_STEM), "a report");
    // Another run's in the same directory, still going: the pid 1 is never
    // this test's.
    Dir.write("QUORV-1.TMP", "another run's extract");
    Dir.write("QUORV01-1.TMP", "another run's report");
    fs::create_directory(Dir.file("QUORVTMP"));
    testing::internal::CaptureStdout();
    RunExitProcedure();
    RunExitProcedure();
    const std::string Console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ExitProcedureDone());
    EXPECT_FALSE(fs::exists(Extract));
    EXPECT_FALSE(fs::exists(Text));
    EXPECT_FALSE(fs::exists(Shown));
    EXPECT_TRUE(fs::exists(Dir.file("QUORV-1.TMP")));
    EXPECT_TRUE(fs::exists(Dir.file("QUORV01-1.TMP")));
    EXPECT_FALSE(fs::exists(Dir.file("QUORVTMP")));
    EXPECT_EQ(CountLog(": Quorvel v1.40a6 terminated"), 1u) << Dir.read("QV.LOG");
    EXPECT_EQ(RunEnv.OwnLogOpen, 0);
    // A batch run shows no closing banner.
    EXPECT_EQ(Console, "");
}

TEST_F(Shutdown, ATemporaryDirectoryStillInUseStaysAndMissingScratchFilesAreNoError) {
    RunEnv.WorkMode = ModeAuto;
    RunEnv.German = 1;
    Dir.write("QUORVTMP/MAILER.045", "archive copy");
    RunExitProcedure();
    EXPECT_TRUE(fs::exists(Dir.file("QUORVTMP/MAILER.045")));
    EXPECT_EQ(CountLog(": Quorvel v1.40a6 beendet"), 1u) << Dir.read("QV.LOG");
}

TEST_F(Shutdown, RegisteredFilesAreClosedAndTheirBufferedLinesKept) {
    RunEnv.WorkMode = ModeAuto;
    int Handle = BufOpenAppend(Dir.file("report.txt"));
    ASSERT_GT(Handle, 0);
    RegisterShutdownFile(&Handle);
    ASSERT_TRUE(BufWriteLn(Handle, "last line"));
    RunExitProcedure();
    UnregisterShutdownFile(&Handle);
    EXPECT_EQ(Handle, 0);
    EXPECT_EQ(Dir.read("report.txt"), "last line\r\n");
}

class InteractiveShutdown : public Shutdown {
  protected:
    void SetUp() override {
        Shutdown::SetUp();
        Console = std::make_unique<test::HeadlessConsole>();
        NameSemaphores();
        Options.NewMailCheck = 1;
        Options.SaverMinutes = 5;
        InstallWatcherCallbacks();
        CreateWatchers();
    }
    void TearDown() override {
        DebugMode = false;
        StopWatchers();
        Console.reset();
        Shutdown::TearDown();
    }
    std::vector<std::string> WatcherLines() const {
        std::vector<std::string> Lines;
        for (const std::string& Line : LogLines())
            if (Line.find("beendet: ") != std::string::npos ||
                Line.find("terminated") != std::string::npos)
                Lines.push_back(Line.substr(0, Line.find(':', 2)));
        return Lines;
    }
    std::unique_ptr<test::HeadlessConsole> Console;
};

TEST_F(InteractiveShutdown, WithDebugModeEachWatcherSaysItEndedBeforeTheEndLine) {
    DebugMode = true;
    Options.ShowClosingBanner = 0;
    RunExitProcedure();
    const std::vector<std::string> Expected = {
        ": TestForEndSemaThread beendet", ": TestForRereadSemaThread beendet",
        ": TestForReindexSemaThread beendet", ": TestForNewMaiThread beendet",
        ": Quorvel v1.40a6 terminated"};
    EXPECT_EQ(WatcherLines(), Expected) << Dir.read("QV.LOG");
    // Stopped and forgotten, and the terminal given back.
    EXPECT_FALSE(TestForEndSemaThread);
    EXPECT_FALSE(ClockThread);
    EXPECT_FALSE(ScreenSaverTimer);
    EXPECT_EQ(Keyboard.TimerCount, 0);
    EXPECT_FALSE(console::IsOpen());
}

TEST_F(InteractiveShutdown, WithoutDebugModeNoWatcherLineAndTheClosingBannerFollowsOnTheConsole) {
    testing::internal::CaptureStdout();
    RunExitProcedure();
    const std::string Banner = testing::internal::GetCapturedStdout();
    const std::vector<std::string> Expected = {": Quorvel v1.40a6 terminated"};
    EXPECT_EQ(WatcherLines(), Expected);
    EXPECT_NE(Banner.find("Quorvel v1.40a6"), std::string::npos) << Banner;
    EXPECT_NE(Banner.find("Comfortable logfile-viewer"), std::string::npos);
}

TEST_F(InteractiveShutdown, ZqFeatureLeavesOutTheClosingBanner) {
    Options.ShowClosingBanner = 0;
    testing::internal::CaptureStdout();
    RunExitProcedure();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The one way out: whatever way the run ends, the top runs the exit
// procedure once and gives back the code.
TEST_F(Shutdown, TheTopRunsTheExitProcedureOnceForEveryWayTheRunEnds) {
    RunEnv.WorkMode = ModeAuto;
    struct Case {
        const char* Way;
        std::function<int()> Body;
        int Code;
    };
    const Case Cases[] = {
        {"the normal end", [] { return 0; }, 0},
        {"a fatal error", [] { return 1; }, 1},
        {"an end requested deep down", []() -> int { platform::EndRun(128 + 15); }, 143},
        {"an end requested and then a wait",
         []() -> int {
             platform::RequestEnd(129);
             Keyboard.WaitKey();
             return 5;
         },
         129},
        // A signal in the last step of a batch run, after its last safe point.
        {"an end requested that nothing acted on",
         [] {
             platform::RequestEnd(143);
             return 0;
         },
         143},
    };
    for (const Case& C : Cases) {
        platform::ResetEndRequest();
        ASSERT_TRUE(OpenProgramLog(CfgStrings.OwnLogPath)); // the last end closed it
        const std::string Extract = Dir.write(OwnScratchName("", "QUORV"), "extract");
        const size_t Before = CountLog(": Quorvel v1.40a6 terminated");
        EXPECT_EQ(RunToEnd(C.Body), C.Code) << C.Way;
        EXPECT_FALSE(fs::exists(Extract)) << C.Way;
        EXPECT_EQ(CountLog(": Quorvel v1.40a6 terminated"), Before + 1) << C.Way;
        // Waits after the top began to end no longer unwind.
        EXPECT_TRUE(platform::Ending());
    }
    platform::ResetEndRequest();
}

// A failure nothing handled: before the program aborts, the exit procedure
// removes the scratch file and writes the end line.
TEST_F(Shutdown, AnUnhandledFailureRunsTheExitProcedureBeforeTheAbort) {
    // Forked, so that the child works in this test's directory.
    GTEST_FLAG_SET(death_test_style, "fast");
    RunEnv.WorkMode = ModeAuto;
    EXPECT_EXIT(
        {
            // The run's own scratch file, named by the forked child's id.
            test::WriteFileBytes(OwnScratchName(RunEnv.ProgramDir, "QUORV"), "extract");
            RunExitProcedureOnUnhandledFailure();
            RunToEnd([]() -> int {
                // Nothing may catch it on its way (the test framework would).
                void (*volatile Fail)() = [] { throw std::logic_error("a fault"); };
                [&]() noexcept { Fail(); }();
                return 0;
            });
        },
        ::testing::KilledBySignal(SIGABRT), "");
    for (const auto& E : fs::directory_iterator(Dir.path()))
        EXPECT_NE(E.path().filename().string().rfind("QUORV-", 0), 0u)
            << E.path() << " left behind";
    EXPECT_EQ(CountLog(": Quorvel v1.40a6 terminated"), 1u) << Dir.read("QV.LOG");
}

// Memory that ran out is no fault to abort on: it is said in the program log
// and on standard error, after the exit procedure, and the run ends with 2.
TEST_F(Shutdown, MemoryThatRanOutIsSaidAndEndsWithTwo) {
    GTEST_FLAG_SET(death_test_style, "fast");
    RunEnv.WorkMode = ModeAuto;
    EXPECT_EXIT(
        {
            test::WriteFileBytes(OwnScratchName(RunEnv.ProgramDir, "QUORV"), "extract");
            RunExitProcedureOnUnhandledFailure();
            RunToEnd([]() -> int {
                void (*volatile Fail)() = [] { throw std::bad_alloc(); };
                [&]() noexcept { Fail(); }();
                return 0;
            });
        },
        ::testing::ExitedWithCode(2), "Out of memory: the run ends here.");
    for (const auto& E : fs::directory_iterator(Dir.path()))
        EXPECT_NE(E.path().filename().string().rfind("QUORV-", 0), 0u)
            << E.path() << " left behind";
    EXPECT_EQ(CountLog("! Out of memory: the run ends here."), 1u) << Dir.read("QV.LOG");
    EXPECT_EQ(CountLog(": Quorvel v1.40a6 terminated"), 1u) << Dir.read("QV.LOG");
}

} // namespace
} // namespace qv
