#include "analysis/day_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "analysis/fax_number.h"
#include "analysis/index_file.h"
#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_state.h"
#include "analysis/other_systems.h"
#include "analysis/sd_pattern.h"
#include "analysis/session_builder.h"
#include "analysis/session_ids.h"
#include "analysis/session_time.h"
#include "analysis/task_log.h"
#include "analysis/transfer_line.h"
#include "config/config_reader.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/date_format.h"
#include "foundation/dates.h"
#include "foundation/message_box.h"
#include "foundation/money.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

Date_T ViewDate;
std::string MailerName;
std::string CurrentLine;
DayLog_T DayLog;
bool SameDateShortcut = true;
bool ClassifiedLineDispatch = true;
bool PeriodIndexAround = true;

namespace {

constexpr size_t MAILER_NAME_LEN = 66;

// "uucico:" as the first seven bytes of a word read from memory, and what
// makes the letters of any case compare equal.
constexpr uint64_t Word(const char (&S)[9]) {
    return std::bit_cast<uint64_t>(
        std::array<char, 8>{S[0], S[1], S[2], S[3], S[4], S[5], S[6], S[7]});
}
constexpr uint64_t UUCICO_LOWER = Word("uucico:\0");
constexpr uint64_t UUCICO_CASE = Word("\x20\x20\x20\x20\x20\x20\0\0");
constexpr uint64_t UUCICO_MASK = Word("\xff\xff\xff\xff\xff\xff\xff\0");

ReadingStatusFn ShowStatus;
std::function<void()> RestoreStatus;

// The builder state of the current scan; reset by PrepareLogRead.
ScanState_T Scan;

uint8_t LastTaskOfRange() {
    return uint8_t(
        std::min(int(Options.BeginCount) + int(Options.MaxTasks) - 1, MAX_TASK_SLOTS - 1));
}

bool IsViewDay(const Date_T& D) {
    return D.Day == ViewDate.Day && D.Month == ViewDate.Month &&
           (D.Year == ViewDate.Year % 100 || D.Year == YEAR_UNKNOWN);
}

void PrepareLogRead(bool FreeSessions) {
    // Between two reads nothing is half done: the end of the run asked for by
    // a signal comes here in a batch run, which has no key waits.
    platform::ThrowIfEndRequested();
    if (FreeSessions) {
        FreeAllSessions();
    }
    // Nothing of a call read before goes into this read: a call named by the
    // last scan (of another kind's log, of another day) would otherwise name
    // this log's first session connected without a dial line of its own.
    Scan = ScanState_T{};
    if (RunEnv.WorkMode == ModeAuto) {
        // A cron job's mail shows what was read.
        console::WriteLn(std::string(Lang("Reading logfile ", "Lese Logfile ")) +
                         DayLog.Log.Path());
    } else if (ShowStatus) {
        ReadingStatus_T st;
        st.LogName = DayLog.Log.Path();
        st.PleaseWait = DayLog.DayPositioned;
        st.CreatingIndex = CreatingIndex;
        ShowStatus(st);
    }
    OutOfMemory = false;
}

void RestoreStatusWindow() {
    if (RestoreStatus) {
        RestoreStatus();
    }
}

// The current session in the ways the call-event tests ask about it.
CallState_T CurrentCallState() {
    const Session_T& s = CurrentSession();
    return CallState_T{!s.Address.empty(), s.FaxCall};
}

void ActOnCallStart(ScanState_T& S) {
    bool info = false;
    // The forms taking the kind and column: one call less on every line.
    if (IsRingLine(S.Line, CurMailerType, MsgColumn, info, &S.SdSigns)) {
        S.HasCallerInfo = info;
        StartIncomingCall(S, info);
    } else if (IsDialLine(S.Line, CurMailerType, MsgColumn, S.MailingSeen, &S.SdSigns)) {
        StartOutgoingCall(S);
    }
}

void ActOnConnectedLine(ScanState_T& S) {
    const int C = MsgColumn;
    Session_T* s = &CurrentSession();
    S.HandoverBlocked = !s->Address.empty();
    if (S.AwaitSystemLine && S.CallStarted) {
        ParseRemoteSystemLine(S);
    }
    if (!S.CallConnected) {
        return; // a rejected call was discarded
    }
    ParseFaxLine(S);
    s = &CurrentSession();
    if (S.CallStarted && S.CallConnected) {
        if (IsBbsHandoverLine(S.Line, S.MailerType, MsgColumn, CurrentCallState(), s->SystemName,
                              SESSION_NAME_LEN)) {
            MarkOnlineUser(S);
        }
        s = &CurrentSession();
        if (S.CallConnected && !s->OnlineUser && !s->FaxCall) {
            if (S.MailerType == MAILER_MSD) {
                ExtractSysopName(S.Line, CurMailerType, MsgColumn, s->SysopName, SESSION_NAME_LEN,
                                 &S.SdSigns);
            } else if (cols::Ch(S.Line, C) == 'S' && cols::AtNoCase(S.Line, C, "SYSOP")) {
                ExtractSysopName(S.Line, s->SysopName, SESSION_NAME_LEN);
            }
            ParseRemoteIdentity(S);
            if (ParseTransferLine(S.Line, S.Entry, DayLog.Log, true, &S.SdSigns)) {
                S.Entry = FileEntry_T{};
            }
        }
        if (S.CallStarted && S.CallConnected) {
            SetSessionHighlight(S);
        }
    }
    if (!S.CallConnected) {
        return;
    }
    MatchExternalMailer(S);
    DetectSessionError(S);
    bool wasConnected = S.CallConnected;
    if (wasConnected) {
        CheckSessionEnd(S);
    }
    if (wasConnected && !S.CallConnected && S.MailerType == MAILER_CL) {
        // Cantaloup reports mail it could not deliver just after the session.
        LogReader& log = DayLog.Log;
        int64_t back = log.Position();
        std::string_view next;
        if (log.ReadLine(next) && cols::Ch(next, 1) == '!' &&
            cols::At(next, C, "Still have mail for") && !Options.HideSmallErrors) {
            CurrentSession().ErrorFlag = true;
        }
        log.Seek(back);
    }
    if (S.ProvisionalOut) {
        DropBusyScriptCall(S);
    }
    ApplyClockSync(S);
    if (S.MailerType == MAILER_TM) {
        S.LastLineTime = GetLineTime(S.Line, S.MailerType).Str(); // for the clock's sync line
    }
}

// A connected call's line of a FrontDoor, MainDoor or InterMail log, handed
// only to the tests its mark (Mark, column 1) and its message's first
// character (M) leave open: the tests of ActOnConnectedLine in its order, each
// behind the characters it cannot do without.
void ActOnDashDatedConnectedLine(ScanState_T& S, char Mark, char M) {
    const int C = MsgColumn;
    const uint8_t type = S.MailerType;
    std::string_view line = S.Line;
    Session_T* s = &CurrentSession();
    S.HandoverBlocked = !s->Address.empty();
    // The remote's system line is marked ':' by MainDoor, '+' by the others.
    if (Mark == (type == MAILER_MD ? ':' : '+') && S.AwaitSystemLine && S.CallStarted) {
        ParseRemoteSystemLine(S);
    }
    if (!S.CallConnected) {
        return; // a rejected call was discarded
    }
    if (M == 'F' || M == 'R') {
        ParseFaxLine(S); // "From  :", "Rcvd  :", "FAX transfer completed"
    }
    if (S.CallStarted && S.CallConnected) {
        // "Exiting with" (any case); MainDoor's "Spawn:" and "Starte", the
        // others' "Incoming call" and "Connect message exit".
        const char h = cols::Ch(line, 13);
        if (((h | 0x20) == 'e' || (type == MAILER_MD ? h == 'S' : (h == 'I' || h == 'C'))) &&
            IsBbsHandoverLine(line, type, C, CurrentCallState(), CurrentSession().SystemName,
                              SESSION_NAME_LEN)) {
            MarkOnlineUser(S);
        }
        s = &CurrentSession();
        if (S.CallConnected && !s->OnlineUser && !s->FaxCall) {
            if (M == 'S' && cols::AtNoCase(line, C, "SYSOP")) {
                ExtractSysopName(line, s->SysopName, SESSION_NAME_LEN);
            }
            // FrontDoor's "Site:" one column in, "Using:", "Password protected
            // mail session"; the others' are told inside.
            if (type != MAILER_FD || cols::Ch(line, 14) == 'S' || cols::Ch(line, 13) == 'U' ||
                M == 'P') {
                ParseRemoteIdentity(S);
            }
            // "Rcvd" and "Sent"; InterMail's size stands on the line after.
            if (M == 'R' || M == 'S') {
                if (type != MAILER_IM) {
                    AddDashDatedTransfer(line);
                } else if (ParseTransferLine(line, S.Entry, DayLog.Log, true)) {
                    S.Entry = FileEntry_T{};
                }
            }
        }
        if (S.CallStarted && S.CallConnected && GetHighlightIfCount() != 0) {
            SetSessionHighlight(S);
        }
    }
    if (!S.CallConnected) {
        return;
    }
    if (!ExtMailers.empty()) {
        MatchExternalMailer(S);
    }
    // Errors are marked '?' or begin "Session handshake failure".
    if (Mark == '?' || M == 'S') {
        DetectSessionError(S);
    }
    // FrontDoor's and MainDoor's sessions end on a line marked '$'.
    if ((Mark == '$' || type == MAILER_IM) && S.CallConnected) {
        CheckSessionEnd(S);
    }
    if (S.ProvisionalOut) {
        DropBusyScriptCall(S);
    }
}

// The first other system that the lines of the loaded day name, read again
// from From (the day's first line) for at most Lines lines; empty when they
// name none. Read only for a day that gave no call: the scan is not slowed.
std::string OtherSystemOfDay(LogReader& Log, uint8_t Type, int64_t From, uint32_t Lines) {
    const int64_t at = Log.Position();
    std::string named;
    Log.Seek(From);
    const bool dashDated = Type == MAILER_MD || Type == MAILER_FD || Type == MAILER_IM;
    std::string_view line;
    for (uint32_t n = 0; n < Lines && named.empty() && Log.ReadLine(line); ++n) {
        uint8_t column = MsgColumn;
        Date_T date;
        if (n > 0 && (!dashDated || (!line.empty() && line[0] == '-')) &&
            ParseMailerDate(line, Type, date, column) && !IsViewDay(date)) {
            break;
        }
        named = OtherSystemNamed(line, AkaTable);
    }
    Log.Seek(at);
    return named;
}

// A day of the log that has lines but gave not one call. When its lines name
// another system (Other), calls were made that this mailer's grammar did not
// see: the log is another mailer's than its MAILER code says (a binkd log
// read as BinkleyTerm's), and the work of the day fails ("!"). When they name
// none, it is most likely a quiet day of the right mailer (a FrontDoor day of
// its start and end lines alone): the warning stays one (":"). Said once a run
// for each log and verdict, in a box or on the console, and in the program log.
void WarnNoCallRecognised(const std::string& LogName, uint8_t Task, uint8_t MailerType,
                          uint32_t DayLines, const std::string& Other) {
    static std::set<std::string> told;
    if (!told.insert(LogName + (Other.empty() ? "" : "\n")).second) {
        return;
    }
    const std::string code(MailerTypeCode(MailerType));
    const std::string day = FormatDate(ViewDate, CfgStrings.DateFormat, RunEnv.German);
    const std::string lines = std::to_string(DayLines);
    const std::string task = std::to_string(Task);
    const std::string why =
        Other.empty() ? std::string()
                      : (RunEnv.German ? "\rDie Zeilen nennen " + Other + ": MAILER [" + task +
                                             "] " + code + " passt nicht zu diesem Log."
                                       : "\rIts lines name " + Other + ": MAILER [" + task + "] " +
                                             code + " does not fit this log.");
    ShowMessage(RunEnv.German
                    ? LogName + "\rIn den " + lines + " Zeilen vom " + day +
                          " wurde kein Anruf von Mailer " + code + " erkannt." +
                          (Other.empty() ? "\rStimmt MAILER [" + task + "] " + code + "?" : why)
                    : LogName + "\rNo call of mailer " + code + " was recognised in the " + lines +
                          " lines of " + day + "." +
                          (Other.empty() ? "\rIs MAILER [" + task + "] " + code + " right?" : why));
    if (Other.empty()) {
        WriteProgramLog(RunEnv.German ? LogName + ": kein Anruf von Mailer " + code + " erkannt (" +
                                            day + "), die Zeilen nennen kein anderes System"
                                      : LogName + ": no call of mailer " + code + " recognised (" +
                                            day + "), its lines name no other system",
                        LOG_INFO);
    } else {
        WriteProgramLog(RunEnv.German ? LogName + ": kein Anruf von Mailer " + code + " erkannt (" +
                                            day + "), obwohl die Zeilen " + Other + " nennen"
                                      : LogName + ": no call of mailer " + code + " recognised (" +
                                            day + "), though its lines name " + Other,
                        LOG_ERROR);
    }
}

void ScanMailerLog() {
    ScanState_T& S = Scan;
    LogReader& log = DayLog.Log;
    const uint32_t sessionsBefore = SessionCount;
    uint32_t dayLines = 0; // lines read of the loaded day
    int64_t dayFrom = 0;   // where the first of them begins
    S.Log = &log;
    S.Task = DayLog.Task;
    S.MailerType = CurMailerType;
    S.ViewDate = ViewDate;
    S.UseIndex = Options.UseIndex != 0;
    S.ReadEnd = DayLog.ReadEnd;
    S.Entry = FileEntry_T{};
    ClearFileList();
    S.CallStarted = false;
    S.CallConnected = false;
    S.MailingSeen = false;
    S.CallOffset = log.Position();
    S.Line.clear();
    S.PreviousLine.clear();
    if (S.MailerType == MAILER_MSD) {
        StartSdLineSigns(S.SdSigns, MailerSd);
    }
    bool inDay = false;
    // A log that names each line's session follows every session on its own;
    // "a call is open" then means any of them.
    const bool byId = LogNamesSessionIds();
    SessionIds_T ids;
    auto callOpen = [&S, &ids]() { return AnyCallConnected(S, ids); };
    const bool addIndex = !DayLog.DayPositioned;
    const bool readCost = ReadCostFromLog != 0;

    // Most lines of a full scan lie outside the loaded day: they are only tested
    // for a date and never copied. The line before an examined line is fetched
    // when that one was skipped.
    bool prevCopied = false;
    int64_t prevOffset = -1;
    int64_t previousAt = -1; // the line before, when S.PreviousLine was not kept
    // In logs whose date lines all begin with dashes, the lines between two
    // date lines outside the day need not be read at all.
    const bool dashDated =
        S.MailerType == MAILER_MD || S.MailerType == MAILER_FD || S.MailerType == MAILER_IM;
    const bool classified = ClassifiedLineDispatch && dashDated;
    // In logs that date every line, the lines of a day outside the loaded one
    // repeat the date of the line before them: such a line is known to be of
    // that day without reading its date again. The chain holds only from line
    // to line as they follow each other in the log.
    SameDateKey_T chainKey;
    int64_t chainNext = -1; // where the line after the last dated line starts
    uint8_t chainColumn = 0;
    std::string namingLine; // the last line a skip passed that names the mailer
    const Date_T today = GetToday();
    // McMail, FX.UUCICO and user-described logs write their dates on lines of
    // their own: the lines between two of them outside the loaded day are
    // passed over with the date test alone, inside the reader's buffer. The
    // test may move the message column, as it does when a line is read.
    const bool ownDateLines =
        S.MailerType == MAILER_MM || S.MailerType == MAILER_UU || S.MailerType == MAILER_MSD;
    auto noDate = [&S, &today](std::string_view Line) {
        // FX.UUCICO names itself at column 10 on its date lines alone, and its
        // date test moves no column.
        if (S.MailerType == MAILER_UU &&
            (Line.size() < 18 || Line.compare(9, 9, "FX UUCICO") != 0)) {
            return true;
        }
        // Most McMail lines are short-layout lines ("# hh:mm:ss"), which move
        // the column to 12 and are dated only by "coming up.".
        if (S.MailerType == MAILER_MM && Line.size() >= MsgColumn && Line.size() > 8 &&
            Line[1] == ' ' && Line[4] == ':' && Line[7] == ':' &&
            Line.find("coming up.") == std::string_view::npos) {
            MsgColumn = 12;
            return true;
        }
        uint8_t column = MsgColumn;
        Date_T date;
        if (ParseMailerDate(Line, S.MailerType, date, column, today)) {
            return false;
        }
        MsgColumn = column;
        return true;
    };
    // FX.UUCICO's and most user-described logs' date lines carry a mark that
    // the other lines lack: the reader looks only at the lines with the mark,
    // the date test then at each of them.
    std::string dateMark;
    size_t dateMarkColumn = 0;
    if (S.MailerType == MAILER_UU) {
        dateMark = "FX UUCICO";
        dateMarkColumn = 9;
    } else if (S.MailerType == MAILER_MSD) {
        dateMark = SdDateMark(MailerSd, dateMarkColumn);
    }
    // McMail's short-layout lines leave the column at 12: with it there, the
    // reader passes them a block at a time (the three characters and the
    // length that tell them, and no "coming up."), and the date test looks
    // at each line they leave.
    SameDateKey_T mcMailShort;
    if (S.MailerType == MAILER_MM) {
        mcMailShort.Length = 12;
        std::memcpy(&mcMailShort.Mask[0], "\0\xff\0\0\xff\0\0\xff", 8);
        std::memcpy(&mcMailShort.Bytes[0], "\0 \0\0:\0\0:", 8);
    }
    // The quick pass over lines that cannot be date lines: McMail's
    // short-layout lines a block at a time, or a jump to the next line with
    // the date-line mark.
    auto quickPass = [&]() {
        if (S.MailerType == MAILER_MM) {
            int64_t unused = -1;
            return MsgColumn == 12 &&
                   log.SkipLinesRepeating(mcMailShort, {}, "coming up.", DayLog.ReadEnd, unused);
        }
        return log.SkipLinesWithout(dateMark, dateMarkColumn, DayLog.ReadEnd);
    };
    auto skipOwnDateLines = [&]() {
        if (S.MailerType != MAILER_MM && dateMark.empty()) {
            return log.SkipLinesWhile(noDate, DayLog.ReadEnd);
        }
        bool passed = false;
        for (;;) {
            const bool quick = quickPass();
            int left = 1;
            auto oneLine = [&](std::string_view Line) { return left-- > 0 && noDate(Line); };
            const bool tested = log.SkipLinesWhile(oneLine, DayLog.ReadEnd);
            passed = passed || quick || tested;
            if (!tested) {
                return passed;
            }
        }
    };
    // A call that began before midnight has the previous day read again.
    auto seekRequested = [&]() {
        if (S.SeekRequest < 0) {
            return false;
        }
        log.Seek(S.SeekRequest);
        S.SeekRequest = -1;
        chainNext = -1;
        inDay = false;
        prevCopied = false;
        prevOffset = -1;
        return true;
    };
    std::string_view view;
    for (;;) {
        if (OutOfMemory || (log.Position() >= DayLog.ReadEnd && !callOpen())) {
            break;
        }
        if (dashDated && !inDay && !S.CallConnected && !S.LookedBack) {
            log.SkipToLineBeginning("----------", DayLog.ReadEnd);
            prevCopied = false;
            prevOffset = -1;
            if (log.Position() >= DayLog.ReadEnd) {
                break;
            }
        }
        if (log.Position() == chainNext && !inDay && !callOpen() && !S.LookedBack &&
            MsgColumn == chainColumn) {
            // Lines of the day of the line before, still outside the loaded day.
            // Every "uucico:" line of UUPC names the mailer. Nothing reads the
            // name during a scan, so such a line of the same date is passed
            // like the others, and the last of them named the mailer after
            // the skip as a full read of each would have named it.
            SameDateKey_T key = chainKey;
            LineMark_T naming;
            if (S.MailerType == MAILER_UUPC && chainKey.VersionAt != SIZE_MAX) {
                key.VersionAt = SIZE_MAX;
                naming.At = chainKey.VersionAt;
                naming.Length = chainKey.VersionAt + 7;
                naming.Fold = UUCICO_CASE;
                naming.Mask = UUCICO_MASK;
                naming.Bytes = UUCICO_LOWER;
            }
            int64_t namingAt = -1;
            const bool passed = log.SkipLinesRepeating(key, naming, {}, DayLog.ReadEnd, namingAt);
            if (namingAt >= 0 && log.LineAt(namingAt, namingLine)) {
                ParseMailerVersion(namingLine, S.MailerType, MailerName, MAILER_NAME_LEN,
                                   MsgColumn);
            }
            if (passed) {
                prevCopied = false;
                prevOffset = log.LineOffset();
                chainNext = log.Position();
                continue;
            }
        }
        if (ownDateLines && SameDateShortcut && !inDay && !callOpen() && !S.LookedBack &&
            skipOwnDateLines()) {
            prevCopied = false;
            prevOffset = log.LineOffset();
            continue;
        }
        if (!log.ReadLine(view)) {
            break;
        }
        const int64_t offset = log.LineOffset();
        uint8_t& column = MsgColumn;
        // A line that repeats the date of the dated line right before it
        // (the lines of the loaded day, of a call open across days) is of
        // that day, records nothing new in the index and names no mailer:
        // the date is read once per change, not once per line.
        const bool sameDate =
            offset == chainNext && column == chainColumn && RepeatsDate(view, chainKey);
        chainNext = sameDate ? log.Position() : -1;
        Date_T date;
        // A dash-dated log's date lines begin with a dash; the test moves no column.
        if (!sameDate && (!dashDated || (!view.empty() && view[0] == '-')) &&
            ParseMailerDate(view, S.MailerType, date, column, today)) {
            inDay = IsViewDay(date);
            if (addIndex) {
                AddIndexRecord(date, offset, view);
            }
            if (SameDateShortcut && MakeSameDateKey(view, S.MailerType, column, chainKey)) {
                chainNext = log.Position();
                chainColumn = column;
            }
            ParseMailerVersion(view, S.MailerType, MailerName, MAILER_NAME_LEN, column);
        }
        if (!inDay && !callOpen() && !S.LookedBack) {
            // Charge and fee lines outside the day belong to calls of other days.
            prevCopied = false;
            prevOffset = offset;
            continue;
        }
        if (inDay && dayLines++ == 0) {
            dayFrom = offset;
        }
        if (!prevCopied) {
            log.LineAt(prevOffset, S.PreviousLine);
            previousAt = -1;
        } else if (!classified || (S.CallStarted && !S.CallConnected)) {
            S.PreviousLine.swap(S.Line);
            previousAt = -1;
        } else {
            // Only a call start that finds a call pending reads the line
            // before (and the end of the scan, which fetches it): the line
            // is kept as where it stands.
            previousAt = prevOffset;
        }
        // Appended to the emptied string: the line fits the buffer the line
        // before last left, and no replace is needed.
        S.Line.clear();
        S.Line.append(view.data(), view.size());
        NoteSdScanLine(S.SdSigns, S.Line);
        S.LineOffset = offset;
        prevCopied = true;
        prevOffset = offset;
        if (classified) {
            // The tests of the lines below, each behind the characters it
            // needs: the mark in column 1 and the message's first (M).
            const std::string_view line = S.Line;
            const char m = cols::Ch(line, column);
            const char mark = cols::Ch(line, 1);
            // A charge line has a blank or quote at the column, or "Charge:"
            // three columns on.
            if (readCost && (m == ' ' || m == '\'' || cols::Ch(line, column + 3) == 'C')) {
                Session_T& cur = CurrentSession();
                ParseChargeLine(line, CurMailerType, column, cur.Cost, cur.Direction,
                                GetUnitPrice());
            }
            // The dash-dated kinds' valid-line test, which moves no column: a blank in
            // column 2 and time separators in 5 and 8.
            auto timeSep = [](char c) { return c == ',' || c == '.' || c == ':'; };
            if (line.size() < column || line.size() < 8 || line[1] != ' ' || !timeSep(line[4]) ||
                !timeSep(line[7])) {
                continue;
            }
            // "RING...", "Manual answer" and "Calling" start calls, and
            // MainDoor's "Rufe:".
            const char m2 = cols::Ch(line, column + 1);
            const bool mayStart =
                (m == 'R' && (m2 == 'I' || (m2 == 'u' && S.MailerType == MAILER_MD))) ||
                ((m == 'M' || m == 'C') && m2 == 'a');
            if (inDay || S.CallConnected) {
                if (mayStart) {
                    ActOnCallStart(S);
                }
                const bool pending = S.CallStarted && !S.CallConnected;
                if (pending) {
                    ParseFailureReason(line, CurMailerType, column, S.CallDirection,
                                       S.FailureReason, FAILURE_REASON_LEN);
                }
                // "CONNECT" and "CARRIER"; a fax word only before the connect.
                if (m == 'C' || pending) {
                    DetectConnect(S);
                }
                if (seekRequested()) {
                    continue;
                }
                if (S.CallConnected) {
                    ActOnDashDatedConnectedLine(S, mark, m);
                } else {
                    if (S.MailerType == MAILER_IM) {
                        S.Entry = FileEntry_T{}; // a file's lines end with the call
                    }
                    if (GetHighlightIfCount() != 0) {
                        SetPendingCallHighlight(S);
                    }
                }
            } else if (S.LookedBack && mayStart) {
                ActOnCallStart(S);
            }
            continue;
        }
        if (readCost) {
            Session_T& cur = CurrentSession();
            ParseChargeLine(S.Line, CurMailerType, MsgColumn, cur.Cost, cur.Direction,
                            GetUnitPrice());
            if (S.MailerType == MAILER_BINK || S.MailerType == MAILER_MM) {
                ParseFeeLine(S.Line, cur.Cost); // only these kinds log fees
            }
        }
        if (!IsMailerValidLine(S.Line, S.MailerType, column)) {
            continue;
        }
        NoteSdScanLineValid(S.SdSigns, column);
        if (byId) {
            // Outside the day only the lines of a session still open count:
            // the test below asks the line's own call.
            SwitchToSessionOf(S, ids, LineSessionId(S.Line));
        }
        if (inDay || S.CallConnected) {
            ActOnCallStart(S);
            if (S.CallStarted && !S.CallConnected) {
                ParseFailureReason(S.Line, CurMailerType, MsgColumn, S.CallDirection,
                                   S.FailureReason, FAILURE_REASON_LEN);
            }
            DetectConnect(S);
            if (seekRequested()) {
                continue;
            }
            if (S.CallConnected) {
                ActOnConnectedLine(S);
            } else {
                S.Entry = FileEntry_T{};
                SetPendingCallHighlight(S);
            }
        } else if (S.LookedBack) {
            ActOnCallStart(S);
        }
    }
    const int64_t end = log.Position();
    int64_t scanned = end;
    if (!log.EndsLine(end)) {
        // The last line is still being written: it is read again, whole, once
        // the mailer has finished it, so the index stops at its start.
        std::string_view partial;
        if (log.ReadPrevLine(partial)) {
            scanned = log.LineOffset();
        }
        log.Seek(end);
        while (addIndex && !IndexTable.empty() && IndexTable.back().LineOffset >= scanned) {
            IndexTable.pop_back();
        }
    }
    if (prevCopied && previousAt >= 0) {
        log.LineAt(previousAt, S.PreviousLine);
    }
    if (!prevCopied) {
        // The scan ended on lines it did not examine: the last line read is the
        // current one.
        S.Line.clear();
        S.PreviousLine.clear();
        if (log.ReadPrevLine(view)) {
            S.Line.assign(view);
            NoteSdScanLine(S.SdSigns, S.Line);
            if (log.ReadPrevLine(view)) {
                S.PreviousLine.assign(view);
            }
        }
        log.Seek(end);
    }
    FlushUnconnectedCall(S);
    if (byId) {
        S.CallStarted = false;
        S.CallConnected = false;
        FlushParkedCalls(S, ids);
        OrderSessionsByStart(sessionsBefore + 1);
    }
    if (dayLines > 0 && SessionCount == sessionsBefore && !OutOfMemory) {
        const std::string other = OtherSystemOfDay(log, S.MailerType, dayFrom, dayLines);
        WarnNoCallRecognised(log.Path(), S.Task, S.MailerType, dayLines, other);
        if (!other.empty() && DayLog.LogsMisread < UINT8_MAX) {
            ++DayLog.LogsMisread;
        }
    }
    DayLog.ScannedUpTo = std::max(DayLog.ScannedUpTo, scanned);
    CurrentLine = S.Line;
    // The table holds the definition as this scan found it.
    S.SdSigns = SdLineSigns_T{};
}

LoadResult_T FinishLogRead() {
    LoadResult_T result = LoadResult_T::Loaded;
    if (OutOfMemory) {
        OutOfMemory = false;
        std::string n = std::to_string(SessionCount);
        if (RunEnv.German) {
            ShowMessage("Nicht genug Speicher f\x81r mehr als " + n +
                        " Eintr\x84ge!\rDas Einlesen wurde abgebrochen.");
        } else {
            ShowMessage("Not enough memory for more than " + n + " entries!\rReading stopped.");
        }
        // What is made of this day lacks the calls after the last one read.
        DayLog.CallsLeftOut = true;
        WriteProgramLog(
            DayLog.Log.Path() + Lang(": reading stopped after ", ": Einlesen nach ") + n +
                Lang(" calls, the rest left out", " Anrufen abgebrochen, der Rest fehlt"),
            LOG_ERROR);
    }
    if (Options.UseIndex && !DayLog.DayPositioned) {
        // A period positions each of its days from the table and may read no
        // further than its last one: the index stays valid as far as it was
        // read, and keeps every record it holds.
        const int64_t valid = std::max(DayLog.ScannedUpTo, DayLog.IndexedUpTo);
        result = WriteIndexFile(valid, DayLog.Task);
        DayLog.IndexedUpTo = valid;
    }
    DayLog.Log.Close();
    DayLog.ReadLock.Release();
    DayLog.DayPositioned = true;
    return result;
}

// The read lock goes when a load ends, also by a failure or an unwinding
// end of the run: a run that cuts after reading must not wait for itself.
struct ReadLockRelease {
    ReadLockRelease() = default;
    ReadLockRelease(const ReadLockRelease&) = delete;
    ReadLockRelease& operator=(const ReadLockRelease&) = delete;
    ~ReadLockRelease() { DayLog.ReadLock.Release(); }
};

LoadResult_T LoadOneTask(uint8_t Task, bool& Freed) {
    DayLog.Task = Task;
    Options.CurrentTask = Task;
    LoadResult_T r = OpenDayLog(true);
    if (r != LoadResult_T::Loaded) {
        return r;
    }
    FailUnknownBbsCode(Task, ViewDate.Month);
    PrepareLogRead(!Freed);
    Freed = true;
    ScanMailerLog();
    RestoreStatusWindow();
    return FinishLogRead();
}

// A sum of the loaded day or period held at the 64-bit limit (only a
// fabricated log gets there) is said once a run: every figure built from it
// is short of the log's.
void SayHeldSums() {
    static bool told = false;
    if (told || !HasHeldSum(TotalStats)) {
        return;
    }
    told = true;
    const std::string Text =
        Lang("The byte or second sums of the log pass 2^63 and are held at that limit: "
             "the figures built from them are too small.",
             "Die Byte- oder Sekundensummen des Logs \x81"
             "berschreiten 2^63 und werden dort "
             "gehalten: die daraus gebildeten Zahlen sind zu klein.");
    ShowMessage(Text);
    WriteProgramLog(Text, LOG_ERROR);
}

// After the scans: the sessions completed and counted, the table sorted.
void CompleteDay() {
    TallySessions();
    SumTaskStatistics(Options.BeginCount, Options.MaxTasks);
    SayHeldSums();
    InboundCount = SortSessions();
}

} // namespace

