#include "viewer/session_match.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/call_events.h"
#include "analysis/day_loader.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/session.h"
#include "analysis/session_ids.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/path_macros.h"
#include "foundation/strings.h"
#include "viewer/session_search.h"

namespace qv {

namespace {

// Sessions lie close together in the log: one refill holds many of them, so
// most seeks land inside the buffer, and a single session costs little.
constexpr size_t SEARCH_REFILL = 64 * 1024;

bool Holds(std::string_view Line, const std::string& Text) {
    return !Text.empty() && Line.find(Text) != std::string_view::npos;
}

// The result is known before the session's end: the rest need not be read.
// (With AND NOT a later line may still hold Text2.)
bool Decided(uint8_t Link, const TextsFound_T& F) {
    return Link != LINK_AND_NOT && LinkResult(Link, F);
}

// A ring or dial line, which starts another call.
bool StartsNextCall(std::string_view Line, bool MailingSeen) {
    uint8_t Column = MsgColumn;
    bool Mailing = MailingSeen;
    if (!IsSessionEndLine(Line, CurMailerType, true, Column, Mailing)) return false;
    Column = MsgColumn;
    Mailing = MailingSeen;
    return !IsSessionEndLine(Line, CurMailerType, false, Column, Mailing);
}

// The BBS log of Task (through its BBS_SUBST), positioned at the first line
// of Session's visit; nullptr when there is none.
LogReader* VisitInTaskLog(const Session_T& Session, int Task, SearchLogs_T& Logs) {
    if (Task < 0 || Task >= MAX_TASK_SLOTS) return nullptr;
    const uint8_t Subst = TaskCfg[static_cast<size_t>(Task)].BbsSubst;
    if (Subst >= MAX_TASK_SLOTS || TaskCfg[Subst].BbsLog.empty()) return nullptr;
    SetBbsLogType(TaskCfg[Subst].BbsType);
    LogReader* Log = Logs.Open(ExpandMonthMacro(TaskCfg[Subst].BbsLog, ViewDate.Month));
    if (Log == nullptr) return nullptr;
    std::string Line;
    if (!FindSessionInLog(*Log, Line, Session, SEARCH_BBS_LOG, CurBbsType, ViewDate))
        return nullptr;
    // The reader knows where the found line began, whatever its line end.
    Log->Seek(Log->LineOffset());
    return Log;
}

LogReader* FindVisit(const Session_T& Session, SearchLogs_T& Logs) {
    if (Options.SearchAll && !Options.ShowUser) {
        const int Last = std::min(Options.BeginCount + Options.MaxTasks - 1, MAX_TASK_SLOTS - 1);
        for (int Task = Options.BeginCount; Task <= Last; ++Task)
            if (LogReader* Log = VisitInTaskLog(Session, Task, Logs)) return Log;
        return nullptr;
    }
    // With SHOW_USER the loader found the visit already, possibly in another
    // task's BBS log (SEARCH_ALL), and noted whose.
    const int Task =
        Options.ShowUser && Session.BbsTask < MAX_TASK_SLOTS ? Session.BbsTask : Session.Task;
    return VisitInTaskLog(Session, Task, Logs);
}

} // namespace

SearchLogs_T::SearchLogs_T() = default;
SearchLogs_T::~SearchLogs_T() = default;

LogReader* SearchLogs_T::Open(const std::string& Path) {
    auto It = std::find_if(logs_.begin(), logs_.end(),
                           [&Path](const auto& Entry) { return Entry.first == Path; });
    if (It == logs_.end()) {
        auto Log = std::make_unique<LogReader>();
        if (!Log->Open(Path)) Log.reset();
        logs_.emplace_back(Path, std::move(Log));
        It = std::prev(logs_.end());
    }
    LogReader* Log = It->second.get();
    if (Log == nullptr) return nullptr;
    // A BBS log in which a visit was not found has been closed.
    if (!Log->IsOpen() && !Log->Open(Path)) {
        It->second.reset();
        return nullptr;
    }
    Log->SetRefillSize(SEARCH_REFILL);
    return Log;
}

TextsFound_T ScanSessionLines(LogReader& Log, bool BbsVisit, const SearchQuery_T& Query) {
    TextsFound_T Found;
    bool MailingSeen = false;
    bool SeparatorSeen = false;
    bool Ended = false;
    std::string Upper;
    std::string_view Line;
    bool First = true;
    // A log that names each line's session: the lines of other sessions that
    // stand in between are not this session's.
    const bool ById = !BbsVisit && LogNamesSessionIds();
    std::string Id;
    while (Log.ReadLine(Line)) {
        if (ById) {
            if (First) {
                Id.assign(LineSessionId(Line));
            } else if (LineSessionId(Line) != Id) {
                continue;
            }
        }
        // A call the mailer ended without an end line (a fax, say) ends where
        // the next call starts: that line belongs to the next session.
        if (!BbsVisit && !std::exchange(First, false) && StartsNextCall(Line, MailingSeen)) break;
        std::string_view Text = Line;
        if (!Query.CaseSensitive) {
            Upper.assign(Line);
            for (char& C : Upper)
                C = UpCaseAsciiChar(C);
            Text = Upper;
        }
        Found.Text1 = Found.Text1 || Holds(Text, Query.Text1);
        Found.Text2 = Found.Text2 || Holds(Text, Query.Text2);
        if (Decided(Query.Link, Found)) break;
        const bool Ends =
            BbsVisit ? IsBbsLogoffLine(CurBbsType, Line, SeparatorSeen, Ended)
                     : IsSessionEndLine(Line, CurMailerType, false, MsgColumn, MailingSeen);
        if (Ends) break;
    }
    return Found;
}

bool LinkResult(uint8_t Link, const TextsFound_T& Found) {
    switch (Link) {
    case LINK_AND:
        return Found.Text1 && Found.Text2;
    case LINK_OR:
        return Found.Text1 || Found.Text2;
    case LINK_AND_NOT:
        return Found.Text1 && !Found.Text2;
    default:
        return Found.Text1;
    }
}

bool SessionMatches(uint32_t Index, const SearchQuery_T& Query, SearchLogs_T& Logs) {
    if (Index < 1 || Index > SessionCount || !SessionTable[Index]) return false;
    const Session_T& S = *SessionTable[Index];
    LogReader* Log = nullptr;
    if (S.OnlineUser) {
        Log = FindVisit(S, Logs);
    } else {
        const uint8_t Task = S.Task % MAX_TASK_SLOTS;
        SetMailerLogType(TaskCfg[Task].MailerType);
        Log = Logs.Open(TaskMailerLogName(Task, ViewDate.Month));
        if (Log != nullptr) Log->Seek(S.LogOffset);
    }
    if (Log == nullptr) return false;
    return LinkResult(Query.Link, ScanSessionLines(*Log, S.OnlineUser, Query));
}

} // namespace qv
