/*
 * Redraws the screen from a background thread when a change is reported. NotifyScreenChanged sets
 * Dirty; Run clears it, takes the program lock, refreshes and rests. Mutex guards the flags and
 * the count but not Thread, so calls that start or stop the thread must not overlap.
 */
#include "os2/refresh_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "os2/background_thread.h"
#include "os2/program_lock.h"
#include "os2/runtime_error.h"
#include "platform/console.h"

namespace qv::os2 {

namespace {

constexpr std::chrono::milliseconds REST{10};

struct Refresher {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Dirty = false;      // under Mutex
    bool Stopping = false;   // under Mutex
    unsigned long Count = 0; // under Mutex
    std::thread Thread;
};

// Built before main, so that it outlives the exit procedure that ends its
// thread (an exit from deep inside runs the exit procedure from the
// process's end).
Refresher Instance;

Refresher& R() {
    return Instance;
}

void Run() {
    Refresher& Self = R();
    std::unique_lock Guard(Self.Mutex);
    for (;;) {
        Self.Changed.wait(Guard, [&] { return Self.Dirty || Self.Stopping; });
        if (Self.Stopping) break;
        // Cleared before drawing, so a change reported during the refresh sets it again and gets
        // another pass.
        Self.Dirty = false;
        // Dropped before the program lock is asked for: a duty calls NotifyScreenChanged while
        // holding that lock, and would wait for Mutex while this thread waited for the duty.
        Guard.unlock();
        const bool Locked = ProgramLock.LockUnless([&] {
            std::lock_guard Look(Self.Mutex);
            return Self.Stopping;
        });
        if (Locked) {
            try {
                console::Refresh();
            } catch (...) {
                PostFailure(std::current_exception());
            }
            ProgramLock.Unlock();
        }
        Guard.lock();
        if (Locked) ++Self.Count;
        // New changes do not cut the rest short: five reports in it leave Dirty set and cost one
        // refresh.
        Self.Changed.wait_for(Guard, REST, [&] { return Self.Stopping; });
    }
}

} // namespace

void StartRefreshThread() {
    Refresher& Self = R();
    if (Self.Thread.joinable()) return;
    {
        std::lock_guard Guard(Self.Mutex);
        Self.Dirty = false;
        Self.Stopping = false;
    }
    Self.Thread = StartBackgroundThread(Run);
}

void StopRefreshThread() {
    Refresher& Self = R();
    if (!Self.Thread.joinable()) return;
    {
        std::lock_guard Guard(Self.Mutex);
        Self.Stopping = true;
    }
    Self.Changed.notify_all();
    // The thread may be asleep on Changed or inside LockUnless, so both are woken; otherwise a
    // caller holding the program lock could hang in join.
    ProgramLock.WakeWaiters();
    if (Self.Thread.get_id() == std::this_thread::get_id()) {
        Self.Thread.detach();
        return;
    }
    Self.Thread.join();
}

bool RefreshThreadRunning() {
    return R().Thread.joinable();
}

void NotifyScreenChanged() {
    Refresher& Self = R();
    {
        std::lock_guard Guard(Self.Mutex);
        Self.Dirty = true;
    }
    Self.Changed.notify_one();
}

unsigned long RefreshCount() {
    Refresher& Self = R();
    std::lock_guard Guard(Self.Mutex);
    return Self.Count;
}

} // namespace qv::os2