void SetReadingStatusCallbacks(ReadingStatusFn Show, std::function<void()> Restore) {
    ShowStatus = std::move(Show);
    RestoreStatus = std::move(Restore);
}

void InitDayLoaderUnit() {
    Scan = ScanState_T{};
    if (SessionTable.empty()) {
        FreeAllSessions();
    }
}

void LockDayLog(const std::string& Path) {
    LockLogForRead(DayLog.ReadLock, Path);
}

void LockLogForRead(LogReadLock& Lock, const std::string& Path) {
    const ReadLock_T r = Lock.Take(Path);
    if (r == ReadLock_T::EndRequested) {
        platform::ThrowIfEndRequested();
    } else if (r == ReadLock_T::NotLocked) {
        static std::set<std::string> told;
        if (told.insert(Path).second) {
            WriteProgramLog(Path + Lang(": read without its lock (held by another program, or "
                                        "the file system has no locks)",
                                        ": ohne Sperre gelesen (von einem anderen Programm "
                                        "gehalten, oder das Dateisystem sperrt nicht)"),
                            LOG_ERROR);
        }
    }
}

LoadResult_T OpenDayLog(bool OneDay, uint16_t Days) {
    ClearIndexTable();
    DayLog.IndexNotWritten = false;
    DayLog.IndexedUpTo = 0;
    DayLog.ScannedUpTo = 0;
    DayLog.DayPositioned = false;
    BbsLogMissingReported = false;
    uint8_t task = DayLog.Task;
    SetMailerLogType(TaskCfg[task % MAX_TASK_SLOTS].MailerType);
    LogReader& log = DayLog.Log;
    if (!OpenTaskLogWithFallback(log, task, ViewDate.Month)) {
        return LoadResult_T::NoLog;
    }
    // The log is only opened so far, nothing of it read: every read of this
    // load, the index check's included, comes after the lock. (Not opened
    // again: a log that is a FIFO would wait for a writer for ever.)
    LockDayLog(log.Path());
    if (task != DayLog.Task) {
        DayLog.Task = task;
        Options.CurrentTask = task;
        SetMailerLogType(TaskCfg[task].MailerType);
    }
    if (Options.UseIndex) {
        int r = OneDay ? LoadIndexFileForDay(Days) : LoadIndexFile();
        if (r == 1) {
            DayLog.DayPositioned = false;
            return LoadResult_T::Loaded;
        }
        if (r == 2) {
            LoadResult_T p = PositionLogAtDay(false, false);
            DayLog.DayPositioned = true;
            return p;
        }
        // The log is scanned from its start: nothing of an index read holds.
        ClearIndexTable();
        DayLog.IndexedUpTo = 0;
    }
    if (!log.IsOpen() && !log.Open(TaskMailerLogName(task, ViewDate.Month))) {
        return LoadResult_T::NoLog;
    }
    log.Seek(0);
    DayLog.ReadEnd = log.FileSize();
    return LoadResult_T::Loaded;
}

