#include "os2/background_thread.h"

#include <csignal>
#include <pthread.h>

namespace qv::os2 {

std::thread StartBackgroundThread(std::function<void()> Body) {
    // A new thread inherits the signal mask of the thread that starts it.
    struct MaskAll {
        sigset_t Previous;
        MaskAll() {
            sigset_t All;
            sigfillset(&All);
            pthread_sigmask(SIG_SETMASK, &All, &Previous);
        }
        ~MaskAll() { pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
    } Masked;
    return std::thread(std::move(Body));
}

} // namespace qv::os2
