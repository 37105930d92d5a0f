#include "platform/quit_signal_hold.h"

#include <initializer_list>

namespace qv::platform {

QuitSignalHold::QuitSignalHold() {
    sigset_t Quit;
    sigemptyset(&Quit);
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaddset(&Quit, Signal);
    held_ = sigprocmask(SIG_BLOCK, &Quit, &previous_) == 0;
}

QuitSignalHold::~QuitSignalHold() {
    if (held_) sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace qv::platform