LoadResult_T LoadDay(uint8_t Task) {
    const ReadLockRelease unlock;
    ClearStatistics();
    // The previous day's sessions go first, also when no log can be read: a
    // day without a log is empty, never the day shown before.
    FreeAllSessions();
    bool freed = true;
    LoadResult_T result = LoadResult_T::NoLog;
    DayLog.LogsMissing = 0;
    DayLog.LogsMisread = 0;
    DayLog.CallsLeftOut = false;
    BbsLogsUnread = 0;
    if (Task == 255) {
        const uint8_t saved = Options.CurrentTask;
        for (int t = Options.BeginCount; t <= LastTaskOfRange(); ++t) {
            LoadResult_T r = LoadOneTask(uint8_t(t), freed);
            if (r == LoadResult_T::Fatal) {
                result = r;
                break;
            }
            if (r == LoadResult_T::Loaded) {
                result = r;
            } else {
                ++DayLog.LogsMissing;
            }
        }
        Options.CurrentTask = saved;
    } else {
        result = LoadOneTask(Task, freed);
        if (result == LoadResult_T::NoLog) {
            DayLog.LogsMissing = 1;
        }
    }
    CompleteDay();
    return result;
}

LoadResult_T ReloadDay(uint8_t Task) {
    const ReadLockRelease unlock;
    DayLog.Task = Task;
    Options.CurrentTask = Task;
    ClearStatistics();
    PrepareLogRead(true);
    LoadResult_T result = LoadResult_T::Loaded;
    if (DayLog.Log.IsOpen()) {
        ScanMailerLog();
        RestoreStatusWindow();
        result = FinishLogRead();
    }
    CompleteDay();
    return result;
}

