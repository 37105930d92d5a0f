// The setup program: everything lives in the setup libraries, so the tests
// start the same code.
#include <string>
#include <vector>

#include "setup/program/setup_main.h"

int main(int argc, char** argv) {
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::setup::SetupMain(Args, argc > 0 ? argv[0] : "qv_setup");
}
