#include "os2/threaded_build.h"

#include <memory>

#include "os2/program_lock.h"
#include "os2/program_session.h"
#include "os2/refresh_thread.h"
#include "os2/runtime_error.h"
#include "os2/threaded_timer.h"
#include "platform/blocking_wait.h"
#include "platform/console.h"
#include "viewer/external_program.h"
#include "viewer/watchers.h"

namespace qv::os2 {

namespace {

int LeaveForWait() {
    return ProgramLock.ReleaseAll();
}

void EnterAfterWait(int Depth) {
    ProgramLock.Reacquire(Depth);
}

void AfterTerminalOpened() {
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
    SetBesideStart(StartProgramSession);
}

} // namespace qv::os2
