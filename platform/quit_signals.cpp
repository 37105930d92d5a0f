#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/end_request.h"

namespace qv::platform {

namespace {

void OnQuitSignal(int Signal) {
    RequestEnd(128 + Signal);
}

} // namespace

void RequestEndOnQuitSignals() {
    struct sigaction Action {};
    sigemptyset(&Action.sa_mask);
    Action.sa_handler = OnQuitSignal;
    // Reads and writes under way go on; the work looks at the request at its
    // next safe point.
    Action.sa_flags = SA_RESTART;
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaction(Signal, &Action, nullptr);
}

} // namespace qv::platform
