/*
 * Ties a session from the mailer log to its trace in a second log, a BBS log or a fax log, and
 * copies the caller's name, level, files and online time into the session. MarkOnlineUser chooses
 * the lookup. Text logs go through FindSessionInLog, which bisects the file by date and time; the
 * lines from there on are then parsed one by one until one ends the visit or fax. ParseFaxLine
 * instead takes fax details from the mailer log's own lines. BBS parsing works on the shared
 * CurBbsType and BbsColumn, so SetBbsLogType must run before a search.
 */
#include "analysis/log_linking.h"

#include <algorithm>

#include "analysis/call_events.h"
#include "analysis/day_loader.h"
#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "analysis/session_builder.h"
#include "analysis/session_time.h"
#include "analysis/task_log.h"
#include "analysis/zfax_log.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/numbers.h"
#include "foundation/path_macros.h"

namespace qv {

// Set once a BBS log is lacking or cannot be read. Without Options.SearchAll it stops all later
// lookups; with it, it merely keeps the same problem from being reported again.
bool BbsLogMissingReported = false;
// Stops at 255 instead of wrapping to 0, which would read as no unread log.
uint8_t BbsLogsUnread = 0;

namespace {

using cols::At;
using cols::Contains;
using cols::From;

// Seconds after the session's start in which a line still counts as belonging to it: a start of
// 12:00:00 takes BBS lines up to 12:03:00 and fax lines up to 12:00:30.
constexpr int32_t BBS_WINDOW = 180;
constexpr int32_t FAX_WINDOW = 30;
constexpr const char* UNKNOWN_TIME = "!!!!!!!!";

// The first line that supplies a field wins; later lines of the same visit leave it alone.
void SetIfEmpty(std::string& Field, std::string_view Text, size_t Width) {
    if (Field.empty()) {
        SetField(Field, Text, Width);
    }
}

// Leading blanks are skipped; a text of blanks gives an empty word, and one without a further
// blank is returned to its end.
std::string_view FirstWord(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ') {
        Text.remove_prefix(1);
    }
    return Text.substr(0, Text.find(' '));
}

// What the search knows about the line last read.
struct SearchStamp {
    uint8_t Mode = SEARCH_BBS_LOG;
    // A BBS kind or a FaxLog_T value, depending on Mode.
    uint8_t Type = 0;
    // Survives Jump, so after a seek it may belong to a far-off line until DateSeen is true again.
    Date_T Date{0, 0, YEAR_UNKNOWN};
    std::string Time = UNKNOWN_TIME;
    bool DateSeen = false;

    // For BBS logs the test gets the shared BbsColumn itself and may move it for kinds with two
    // line layouts; the later reads of the same line rely on that column.
    bool IsDateLine(std::string_view Line) {
        if (Mode == SEARCH_BBS_LOG) {
            return IsBbsDateLine(Line, Type, BbsColumn);
        }
        return IsFaxDateLine(Line, FaxLog_T(Type));
    }
    bool IsValid(std::string_view Line) {
        if (Mode == SEARCH_BBS_LOG) {
            return IsBbsValidLine(Line, Type, BbsColumn);
        }
        return IsFaxValidLine(Line, FaxLog_T(Type));
    }
    // Updates the stamp from a non-empty line; true when the line is dated.
    bool Update(std::string_view Line) {
        if (Line.empty()) {
            return false;
        }
        if (IsDateLine(Line)) {
            Date_T d;
            bool ok = Mode == SEARCH_BBS_LOG ? ParseBbsDate(Line, Type, d, BbsColumn)
                                             : ParseFaxDate(Line, FaxLog_T(Type), d);
            if (ok) {
                Date = d;
            }
            DateSeen = true;
        }
        // The two modes treat a line without a time differently: a BBS line that is not valid
        // resets Time to UNKNOWN_TIME, while an invalid fax line keeps the time of the line
        // before.
        if (Mode == SEARCH_BBS_LOG) {
            Time = GetBbsLineTime(Line, Type, LineTime_T::Of(UNKNOWN_TIME), BbsColumn).Str();
        } else if (IsFaxValidLine(Line, FaxLog_T(Type))) {
            Time = GetFaxLineTime(Line, FaxLog_T(Type)).Str();
        }
        // In logs with separate date lines, a timed line counts only after a date line has been
        // passed since the last Jump; before that its day is unknown.
        return DateSeen && IsValid(Line);
    }
    // Called after a seek, since the lines read before it say nothing about the new place.
    void Jump() {
        Time = UNKNOWN_TIME;
        DateSeen = false;
    }
};

// The stretch of one day, Width seconds long with both ends included, in which the session's lines
// are looked for.
struct Window {
    Date_T Day;
    int32_t Start = 0;
    int32_t Width = 0;
    bool Contains(std::string_view Line, const SearchStamp& Stamp) const {
        // The year is left out of the comparison because fax logs may keep YEAR_UNKNOWN.
        if (Line.empty() || Stamp.Date.Day != Day.Day || Stamp.Date.Month != Day.Month) {
            return false;
        }
        int32_t t = HmsTextToSeconds(Stamp.Time);
        return t >= 0 && t >= Start && t - Start <= Width;
    }
};

} // namespace

