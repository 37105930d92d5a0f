// The viewer program: everything lives in the viewer library, so the tests
// and the threaded build start the same code.
#include <string>
#include <vector>

#include "platform/memory_reserve.h"
#include "platform/quit_signals.h"
#include "platform/standard_files.h"
#include "platform/write_signals.h"
#include "viewer/shutdown.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard output must not become
    // the program log.
    if (!qv::platform::OpenClosedStandardFiles()) return qv::EXIT_BATCH_FAILED;
    // A file-size limit or a closed pipe fails the write, reported as a
    // full disk is; memory runs out with some kept for the exit procedure.
    qv::platform::IgnoreWriteSignals();
    qv::platform::ReserveMemoryForTheEnd();
    qv::ProgramTitle = "Quorvel v1.40a6";
    // Until a terminal opens (and for the whole of a batch run) a quit
    // signal ends the run at its next safe point, through the exit procedure.
    qv::platform::RequestEndOnQuitSignals();
    qv::RunExitProcedureOnUnhandledFailure();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::ViewerMain(Args, argc > 0 ? argv[0] : "quorvel");
}
