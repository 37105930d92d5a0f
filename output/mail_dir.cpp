#include "output/mail_dir.h"

#include "foundation/file_utils.h"

namespace qv {

bool IsMailDir(const std::string& Dir) {
    return !Dir.empty() && Dir != "/" && DirExists(Dir);
}

} // namespace qv
