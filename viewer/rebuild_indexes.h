#pragma once
// Rebuilds the index files of every task's mailer log (-I, the reindex
// semaphore).
namespace qv {

enum class RebuildResult_T {
    Done,       // every task's index was rebuilt
    Incomplete, // a task's log could not be read or its mailer code is unknown (said)
    Fatal,      // a fatal error: the program must end with exit code 1
};

// Deletes and rebuilds the index of every task of the range by loading its
// current day. The caller keeps and restores the current task.
RebuildResult_T RebuildAllIndexes();

// The exit code of a -I run: 0 when every index was rebuilt, 1 after a fatal
// error, 2 when a task's log could not be indexed.
int ReindexExitCode(RebuildResult_T Result);

} // namespace qv
