#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace qv::platform {

namespace {

class SteadyClock : public Clock {
  public:
    int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(int64_t Ms) override {
        if (Ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
    }
};

SteadyClock systemClock;
Clock* current = nullptr;

} // namespace

Clock& CurrentClock() {
    return current ? *current : systemClock;
}

void SetClock(Clock* Replacement) {
    current = Replacement;
}

ScopedClock::ScopedClock(Clock& Replacement) : previous_(current) {
    current = &Replacement;
}

ScopedClock::~ScopedClock() {
    current = previous_;
}

} // namespace qv::platform
