// The threaded build of the viewer: the same viewer library, with its
// periodic duties and the screen refresh on threads of their own.
#include <string>
#include <vector>

#include "os2/threaded_build.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
    qv::ProgramTitle = "Quorvel/2 v1.40a6";
    qv::os2::InstallThreadedBuild();
    const std::vector<std::string> Args(argv + 1, argv + argc);
    return qv::ViewerMain(Args, argc > 0 ? argv[0] : "quorvel2");
}
