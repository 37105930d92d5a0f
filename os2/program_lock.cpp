/*
 * Gives one thread at a time the right to run and counts how often its holder took it. Ownership
 * is owner_ and depth_, guarded by mutex_, which is held for the bookkeeping and not while the
 * holder works. Waiters sleep on changed_ until depth_ is 0, which Unlock and ReleaseAll announce.
 */
#include "os2/program_lock.h"

namespace qv::os2 {

ProgramLock_T ProgramLock;

void ProgramLock_T::Lock() {
    std::unique_lock Guard(mutex_);
    const auto Me = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == Me) {
        ++depth_;
        return;
    }
    changed_.wait(Guard, [&] { return depth_ == 0; });
    owner_ = Me;
    depth_ = 1;
}

bool ProgramLock_T::LockUnless(const std::function<bool()>& Cancel) {
    std::unique_lock Guard(mutex_);
    const auto Me = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == Me) {
        ++depth_;
        return true;
    }
    // Cancel runs with mutex_ held, so it must not call this object; a lock that Cancel takes must
    // be released before WakeWaiters is called.
    changed_.wait(Guard, [&] { return depth_ == 0 || Cancel(); });
    if (Cancel()) return false;
    owner_ = Me;
    depth_ = 1;
    return true;
}

void ProgramLock_T::Unlock() {
    std::lock_guard Guard(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
    if (--depth_ == 0) {
        owner_ = {};
        changed_.notify_all();
    }
}

void ProgramLock_T::WakeWaiters() {
    // Taken and given back, so that no waiter misses the wake between its
    // look at Cancel and its sleep.
    { std::lock_guard Guard(mutex_); }
    changed_.notify_all();
}

bool ProgramLock_T::HeldByMe() const {
    std::lock_guard Guard(mutex_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}

int ProgramLock_T::ReleaseAll() {
    std::lock_guard Guard(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return 0;
    const int Depth = depth_;
    depth_ = 0;
    owner_ = {};
    changed_.notify_all();
    return Depth;
}

void ProgramLock_T::Reacquire(int Depth) {
    if (Depth <= 0) return;
    Lock();
    std::lock_guard Guard(mutex_);
    // Lock left the count at 1; after a ReleaseAll that returned 3, three Unlocks are needed
    // again.
    depth_ = Depth;
}

} // namespace qv::os2
