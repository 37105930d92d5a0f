#pragma once
// The monotonic clock behind every interval of the program (timers, waits,
// the screen saver, key delays). Wall-clock changes never reach it. Tests
// install a FakeClock and move time by hand.
#include <cstdint>

namespace qv::platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed point; never goes backwards.
    virtual int64_t NowMs() = 0;
    // Waits the given time (the fake clock just moves on).
    virtual void SleepMs(int64_t Ms) = 0;
};

class FakeClock : public Clock {
  public:
    explicit FakeClock(int64_t StartMs = 1'000'000) : now_(StartMs) {}
    int64_t NowMs() override { return now_; }
    void SleepMs(int64_t Ms) override {
        if (Ms > 0) now_ += Ms;
    }
    void Advance(int64_t Ms) { now_ += Ms; }

  private:
    int64_t now_;
};

// The clock in use: the system's monotonic clock unless a test installed another.
Clock& CurrentClock();
inline int64_t MonotonicMs() {
    return CurrentClock().NowMs();
}

// Installs a clock (nullptr: back to the system clock). The caller keeps it alive.
void SetClock(Clock* Replacement);

// Restores the previous clock when it goes out of scope.
class ScopedClock {
  public:
    explicit ScopedClock(Clock& Replacement);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

  private:
    Clock* previous_;
};

} // namespace qv::platform
