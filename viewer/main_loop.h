#pragma once
// The viewer's main loop: batch work first (report, statistics, cutting), then,
// interactively, loading the current task's day and serving the session list's
// commands until the user quits.
#include <cstdint>

namespace qv {

// What a batch run did; a failure ends the program with exit code 2.
struct BatchResult_T {
    bool Ran = false;    // batch work was asked for
    bool Failed = false; // some of it could not deliver
};

// The batch part: runs the requested work; Ran is false in interactive mode.
BatchResult_T RunBatchWork();

// The interactive part; returns the exit code when the user quits (0) or a
// load failed fatally (1).
int RunInteractiveLoop();

// Carries out one command code of the session list on the loop's reload
// flags (exposed for tests). FullReload: load the day again through the index;
// DayChanged: position the open log at the new day and read it again.
struct ReloadFlags_T {
    bool FullReload = false;
    bool DayChanged = false;
};
// False after a fatal error.
bool RunListCommand(int32_t Code, ReloadFlags_T& Flags);

} // namespace qv
