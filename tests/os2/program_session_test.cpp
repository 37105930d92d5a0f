#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "os2/program_session.h"
#include "os2/threaded_timer.h"
#include "platform/console.h"
#include "platform/headless/headless_terminal.h"
#include "tests/support/temp_dir.h"
#include "viewer/external_program.h"
#include "viewer/watchers.h"

namespace qv::os2 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// DISPLAY as a test needs it, put back afterwards.
class DesktopScope {
  public:
    explicit DesktopScope(const char* Display) {
        if (const char* Was = std::getenv("DISPLAY")) saved_ = Was, had_ = true;
        if (const char* Was = std::getenv("WAYLAND_DISPLAY")) wayland_ = Was, hadWayland_ = true;
        ::unsetenv("WAYLAND_DISPLAY");
        if (Display != nullptr)
            ::setenv("DISPLAY", Display, 1);
        else
            ::unsetenv("DISPLAY");
    }
    ~DesktopScope() {
        if (had_)
            ::setenv("DISPLAY", saved_.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        if (hadWayland_) ::setenv("WAYLAND_DISPLAY", wayland_.c_str(), 1);
    }

  private:
    std::string saved_, wayland_;
    bool had_ = false, hadWayland_ = false;
};

bool WaitForFile(const fs::path& File) {
    for (int I = 0; I < 300 && !fs::exists(File); ++I)
        std::this_thread::sleep_for(10ms);
    return fs::exists(File);
}

TEST(ProgramSession, WithoutADesktopTheProgramIsRunAndWaitedFor) {
    const DesktopScope NoDesktop(nullptr);
    EXPECT_EQ(StartProgramSession({"/bin/true"}), -1);
}

TEST(ProgramSession, StartsWithoutWaiting) {
    const DesktopScope Desktop(":0");
    test::TempDir Dir;
    const auto Before = std::chrono::steady_clock::now();
    EXPECT_EQ(
        StartProgramSession({"/bin/sh", "-c", "sleep 2; echo done > \"$0\"", Dir.file("done")}), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - Before, 1500ms);
    EXPECT_EQ(StartProgramSession({"/bin/sh", "-c", "echo here > \"$0\"", Dir.file("here")}), 0);
    EXPECT_TRUE(WaitForFile(Dir.file("here")));
}

TEST(ProgramSession, AStartThatFailsGivesItsErrno) {
    const DesktopScope Desktop(":0");
    EXPECT_EQ(StartProgramSession({"/nonexistent/viewer", "fax.tif"}), ENOENT);
    test::TempDir Dir;
    Dir.write("plain", "not a program");
    EXPECT_EQ(StartProgramSession({Dir.file("plain")}), EACCES);
}

TEST(ProgramSession, PauseAndResumeTouchOnlyTheRunningWatchers) {
    TestForNewMaiThread = std::make_unique<ThreadedPeriodic_T>();
    TestForRereadSemaThread = std::make_unique<ThreadedPeriodic_T>();
    TestForEndSemaThread = std::make_unique<ThreadedPeriodic_T>();
    // No reindex watcher: skipped.
    TestForNewMaiThread->Start();
    TestForRereadSemaThread->Start();
    TestForRereadSemaThread->Pause(); // the list paused it
    TestForEndSemaThread->Start();
    PauseCheckerThreads();
    EXPECT_EQ(TestForNewMaiThread->GetState(), Thread_Paused);
    EXPECT_EQ(TestForEndSemaThread->GetState(), Thread_Paused);
    ResumeCheckerThreads();
    EXPECT_EQ(TestForNewMaiThread->GetState(), Thread_Started);
    EXPECT_EQ(TestForEndSemaThread->GetState(), Thread_Started);
    EXPECT_EQ(TestForRereadSemaThread->GetState(), Thread_Paused);
    TestForNewMaiThread.reset();
    TestForRereadSemaThread.reset();
    TestForEndSemaThread.reset();
}

// The viewer's runner: a program with a window of its own leaves the
// terminal and the screen to the viewer.
TEST(ProgramSession, TheRunnerKeepsTheTerminalForAProgramBesideIt) {
    const DesktopScope Desktop(":0");
    test::TempDir Dir;
    platform::HeadlessTerminal& Term = console::OpenHeadless();
    console::WriteAt(1, 5, "list", 0x1F);
    SetBesideStart(StartProgramSession);
    const ProgramResult_T Result =
        RunProgramArgs({"/bin/sh", "-c", "echo shown > \"$0\"", Dir.file("shown")}, true, true);
    SetBesideStart(nullptr);
    EXPECT_EQ(Result.Code, 0);
    EXPECT_TRUE(WaitForFile(Dir.file("shown")));
    EXPECT_FALSE(Term.Suspended());
    console::Refresh();
    EXPECT_EQ(Term.Text(1, 5, 4), "list");
    console::Close();
}

} // namespace
} // namespace qv::os2
