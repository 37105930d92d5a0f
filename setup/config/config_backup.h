#pragma once
// The backup copy the setup makes of a configuration file before it
// rewrites it: "<file>.BAK" beside the file, so no two files share one.
#include <string>
#include <string_view>

namespace qv::setup {

std::string BackupPath(std::string_view Path);

// Copies Path to its backup. The copy is made under a temporary name and
// renamed into place, so a symbolic link standing at the backup's name is
// replaced, never followed; it gets the file's own permissions (and its
// owner and group where the process may give them). 0 or the errno of the
// failure.
int WriteBackupCopy(std::string_view Path);

} // namespace qv::setup
