#pragma once
// Starts a program whose output a test reads afterwards: standard input
// from /dev/null, standard output and standard error together into one file.
#include <sys/types.h>

#include <string>
#include <vector>

namespace qv::test {

enum class OutFileMode { Append, Truncate };

// Argv[0] is the program's path. Env, when given, is the whole environment;
// otherwise the test's own is passed on. -1 when it cannot be started.
pid_t SpawnToFile(const std::vector<std::string>& Argv, const std::string& OutFile,
                  OutFileMode Mode, const std::vector<std::string>* Env = nullptr);

} // namespace qv::test
