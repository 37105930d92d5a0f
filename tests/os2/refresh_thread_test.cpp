#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "os2/program_lock.h"
#include "os2/refresh_thread.h"
#include "os2/threaded_timer.h"
#include "platform/blocking_wait.h"
#include "platform/console.h"
#include "platform/headless/headless_terminal.h"

namespace qv::os2 {
namespace {

using namespace std::chrono_literals;

// The threaded build's set-up around a headless terminal: the main thread
// (the test) holds the program lock and lets go of it only while it waits.
class RefreshThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetBlockingWaitHooks({[] { return ProgramLock.ReleaseAll(); },
                                        [](int Depth) { ProgramLock.Reacquire(Depth); }});
        console::SetTerminalHooks({StartRefreshThread, StopRefreshThread});
        ProgramLock.Lock();
        Term = &console::OpenHeadless();
    }
    void TearDown() override {
        console::Close();
        console::SetTerminalHooks({});
        ProgramLock.Unlock();
        platform::SetBlockingWaitHooks({});
    }
    static void Wait(std::chrono::milliseconds Time) {
        const platform::BlockingWait Waiting;
        std::this_thread::sleep_for(Time);
    }

    platform::HeadlessTerminal* Term = nullptr;
};

TEST_F(RefreshThreadTest, ShowsWhatADutyWroteWhileTheMainThreadWaits) {
    ASSERT_TRUE(RefreshThreadRunning());
    console::Refresh();
    const uint64_t PresentsBefore = Term->Presents();
    const unsigned long RefreshesBefore = RefreshCount();
    ThreadedPeriodic_T Clock;
    Clock.SetCallback([] { console::WriteAt(72, 1, "12", 0x1E); });
    Clock.Start();
    Wait(1400ms);
    // Shown by the refresh thread: the main thread drew nothing since.
    EXPECT_EQ(Term->Text(72, 1, 2), "12");
    EXPECT_EQ(Term->AttrAt(72, 1), 0x1E);
    EXPECT_GT(Term->Presents(), PresentsBefore);
    EXPECT_GE(RefreshCount(), RefreshesBefore + 1);
    Clock.StopAndWait();
}

TEST_F(RefreshThreadTest, SleepsWhileNothingChanges) {
    const unsigned long Before = RefreshCount();
    ThreadedPeriodic_T Idle;
    Idle.SetCallback([] {}); // writes nothing
    Idle.Start();
    Wait(1300ms);
    EXPECT_EQ(RefreshCount(), Before);
    Idle.StopAndWait();
}

TEST_F(RefreshThreadTest, ADutyWritesWithItsOwnPositionAndAttribute) {
    console::TextAttr = 0x70;
    console::GotoXY(5, 10);
    console::Write("ab");
    ThreadedPeriodic_T Clock;
    Clock.SetCallback([] { console::WriteAt(78, 1, "59", 0x1F); });
    Clock.Start();
    Wait(1300ms);
    console::Write("cd");
    EXPECT_EQ(console::TextAttr, 0x70);
    console::Refresh();
    EXPECT_EQ(Term->Text(5, 10, 4), "abcd");
    EXPECT_EQ(Term->AttrAt(7, 10), 0x70);
    EXPECT_EQ(Term->Text(78, 1, 2), "59");
    Clock.StopAndWait();
}

// Whatever a duty writes beyond the screen is cut off: nothing runs into the
// next row, nothing lands below the last one.
TEST_F(RefreshThreadTest, ADutysWritesPastTheScreenAreClipped) {
    console::Refresh();
    const std::string RowTwo = Term->RowText(2);
    ThreadedPeriodic_T Duty;
    Duty.SetCallback([] {
        console::WriteAt(79, 1, "ABCD", 0x1E);
        console::WriteAt(1, console::ScreenRows() + 1, "below", 0x1E);
        console::WriteAt(75, console::ScreenRows(), "0123456789", 0x1E);
    });
    Duty.Start();
    Wait(1300ms);
    Duty.StopAndWait();
    console::Refresh();
    EXPECT_EQ(Term->Text(79, 1, 2), "AB");
    EXPECT_EQ(Term->RowText(2), RowTwo);
    EXPECT_EQ(Term->Text(75, 25, 6), "012345");
}

TEST_F(RefreshThreadTest, ClosingTheTerminalEndsTheThread) {
    ASSERT_TRUE(RefreshThreadRunning());
    console::Close();
    EXPECT_FALSE(RefreshThreadRunning());
    Term = &console::OpenHeadless();
    EXPECT_TRUE(RefreshThreadRunning());
}

} // namespace
} // namespace qv::os2
