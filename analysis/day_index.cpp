// Keeping the day index of a task's log in step with the log: checked before
// each use, shifted when the log was cut at the front, read on when the log
// has grown, and written back after a scan.
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv {

namespace {

bool IsAfter(const IndexEntry_T& R, const Date_T& D) {
    return IsDateAfter(R.Year, R.Month, R.Day, D.Year, D.Month, D.Day);
}

bool IsAfterOrEqual(const IndexEntry_T& R, const Date_T& D) {
    return IsDateAfterOrEqual(R.Year, R.Month, R.Day, D.Year % 100, D.Month, D.Day);
}

// A line of the log is the date line a record holds: the record keeps the
// line's first INDEX_LINE_LEN bytes.
bool IsRecordedLine(std::string_view Line, std::string_view Text) {
    return Line.substr(0, INDEX_LINE_LEN) == Text;
}

// The first line of the log that is Text, looked for from the log's start up
// to Limit (a line starting there is the last looked at); -1 when none.
int64_t FirstLineWithText(LogReader& Log, std::string_view Text, int64_t Limit) {
    if (Text.empty()) {
        return -1;
    }
    // From one line beginning with Text to the next, without reading the
    // lines between: the first day of a busy log is long.
    Log.Seek(0);
    std::string_view line;
    while (Log.SkipToLineBeginning(Text, Limit + 1) && Log.ReadLine(line)) {
        if (IsRecordedLine(line, Text)) {
            return Log.LineOffset();
        }
    }
    return -1;
}

// The log's line at Offset equals Text.
bool LineAtIs(LogReader& Log, int64_t Offset, std::string_view Text) {
    if (Offset < 0) {
        return false;
    }
    Log.Seek(Offset);
    std::string_view line;
    return Log.ReadLine(line) && IsRecordedLine(line, Text);
}

// How far the log was cut at the front since the index was written: the
// record checked (the first one dated after the log's first date) names its
// date line, and that line's first occurrence in the log is where it stands
// now. A line at the recorded offset alone proves nothing: a day with the
// same date line twice (a mailer started again) shows it there also after a
// cut as long as the stretch between the two. -1: the line is not in the log
// before the recorded offset, so no cut at the front explains the log.
int64_t CutSinceIndexed(LogReader& Log, const IndexEntry_T& Check, std::string_view Text) {
    const int64_t found = FirstLineWithText(Log, Text, Check.LineOffset);
    return found < 0 ? -1 : int64_t(Check.LineOffset) - found;
}

// The index, moved up by Delta, still describes the log: it does not reach
// past the log's end, and its last record's date line stands where the
// record, moved, says. An index whose shift this cannot confirm is rebuilt.
bool ShiftConfirmed(LogReader& Log, int64_t ValidUpTo, const IndexEntry_T& Last,
                    std::string_view LastText, int64_t Delta) {
    return ValidUpTo - Delta <= Log.FileSize() && ValidUpTo - Delta >= 0 &&
           LineAtIs(Log, int64_t(Last.LineOffset) - Delta, LastText);
}

// The index last read, kept while its file stays as it was: moving from day to
// day in the same log then costs no reading of the whole index. Any index this
// program writes drops it.
struct IndexCache_T {
    std::string Path;
    struct stat Stat {};
    IndexFile_T File;
    bool Valid = false; // File holds the index as it is on disk
    bool Seen = false;  // the file was read once as it is now: keep it next time
} IndexCache;

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino && A.st_size == B.st_size &&
           A.st_mtim.tv_sec == B.st_mtim.tv_sec && A.st_mtim.tv_nsec == B.st_mtim.tv_nsec;
}

// With Full the date lines are read too (needed when the index is to be
// rewritten); without, only what positioning a day needs. An index read twice
// unchanged is kept in memory from then on; a single load pays no copy.
std::optional<IndexFile_T> ReadIndexCached(const std::string& Path, bool Full) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) {
        IndexCache.Valid = IndexCache.Seen = false;
        return std::nullopt;
    }
    const bool same = IndexCache.Path == Path && SameFile(IndexCache.Stat, st);
    if (same && IndexCache.Valid && (IndexCache.File.TextsLoaded || !Full)) {
        return IndexCache.File;
    }
    const bool keep = same && IndexCache.Seen;
    IndexCache.Valid = IndexCache.Seen = false;
    std::optional<IndexFile_T> f = Full ? ReadIndexFile(Path) : ReadIndexEntries(Path);
    struct stat after {};
    if (f && ::stat(Path.c_str(), &after) == 0 && SameFile(st, after)) {
        IndexCache.Path = Path;
        IndexCache.Stat = st;
        IndexCache.Seen = true;
        if (keep) {
            IndexCache.File = *f;
            IndexCache.Valid = true;
        }
    }
    return f;
}

