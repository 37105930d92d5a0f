#pragma once
// Batch log cutting (-K): mailer logs (only while the mailer sleeps), BBS
// logs and the logs of the LOG list are shortened in place by days and by
// size; what is cut away can be appended to archive copies in the temporary
// directory, which the packer moves into an archive at the end.
//
// One run cuts at a time (output/cut_lock.h): a run waits for another's cut
// a bounded time, then gives up with exit code 2; it reads every log only
// once it holds the lock, so it never cuts from offsets read before another
// cut. Cuts that an earlier run left unfinished are finished or taken back
// first (output/cut_heal.h). A log named more than once (a BBS log shared by
// several tasks) is cut once.
//
// Console lines say what is done with each log (cut, or not cut and why); the
// program log gets a ':' line per cut log and a '!' line per failure, which
// also goes to standard error. Any failure (a log that is missing, could not
// be read or written, whose kind is unknown or that holds no date where a cut
// by days needs one, an archive copy or packer that failed, a mailer that
// did not go to sleep or could not be woken) makes the run's result Failed,
// so the program ends with exit code 2; the other logs are still cut.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "foundation/date.h"
#include "output/cut_lock.h"
#include "output/log_cut_file.h"

namespace qv {

// What one run has done so far.
struct CutRun_T {
    Date_T Today;                   // four-digit year
    bool ArchiveCopiesMade = false; // some head went to an archive copy
    bool Failed = false;
    std::vector<FileId_T> LogsCut;         // the logs taken in hand, each once
    std::vector<std::string> LogsNotThere; // named logs with no file: said once
    std::vector<FileId_T> LogsChanged;     // the logs cut (or whose cut was finished)
    std::vector<std::string> LogsEnded;    // taken in hand, left uncut for a quit signal
    std::chrono::milliseconds LockWait = CUT_LOCK_WAIT; // for a log another holds
};

// What CutLogs needs from the front end.
struct CutHooks_T {
    std::function<void()> Idle; // background duties while the mailer's answer is awaited
    // Packs the archive copies (ARC_PACKER); false when that failed.
    std::function<bool()> MoveLogsToArchive;
    // How long another run's cut is waited for.
    std::chrono::milliseconds LockWait = CUT_LOCK_WAIT;
};

// The whole run over the kinds chosen by CutMailerLogs, CutBbsLogs and
// CutOtherLogs; $MONTH$ in log names is the month ViewMonth.
CutRun_T CutLogs(const CutHooks_T& Hooks, uint16_t ViewMonth, const Date_T& Today);

// The file a log's name stands for: the name itself, or where a symbolic
// link the sysop made points (owned by this user or root, in a directory no
// other user may write); Refusal says why a link is not followed.
struct LogTarget_T {
    std::string Path;
    std::string Refusal;
};
LogTarget_T ResolveLogLink(const std::string& Name);

// What one step of a log's cut came to.
enum class CutStep_T : uint8_t {
    NoRule,  // its values are not set
    NotDue,  // the log is too young or too small for it
    Handled, // it was cut, or the console says why not, or it failed (Run.Failed)
};

// CutByDays then CutBySize on one log. Every log is accounted for: cut, not
// cut and why (no cut rule set, too young, too small), or a failure and why
// (missing, unreadable, an unknown MAILER or BBS code (Bbs: a BBS log) where
// a cut by days needs the dates, no date found in it).
void CutLog(const std::string& Name, uint8_t TypeCode, const CutSettings_T& Settings, CutRun_T& Run,
            bool Bbs = false);

// Keeps the lines of Today and the CutDays days before, when both values are
// set and the log's first date lies more than CutAfterDays back; nothing is
// done for 1024 bytes or less.
CutStep_T CutByDays(const std::string& Name, uint8_t TypeCode, int32_t Age, int32_t CutAfterDays,
                    int32_t CutDays, arc_t ArcMode, CutRun_T& Run);

// Keeps about the last CutToSize bytes (at most CutSizeAbove when that is
// set), from a line start on, when the log is larger than CutSizeAbove.
CutStep_T CutBySize(const std::string& Name, int64_t Size, int32_t CutSizeAbove, int32_t CutToSize,
                    arc_t ArcMode, CutRun_T& Run);

} // namespace qv
