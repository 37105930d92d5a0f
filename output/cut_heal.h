#pragma once
// The next run's part of an interrupted cut: every journal (beside its log,
// or in the temporary directory where the log's directory cannot take one)
// whose run has died (its flock can be taken) is finished or taken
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

#include "output/log_cut_file.h"

namespace qv {

struct HealNote_T {
    std::string Text;         // for the console and the program log
    bool Failed = false;      // an error ('!' line); else information
    bool ArchiveCopy = false; // a finished cut left its head in an archive copy
    bool SetAside = false;    // the journal was set aside as *.BAD
    FileId_T Changed;         // the log whose cut was finished (its bytes moved)
};

// Heals the journals in Dir (the temporary directory, or a directory of
// logs); a log whose flock is held by someone else is waited for at most
// LogWait, else its journal stays for a later run.
std::vector<HealNote_T> HealInterruptedCuts(const std::string& Dir,
                                            std::chrono::milliseconds LogWait);

// Where the journal of a log's cut is kept: beside the log, so that every
// program directory that cuts the log finds it.
std::string JournalDirOf(const std::string& LogName);

// Heals the journal of LogName's cut that lies beside it, if there is one.
std::vector<HealNote_T> HealCutOfLog(const std::string& LogName, std::chrono::milliseconds LogWait);

// The journal of LogName's cut set aside (*.BAD) beside it or in TempDir
// (where a log whose directory this run cannot write keeps its journal);
// empty when none.
std::string SetAsideJournalOf(const std::string& LogName, const std::string& TempDir = {});

// What earlier cuts left in the temporary directory for the sysop or the
// packer: journals set aside, and archive copies no packer has taken yet.
struct CutLeftovers_T {
    std::vector<std::string> SetAside;
    std::vector<std::string> Copies;
};
CutLeftovers_T FindCutLeftovers(const std::string& Dir);

} // namespace qv