// An index that cannot be written (a read-only directory, a full disk) costs
// every load a scan of the whole log; the program log says so once a run.
void ReportIndexNotWritten(const std::string& Name) {
    static std::set<std::string> told;
    if (told.insert(Name).second) {
        WriteProgramLog(
            Name + Lang(": index cannot be written", ": Index kann nicht geschrieben werden"),
            LOG_ERROR);
    }
}

void DeleteOldLocation(const std::string& Old) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(Old, ec) && std::filesystem::file_size(Old, ec) > 0) {
        std::filesystem::remove(Old, ec);
    }
}

} // namespace

std::string TaskIndexFileName(uint8_t Task, bool InIndexDir) {
    return MakeIndexFileName(TaskMailerLogName(Task, ViewDate.Month), RunEnv.ProgramDir, InIndexDir,
                             Task);
}

namespace {

// The first date line of the log: its date, text (cut for the index) and offset.
bool FirstLogDate(LogReader& Log, Date_T& First, std::string& Line, int64_t& Offset) {
    std::string_view line;
    Log.Seek(0);
    while (Log.ReadLine(line)) {
        uint8_t column = MsgColumn;
        if (ParseMailerDate(line, CurMailerType, First, column)) {
            Line.assign(line.substr(0, INDEX_LINE_LEN));
            Offset = Log.LineOffset();
            return true;
        }
    }
    return false;
}

// The record of Day in an index whose records are in date order, found by
// halving: the first record not before Day, which must be Day with the record
// before it earlier. Records of an unknown year, dates out of order on the
// way, or a day not found leave it to the whole table (false), which also
// knows days the search cannot be sure of.
bool SearchIndexedDay(const IndexFileReader& F, const IndexEntry_T& First, const IndexEntry_T& Last,
                      const Date_T& Day, int64_t& Offset, int64_t& Next, size_t& At) {
    const uint16_t year = Day.Year % 100;
    if (First.Year == YEAR_UNKNOWN || Last.Year == YEAR_UNKNOWN ||
        IsDateAfter(First.Year, First.Month, First.Day, Last.Year, Last.Month, Last.Day)) {
        return false;
    }
    auto before = [&](const IndexEntry_T& R) {
        return IsDateAfter(year, Day.Month, Day.Day, R.Year, R.Month, R.Day);
    };
    size_t lo = 0;
    size_t hi = F.Count();
    IndexEntry_T e;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (!F.Entry(mid, e) || e.Year == YEAR_UNKNOWN) {
            return false;
        }
        if (before(e)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    IndexEntry_T found;
    if (lo >= F.Count() || !F.Entry(lo, found) || found.Day != Day.Day ||
        found.Month != Day.Month || found.Year != year) {
        return false;
    }
    // The neighbours: earlier and later, and far enough apart that a whole
    // read of the table keeps all three.
    if (lo > 0 && (!F.Entry(lo - 1, e) || !before(e) ||
                   int64_t(found.LineOffset) <= int64_t(e.LineOffset) + 1)) {
        return false;
    }
    Next = -1;
    if (lo + 1 < F.Count()) {
        if (!F.Entry(lo + 1, e) || int64_t(e.LineOffset) <= int64_t(found.LineOffset) + 1) {
            return false;
        }
        Next = e.LineOffset;
    }
    Offset = found.LineOffset;
    At = lo;
    return true;
}

// Loading one day through the index of a long log reads from it only what the
// check against the log and the day need: the first records, the last one
// and the day's own, with those of the Days - 1 days a period reads after it.
// 2 as LoadIndexFile gives it; -1 when the index is to be read whole (cut or
// grown log, a day the search cannot find, anything else).
int LoadIndexForOneDay(uint16_t Days) {
    constexpr size_t HEAD_RECORDS = 32;
    const uint8_t task = DayLog.Task;
    const std::string name = TaskIndexFileName(task, true);
    IndexFileReader f;
    if (!f.Open(name) || f.Count() <= HEAD_RECORDS) {
        return -1; // a short index is read whole at no cost
    }
    LogReader& log = DayLog.Log;
    if (!log.IsOpen() && !log.Open(TaskMailerLogName(task, ViewDate.Month))) {
        return -1;
    }
    Date_T first;
    std::string firstLine;
    int64_t firstOffset = 0;
    std::vector<IndexEntry_T> head;
    if (!FirstLogDate(log, first, firstLine, firstOffset) || !f.Entries(0, HEAD_RECORDS, head)) {
        return -1;
    }
    size_t probe = 0;
    while (probe < head.size() && !IsAfter(head[probe], first)) {
        ++probe;
    }
    std::string checkText;
    if (probe + 1 >= head.size() || !ReadIndexText(name, head[probe], checkText) ||
        CutSinceIndexed(log, head[probe], checkText) != 0) {
        return -1; // a cut log, or one the index does not fit: read whole
    }
    IndexEntry_T last;
    IndexEntry_T beforeLast;
    std::string lastText;
    if (!f.Entry(f.Count() - 1, last) || !f.Entry(f.Count() - 2, beforeLast) ||
        int64_t(last.LineOffset) <= int64_t(beforeLast.LineOffset) + 1 ||
        !ReadIndexText(name, last, lastText) ||
        !ShiftConfirmed(log, f.ValidUpTo(), last, lastText, 0)) {
        return -1;
    }
    if (log.FileSize() > f.ValidUpTo() && (Days > 1 || !IsAfter(last, ViewDate))) {
        return -1; // the scan reads on from the indexed part
    }
    int64_t offset = -1;
    int64_t next = -1;
    size_t at = 0;
    if (!SearchIndexedDay(f, head[0], last, ViewDate, offset, next, at)) {
        return -1;
    }
    // The record before the day's (the look-back of a call begun before
    // midnight asks for it), the days' own and the one after them.
    const size_t from = at > 0 ? at - 1 : 0;
    std::vector<IndexEntry_T> around;
    if (!f.Entries(from, (at - from) + size_t(std::max<uint16_t>(Days, 1)) + 1, around) ||
        around.size() <= at - from) {
        return -1;
    }
    const bool endsIndex = from + around.size() >= f.Count();
    ClearIndexTable();
    IndexedDay =
        IndexedDay_T{true, name, ViewDate, offset, next, std::move(around), at - from, endsIndex};
    DayLog.IndexedUpTo = f.ValidUpTo();
    CreatingIndex = false;
    log.Close();
    return 2;
}

// The whole day table, when it was left unread for a single day.
void FullIndexTable() {
    if (!IndexedDay.Active) {
        return;
    }
    const std::string path = IndexedDay.Path;
    ClearIndexTable();
    if (std::optional<IndexFile_T> index = ReadIndexCached(path, false)) {
        SetIndexTable(std::move(*index));
    }
}

int LoadIndexFileAs(bool Full) {
    CreatingIndex = true;
    const uint8_t task = DayLog.Task;
    std::string name = TaskIndexFileName(task, true);
    std::optional<IndexFile_T> index = ReadIndexCached(name, Full);
    if (!index) {
        // An index in the older location is removed; the log is scanned anew.
        DeleteOldLocation(TaskIndexFileName(task, false));
        return 0;
    }
    CreatingIndex = false;
    LogReader& log = DayLog.Log;
    if (!log.IsOpen() && !log.Open(TaskMailerLogName(task, ViewDate.Month))) {
        return 0;
    }
    // The log's first date.
    Date_T first;
    std::string firstLine;
    int64_t firstOffset = 0;
    if (!FirstLogDate(log, first, firstLine, firstOffset)) {
        CreatingIndex = true;
        return 0;
    }
    std::vector<IndexEntry_T>& recs = index->Entries;
    size_t probe = 0;
    while (probe < recs.size() && !IsAfter(recs[probe], first)) {
        ++probe;
    }
    if (probe + 1 >= recs.size()) {
        // No later record, or only the last one: the index tells too little.
        CreatingIndex = true;
        return 0;
    }
    const IndexEntry_T& check = recs[probe];
    std::string checkText(index->Text(check));
    if (!index->TextsLoaded && !ReadIndexText(name, check, checkText)) {
        CreatingIndex = true;
        return 0;
    }
    const int64_t delta = CutSinceIndexed(log, check, checkText);
    if (delta < 0) {
        CreatingIndex = true;
        return 0; // the index no longer fits the log
    }
    {
        const IndexEntry_T& lastRec = recs.back();
        std::string lastText(index->Text(lastRec));
        if ((!index->TextsLoaded && !ReadIndexText(name, lastRec, lastText)) ||
            !ShiftConfirmed(log, index->ValidUpTo, lastRec, lastText, delta)) {
            CreatingIndex = true;
            return 0;
        }
    }
    if (delta > 0) {
        if (!index->TextsLoaded) {
            return LoadIndexFileAs(true); // rewriting the index needs its date lines
        }
        // The log was cut at the front by delta bytes: keep the days still in
        // it, moved up by delta. A day with several date lines may have been
        // cut through: its record then names the first date line left in the
        // log. Any other record that would fall before the cut goes.
        std::vector<IndexEntry_T> kept;
        bool keeping = false;
        for (const IndexEntry_T& r : recs) {
            keeping = keeping || IsAfterOrEqual(r, first);
            if (!keeping) {
                continue;
            }
            IndexEntry_T moved = r;
            if (int64_t(r.LineOffset) - delta >= 0) {
                moved.LineOffset = int32_t(r.LineOffset - delta);
            } else if (kept.empty() && !IsAfter(r, first) &&
                       firstOffset < check.LineOffset - delta) {
                moved.LineOffset = int32_t(firstOffset);
                moved.TextLength = uint8_t(firstLine.size());
                moved.TextAt = index->Texts.Append(firstLine);
            } else {
                continue;
            }
            kept.push_back(moved);
        }
        int64_t valid = std::max<int64_t>(int64_t(index->ValidUpTo) - delta, 0);
        index->ValidUpTo = int32_t(valid);
        recs = std::move(kept);
        IndexCache.Valid = IndexCache.Seen = false;
        if (WriteFileAtomically(name, EncodeIndexFile(index->ValidUpTo, recs, index->Texts)) != 0) {
            ReportIndexNotWritten(name);
        }
        if (recs.empty()) {
            CreatingIndex = true;
            return 0;
        }
    }
    const IndexEntry_T last = recs.back();
    const int64_t size = log.FileSize();
    const int32_t validUpTo = index->ValidUpTo;
    DayLog.IndexedUpTo = validUpTo;
    const bool textsLoaded = index->TextsLoaded;
    SetIndexTable(std::move(*index));
    const Date_T& v = ViewDate;
    bool lastAfterView = IsAfter(last, v);
    if (size <= validUpTo || lastAfterView) {
        log.Close();
        return 2;
    }
    if (!textsLoaded) {
        // The scan will add days and the index be written back: that needs
        // the date lines of the days already indexed.
        ClearIndexTable();
        return LoadIndexFileAs(true);
    }
    // The scan reads on to the end of the log from the day's own record:
    // days written again after later ones leave the last record no guide to
    // where the day is.
    const int64_t dayAt = FindIndexedDay(v.Day, v.Month, v.Year);
    if (dayAt >= 0) {
        log.Seek(dayAt);
    } else if (IsDateAfter(v.Year % 100, v.Month, v.Day, last.Year, last.Month, last.Day)) {
        log.Seek(validUpTo);
    } else {
        log.Seek(last.LineOffset);
    }
    DayLog.ReadEnd = size;
    return 1;
}

} // namespace

int LoadIndexFile() {
    return LoadIndexFileAs(false);
}

int LoadIndexFileForDay(uint16_t Days) {
    const int r = LoadIndexForOneDay(Days);
    if (r >= 0) {
        return r;
    }
    ClearIndexTable();
    return LoadIndexFileAs(false);
}

LoadResult_T WriteIndexFile(int64_t ValidUpTo, uint8_t Task) {
    if (ValidUpTo < 0) {
        return LoadResult_T::Loaded;
    }
    if (ValidUpTo > IndexOffsetLimit) {
        // The file cannot hold offsets this far: the index stops at its last
        // day (AddIndexRecord kept none beyond), and it is valid up to that
        // day's date line, from where the days after it are read on.
        if (IndexTable.empty()) {
            return LoadResult_T::Loaded;
        }
        ValidUpTo = IndexTable.back().LineOffset;
        static std::set<std::string> told;
        std::string log = TaskMailerLogName(Task, ViewDate.Month);
        if (told.insert(log).second) {
            WriteProgramLog(log + Lang(": indexed only up to 2 GB", ": nur bis 2 GB indiziert"),
                            LOG_INFO);
        }
    }
    if (!MakeIndexDir()) {
        return LoadResult_T::Fatal;
    }
    IndexCache.Valid = IndexCache.Seen = false;
    const std::string name = TaskIndexFileName(Task, true);
    if (!WriteIndexTableAt(name, int32_t(ValidUpTo))) {
        ReportIndexNotWritten(name);
        DayLog.IndexNotWritten = true;
    }
    return LoadResult_T::Loaded;
}

bool MakeIndexDir() {
    const std::string dir = RunEnv.ProgramDir + "INDEX";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (std::filesystem::is_directory(dir, ec)) {
        return true;
    }
    const std::string text = std::string(Lang("Unable to create directory for indexes (",
                                              "Kann das Index-Verzeichnis (")) +
                             dir + Lang(").", ") nicht erzeugen.");
    WriteProgramLog(text, LOG_ERROR);
    ShowMessage(text, ALTX_EXIT_FATAL);
    return false;
}

bool ReindexTask(uint8_t Task) {
    std::string name = TaskIndexFileName(Task, true);
    std::error_code ec;
    std::filesystem::remove(name, ec);
    IndexCache.Valid = IndexCache.Seen = false;
    CreatingIndex = true;
    WriteProgramLog("Reindex: " + name, ':');
    return !ec;
}

namespace {

// OpenDayLog from within PositionLogAtDay, which it may call again: Checking
// is set meanwhile (and cleared however it ends) so that it does not recurse.
LoadResult_T CheckAgain(bool& Checking) {
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{Checking};
    Checking = true;
    return OpenDayLog(true);
}

} // namespace

LoadResult_T PositionLogAtDay(bool FromStart, bool IsOpen) {
    LogReader& log = DayLog.Log;
    static bool checking = false;
    if (!IsOpen || !log.IsOpen()) {
        const std::string name = TaskMailerLogName(DayLog.Task, ViewDate.Month);
        if (!DayLog.ReadLock.Held() && !checking && Options.UseIndex && !name.empty()) {
            // The table is one a load before made (the viewer moves to
            // another day), and the log may have been cut since: the index is
            // checked against the log again, under the log's lock.
            // No log: opened below, which says why the program ends.
            const LoadResult_T r = CheckAgain(checking);
            if (r != LoadResult_T::NoLog) {
                return r;
            }
        }
        if (!name.empty()) {
            LockDayLog(name);
        }
        if (name.empty() || !log.Open(name)) {
            // The program ends here: say why, even when the missing log was
            // reported before.
            if (DayLog.Task < LogMissingReported.size()) {
                LogMissingReported[DayLog.Task] = 1;
            }
            ReportLogNotFound(name, ALTX_EXIT_FATAL);
            return LoadResult_T::Fatal;
        }
    }
    int64_t size = log.FileSize();
    if (IndexedDay.Active && IndexedDay.Day == ViewDate) {
        log.Seek(IndexedDay.Offset);
        DayLog.ReadEnd = IndexedDay.Next >= 0 ? IndexedDay.Next : size;
        return LoadResult_T::Loaded;
    }
    // A later day of a period, from the records read with its first day.
    int64_t dayAt = -1;
    int64_t dayNext = -1;
    if (FindIndexedRunDay(ViewDate, dayAt, dayNext)) {
        log.Seek(dayAt);
        DayLog.ReadEnd = dayNext >= 0 ? dayNext : size;
        return LoadResult_T::Loaded;
    }
    FullIndexTable();
    int64_t at = FindIndexedDay(ViewDate.Day, ViewDate.Month, ViewDate.Year);
    if (at < 0 && !FromStart && !IsOpen && !checking && Options.UseIndex && !IndexTable.empty() &&
        size > DayLog.IndexedUpTo) {
        const IndexEntry_T& last = IndexTable.back();
        const Date_T& v = ViewDate;
        if (IsDateAfter(v.Year % 100, v.Month, v.Day, last.Year, last.Month, last.Day)) {
            // A day after the last one indexed, and the log has grown since:
            // the day may have been written meanwhile. Check the index against
            // the log again, which reads on from its end.
            LoadResult_T r = CheckAgain(checking);
            return r == LoadResult_T::Loaded ? r : LoadResult_T::Fatal;
        }
    }
    if (at >= 0) {
        log.Seek(at);
        int64_t next = GetIndexedOffset(at, 1);
        DayLog.ReadEnd = next >= 0 ? next : size;
    } else {
        log.Seek(FromStart ? 0 : size);
        DayLog.ReadEnd = size;
    }
    return LoadResult_T::Loaded;
}

} // namespace qv
