#pragma once
// The program directory must exist and be writable before anything is made in
// it: a mistyped QUORVEL_HOME must not grow an INDEX folder somewhere else and
// end as if all were well.
#include <string>
#include <string_view>

namespace qv {

// Empty when Dir (ending in '/') is a directory the program can write in;
// otherwise the message that says what is wrong with it.
std::string ProgramDirProblem(std::string_view Dir);

} // namespace qv
