// The threaded build of the viewer: the same viewer library, with its
// periodic duties and the screen refresh on threads of their own.
#include <string>
#include <vector>

#include "os2/threaded_build.h"
#include "platform/memory_reserve.h"
#include "platform/quit_signals.h"
#include "platform/standard_files.h"
#include "platform/write_signals.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard output must not become
    // the program log.
    if (!qv::platform::OpenClosedStandardFiles()) return qv::EXIT_BATCH_FAILED;
    // A file-size limit or a closed pipe fails the write, reported as a
    // full disk is; memory runs out with some kept for the run-time error
    // report and the exit procedure.
    qv::platform::IgnoreWriteSignals();
    qv::platform::ReserveMemoryForTheEnd();
    qv::ProgramTitle = "Quorvel/2 v1.40a6";
    qv::os2::InstallThreadedBuild();
    // Until a terminal opens (and for the whole of a batch run) a quit
    // signal ends the run at its next safe point, through the exit procedure.
    qv::platform::RequestEndOnQuitSignals();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::ViewerMain(Args, argc > 0 ? argv[0] : "quorvel2");
}
