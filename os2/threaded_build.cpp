#include "os2/threaded_build.h"

#include <cstdlib>
#include <memory>

#include "os2/program_lock.h"
#include "os2/refresh_thread.h"
#include "os2/runtime_error.h"
#include "os2/threaded_timer.h"
#include "platform/blocking_wait.h"
#include "platform/console.h"
#include "viewer/watchers.h"

namespace qv::os2 {

namespace {

int LeaveForWait() {
    return ProgramLock.ReleaseAll();
}

void EnterAfterWait(int Depth) {
    ProgramLock.Reacquire(Depth);
}

// An end of the program from inside a wait (a signal, a terminal that hung
// up) comes without the lock; the exit procedure must not run beside a duty.
// Registered once the terminal is open, that is after the exit procedure, so
// that it runs before it.
void TakeLockAtExit() {
    if (!ProgramLock.HeldByMe()) ProgramLock.Lock();
}

void AfterTerminalOpened() {
    static bool Registered = false;
    if (!Registered) {
        std::atexit(TakeLockAtExit);
        Registered = true;
    }
    // The terminal's own end-of-program handler came with it; the report
    // goes first and gives the terminal back through the exit procedure.
    InstallRuntimeErrorReport();
    StartRefreshThread();
}

} // namespace

void InstallThreadedBuild() {
    ProgramLock.Lock();
    InstallRuntimeErrorReport();
    platform::SetBlockingWaitHooks({LeaveForWait, EnterAfterWait});
    SetPeriodicMaker([] { return std::make_unique<ThreadedPeriodic_T>(); });
    console::SetTerminalHooks({AfterTerminalOpened, StopRefreshThread});
}

} // namespace qv::os2
