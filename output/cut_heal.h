#pragma once
// The next run's part of an interrupted cut: every journal in the temporary
// directory whose run has died (its flock can be taken) is finished or taken
// back before anything else touches its log:
//   - interrupted while the head was appended to the archive copy: the copy
//     is cut back to its old size; the log was not touched yet;
//   - interrupted while the kept part moved to the front, or before the log
//     was cut off after it: the move is finished, under the log's flock.
// Afterwards the log holds its old or its new content whole and the archive
// copy holds the removed part exactly once. A journal that cannot be read,
// or that the log does not agree with (another file by now, bytes that are
// not where the journal says), moves nothing: it is set aside as *.BAD and
// reported.
#include <chrono>
#include <string>
#include <vector>

namespace qv {

struct HealNote_T {
    std::string Text;         // for the console and the program log
    bool Failed = false;      // an error ('!' line); else information
    bool ArchiveCopy = false; // a finished cut left its head in an archive copy
};

// Heals the journals in TempDir; a log whose flock is held by someone else
// is waited for at most LogWait, else its journal stays for a later run.
std::vector<HealNote_T> HealInterruptedCuts(const std::string& TempDir,
                                            std::chrono::milliseconds LogWait);

} // namespace qv
