// The viewer program: everything lives in the viewer library, so the tests
// and the threaded build start the same code.
#include <string>
#include <vector>

#include "viewer/startup.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
    qv::ProgramTitle = "Quorvel v1.40a6";
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::ViewerMain(Args, argc > 0 ? argv[0] : "quorvel");
}