LoadResult_T LoadPeriod(uint8_t Task, uint16_t Days) {
    const ReadLockRelease unlock;
    ClearStatistics();
    const Date_T saved = ViewDate;
    const uint8_t savedTask = Options.CurrentTask;
    int first = Task == 255 ? Options.BeginCount : Task;
    int last = Task == 255 ? LastTaskOfRange() : Task;
    LoadResult_T result = LoadResult_T::NoLog;
    DayLog.LogsMissing = 0;
    DayLog.LogsMisread = 0;
    DayLog.CallsLeftOut = false;
    BbsLogsUnread = 0;
    const bool monthly = Options.MailerLogPerMonth != 0;
    for (int t = first; t <= last && result != LoadResult_T::Fatal; ++t) {
        DayLog.Task = uint8_t(t);
        Options.CurrentTask = uint8_t(t);
        ViewDate = saved;
        for (int back = 1; back < Days; ++back) {
            DecDate(ViewDate);
        }
        // A log of many months: its index is read only around the period.
        const bool around = PeriodIndexAround && !monthly;
        if ((around ? OpenDayLog(true, Days) : OpenDayLog()) != LoadResult_T::Loaded) {
            ++DayLog.LogsMissing;
            continue;
        }
        FailUnknownBbsCode(uint8_t(t), ViewDate.Month);
        result = LoadResult_T::Loaded;
        for (int i = Days; i >= 1; --i) {
            ViewDate = saved;
            for (int back = 1; back < i; ++back) {
                DecDate(ViewDate);
            }
            if (monthly && i != Days) {
                if (OpenDayLog() != LoadResult_T::Loaded) {
                    continue;
                }
            }
            PrepareLogRead(true);
            LoadResult_T p = PositionLogAtDay(i == Days || monthly, true);
            if (p == LoadResult_T::Fatal) {
                result = p;
                break;
            }
            ScanMailerLog();
            if (monthly) {
                FinishLogRead();
            }
            TallySessions();
            RestoreStatusWindow();
        }
        if (!monthly) {
            FinishLogRead();
        }
    }
    SumTaskStatistics(Options.BeginCount, Options.MaxTasks);
    SayHeldSums();
    ViewDate = saved;
    Options.CurrentTask = savedTask;
    return result;
}

