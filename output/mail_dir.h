#pragma once
// The directories mail is written into: NETMAIL for stored messages and
// PKT_PATH for packets, each as the path its setting names.
#include <string>

namespace qv {

// True when Dir (a path, its placeholders filled in) is a directory mail may
// be written into. NETMAIL and PKT_PATH default to the root directory, which
// was the root of the current drive where the program was born; here it is
// the root of the whole file system. Mail is never dropped there: only a
// directory the sysop set is a target.
bool IsMailDir(const std::string& Dir);

} // namespace qv
