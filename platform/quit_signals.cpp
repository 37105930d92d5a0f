#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/end_request.h"

namespace qv::platform {

namespace {

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void OnQuitSignal(int Signal);

// sigaction is safe in a signal handler: the first signal installs the
// handler again without SA_RESTART.
void InstallQuitHandler(int Flags) {
    struct sigaction Action {};
    sigemptyset(&Action.sa_mask);
    Action.sa_handler = OnQuitSignal;
    Action.sa_flags = Flags;
    for (const int Signal : QUIT_SIGNALS)
        sigaction(Signal, &Action, nullptr);
}

void OnQuitSignal(int Signal) {
    const bool First = !EndRequested();
    RequestEnd(128 + Signal);
    // From now on a signal interrupts a call that waits (EINTR) instead of
    // letting it wait on: a read that hangs gives way to the end.
    if (First) InstallQuitHandler(0);
}

} // namespace

void RequestEndOnQuitSignals() {
    // Reads and writes under way go on; the work looks at the request at its
    // next safe point.
    InstallQuitHandler(SA_RESTART);
}

} // namespace qv::platform
