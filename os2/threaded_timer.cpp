#include "os2/threaded_timer.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "os2/background_thread.h"
#include "os2/program_lock.h"
#include "os2/refresh_thread.h"
#include "os2/runtime_error.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "viewer/viewer_state.h"

namespace qv::os2 {

namespace {

// A request the main thread acts on between its waits for keys.
bool MainThreadHasNews() {
    return RereadRequested || ReindexRequested || TerminateRequested;
}

using SteadyClock = std::chrono::steady_clock;
constexpr std::chrono::seconds FIRST_CALL{1};

} // namespace

ThreadedPeriodic_T::~ThreadedPeriodic_T() {
    Stop();
    join();
    // Only a duty that destroys its own object gets here with its thread.
    if (onOwnThread() && thread_.joinable()) thread_.detach();
}

bool ThreadedPeriodic_T::onOwnThread() {
    std::lock_guard Guard(mutex_);
    return runner_ == std::this_thread::get_id();
}

void ThreadedPeriodic_T::setRunState(ThreadState S) {
    {
        std::lock_guard Guard(mutex_);
        runState_ = S;
        State = S; // written under the lock too: a duty may stop its own object
        holdOff_ = S != Thread_Started;
    }
    changed_.notify_all();
    if (S != Thread_Started) ProgramLock.WakeWaiters();
}

void ThreadedPeriodic_T::join() {
    // A duty that stops its own object ends its thread by returning; the next
    // Start, StopAndWait or the destructor on another thread waits for it.
    if (onOwnThread() || !thread_.joinable()) return;
    thread_.join();
}

void ThreadedPeriodic_T::Start() {
    bool Running = false;
    {
        std::lock_guard Guard(mutex_);
        Running = thread_.joinable() && runState_ != Thread_Stopped;
    }
    if (Running) {
        setRunState(Thread_Started);
        return;
    }
    join(); // a stopped thread still ending
    {
        std::lock_guard Guard(mutex_);
        runState_ = Thread_Started;
        State = Thread_Started;
        holdOff_ = false;
        inPass_ = false;
        runner_ = {};
        seconds_ = std::max<int32_t>(Interval, 1);
        duty_ = Callback;
    }
    thread_ = StartBackgroundThread([this] { run(); });
    ThreadId = static_cast<uint32_t>(std::hash<std::thread::id>{}(thread_.get_id()));
}

void ThreadedPeriodic_T::Stop() {
    setRunState(Thread_Stopped);
}

void ThreadedPeriodic_T::StopAndWait() {
    Stop();
    join();
}

void ThreadedPeriodic_T::Pause() {
    if (GetState() != Thread_Started) return;
    setRunState(Thread_Paused);
    std::unique_lock Guard(mutex_);
    if (runner_ == std::this_thread::get_id()) return;
    changed_.wait(Guard, [&] { return !inPass_; });
}

void ThreadedPeriodic_T::Resume() {
    if (GetState() != Thread_Paused) return;
    setRunState(Thread_Started);
}

void ThreadedPeriodic_T::Poll() {
    RethrowPostedFailure();
}

int64_t ThreadedPeriodic_T::MsUntilDue(int64_t /*NowMs*/) const {
    return FailurePosted() ? 0 : NOT_DUE;
}

void ThreadedPeriodic_T::run() {
    std::unique_lock Guard(mutex_);
    runner_ = std::this_thread::get_id();
    const auto Every = std::chrono::seconds(seconds_);
    auto Due = SteadyClock::now() + FIRST_CALL;
    for (;;) {
        // Asleep until the duty is due (or the object is stopped), then at the
        // gate while it is paused.
        changed_.wait_until(Guard, Due, [&] { return runState_ == Thread_Stopped; });
        if (runState_ == Thread_Stopped) break;
        if (SteadyClock::now() < Due) continue;
        changed_.wait(Guard, [&] { return runState_ != Thread_Paused; });
        if (runState_ == Thread_Stopped) break;

        Guard.unlock();
        bool DutyRan = false;
        bool Failed = false;
        if (ProgramLock.LockUnless([&] { return holdOff_.load(); })) {
            Guard.lock();
            DutyRan = runState_ == Thread_Started;
            inPass_ = DutyRan;
            Guard.unlock();
            if (DutyRan) {
                const bool Screen = console::IsOpen();
                const uint64_t Before = Screen ? console::Cells().Generation() : 0;
                const bool HadNews = MainThreadHasNews();
                try {
                    if (duty_) duty_();
                } catch (...) {
                    PostFailure(std::current_exception());
                    Failed = true;
                }
                if (Failed || (!HadNews && MainThreadHasNews())) platform::WakeInputWait();
                if (Screen && console::IsOpen() && console::Cells().Generation() != Before)
                    NotifyScreenChanged();
                ++passes_;
            }
            ProgramLock.Unlock();
        }
        if (DutyRan) platform::WakeWait();
        Guard.lock();
        if (DutyRan) {
            inPass_ = false;
            changed_.notify_all();
            const auto Now = SteadyClock::now();
            Due += Every;
            if (Due <= Now) Due = Now + Every;
        }
        // Not run: paused or stopped while waiting for the lock; the gate or
        // the end comes next, and the duty stays due.
        if (Failed) break; // the main thread reports it and ends the program
    }
}

} // namespace qv::os2
