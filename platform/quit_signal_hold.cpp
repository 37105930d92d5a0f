#include "platform/quit_signal_hold.h"

#include <ctime>
#include <initializer_list>

#include "platform/end_request.h"

namespace qv::platform {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Whether the program catches Signal itself (RequestEndOnQuitSignals, or the
// terminal back end): then it asks for an end, it does not kill.
bool Caught(int Signal) {
    struct sigaction Now {};
    if (sigaction(Signal, nullptr, &Now) != 0) return false;
    if ((Now.sa_flags & SA_SIGINFO) != 0) return true;
    return Now.sa_handler != SIG_DFL && Now.sa_handler != SIG_IGN;
}

// Quit signals that came while they were held are one request to end. They
// are taken here, in the order the system would deliver them (lowest number
// first), and the first decides the code. Signals the program does not catch
// stay pending and end it as usual.
void TakeHeldQuitSignals() {
    sigset_t Pending;
    if (sigpending(&Pending) != 0) return;
    for (const int Signal : QUIT_SIGNALS) {
        if (sigismember(&Pending, Signal) != 1 || !Caught(Signal)) continue;
        sigset_t One;
        sigemptyset(&One);
        sigaddset(&One, Signal);
        const timespec NoWait{};
        if (sigtimedwait(&One, nullptr, &NoWait) == Signal) RequestEnd(128 + Signal);
    }
}

} // namespace

QuitSignalHold::QuitSignalHold() {
    sigset_t Quit;
    sigemptyset(&Quit);
    for (const int Signal : QUIT_SIGNALS)
        sigaddset(&Quit, Signal);
    held_ = sigprocmask(SIG_BLOCK, &Quit, &previous_) == 0;
}

QuitSignalHold::~QuitSignalHold() {
    if (!held_) return;
    TakeHeldQuitSignals();
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace qv::platform
