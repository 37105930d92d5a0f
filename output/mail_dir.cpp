#include "output/mail_dir.h"

#include <sys/stat.h>

#include "foundation/file_utils.h"

namespace qv {

namespace {

// The directory itself, however it is spelt ("/.", "//", "/tmp/..", a
// symbolic link to "/", an empty $ENV: macro before "/.."): the same device
// and inode as the root.
bool IsRootDir(const std::string& Dir) {
    struct stat Named {};
    struct stat Root {};
    if (::stat(Dir.c_str(), &Named) != 0 || ::stat("/", &Root) != 0) return false;
    return Named.st_dev == Root.st_dev && Named.st_ino == Root.st_ino;
}

} // namespace

bool IsMailDir(const std::string& Dir) {
    return !Dir.empty() && DirExists(Dir) && !IsRootDir(Dir);
}

} // namespace qv
