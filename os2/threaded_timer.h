#pragma once
// The periodic duties of the threaded build (the four watchers and the
// clock): the same object as the polled one, but each started object runs
// on a thread of its own that sleeps until its next due time.
//
// - The first call comes one second after Start, then every Interval
//   seconds; an Interval of 0 or less counts as one second, so no thread
//   ever calls its duty back to back.
// - Each pass runs under the program lock (os2/program_lock.h).
// - Pause is cooperative: the thread stops at its gate between passes, never
//   inside a duty; Pause returns once no pass runs any more.
// - Stop lets the thread end after its current pass; StopAndWait also waits
//   for it (a thread never waits for itself). Start on a running object
//   keeps its thread; Start after Stop waits for the old thread first.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/timer.h"

namespace qv::os2 {

class ThreadedPeriodic_T : public PeriodicThread_T {
  public:
    ThreadedPeriodic_T() = default;
    ~ThreadedPeriodic_T() override;

    void Start() override;
    void Stop() override;
    void StopAndWait() override;
    void Pause() override;
    void Resume() override;
    // The thread does the work; polled on the main thread's key waits, it
    // hands on a failure a background thread caught (os2/runtime_error.h).
    void Poll() override;
    // Never due on the main thread: the key wait sleeps for it as long as it
    // likes (a duty that raises a request wakes it; a failure makes it due).
    int64_t MsUntilDue(int64_t NowMs) const override;

    // Passes run so far (tests).
    uint64_t Passes() const { return passes_.load(); }

  private:
    void run();
    void setRunState(ThreadState S);
    void join();
    bool onOwnThread();

    std::mutex mutex_;
    std::condition_variable changed_;
    ThreadState runState_ = Thread_Stopped; // under mutex_: what the thread obeys
    bool inPass_ = false;                   // under mutex_: a duty runs
    std::thread::id runner_;                // under mutex_: the thread, once it runs
    int32_t seconds_ = 1;                   // the thread's copies, taken at Start
    std::function<void()> duty_;
    // Lets a wait for the program lock give up (stopped or paused meanwhile).
    std::atomic<bool> holdOff_{false};
    std::atomic<uint64_t> passes_{0};
    std::thread thread_;
};

} // namespace qv::os2
