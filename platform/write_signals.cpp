#include "platform/write_signals.h"

#include <csignal>
#include <initializer_list>

namespace qv::platform {

namespace {

void SetDisposition(void (*Handler)(int)) {
    struct sigaction Action {};
    sigemptyset(&Action.sa_mask);
    Action.sa_handler = Handler;
    for (const int Signal : {SIGXFSZ, SIGPIPE})
        sigaction(Signal, &Action, nullptr);
}

} // namespace

void IgnoreWriteSignals() {
    SetDisposition(SIG_IGN);
}

void DefaultWriteSignalsInChild() {
    SetDisposition(SIG_DFL);
}

} // namespace qv::platform
