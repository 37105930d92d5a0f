#pragma once
// The engine's entry point: for a task (or all tasks mixed) and the day in
// ViewDate, open the task's mailer log, position it at the day through the day
// index, scan the day's lines through the session builder, write the index back,
// complete the sessions, add them up into the per-task statistics and sort the
// session table into its inbound and outbound halves.
#include <cstdint>
#include <functional>
#include <string>

#include "analysis/log_reader.h"
#include "foundation/date.h"
#include "foundation/log_read_lock.h"

namespace qv {

// The day being loaded (four-digit year), the local mailer's name and version
// as its log names them, and the last line the scan read.
extern Date_T ViewDate;
extern std::string MailerName;
extern std::string CurrentLine;

// The open mailer log of the load and how far the day's scan reads.
struct DayLog_T {
    LogReader Log;
    uint8_t Task = 0;
    int64_t ReadEnd = 0;
    // The log was positioned from a valid index: no records are added and the
    // index is not rewritten.
    bool DayPositioned = false;
    // The furthest the scans of the open log have read (a statistics period
    // scans several days of it, not always the last one last): the index is
    // valid up to here.
    int64_t ScannedUpTo = 0;
    // How far the day table in memory describes the log.
    int64_t IndexedUpTo = 0;
    // The tasks of the last LoadDay or LoadPeriod whose log could not be
    // opened (each said and logged once a run): what was loaded lacks them.
    uint8_t LogsMissing = 0;
    // The logs of the last load whose day had lines naming other systems but
    // gave not one call: another mailer's log than the MAILER code says.
    uint8_t LogsMisread = 0;
    // The last load stopped reading before the end of its day: the session
    // table could hold no more calls.
    bool CallsLeftOut = false;
    // The index of the last log read could not be written (logged once).
    bool IndexNotWritten = false;
    // The log's shared lock, from its opening to the end of the read (the
    // index check included): a cut is never seen half done. Let go when the
    // load ends, however it ends.
    LogReadLock ReadLock;
};
extern DayLog_T DayLog;

// A scan of a log that dates every line does not read the date of a line that
// repeats the one before, and one of a log with date lines of their own passes
// over the other lines outside the day without returning for each. Off only
// in tests and the reindex benchmark, which compare the two scans.
extern bool SameDateShortcut;

// The lines of a day in a FrontDoor, MainDoor or InterMail log are sorted once
// by their mark and the first characters of their message, and each is handed
// only to the tests it can satisfy; off, every line goes through every test.
// Off only in tests, which compare the two.
extern bool ClassifiedLineDispatch;

// A statistics period of a log with an index reads the index's records around
// its days alone when it can; off, the index is read whole. Off only in tests,
// which compare the two.
extern bool PeriodIndexAround;

// What the viewer shows while a log is read: the log's name, "please wait"
// when the day was positioned from the index, and whether an index is being
// created. In batch mode the viewer writes the console line instead.
struct ReadingStatus_T {
    std::string LogName;
    bool PleaseWait = false;
    bool CreatingIndex = false;
};
using ReadingStatusFn = std::function<void(const ReadingStatus_T&)>;
// Show is called before a log is scanned, Restore after it (either may be
// empty). The engine never calls into the viewer otherwise.
void SetReadingStatusCallbacks(ReadingStatusFn Show, std::function<void()> Restore);

enum class LoadResult_T : uint8_t {
    Loaded, // the day was read (possibly from no log at all: then it is empty)
    NoLog,  // no log could be opened; the day is empty
    Fatal,  // a fatal error (message shown): the program ends with exit code 1
};

LoadResult_T LoadDay(uint8_t Task); // Task 255: every task of the range, mixed
LoadResult_T ReloadDay(uint8_t Task);
LoadResult_T LoadPeriod(uint8_t Task, uint16_t Days);

// Opens and positions the current task's log (DayLog.Task; a fallback may
// switch it). NoLog when no log could be opened. OneDay: only ViewDate and the
// Days - 1 days after it will be read, so the index need not be read whole.
LoadResult_T OpenDayLog(bool OneDay = false, uint16_t Days = 1);
// Takes Lock for reading the log at Path (a cut under way is waited for);
// unwinds through platform::EndOfRun when an end of the run is asked for
// meanwhile. A lock not to be had is said once in the program log.
void LockLogForRead(LogReadLock& Lock, const std::string& Path);
// The same with the load's own lock, DayLog.ReadLock.
void LockDayLog(const std::string& Path);
// Positions the log at ViewDate from the day-index table; without IsOpen the
// log is opened first (Fatal when that fails). A table kept from a load
// before (the viewer moving to another day) is checked against the log again
// first: the log may have been cut meanwhile.
LoadResult_T PositionLogAtDay(bool FromStart, bool IsOpen);
void InitDayLoaderUnit();

// The index: check it against the log and load it (0: none usable, the log is
// to be scanned from its start; 1: the log is open and positioned to read on
// from the indexed part; 2: the day can be positioned from the index).
int LoadIndexFile();
// The same for loading ViewDate alone: the index of a long log is then not
// read whole when the day can be found in it directly.
int LoadIndexFileForDay(uint16_t Days = 1);
// Writes the index of Task's log valid up to ValidUpTo; Fatal when the index
// directory cannot be created. Offsets are 32-bit in the file: for a log read
// past IndexOffsetLimit (2 GiB) the index ends at its last day before that point
// (days after it are read on from there), and the program log says so once.
LoadResult_T WriteIndexFile(int64_t ValidUpTo, uint8_t Task);
// Makes the directory INDEX under the program directory when it is missing.
// False, after saying "Unable to create directory for indexes (<dir>)." (a
// box, or console lines and standard error in batch mode) and writing it as
// a "!" program-log line, when it is not there afterwards (a plain file of
// that name, a program directory not writable): the fatal error of a run
// that keeps indexes.
bool MakeIndexDir();
// Deletes Task's index file so that the next load rebuilds it; false when an
// index file is there and could not be deleted.
bool ReindexTask(uint8_t Task);
// The index file of Task's log for the month of ViewDate.
std::string TaskIndexFileName(uint8_t Task, bool InIndexDir);

void TallySessions();
uint32_t SortSessions();

} // namespace qv
