#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include "platform/end_request.h"

namespace qv::platform {

namespace {

void OnQuitSignal(int Signal) {
    // A second signal before the work reached a safe point (a read that
    // hangs on a FIFO or a lost network file system) ends the process at
    // once, as it did without this handler.
    if (EndRequested() && !Ending()) {
        std::signal(Signal, SIG_DFL);
        std::raise(Signal);
        return;
    }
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
