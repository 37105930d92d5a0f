// The setup program: everything lives in the setup libraries, so the tests
// start the same code.
#include <string>
#include <vector>

#include "platform/memory_reserve.h"
#include "platform/standard_files.h"
#include "platform/write_signals.h"
#include "setup/program/setup_main.h"

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard output must not become
    // the program log.
    if (!qv::platform::OpenClosedStandardFiles()) return qv::setup::SETUP_EXIT_FAILED;
    // A file-size limit or a closed pipe fails the save, which is said in a
    // box; memory runs out with some kept for giving the terminal back and
    // saying why.
    qv::platform::IgnoreWriteSignals();
    qv::platform::ReserveMemoryForTheEnd();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::setup::SetupMain(Args, argc > 0 ? argv[0] : "qv_setup");
}
