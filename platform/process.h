#pragma once
// Starting an outside program and waiting for it: from an argument vector,
// never through a shell, with the program looked up in PATH only.
#include <string>
#include <string_view>
#include <vector>

namespace qv::platform {

// The full path of the executable Name: a name holding '/' is taken as it
// stands; a bare name is looked for in each directory of PathVar (':'
// separated) in order, and empty entries are skipped, so the current
// directory is never searched unless PATH names it. Empty when nothing
// executable of that name is found.
std::string FindInPath(std::string_view Name, std::string_view PathVar);

// PATH of the environment (empty when unset).
std::string EnvironmentPath();

struct ProcessResult {
    int StartError = 0;  // 0: the program ran; otherwise the errno of the start
    int ExitStatus = -1; // the program's exit code; -1 when it did not end normally
    int TermSignal = 0;  // the signal that ended it, 0 when none
};

// Runs Argv[0] (a path, not looked up again) with Argv as its arguments and
// waits for it to end. Standard input, output and error are shared, so a
// program may use the terminal once the caller has given it back. While it
// runs, the keyboard's interrupt and quit signals go to the program only.
ProcessResult RunAndWait(const std::vector<std::string>& Argv);

} // namespace qv::platform
