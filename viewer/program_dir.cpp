#include "viewer/program_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/run_env.h"

namespace qv {

std::string ProgramDirProblem(std::string_view Dir) {
    const std::string Path(Dir);
    struct stat Info {};
    const char* Fault = nullptr;
    if (stat(Path.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
        Fault = Lang(" does not exist.", " existiert nicht.");
    else if (access(Path.c_str(), W_OK | X_OK) != 0)
        Fault = Lang(" cannot be written.", " ist nicht beschreibbar.");
    if (Fault == nullptr) return {};
    return Lang("The program directory ", "Das Programmverzeichnis ") + Path + Fault + "\r" +
           Lang("QUORVEL_HOME must name a writable directory.",
                "QUORVEL_HOME muss ein beschreibbares Verzeichnis nennen.");
}

} // namespace qv
