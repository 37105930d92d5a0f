/*
 * Starts a program through posix_spawn with its three standard streams redirected, and returns
 * without waiting, so the caller has to reap the process.
 */
#include "tests/support/spawn_to_file.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace qv::test {

namespace {

// The pointers borrow from Strings, which must stay alive and unchanged until the spawn; the null
// at the end marks where the list stops.
std::vector<char*> Pointers(const std::vector<std::string>& Strings) {
    std::vector<char*> Out;
    for (const std::string& S : Strings)
        Out.push_back(const_cast<char*>(S.c_str()));
    Out.push_back(nullptr);
    return Out;
}

} // namespace

pid_t SpawnToFile(const std::vector<std::string>& Argv, const std::string& OutFile,
                  OutFileMode Mode, const std::vector<std::string>* Env) {
    if (Argv.empty()) return -1;
    const int Flags = O_WRONLY | O_CREAT | (Mode == OutFileMode::Append ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, OutFile.c_str(), Flags, 0644);
    // Must follow the open of descriptor 1: as a duplicate, descriptor 2 shares its file offset,
    // so neither stream overwrites the other.
    posix_spawn_file_actions_adddup2(&Actions, 1, 2);
    std::vector<char*> Args = Pointers(Argv);
    std::vector<char*> Envp;
    if (Env) Envp = Pointers(*Env);
    pid_t Pid = -1;
    if (posix_spawn(&Pid, Args[0], &Actions, nullptr, Args.data(), Env ? Envp.data() : environ) !=
        0)
        Pid = -1;
    posix_spawn_file_actions_destroy(&Actions);
    return Pid;
}

} // namespace qv::test
