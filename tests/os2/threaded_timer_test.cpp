#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/keyboard.h"
#include "os2/program_lock.h"
#include "os2/threaded_timer.h"
#include "platform/blocking_wait.h"
#include "platform/end_request.h"
#include "viewer/viewer_state.h"

namespace qv::os2 {
namespace {

using namespace std::chrono_literals;

void SleepFor(std::chrono::milliseconds Time) {
    std::this_thread::sleep_for(Time);
}

// Waits up to Limit for Done; true when it came.
template <class Pred> bool WaitFor(Pred Done, std::chrono::milliseconds Limit = 3000ms) {
    const auto Until = std::chrono::steady_clock::now() + Limit;
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Until) return false;
        SleepFor(5ms);
    }
    return true;
}

TEST(ThreadedTimer, FirstCallAfterASecondThenEveryInterval) {
    ThreadedPeriodic_T T;
    std::atomic<int> Calls{0};
    T.SetCallback([&] { ++Calls; });
    T.SetInterval(1);
    const auto Started = std::chrono::steady_clock::now();
    T.Start();
    ASSERT_TRUE(WaitFor([&] { return Calls.load() >= 1; }));
    const auto First = std::chrono::steady_clock::now() - Started;
    EXPECT_GE(First, 900ms);
    ASSERT_TRUE(WaitFor([&] { return Calls.load() >= 2; }));
    const auto Second = std::chrono::steady_clock::now() - Started;
    EXPECT_GE(Second, 1900ms);
    T.StopAndWait();
    EXPECT_EQ(T.GetState(), Thread_Stopped);
}

TEST(ThreadedTimer, AnIntervalOfZeroOrLessNeverSpins) {
    for (const int32_t Seconds : {0, -5}) {
        ThreadedPeriodic_T T;
        std::atomic<int> Calls{0};
        T.SetCallback([&] { ++Calls; });
        T.SetInterval(Seconds);
        T.Start();
        SleepFor(1500ms);
        T.StopAndWait();
        EXPECT_LE(Calls.load(), 2) << Seconds;
        EXPECT_GE(Calls.load(), 1) << Seconds;
    }
}

TEST(ThreadedTimer, PauseWaitsAtTheGateNeverInsideTheDuty) {
    ThreadedPeriodic_T T;
    std::atomic<bool> Inside{false};
    std::atomic<int> Calls{0};
    T.SetCallback([&] {
        Inside = true;
        SleepFor(300ms);
        ++Calls;
        Inside = false;
    });
    T.Start();
    ASSERT_TRUE(WaitFor([&] { return Inside.load(); }));
    T.Pause();
    // The pass under way has ended before Pause came back.
    EXPECT_FALSE(Inside.load());
    EXPECT_EQ(Calls.load(), 1);
    EXPECT_EQ(T.GetState(), Thread_Paused);
    SleepFor(1300ms);
    EXPECT_EQ(Calls.load(), 1) << "no pass while paused";
    // Overdue by now: resuming runs the duty at once.
    T.Resume();
    ASSERT_TRUE(WaitFor([&] { return Calls.load() == 2; }, 600ms));
    T.StopAndWait();
}

TEST(ThreadedTimer, PauseAndResumeChangeOnlyTheirOwnStates) {
    ThreadedPeriodic_T T;
    T.Pause();
    EXPECT_EQ(T.GetState(), Thread_Stopped);
    T.Resume();
    EXPECT_EQ(T.GetState(), Thread_Stopped);
    T.Start();
    T.Resume();
    EXPECT_EQ(T.GetState(), Thread_Started);
    T.Pause();
    T.Pause();
    EXPECT_EQ(T.GetState(), Thread_Paused);
    T.StopAndWait();
}

TEST(ThreadedTimer, StopOnAPausedObjectEndsItsThread) {
    ThreadedPeriodic_T T;
    std::atomic<int> Calls{0};
    T.SetCallback([&] { ++Calls; });
    T.Start();
    T.Pause();
    const auto Before = std::chrono::steady_clock::now();
    T.StopAndWait();
    EXPECT_LT(std::chrono::steady_clock::now() - Before, 500ms);
    EXPECT_EQ(Calls.load(), 0);
    EXPECT_EQ(T.GetState(), Thread_Stopped);
}

