#include "foundation/log_read_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/end_request.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

// A descriptor of the log holding its exclusive flock, as a cut holds it.
UniqueFd CutLock(const std::string& Path) {
    UniqueFd Fd(::open(Path.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_TRUE(Fd.Valid());
    EXPECT_EQ(::flock(Fd.Get(), LOCK_EX | LOCK_NB), 0);
    return Fd;
}

bool ExclusiveFree(const std::string& Path) {
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    return Fd.Valid() && ::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

class LogReadLockTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::ResetEndRequest(); }
    test::TempDir dir;
};

TEST_F(LogReadLockTest, ReadersShareTheLockAndKeepACutOut) {
    const std::string log = dir.write("A.LOG", "line\r\n");
    LogReadLock a, b;
    EXPECT_EQ(a.Take(log), ReadLock_T::Held);
    EXPECT_EQ(b.Take(log), ReadLock_T::Held);
    EXPECT_FALSE(ExclusiveFree(log));
    a.Release();
    EXPECT_FALSE(ExclusiveFree(log));
    b.Release();
    EXPECT_TRUE(ExclusiveFree(log));
    EXPECT_EQ(a.Take(dir.file("MISSING.LOG")), ReadLock_T::NoFile);
    EXPECT_FALSE(a.Held());
}

TEST_F(LogReadLockTest, TakingAnotherLogLetsTheFirstGo) {
    const std::string one = dir.write("ONE.LOG", "1\r\n");
    const std::string two = dir.write("TWO.LOG", "2\r\n");
    LogReadLock lock;
    ASSERT_EQ(lock.Take(one), ReadLock_T::Held);
    ASSERT_EQ(lock.Take(one), ReadLock_T::Held); // kept
    EXPECT_FALSE(ExclusiveFree(one));
    ASSERT_EQ(lock.Take(two), ReadLock_T::Held);
    EXPECT_TRUE(ExclusiveFree(one));
    EXPECT_FALSE(ExclusiveFree(two));
}

// A reader that meets a cut waits for its end and then holds the lock.
TEST_F(LogReadLockTest, ReaderWaitsForTheCut) {
    const std::string log = dir.write("A.LOG", "line\r\n");
    UniqueFd cut = CutLock(log);
    std::thread ends([&] {
        std::this_thread::sleep_for(150ms);
        cut.Close();
    });
    LogReadLock lock;
    EXPECT_EQ(lock.Take(log, 10s), ReadLock_T::Held);
    ends.join();
    EXPECT_GE(lock.Waited(), 100ms);
    EXPECT_TRUE(lock.Held());
}

// A lock held for longer than the wait is another program's: the read goes
// on without it. An end of the run asked for while waiting ends the wait.
TEST_F(LogReadLockTest, WaitEndsAtItsLimitOrOnARequestedEnd) {
    const std::string log = dir.write("A.LOG", "line\r\n");
    UniqueFd cut = CutLock(log);
    LogReadLock lock;
    EXPECT_EQ(lock.Take(log, 50ms), ReadLock_T::NotLocked);
    EXPECT_FALSE(lock.Held());
    std::thread quit([] {
        std::this_thread::sleep_for(100ms);
        platform::RequestEnd(143);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.Take(log, 60s), ReadLock_T::EndRequested);
    quit.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_FALSE(lock.Held());
}

} // namespace
} // namespace qv
