#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "os2/program_lock.h"

namespace qv::os2 {
namespace {

using namespace std::chrono_literals;

TEST(ProgramLock, TheHolderTakesItAgainAndGivesItBackLevelByLevel) {
    ProgramLock_T Lock;
    Lock.Lock();
    Lock.Lock();
    Lock.Unlock();
    EXPECT_TRUE(Lock.HeldByMe());
    Lock.Unlock();
    EXPECT_FALSE(Lock.HeldByMe());
}

TEST(ProgramLock, ReleaseAllLetsAnotherThreadInAndReacquireRestoresTheLevels) {
    ProgramLock_T Lock;
    Lock.Lock();
    Lock.Lock();
    int Shared = 0;
    const int Depth = Lock.ReleaseAll();
    EXPECT_EQ(Depth, 2);
    std::thread Other([&] {
        Lock.Lock();
        Shared = 1;
        Lock.Unlock();
    });
    Other.join();
    Lock.Reacquire(Depth);
    EXPECT_EQ(Shared, 1);
    Lock.Unlock();
    EXPECT_TRUE(Lock.HeldByMe());
    Lock.Unlock();
    EXPECT_FALSE(Lock.HeldByMe());
    EXPECT_EQ(Lock.ReleaseAll(), 0);
}

TEST(ProgramLock, AWaiterGivesUpWhenToldWhileTheHolderKeepsIt) {
    ProgramLock_T Lock;
    Lock.Lock();
    std::atomic<bool> Cancel{false};
    std::atomic<int> Result{-1};
    std::thread Waiter([&] {
        const bool Got = Lock.LockUnless([&] { return Cancel.load(); });
        Result = Got ? 1 : 0;
        if (Got) Lock.Unlock();
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(Result.load(), -1);
    Cancel = true;
    Lock.WakeWaiters();
    Waiter.join();
    EXPECT_EQ(Result.load(), 0);
    Lock.Unlock();
}

} // namespace
} // namespace qv::os2