namespace {

// FormatMoney(Cost, 1, 2) == "-1.00", the mark of a cost not computed, without
// formatting: that text is the amount rounded to -100 hundredths alone.
bool CostShowsNotComputed(double Cost) {
    const double scaled = Cost * 100.0;
    return scaled > -101.0 && scaled < -99.0 && std::llround(scaled) == -100;
}

} // namespace

void TallySessions() {
    std::vector<FaxNrReplacement> replace;
    for (const FaxNrReplace_T& r : FaxNrReplace) {
        replace.emplace_back(r.From, r.To);
    }
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        Session_T& s = *SessionTable[i];
        TaskStat_T& st = TaskStats[s.Task % MAX_TASK_SLOTS];
        if (s.OnlineUser) {
            s.HighlightClass = 0;
            if (Options.ShowUser) {
                st.OnlineSecondsUser += std::max<int32_t>(HmsTextToSeconds(s.OnlineTime), 0);
            } else {
                s.OnlineTime = "n/a";
            }
            if (!CfgStrings.OluserSetAka.empty()) {
                SetField(s.Address, CfgStrings.OluserSetAka, SESSION_NAME_LEN);
            }
        }
        if (s.FaxCall) {
            s.HighlightClass = 0;
            std::string id = NormalizeFaxNumber(s.SysopName, replace);
            for (const FaxCaller_T& caller : FaxCallers) {
                // An empty number would match every fax without an id.
                if (!id.empty() && NormalizeFaxNumber(caller.Number, replace) == id) {
                    SetField(s.SysopName, caller.Name, SESSION_NAME_LEN);
                    break;
                }
            }
            if (!CfgStrings.FaxSetAka.empty()) {
                SetField(s.Address, CfgStrings.FaxSetAka, SESSION_NAME_LEN);
            }
        }
        const bool in = s.Direction == DIR_INBOUND;
        if (in) {
            st.FilesRecvIn += s.FilesReceived;
            st.FilesSentIn += s.FilesSent;
            AddSaturating(st.RecvSecondsIn, s.SecondsReceiving);
            AddSaturating(st.SendSecondsIn, s.SecondsSending);
            AddSaturating(st.BytesRecvIn, s.BytesReceived);
            AddSaturating(st.BytesSentIn, s.BytesSent);
        } else {
            st.FilesRecvOut += s.FilesReceived;
            st.FilesSentOut += s.FilesSent;
            AddSaturating(st.RecvSecondsOut, s.SecondsReceiving);
            AddSaturating(st.SendSecondsOut, s.SecondsSending);
            AddSaturating(st.BytesRecvOut, s.BytesReceived);
            AddSaturating(st.BytesSentOut, s.BytesSent);
        }
        st.FilesRecv += s.FilesReceived;
        st.FilesSent += s.FilesSent;
        AddSaturating(st.RecvSeconds, s.SecondsReceiving);
        AddSaturating(st.SendSeconds, s.SecondsSending);
        AddSaturating(st.BytesRecv, s.BytesReceived);
        AddSaturating(st.BytesSent, s.BytesSent);
        for (std::string* f : {&s.SystemName, &s.Address, &s.Location, &s.SysopName,
                               &s.RemoteMailer, &s.OnlineTime}) {
            if (f->empty()) {
                *f = "n/a";
            }
        }
        int64_t online = std::max<int32_t>(HmsTextToSeconds(s.OnlineTime), 0);
        (in ? st.OnlineSecondsIn : st.OnlineSecondsOut) += online;
        if (!CostShowsNotComputed(s.Cost)) {
            (in ? st.CostIn : st.CostOut) += s.Cost;
        }
    }
}

