#include "analysis/temp_files.h"

#include <cerrno>
#include <cstdio>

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
    if (Errno == ENOENT || Errno == ENOTDIR) {
        ShowMessage(std::string(Lang("The path of the file", "Der Pfad der Datei")) + "\r" + Path +
                    "\r" + Lang("is invalid.", "ist ung\x81ltig."));
    } else {
        ShowMessage(Path + "\r" + Lang("cannot be created.", "kann nicht angelegt werden."));
    }
}

} // namespace qv
