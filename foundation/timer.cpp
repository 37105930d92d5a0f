#include "foundation/timer.h"

#include <algorithm>

#include "foundation/keyboard.h"
#include "platform/clock.h"

namespace qv {

namespace {

// Whether Seconds have passed since Since (monotonic milliseconds).
bool due(int64_t Now, int64_t Since, int32_t Seconds) {
    return Seconds <= 0 || Now - Since >= static_cast<int64_t>(Seconds) * 1000;
}

} // namespace

Thread_T::~Thread_T() {
    // The keyboard keeps a plain pointer for polling; never leave it dangling.
    Keyboard.RemoveTimer(this);
}

int64_t Thread_T::MsUntilDue(int64_t /*NowMs*/) const {
    return NOT_DUE;
}

void Thread_T::Init() {
    Callback = nullptr;
    State = Thread_Stopped;
    ThreadId = 0;
}

void Thread_T::Pause() {
    if (State == Thread_Started) State = Thread_Paused;
}

void Thread_T::Resume() {
    if (State == Thread_Paused) State = Thread_Started;
}

void PeriodicThread_T::Init() {
    Thread_T::Init();
    Interval = 1;
    LastRun = 0;
    Ran = false;
}

void PeriodicThread_T::Poll() {
    if (State != Thread_Started) return;
    const int64_t now = platform::MonotonicMs();
    if (Ran && !due(now, LastRun, Interval)) return;
    // Set before the call: a callback that waits for a key polls again.
    LastRun = now;
    Ran = true;
    if (Callback) Callback();
}

int64_t PeriodicThread_T::MsUntilDue(int64_t NowMs) const {
    if (State != Thread_Started) return NOT_DUE;
    if (!Ran) return 0;
    // Every pass: the next beat is the next pass it needs.
    if (Interval <= 0) return IDLE_BEAT_MS - (NowMs % IDLE_BEAT_MS + IDLE_BEAT_MS) % IDLE_BEAT_MS;
    return std::max<int64_t>(0, LastRun + static_cast<int64_t>(Interval) * 1000 - NowMs);
}

void IdleTimer_T::Init() {
    Thread_T::Init();
    Interval = 180;
    Busy = false;
}

void IdleTimer_T::Poll() {
    if (State != Thread_Started || Busy) return;
    if (!due(platform::MonotonicMs(), Keyboard.GetLastKeyMs(), Interval)) return;
    Busy = true;
    if (Callback) Callback();
    Busy = false;
}

int64_t IdleTimer_T::MsUntilDue(int64_t NowMs) const {
    if (State != Thread_Started || Busy) return NOT_DUE;
    return std::max<int64_t>(0, Keyboard.GetLastKeyMs() + static_cast<int64_t>(Interval) * 1000 -
                                    NowMs);
}

} // namespace qv