namespace {

template <typename Greater> void GapSort(uint32_t First, uint32_t Last, Greater greater) {
    if (Last < First) {
        return;
    }
    int64_t gap = int64_t(Last) - First + 1;
    while (gap != 1) {
        gap /= 2;
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int64_t d = First; d <= int64_t(Last) - gap; ++d) {
                if (greater(*SessionTable[size_t(d)], *SessionTable[size_t(d + gap)])) {
                    std::swap(SessionTable[size_t(d)], SessionTable[size_t(d + gap)]);
                    exchanged = true;
                }
            }
        }
    }
}

} // namespace

uint32_t SortSessions() {
    if (SessionCount == 0) {
        return 0;
    }
    GapSort(1, SessionCount,
            [](const Session_T& a, const Session_T& b) { return a.Direction > b.Direction; });
    uint32_t n = 0;
    while (n < SessionCount && SessionTable[n + 1]->Direction != DIR_OUTBOUND) {
        ++n;
    }
    // Sessions of a log that names each line's session often begin in the
    // same second: they keep the order their calls began in the log. Whether
    // the definition names sessions is one answer for the whole sort, and
    // the start times are compared once per pair: the comparator runs
    // hundreds of thousands of times on a crowded day.
    const bool sdNamesSessions = SdFieldDefined(MailerSd.SessionId);
    auto byTime = [sdNamesSessions](const Session_T& a, const Session_T& b) {
        const int order = a.StartTime.compare(b.StartTime);
        if (order != 0) {
            return order > 0;
        }
        return sdNamesSessions && a.Task == b.Task && a.LogOffset > b.LogOffset &&
               TaskCfg[a.Task % MAX_TASK_SLOTS].MailerType == MAILER_MSD;
    };
    GapSort(1, n, byTime);
    GapSort(n + 1, SessionCount, byTime);
    return n;
}

} // namespace qv