// Bisects the log by byte offset for some line inside the session's window, then walks back to the
// first such line. On success Line holds that line and the log stands just behind it, so the
// caller parses Line before reading on. On failure the log is closed. The bisection relies on the
// log being in time order.
bool FindSessionInLog(LogReader& Log, std::string& Line, const Session_T& Session, uint8_t Mode,
                      uint8_t LogType, const Date_T& Day) {
    SearchStamp stamp;
    stamp.Mode = Mode;
    stamp.Type = LogType;
    Window window{Day, HmsTextToSeconds(Session.StartTime),
                  Mode == SEARCH_BBS_LOG ? BBS_WINDOW : FAX_WINDOW};
    // A session without a readable start time cannot be placed in any log.
    if (window.Start < 0) {
        Log.Close();
        return false;
    }
    // Each probe of the bisection needs few lines after its seek; the large refill comes back for
    // the reading in sequence below.
    Log.SetRefillSize(LogReader::SMALL_REFILL);
    int64_t low = 0;
    int64_t high = Log.FileSize();
    std::string_view v;
    bool found = false;
    bool anyDated = false;
    // Each round drops the middle offset itself, so the loop ends. With 1000 bytes the first probe
    // is at 500; if its line is too late, high becomes 499 and the next probe is at 249.
    while (high >= low) {
        int64_t middle = (low + high) / 2;
        Log.Seek(middle);
        stamp.Jump();
        bool dated = false;
        while (Log.ReadLine(v)) {
            Line.assign(v);
            if (stamp.Update(Line)) {
                dated = true;
                break;
            }
        }
        if (!dated) {
            // Nothing dated after the middle: go back to the last date line of
            // the log and read on to the first dated line after it.
            Log.Seek(Log.FileSize());
            bool dateLine = false;
            while (Log.ReadPrevLine(v)) {
                if (stamp.IsDateLine(v)) {
                    dateLine = true;
                    break;
                }
            }
            // Reading backwards leaves the log in front of the line just returned, so the loop
            // below gets the date line again and sets DateSeen from it.
            if (dateLine) {
                stamp.Jump();
                while (Log.ReadLine(v)) {
                    Line.assign(v);
                    if (stamp.Update(Line)) {
                        dated = true;
                        break;
                    }
                }
            }
        }
        if (!dated) {
            break; // no dated line in the whole log
        }
        anyDated = true;
        if (window.Contains(Line, stamp)) {
            found = true;
            break;
        }
        const Date_T& d = stamp.Date;
        int32_t t = HmsTextToSeconds(stamp.Time);
        // On the right day, with a start at 43200 seconds, a line at 43000 sends the search on to
        // later offsets and one at 43500, past the BBS window, to earlier ones. Here the year does
        // count, unlike in Window::Contains.
        if (IsDateAfter(d.Year, d.Month, d.Day, Day.Year, Day.Month, Day.Day)) {
            high = middle - 1;
        } else if (IsDateAfter(Day.Year, Day.Month, Day.Day, d.Year, d.Month, d.Day) ||
                   t < window.Start) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    Log.SetRefillSize(LogReader::LARGE_REFILL);
    if (!found || !anyDated) {
        Log.Close();
        return false;
    }
    // Walk back over the lines of the window, then forward to its first line.
    Log.Seek(Log.LineOffset());
    while (Log.ReadPrevLine(v)) {
        std::string back(v);
        // An empty line never lies in the window and would otherwise end the walk too early.
        if (back.empty()) {
            continue;
        }
        stamp.Update(back);
        if (!window.Contains(back, stamp)) {
            // Continue after this line.
            std::string_view skip;
            Log.ReadLine(skip);
            break;
        }
    }
    // Lines without a time may stand between the turning point and the first match, so the window
    // is tested again going forward. If the walk back reached the start of the log, this begins
    // with its first line.
    while (Log.ReadLine(v)) {
        Line.assign(v);
        stamp.Update(Line);
        if (window.Contains(Line, stamp)) {
            return true;
        }
    }
    Log.Close();
    return false;
}

// Takes from one line of a visit whatever it tells about the caller; true when the line ends the
// visit. SeparatorSeen carries state from line to line, so the caller keeps one variable for the
// whole visit. CurBbsType and BbsColumn must match the log.
bool ParseBbsUserLine(const std::string& Line, Session_T& S, bool& SeparatorSeen) {
    std::string_view line = Line;
    uint8_t& C = BbsColumn;
    bool ended = false;
    IsBbsLogoffLine(CurBbsType, line, C, SeparatorSeen, ended);
    if (cols::ContainsNoCase(line, "LOST CARRIER") || cols::ContainsNoCase(line, "CARRIER LOST")) {
        ended = true;
        // A lost carrier counts as an error only while no caller's name is known.
        if (S.SysopName.empty()) {
            S.ErrorFlag = true;
        }
    }
    // There is no return here: the line that ends the visit still goes through the switch, as it
    // may carry the name too.
    if (ended) {
        LineTime_T t = GetBbsLineTime(line, CurBbsType, LineTime_T::Of(UNKNOWN_TIME), C);
        SetField(S.OnlineTime, SubtractHmsText(S.StartTime, t.View()), SESSION_TIME_LEN);
    }
    // The text from column From up to two columns before position p (0-based).
    auto before = [&](int FromCol, size_t p, int Gap) {
        // Gap 2 drops the blank in front of the match: with "John" from column 18 and "online at"
        // at p = 22, start is 17 and end 21, which gives "John". Gap 1 is for search texts that
        // begin with the blank themselves.
        int64_t end = int64_t(p) - Gap + 1; // columns are 1-based; p+1 is the column of the match
        int64_t start = FromCol - 1;
        if (end <= start) {
            return std::string_view{};
        }
        return line.substr(size_t(start), size_t(end - start));
    };
    size_t p = std::string_view::npos;
    // SBBS and Concord write "<name> online at" and "Security level = <n>" at
    // the same place of their lines, which lies at a different column.
    auto onlineAtOrLevel = [&](int NameCol, int LevelCol) {
        if ((p = line.find("online at")) != std::string_view::npos) {
            SetIfEmpty(S.SysopName, before(NameCol, p, 2), SESSION_NAME_LEN);
        } else if (At(line, NameCol, "Security level =")) {
            SetIfEmpty(S.Address, cols::Slice(line, LevelCol, 5), SESSION_NAME_LEN);
        }
    };
    switch (CurBbsType) {
    case BBS_BSD:
        // A sign left empty in the definition is skipped, so its field stays as it is.
        if (!BbsSd.UserNameSign.Text.empty() && MatchSdPattern(line, BbsSd.UserNameSign)) {
            SetIfEmpty(S.SysopName, ExtractSdField(line, BbsSd.UserName), SESSION_NAME_LEN);
        }
        if (!BbsSd.UserLevelSign.Text.empty() && MatchSdPattern(line, BbsSd.UserLevelSign)) {
            SetIfEmpty(S.Address, ExtractSdField(line, BbsSd.UserLevel), SESSION_NAME_LEN);
        }
        if (!BbsSd.UserLocationSign.Text.empty() && MatchSdPattern(line, BbsSd.UserLocationSign)) {
            SetIfEmpty(S.Location, ExtractSdField(line, BbsSd.UserLocation), SESSION_NAME_LEN);
        }
        break;
    case BBS_PRO:
        if (At(line, 20, "User logged in:")) {
            // Set without regard to an earlier value, so the name from a later login line replaces
            // the one before.
            SetField(S.SysopName, From(line, 36), SESSION_NAME_LEN);
        } else if (At(line, 20, "User not located :")) {
            SetField(S.SysopName, From(line, 39), SESSION_NAME_LEN);
        } else if (At(line, 20, "Calling from")) {
            // "<location> - Level <n>": the level text is the caller's
            // address field, without the words that introduce it.
            constexpr std::string_view levelMark = "- Level";
            std::string_view rest = From(line, 33);
            size_t lv = rest.find(levelMark);
            // "Bonn - Level 20" gives the location "Bonn" and the address "20". Without the mark
            // lv is npos, and the whole rest is the location.
            SetIfEmpty(S.Location, TrimBlanksView(rest.substr(0, lv)), SESSION_NAME_LEN);
            if (lv != std::string_view::npos) {
                SetIfEmpty(S.Address, TrimBlanksView(rest.substr(lv + levelMark.size())),
                           SESSION_NAME_LEN);
            }
        }
        break;
    case BBS_MAX:
        if ((p = line.find("ruft an")) != std::string_view::npos ||
            (p = line.find("calling")) != std::string_view::npos) {
            SetIfEmpty(S.SysopName, before(C, p, 2), SESSION_NAME_LEN);
        }
        break;
    case BBS_SB:
        onlineAtOrLevel(18, 35);
        break;
    case BBS_CC:
        onlineAtOrLevel(13, 30);
        break;
    case BBS_PCB:
        if ((p = line.find(" Off Normally")) != std::string_view::npos ||
            (p = line.find(" Off Abnormally")) != std::string_view::npos) {
            SetIfEmpty(S.SysopName, before(22, p, 1), SESSION_NAME_LEN);
        } else if (At(line, 7, "Caller Security:")) {
            SetIfEmpty(S.Address, cols::Slice(line, 24, 5), SESSION_NAME_LEN);
        }
        break;
    case BBS_SG:
        if (At(line, C, "Successful log on")) {
            SetIfEmpty(S.SysopName, From(line, 32), SESSION_NAME_LEN);
        }
        break;
    case BBS_RA:
    case BBS_ELE:
        if ((p = line.find("on-line at")) != std::string_view::npos) {
            std::string_view name = before(13, p, 2);
            // A colon in third place means that a time stands before the name: "12:34:56 - Ann"
            // loses its first 11 characters and leaves "Ann". The min keeps a shorter text from
            // being cut beyond its end.
            if (name.size() >= 3 && name[2] == ':') {
                name = name.substr(std::min<size_t>(11, name.size()));
            }
            SetIfEmpty(S.SysopName, name, SESSION_NAME_LEN);
        } else if ((p = line.find("Remote is using")) != std::string_view::npos) {
            SetIfEmpty(S.RemoteMailer, From(line, int(p) + 1 + 16), SESSION_MAILER_LEN);
        } else if ((p = line.find("Security level")) != std::string_view::npos) {
            // The offset is the length of "Security level" plus a blank; "Security level 50, ..."
            // gives "50".
            SetIfEmpty(S.Address, cols::CutAt(From(line, int(p) + 1 + 15), ","), SESSION_NAME_LEN);
        }
        break;
    default:
        break;
    }
    return ended;
}

namespace {

// Searches one BBS log for the current session's visit.
void SearchBbsLog(ScanState_T& S, LogReader& Log) {
    Session_T& s = CurrentSession();
    std::string line;
    if (!FindSessionInLog(Log, line, s, SEARCH_BBS_LOG, CurBbsType, S.ViewDate)) {
        return;
    }
    bool separator = false;
    std::string_view v;
    // The line found by the search is parsed before the next is read. A log that ends without a
    // logoff line leaves the fields gathered so far.
    for (;;) {
        if (ParseBbsUserLine(line, s, separator)) {
            break;
        }
        if (!Log.ReadLine(v)) {
            break;
        }
        line.assign(v);
    }
    Log.Close();
}

} // namespace

// True when the task's BBS log is configured with a kind code outside the known ones. The problem
// is then reported and counted, and the flag it sets keeps LookUpBbsCaller without SearchAll from
// trying that log.
bool FailUnknownBbsCode(uint8_t Task, uint16_t Month) {
    const uint8_t subst = TaskCfg[Task % MAX_TASK_SLOTS].BbsSubst;
    if (subst >= MAX_TASK_SLOTS || TaskCfg[subst].BbsLog.empty() ||
        TaskCfg[subst].BbsType < BBS_TYPE_COUNT)
        return false;
    ReportTaskLogProblem(subst, Month, true);
    BbsLogMissingReported = true;
    if (BbsLogsUnread < 255) ++BbsLogsUnread;
    return true;
}

// Fills the current session from the BBS log of its own task or, with SearchAll, from the first
// task's log that yields a name. BbsSubst names the task whose BBS log is used, which may be
// another one.
void LookUpBbsCaller(ScanState_T& S) {
    Session_T& s = CurrentSession();
    s.Task = S.Task;
    s.BbsTask = S.Task;
    // BBS logs are cut as mailer logs are: each is read under its lock.
    LogReader log;
    LogReadLock lock;
    if (Options.SearchAll) {
        bool unread = false;
        // BeginCount 1 and MaxTasks 4 give tasks 1 to 4; the last slot of TaskCfg is the upper
        // limit.
        const int last =
            std::min(int(Options.BeginCount) + int(Options.MaxTasks) - 1, MAX_TASK_SLOTS - 1);
        for (int t = Options.BeginCount; t <= last; ++t) {
            uint8_t subst = TaskCfg[size_t(t)].BbsSubst;
            // A task without a usable BBS log ends the whole search, not just its own turn.
            if (subst >= MAX_TASK_SLOTS || TaskCfg[subst].BbsLog.empty()) {
                BbsLogMissingReported = true;
                return;
            }
            SetBbsLogType(TaskCfg[subst].BbsType);
            if (!OpenTaskBbsLog(log, subst, S.ViewDate.Month)) {
                if (!BbsLogMissingReported) ReportTaskLogProblem(subst, S.ViewDate.Month, true);
                BbsLogMissingReported = true;
                unread = true;
                continue;
            }
            LockLogForRead(lock, log.Path());
            SearchBbsLog(S, log);
            log.Close();
            lock.Release();
            // A name is what counts as found. A log with lines in the window but no name leads on
            // to the next task.
            if (!s.SysopName.empty()) {
                // The visit lies in another task's BBS log: remember whose, but
                // the session stays with the task whose mailer log holds it.
                s.BbsTask = uint8_t(t);
                return;
            }
        }
        // Not found: the visit may lie in the log that could not be read.
        if (unread && BbsLogsUnread < 255) ++BbsLogsUnread;
        return;
    }
    if (BbsLogMissingReported) {
        return;
    }
    uint8_t subst = TaskCfg[S.Task % MAX_TASK_SLOTS].BbsSubst;
    if (subst < MAX_TASK_SLOTS && !TaskCfg[subst].BbsLog.empty()) {
        SetBbsLogType(TaskCfg[subst].BbsType);
        if (OpenTaskBbsLog(log, subst, S.ViewDate.Month)) {
            LockLogForRead(lock, log.Path());
            SearchBbsLog(S, log);
            return;
        }
        ReportTaskLogProblem(subst, S.ViewDate.Month, true);
        if (BbsLogsUnread < 255) ++BbsLogsUnread;
    }
    // Also reached when no BBS log is configured; that case is neither reported nor counted, but
    // further lookups are spared.
    BbsLogMissingReported = true;
}

// Turns the current session into an online user or completes it as a fax call, then ends it.
void MarkOnlineUser(ScanState_T& S) {
    Session_T& s = CurrentSession();
    if (!s.FaxCall) {
        SetField(s.SystemName, "Online-User", SESSION_NAME_LEN);
        s.OnlineUser = true;
        // Address and ErrorFlag must be reset before the lookup: the BBS log's security level goes
        // into an empty Address only, and a lost carrier may set the flag anew.
        s.Address.clear();
        s.ErrorFlag = false;
        ++ScanStats(S).OnlineUsers;
        if (Options.ShowUser) {
            LookUpBbsCaller(S);
            SetField(s.SystemName, "O: " + s.SysopName, SESSION_NAME_LEN);
        }
    } else if (Options.FaxLogType != FaxLog_T::internal) {
        LookUpFaxLog(S);
    }
    EndSession(S);
}

namespace {

// A name that holds a slash or backslash is kept as it is. FaxPath is joined without adding a
// separator, so it has to end in one.
std::string FaxFileWithPath(std::string_view Name) {
    if (Name.find('/') != std::string_view::npos || Name.find('\\') != std::string_view::npos) {
        return std::string(Name);
    }
    return CfgStrings.FaxPath + std::string(Name);
}

// One line of a text fax log; true when the fax is complete.
bool ParseFaxLogLine(ScanState_T& S, const std::string& Line, LogReader& Log) {
    Session_T& s = CurrentSession();
    std::string_view line = Line;
    if (Options.FaxLogType == FaxLog_T::bgfax) {
        if (s.SysopName.empty() && At(line, 11, "Remote Identity")) {
            SetField(s.SysopName, cols::CutAt(From(line, 28), "]"), SESSION_NAME_LEN);
        }
        if (At(line, 11, "Fax saved")) {
            SetField(s.FaxFile, cols::CutAt(From(line, 22), "]"), SESSION_PATH_LEN);
            ++s.FilesReceived;
            std::string_view v;
            std::string next;
            // The line after "Fax saved" carries the size and, in its first eight columns, the
            // time used as the end of the fax. At the end of the log next stays empty and no bytes
            // are added.
            if (Log.ReadLine(v)) {
                next.assign(v);
            }
            if (At(next, 11, "size [")) {
                AddSaturating(s.BytesReceived,
                              cols::ReadNumber(cols::CutAt(From(next, 17), "]")).value_or(0));
            }
            // The duration from the fax log comes first, so that the cost is
            // computed from it.
            std::string duration = SubtractHmsText(s.StartTime, cols::Slice(next, 1, 8));
            if (!duration.empty()) {
                SetField(s.OnlineTime, duration, SESSION_TIME_LEN);
            }
            EndSession(S);
            return true;
        }
        return false;
    }
    // T-Mail's fax log has the mailer's layout.
    const int C = MsgColumn;
    if (At(line, C, "Remote faxmachine ID:")) {
        SetField(s.SysopName, From(line, C + 22), SESSION_NAME_LEN);
    } else if (At(line, C, "Receiving Fax to")) {
        SetField(s.FaxFile, FaxFileWithPath(FirstWord(From(line, C + 17))), SESSION_PATH_LEN);
        ++s.FilesReceived;
    } else if (At(line, C, "Fax document received")) {
        std::string duration = SubtractHmsText(s.StartTime, cols::Slice(line, 7, 8));
        // An empty difference leaves the online time the session already had.
        if (!duration.empty()) {
            SetField(s.OnlineTime, duration, SESSION_TIME_LEN);
        }
        EndSession(S);
        return true;
    }
    return false;
}

// A false result means the file could not be searched and is reported; a search without a matching
// record leaves the session untouched.
void ReadZfax(ScanState_T& S, const std::string& Name) {
    Session_T& s = CurrentSession();
    std::optional<ZfaxRecord_T> r;
    if (!FindZfaxRecordInFile(Name, uint8_t(S.ViewDate.Day), uint8_t(S.ViewDate.Month), s.StartTime,
                              r)) {
        ReportLogNotFound(Name);
        return;
    }
    if (!r) {
        return;
    }
    SetField(s.SysopName, TrimBlanksView(r->RemoteId), SESSION_NAME_LEN);
    SetField(s.FaxFile, r->FilePath, SESSION_PATH_LEN);
    ++s.FilesReceived;
    std::string duration = SubtractHmsText(s.StartTime, ZfaxEndTime(*r));
    if (!duration.empty()) {
        SetField(s.OnlineTime, duration, SESSION_TIME_LEN);
    }
    EndSession(S);
}

} // namespace

// zfax logs are read by record; the other kinds are searched and parsed as text, beginning with
// the line FindSessionInLog returned.
void LookUpFaxLog(ScanState_T& S) {
    std::string name = ExpandMonthMacro(
        ExpandTaskMacro(CfgStrings.FaxLogPath, S.Task, Options.TaskLetters != 0), S.ViewDate.Month);
    if (Options.FaxLogType == FaxLog_T::zfax) {
        ReadZfax(S, name);
        return;
    }
    LogReader log;
    if (!log.Open(name)) {
        ReportLogNotFound(name);
        return;
    }
    std::string line;
    if (!FindSessionInLog(log, line, CurrentSession(), SEARCH_FAX_LOG, uint8_t(Options.FaxLogType),
                          S.ViewDate)) {
        return;
    }
    std::string_view v;
    for (;;) {
        if (ParseFaxLogLine(S, line, log)) {
            break;
        }
        if (!log.ReadLine(v)) {
            break;
        }
        line.assign(v);
    }
}

// The fax lines of every kind; out of line, see ParseFaxLine.
[[gnu::noinline]] static void ReadFaxLine(ScanState_T& S) {
    const int C = MsgColumn;
    std::string_view line = S.Line;
    Session_T& s = CurrentSession();
    // Reads "<name> (<bytes>)" from NameCol: "A1.FAX (20480)" stores the name and adds 20480
    // bytes. A missing or unreadable number still counts the file and ends the session.
    auto receivedFile = [&](int NameCol) {
        std::string_view rest = From(line, NameCol);
        SetField(s.FaxFile, FirstWord(rest), SESSION_PATH_LEN);
        ++s.FilesReceived;
        size_t open = rest.find('(');
        if (open != std::string_view::npos) {
            auto n = cols::ReadNumber(cols::CutAt(rest.substr(open + 1), ")"));
            if (n) {
                AddSaturating(s.BytesReceived, *n);
            }
        }
        EndSession(S);
    };
    // The full stop goes first because it stands outside the closing quote: "John Doe". becomes
    // John Doe, while a stop inside the quotes stays.
    auto unquoted = [](std::string_view T) {
        T = TrimBlanksView(T);
        if (!T.empty() && T.back() == '.') {
            T.remove_suffix(1);
        }
        while (!T.empty() && (T.front() == '"' || T.front() == ' ')) {
            T.remove_prefix(1);
        }
        while (!T.empty() && (T.back() == '"' || T.back() == ' ')) {
            T.remove_suffix(1);
        }
        return T;
    };
    switch (S.MailerType) {
    case MAILER_BINK:
        if (At(line, C, "FAX Connect with")) {
            MakeFaxCall(s);
            SetField(s.SysopName, unquoted(From(line, C + 17)), SESSION_NAME_LEN);
        } else if (At(line, C, "FAX File received")) {
            receivedFile(C + 18);
        }
        break;
    case MAILER_XM:
        if (At(line, C, "FAX File received")) {
            receivedFile(C + 18);
        } else if (At(line, C, "FAX receive")) {
            MakeFaxCall(s);
        } else if (At(line, C, "FAX Connect with:")) {
            SetField(s.SysopName, From(line, C + 18), SESSION_NAME_LEN);
        }
        break;
    case MAILER_TM:
        if (At(line, C, "Remote faxmachine ID:")) {
            SetField(s.SysopName, From(line, C + 22), SESSION_NAME_LEN);
        } else if (At(line, C, "Receiving Fax to")) {
            SetField(s.FaxFile, FaxFileWithPath(FirstWord(From(line, C + 17))), SESSION_PATH_LEN);
            ++s.FilesReceived;
        } else if (At(line, C, "Fax document received")) {
            EndSession(S);
        }
        break;
    case MAILER_MM:
        if (At(line, C, "FAXSRV Remote ID :")) {
            SetField(s.SysopName, From(line, C + 19), SESSION_NAME_LEN);
        } else if (At(line, C, "Hang up the line")) {
            EndSession(S);
        }
        break;
    case MAILER_CL:
        if (At(line, C, "FREC Fax from")) {
            // Column C + 15 lies behind the opening quote, so cutting at the next quote leaves the
            // bare name.
            SetField(s.SysopName, unquoted(cols::CutAt(From(line, C + 15), "\"")),
                     SESSION_NAME_LEN);
        } else if (At(line, C, "FREC Fax is stored in")) {
            SetField(s.FaxFile, FirstWord(From(line, C + 22)), SESSION_PATH_LEN);
            ++s.FilesReceived;
            EndSession(S);
        }
        break;
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        if (At(line, C, "From  :")) {
            SetField(s.SysopName, TrimBlanksView(From(line, C + 8)), SESSION_NAME_LEN);
        } else if (At(line, C, "Rcvd  :")) {
            SetField(s.FaxFile, From(line, C + 8), SESSION_PATH_LEN);
            ++s.FilesReceived;
        } else if (At(line, C, "FAX transfer completed")) {
            EndSession(S);
        }
        break;
    default:
        break;
    }
}

void ParseFaxLine(ScanState_T& S) {
    // Every line of a session is asked: the dash-dated kinds' fax lines begin
    // "From  :", "Rcvd  :" or "FAX transfer completed".
    if (S.MailerType == MAILER_MD || S.MailerType == MAILER_FD || S.MailerType == MAILER_IM) {
        // A cheap test on the first message character spares most lines the call. A new text for
        // these kinds in ReadFaxLine that begins with another letter must be admitted here as
        // well.
        const char c = cols::Ch(S.Line, MsgColumn);
        if (c != 'F' && c != 'R') return;
    }
    ReadFaxLine(S);
}

} // namespace qv
