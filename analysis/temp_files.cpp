#include "analysis/temp_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/message_box.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"

namespace qv {

bool CreateTextFile(const std::string& Path) {
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    if (f != nullptr) {
        std::fclose(f);
        return true;
    }
    ReportFileNotCreated(Path, errno);
    return false;
}

void ReportFileNotCreated(const std::string& Path, int Errno) {
    // Where the file was to be (a bare name lies in the directory the run
    // was started in, which cron chooses) and why it could not be.
    std::error_code Error;
    const std::string Where = std::filesystem::absolute(Path, Error).lexically_normal().string();
    const std::string Shown = Error || Where.empty() ? Path : Where;
    const std::string Why =
        Errno != 0 ? std::string("\r(") + std::strerror(Errno) + ")" : std::string();
    if (Errno == ENOENT || Errno == ENOTDIR) {
        ShowMessage(std::string(Lang("The path of the file", "Der Pfad der Datei")) + "\r" + Shown +
                    "\r" + Lang("is invalid.", "ist ung\x81ltig.") + Why);
    } else {
        ShowMessage(Shown + "\r" + Lang("cannot be created.", "kann nicht angelegt werden.") + Why);
    }
}

} // namespace qv
