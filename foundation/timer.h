#pragma once
// Background duties polled from the keyboard's idle loop: watchers, the clock
// of the main window, the screen saver. Each object holds a callback and a
// state; its Poll decides from the monotonic clock whether the callback is
// due, so a clock set back or a change of daylight saving time never silences
// or rushes a duty.
#include <cstdint>
#include <functional>
#include <limits>

namespace qv {

// The idle loop's beat: while nothing is typed it wakes only at multiples of
// this many milliseconds of the monotonic clock, when a duty is due then, so
// an idle viewer wakes at most twice a second however many duties it has.
inline constexpr int64_t IDLE_BEAT_MS = 500;
// MsUntilDue of a duty that waits for nothing in time.
inline constexpr int64_t NOT_DUE = std::numeric_limits<int64_t>::max();

enum ThreadState : uint8_t { Thread_Stopped = 0, Thread_Paused = 1, Thread_Started = 2 };

class Thread_T {
  public:
    Thread_T() { Init(); }
    virtual ~Thread_T();
    Thread_T(const Thread_T&) = delete;
    Thread_T& operator=(const Thread_T&) = delete;

    void Init();
    void SetCallback(std::function<void()> Procedure) { Callback = std::move(Procedure); }
    // Started becomes paused; any other state stays.
    virtual void Pause();
    // Paused becomes started; any other state stays.
    virtual void Resume();
    virtual void Poll() {}
    // How long until Poll would act, in milliseconds from NowMs (monotonic):
    // 0 when it would act now, NOT_DUE when no time will make it act (stopped,
    // paused, or waiting for something other than time). The idle loop sleeps
    // until the earliest of these or until a key comes.
    virtual int64_t MsUntilDue(int64_t NowMs) const;
    ThreadState GetState() const { return State; }
    // The threaded build runs these on a thread of their own; polled, they only
    // change the state.
    virtual void Start() { State = Thread_Started; }
    virtual void Stop() { State = Thread_Stopped; }
    // Polled, nothing runs beside the main thread, so stopping needs no wait.
    virtual void StopAndWait() { Stop(); }

    std::function<void()> Callback;
    ThreadState State = Thread_Stopped;
    uint32_t ThreadId = 0; // the threaded build keeps its thread's id here
};

// Calls the callback every Interval seconds while started.
class PeriodicThread_T : public Thread_T {
  public:
    PeriodicThread_T() { Init(); }
    void Init();
    // Seconds; 0 or less: the callback runs on every poll, and the idle loop
    // polls on every beat (IDLE_BEAT_MS) for it.
    void SetInterval(int32_t Seconds) { Interval = Seconds; }
    void Poll() override;
    int64_t MsUntilDue(int64_t NowMs) const override;

    int32_t Interval = 1;
    // Monotonic time of the last call in milliseconds; Ran is false until the
    // first call, so the first poll after Start runs the callback at once.
    int64_t LastRun = 0;
    bool Ran = false;
    int32_t Counter = 0; // seconds counted by the threaded build
};

// Calls the callback once the keyboard has been idle for Interval seconds
// (the screen saver); again at every poll until a key has been seen.
class IdleTimer_T : public Thread_T {
  public:
    IdleTimer_T() { Init(); }
    void Init();
    void SetInterval(int32_t Seconds) { Interval = Seconds; }
    void Poll() override;
    int64_t MsUntilDue(int64_t NowMs) const override;

    int32_t Interval = 180;
    bool Busy = false; // the callback runs (it may wait for keys itself)
};

} // namespace qv
