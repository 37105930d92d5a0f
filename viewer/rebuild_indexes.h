#pragma once
// Rebuilds the index files of every task's mailer log (-I, the reindex
// semaphore).
namespace qv {

// Deletes and rebuilds the index of every task of the range by loading its
// current day. The caller keeps and restores the current task. False after a
// fatal error (the program must end with exit code 1).
bool RebuildAllIndexes();

} // namespace qv
