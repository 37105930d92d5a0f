#include "platform/end_request.h"

#include <atomic>

namespace qv::platform {

namespace {

// No end requested; exit codes are 0..255.
constexpr int NONE = -1;

// Plain atomics with trivial destructors: they outlive every use, including
// a signal that arrives while the process is already ending.
std::atomic<int> requested{NONE};
std::atomic<bool> ending{false};
std::atomic<WakeFn> wake{nullptr};
std::atomic<bool> woken{false};

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers set the request");
static_assert(std::atomic<WakeFn>::is_always_lock_free, "signal handlers read the wake-up");

} // namespace

void RequestEnd(int Code) {
    int expected = NONE;
    requested.compare_exchange_strong(expected, Code);
    if (const WakeFn w = wake.load()) w();
}

bool EndRequested() {
    return requested.load() != NONE;
}

int RequestedEndCode() {
    const int c = requested.load();
    return c == NONE ? 0 : c;
}

void ThrowIfEndRequested() {
    if (EndRequested() && !ending.load()) throw EndOfRun{RequestedEndCode()};
}

void EndRun(int Code) {
    RequestEnd(Code);
    throw EndOfRun{RequestedEndCode()};
}

void BeginEnding() {
    ending.store(true);
}

bool Ending() {
    return ending.load();
}

void ResetEndRequest() {
    requested.store(NONE);
    ending.store(false);
}

void WakeWait() {
    if (const WakeFn w = wake.load()) w();
}

void SetEndWake(WakeFn Wake) {
    wake.store(Wake);
}

void WakeInputWait() {
    woken.store(true);
    if (const WakeFn w = wake.load()) w();
}

bool TakeInputWake() {
    return woken.exchange(false);
}

} // namespace qv::platform