TEST(ThreadedTimer, ASecondStartKeepsTheOneThread) {
    ThreadedPeriodic_T T;
    std::atomic<int> Calls{0};
    T.SetCallback([&] { ++Calls; });
    T.Start();
    T.Start();
    T.Start();
    SleepFor(1500ms);
    EXPECT_EQ(Calls.load(), 1) << "one thread, one call a second";
    // Start after Stop: the old thread is waited for, a new one runs.
    T.Stop();
    T.Start();
    SleepFor(1300ms);
    EXPECT_EQ(Calls.load(), 2);
    T.StopAndWait();
}

TEST(ThreadedTimer, ADutyThatStopsItsOwnObjectDoesNotWaitForItself) {
    ThreadedPeriodic_T T;
    std::atomic<int> Calls{0};
    T.SetCallback([&] {
        ++Calls;
        T.StopAndWait();
    });
    T.Start();
    ASSERT_TRUE(WaitFor([&] { return Calls.load() == 1; }));
    SleepFor(1200ms);
    EXPECT_EQ(Calls.load(), 1);
}

TEST(ThreadedTimer, DutiesRunOnlyWhileTheLockHolderWaits) {
    platform::SetBlockingWaitHooks(
        {[] { return ProgramLock.ReleaseAll(); }, [](int Depth) { ProgramLock.Reacquire(Depth); }});
    ProgramLock.Lock();
    ThreadedPeriodic_T T;
    std::atomic<int> Calls{0};
    T.SetCallback([&] { ++Calls; });
    T.Start();
    SleepFor(1300ms); // busy, not waiting: the due duty waits for its turn
    EXPECT_EQ(Calls.load(), 0);
    {
        const platform::BlockingWait Waiting;
        EXPECT_FALSE(ProgramLock.HeldByMe());
        ASSERT_TRUE(WaitFor([&] { return Calls.load() == 1; }));
    }
    EXPECT_TRUE(ProgramLock.HeldByMe());
    // Stopping while the thread waits for the lock ends it at once.
    SleepFor(1100ms);
    const auto Before = std::chrono::steady_clock::now();
    T.StopAndWait();
    EXPECT_LT(std::chrono::steady_clock::now() - Before, 500ms);
    EXPECT_EQ(Calls.load(), 1);
    ProgramLock.Unlock();
    EXPECT_FALSE(ProgramLock.HeldByMe());
    platform::SetBlockingWaitHooks({});
}

// The key wait never wakes for a threaded duty: it sleeps until a key comes
// (or a polled duty is due), however often the duty's own thread runs.
TEST(ThreadedTimer, TheKeyWaitNeverWakesForIt) {
    InitKeyboardUnit();
    ThreadedPeriodic_T T;
    T.SetCallback([] {});
    T.SetInterval(0);
    T.Start();
    Keyboard.AddTimer(&T);
    EXPECT_EQ(T.MsUntilDue(0), NOT_DUE);
    EXPECT_EQ(Keyboard.IdleWaitMs(), -1);
    Keyboard.RemoveTimer(&T);
    T.StopAndWait();
}

// A duty that raises a request for the main thread ends its wait for a key;
// one that raises nothing leaves it asleep.
TEST(ThreadedTimer, ARequestWakesTheKeyWait) {
    RereadRequested = false;
    platform::TakeInputWake();
    ThreadedPeriodic_T Quiet;
    std::atomic<int> Calls{0};
    Quiet.SetCallback([&] { ++Calls; });
    Quiet.Start();
    ASSERT_TRUE(WaitFor([&] { return Calls.load() == 1; }));
    Quiet.StopAndWait();
    EXPECT_FALSE(platform::TakeInputWake());

    ThreadedPeriodic_T Reread;
    Reread.SetCallback([] { RereadRequested = true; });
    Reread.Start();
    ASSERT_TRUE(WaitFor([] { return RereadRequested.load(); }));
    Reread.StopAndWait();
    EXPECT_TRUE(platform::TakeInputWake());
    RereadRequested = false;
}

TEST(ThreadedTimer, DestroyingARunningObjectEndsItsThread) {
    std::atomic<int> Calls{0};
    {
        ThreadedPeriodic_T T;
        T.SetCallback([&] { ++Calls; });
        T.Start();
    }
    SleepFor(1200ms);
    EXPECT_EQ(Calls.load(), 0);
}

} // namespace
} // namespace qv::os2
