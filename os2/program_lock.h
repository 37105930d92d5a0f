#pragma once
// The one lock of the threaded build. Whoever holds it may touch the
// program's state and the screen: the main thread holds it all the time
// except while it blocks waiting for a key or for time, and a background
// thread takes it for each pass of its duty. So a duty never runs beside the
// main thread's work, and two duties never run beside each other, while every
// duty still runs on time whenever the main thread waits.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qv::os2 {

class ProgramLock_T {
  public:
    // Takes the lock, waiting for it; the holder may take it again (counted).
    void Lock();
    // As Lock, but gives up (false, lock not taken) as soon as Cancel says so;
    // Cancel is asked again after every WakeWaiters.
    bool LockUnless(const std::function<bool()>& Cancel);
    // Gives one level back.
    void Unlock();
    // Lets the waiters of LockUnless look at their Cancel again.
    void WakeWaiters();
    bool HeldByMe() const;

    // Gives every level of the calling thread back (0 when it held none) and
    // takes that many back afterwards.
    int ReleaseAll();
    void Reacquire(int Depth);

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread::id owner_;
    int depth_ = 0;
};

extern ProgramLock_T ProgramLock;

// Holds ProgramLock for a scope.
class ProgramLockGuard {
  public:
    ProgramLockGuard() { ProgramLock.Lock(); }
    ~ProgramLockGuard() { ProgramLock.Unlock(); }
    ProgramLockGuard(const ProgramLockGuard&) = delete;
    ProgramLockGuard& operator=(const ProgramLockGuard&) = delete;
};

} // namespace qv::os2
