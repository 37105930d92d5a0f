#include "foundation/timer.h"

#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "foundation/keyboard.h"
#include "tests/support/headless_console.h"

namespace qv {
namespace {

using test::HeadlessConsole;

struct PeriodicTimer : ::testing::Test {
    HeadlessConsole con;
    PeriodicThread_T timer;
    int calls = 0;
    void SetUp() override {
        timer.SetCallback([this] { ++calls; });
    }
    void pollAfter(int64_t ms) {
        con.Clock().Advance(ms);
        timer.Poll();
    }
};

TEST_F(PeriodicTimer, InitialValues) {
    PeriodicThread_T t;
    EXPECT_EQ(t.State, Thread_Stopped);
    EXPECT_EQ(t.Interval, 1);
    EXPECT_EQ(t.ThreadId, 0u);
    EXPECT_FALSE(t.Ran);
    IdleTimer_T idle;
    EXPECT_EQ(idle.Interval, 180);
    EXPECT_FALSE(idle.Busy);
}

TEST_F(PeriodicTimer, FirstPollAfterStartRunsAtOnceThenEveryInterval) {
    timer.SetInterval(60);
    timer.Start();
    timer.Poll();
    EXPECT_EQ(calls, 1);
    pollAfter(59'999);
    EXPECT_EQ(calls, 1);
    pollAfter(1);
    EXPECT_EQ(calls, 2);
    pollAfter(30'000);
    EXPECT_EQ(calls, 2);
    pollAfter(30'000);
    EXPECT_EQ(calls, 3);
}

TEST_F(PeriodicTimer, IntervalOneIsOneSecond) {
    timer.SetInterval(1);
    timer.Start();
    timer.Poll();
    pollAfter(999);
    EXPECT_EQ(calls, 1);
    pollAfter(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(PeriodicTimer, ZeroOrNegativeIntervalRunsOnEveryPoll) {
    for (int interval : {0, -5}) {
        calls = 0;
        timer.Init();
        timer.SetCallback([this] { ++calls; });
        timer.SetInterval(interval);
        timer.Start();
        timer.Poll();
        timer.Poll();
        timer.Poll();
        EXPECT_EQ(calls, 3) << interval;
    }
}

TEST_F(PeriodicTimer, OnlyAStartedTimerRuns) {
    timer.SetInterval(0);
    timer.Poll();
    EXPECT_EQ(calls, 0); // stopped
    timer.Start();
    timer.Pause();
    EXPECT_EQ(timer.State, Thread_Paused);
    timer.Poll();
    EXPECT_EQ(calls, 0);
    timer.Resume();
    EXPECT_EQ(timer.State, Thread_Started);
    timer.Poll();
    EXPECT_EQ(calls, 1);
    timer.Stop();
    timer.Poll();
    EXPECT_EQ(calls, 1);
}

TEST_F(PeriodicTimer, PauseOfAStoppedTimerKeepsItStoppedAndResumeDoesNotStartIt) {
    timer.Pause();
    EXPECT_EQ(timer.State, Thread_Stopped);
    timer.Resume();
    EXPECT_EQ(timer.State, Thread_Stopped);
    timer.Start();
    timer.Resume();
    EXPECT_EQ(timer.State, Thread_Started);
    timer.Pause();
    timer.Pause();
    EXPECT_EQ(timer.State, Thread_Paused);
    timer.StopAndWait();
    EXPECT_EQ(timer.State, Thread_Stopped);
    timer.Start(); // a stopped timer starts again
    EXPECT_EQ(timer.State, Thread_Started);
}

TEST_F(PeriodicTimer, PausedTimeDoesNotPileUpCalls) {
    timer.SetInterval(10);
    timer.Start();
    timer.Poll();
    timer.Pause();
    pollAfter(100'000);
    EXPECT_EQ(calls, 1);
    timer.Resume();
    timer.Poll();
    timer.Poll();
    EXPECT_EQ(calls, 2); // one call for the whole pause, not ten
}

TEST_F(PeriodicTimer, WallClockSetBackDoesNotSilenceTheTimer) {
    timer.SetInterval(60);
    timer.Start();
    {
        ScopedClockOverride noon(Date_T{15, 6, 2026}, Time_T{12, 0, 0, 0});
        timer.Poll();
    }
    {
        // Someone sets the clock back an hour; a minute later the duty is due.
        ScopedClockOverride eleven(Date_T{15, 6, 2026}, Time_T{11, 1, 0, 0});
        pollAfter(60'000);
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(PeriodicTimer, CallbackThatWaitsForAKeyIsNotCalledAgainInside) {
    timer.SetInterval(5);
    int inner = 0;
    timer.SetCallback([&] {
        ++calls;
        // A message box inside the duty: the timers are polled while it waits.
        for (int i = 0; i < 3; ++i) {
            con.Clock().Advance(1000);
            Keyboard.PollTimers();
        }
        ++inner;
    });
    Keyboard.AddTimer(&timer);
    timer.Start();
    Keyboard.PollTimers();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(PeriodicTimer, TimersRunWhileTheKeyWaitIsIdle) {
    timer.SetInterval(1);
    timer.Start();
    Keyboard.AddTimer(&timer);
    // Two waits without a key, then Enter: each wait sleeps until the timer
    // is due.
    const int64_t Start = con.Clock().NowMs();
    con.Pause(2).Keys("\r");
    Keyboard.WaitKey();
    EXPECT_EQ(calls, 3); // at once, after 1 s and after 2 s
    EXPECT_EQ(con.Clock().NowMs() - Start, 2000);
}

struct IdleTimer : ::testing::Test {
    HeadlessConsole con;
    IdleTimer_T saver;
    int calls = 0;
    void SetUp() override {
        saver.SetCallback([this] { ++calls; });
        saver.SetInterval(180);
        saver.Start();
    }
};

TEST_F(IdleTimer, FiresAfterIntervalWithoutKeyAndAgainUntilAKeyIsSeen) {
    con.Clock().Advance(179'999);
    saver.Poll();
    EXPECT_EQ(calls, 0);
    con.Clock().Advance(1);
    saver.Poll();
    EXPECT_EQ(calls, 1);
    saver.Poll();
    EXPECT_EQ(calls, 2); // no key came: at once again
    con.Keys("k");
    Keyboard.WaitKey();
    saver.Poll();
    EXPECT_EQ(calls, 2);
}

TEST_F(IdleTimer, BusyKeepsTheCallbackFromRunningInsideItself) {
    int depth = 0, maxDepth = 0;
    saver.SetCallback([&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        saver.Poll(); // the saver waits for a key: timers are polled again
        --depth;
    });
    con.Clock().Advance(200'000);
    saver.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_FALSE(saver.Busy);
}

TEST_F(IdleTimer, PauseAndResumeChangeOnlyTheState) {
    saver.Pause();
    con.Clock().Advance(200'000);
    saver.Poll();
    EXPECT_EQ(calls, 0);
    saver.Resume();
    saver.Poll();
    EXPECT_EQ(calls, 1);
    saver.StopAndWait();
    saver.Poll();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace qv
