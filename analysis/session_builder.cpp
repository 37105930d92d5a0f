/*
 * Turns mailer log lines into session records and per-task counters, with a ScanState_T carrying
 * what is known of the call from line to line. A start hook closes the earlier call and notes
 * direction, time, offset, name and address in the state; except for FD script dialling, no record
 * exists yet. DetectConnect recognises the connect line, after which a record is created and
 * filled from the state. A call that never connects gets its record from FlushUnconnectedCall, for
 * instance when the next call starts. EndSession works out duration and cost and resets the call
 * state.
 */
#include "analysis/session_builder.h"

#include "analysis/call_events.h"
#include "analysis/index_file.h"
#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "analysis/session_time.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/ftn_address.h"

namespace qv {

std::string FaxCallName = "Fax call";

namespace {

using cols::At;
using cols::Ch;
using cols::Contains;
using cols::From;
using cols::Slice;

std::string_view CutBefore(std::string_view Text, std::string_view Sep) {
    return cols::CutAt(Text, Sep);
}

} // namespace

// The remainder keeps the index inside TaskStats whatever the task number is; a number at or above
// MAX_TASK_SLOTS shares the counters of a lower slot.
TaskStat_T& ScanStats(const ScanState_T& S) {
    return TaskStats[S.Task % MAX_TASK_SLOTS];
}

int ScanColumn() {
    return MsgColumn;
}

// The words are also found inside longer ones, and mixed spellings such as "FAx" do not count. An
// 'F' among the last two characters ends the search, because no three-letter word fits there.
bool HasFaxWord(std::string_view Line) {
    // "FAX", "FCO", "Fax" or "Fco" anywhere: one pass from 'F' to 'F'.
    for (size_t f = Line.find('F'); f != std::string_view::npos && f + 2 < Line.size();
         f = Line.find('F', f + 1)) {
        const char a = Line[f + 1];
        const char b = Line[f + 2];
        if ((a == 'A' && b == 'X') || (a == 'C' && b == 'O') || (a == 'a' && b == 'x') ||
            (a == 'c' && b == 'o')) {
            return true;
        }
    }
    return false;
}

void MakeFaxCall(Session_T& Session) {
    SetField(Session.SystemName, FaxCallName, SESSION_NAME_LEN);
    Session.FaxCall = true;
    Session.Address.clear();
}

namespace {

// What the start hooks share: a connected call with errors is counted, an
// unconnected one recorded.
void CloseEarlierCall(ScanState_T& S) {
    // Cleared without removing the record, so a caller that wants the provisional record gone must
    // call DropProvisionalRecord before this function.
    S.ProvisionalOut = false;
    // EndSession clears both flags, so a call that ended normally is not counted a second time
    // here. The direction comes from the record.
    if (S.CallConnected && S.SessionErrors) {
        Session_T& cur = CurrentSession();
        cur.ErrorFlag = true;
        if (cur.Direction == DIR_INBOUND) {
            ++ScanStats(S).ErrorsIn;
        } else {
            ++ScanStats(S).ErrorsOut;
        }
    }
    FlushUnconnectedCall(S);
}

// Must run after CloseEarlierCall: that may still store the earlier call's CallStartTime and
// CallOffset in a record, and both are overwritten here.
void MarkCallStarted(ScanState_T& S) {
    S.CallOffset = S.LineOffset;
    S.CallStarted = true;
    S.CallConnected = false;
    S.SessionErrors = false;
    S.PendingHighlight = 0;
    S.CallStartTime = GetLineTime(S.Line, S.MailerType).Str();
}

// The provisional record of an FD script call is given up.
void DropProvisionalRecord(ScanState_T& S) {
    // The counter is unsigned; lowering it from 0 would wrap it to 4294967295.
    if (ScanStats(S).CallsOut > 0) {
        --ScanStats(S).CallsOut;
    }
    S.ProvisionalOut = false;
    S.AwaitSystemLine = false;
    S.CallConnected = false;
    // With CallStarted cleared, a following FlushUnconnectedCall returns at once and does not list
    // the abandoned dial as a failed call.
    S.CallStarted = false;
    // Removes entry SessionCount, so the provisional record must still be the newest one.
    DiscardCurrentSession();
}

} // namespace

// The earlier call is closed first because FlushUnconnectedCall still reads its direction, names
// and addresses from the state. CallerId is not cleared here: an id already held stays with this
// call unless a new one is read or the flush has used it up.
void StartIncomingCall(ScanState_T& S, bool HasCallerInfo) {
    CloseEarlierCall(S);
    S.CallDirection = DIR_INBOUND;
    S.CalledName.clear();
    S.PendingAddress.clear();
    S.CalledAka.clear();
    if (HasCallerInfo) {
        const int C = ScanColumn();
        std::string_view line = S.Line;
        switch (S.MailerType) {
        case MAILER_TM:
            if (int(line.size()) > C + 20) {
                SetField(S.CallerId, CutBefore(Slice(line, C + 20, 35), "]"), SESSION_NAME_LEN);
            }
            break;
        case MAILER_MM:
            if (int(line.size()) > C + 12) {
                SetField(S.CallerId, Slice(line, C + 13, 35), SESSION_NAME_LEN);
            }
            break;
        case MAILER_MD:
        case MAILER_FD:
        case MAILER_BINK:
        case MAILER_IM:
        case MAILER_XM:
        case MAILER_CL:
            if (int(line.size()) > C + 4) {
                SetField(S.CallerId, Slice(line, C + 5, 35), SESSION_NAME_LEN);
            }
            break;
        default:
            break;
        }
    }
    MarkCallStarted(S);
    // Cleared only now, since the flush in CloseEarlierCall stores the earlier call's reason in
    // its record.
    S.FailureReason.clear();
}

void StartOutgoingCall(ScanState_T& S) {
    // Has to come before CloseEarlierCall, which clears ProvisionalOut; the unanswered dial would
    // otherwise keep both its record and its place in CallsOut.
    if (S.ProvisionalOut) {
        DropProvisionalRecord(S);
    }
    CloseEarlierCall(S);
    S.CallDirection = DIR_OUTBOUND;
    S.CalledName.clear();
    S.PendingAddress.clear();
    S.CalledAka.clear();
    S.CallerId.clear();
    const int C = ScanColumn();
    std::string_view line = S.Line;
    switch (S.MailerType) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_MM:
    case MAILER_IM:
        // With FdScript set, name and address stay empty for all four of these mailers.
        if (!Options.FdScript) {
            std::string_view rest = From(line, C + 8);
            size_t c1 = rest.find(',');
            SetField(S.CalledName, rest.substr(0, c1), PENDING_NAME_LEN);
            if (c1 != std::string_view::npos) {
                rest.remove_prefix(c1 + 1);
                size_t c2 = rest.find(',');
                std::string_view addr = TrimBlanksView(rest.substr(0, c2));
                // The address is the second comma-separated field, or the third when the second is
                // no valid address. "Foo BBS, 555-1234, 2:240/1" gives the name "Foo BBS", rejects
                // "555-1234" and takes "2:240/1". The third field, or a second one with no comma
                // after it, is stored without a further check.
                if (!IsValidFtnAddress(addr) && c2 != std::string_view::npos) {
                    std::string_view next = rest.substr(c2 + 1);
                    addr = TrimBlanksView(next.substr(0, next.find(',')));
                }
                SetField(S.PendingAddress, addr, PENDING_NAME_LEN);
            }
        }
        break;
    case MAILER_TM: {
        std::string_view first = TrimBlanksView(CutBefore(Slice(line, C + 8, 23), ","));
        if (IsValidFtnAddress(first)) {
            SetField(S.PendingAddress, first, PENDING_NAME_LEN);
        }
        break;
    }
    case MAILER_XM:
        if (At(line, C, "Mailing")) {
            std::string_view rest = From(line, C + 8);
            // The last parenthesis is taken, so a name may contain some itself: "Foo (Bar)
            // (2:240/1)" gives the name "Foo (Bar)" and the address "2:240/1".
            size_t paren = rest.rfind('(');
            if (paren != std::string_view::npos) {
                std::string_view name = rest.substr(0, paren);
                if (!name.empty() && name.back() == ' ') {
                    name.remove_suffix(1);
                }
                SetField(S.CalledName, name, PENDING_NAME_LEN);
                SetField(S.PendingAddress, CutBefore(rest.substr(paren + 1), ")"),
                         PENDING_NAME_LEN);
            }
        }
        break;
    case MAILER_UU:
        SetField(S.CalledName, CutBefore(From(line, C + 8), ":"), PENDING_NAME_LEN);
        break;
    case MAILER_UUPC:
        if (At(line, C, "callup: Calling")) {
            // "callup: Calling" fills columns C to C + 14 and a separator follows, so the name
            // begins at C + 16.
            SetField(S.CalledName, CutBefore(From(line, C + 16), " via"), PENDING_NAME_LEN);
        }
        break;
    case MAILER_MSD:
        // Only a call that never connects shows it: a session's address is
        // the one the remote names.
        if (SdFieldDefined(MailerSd.CalledAka)) {
            SetField(S.CalledAka, ExtractSdField(line, MailerSd.CalledAka), SESSION_NAME_LEN);
        }
        break;
    default:
        break;
    }
    MarkCallStarted(S);
    // An FD script call gets its record at the dial line, marked connected by
    // FillConnectedSession, so FlushUnconnectedCall passes over it. While its SystemName is empty,
    // ConnectPendingCall reuses the record; a busy line or the next dial drops it. This follows
    // MarkCallStarted, which would otherwise reset CallConnected and the values copied into the
    // record.
    if (Options.FdScript && S.MailerType == MAILER_FD) {
        if (NewSessionRecord()) {
            S.ProvisionalOut = true;
            ++ScanStats(S).CallsOut;
            FillConnectedSession(S);
        }
    }
    S.FailureReason.clear();
}

// Writes a record for a call that started but did not connect, from what the start hooks left in
// the state. CallStarted stays set, so the caller has to reset the state afterwards, as
// MarkCallStarted does by beginning a new call; a second flush before that could record the same
// call twice.
void FlushUnconnectedCall(ScanState_T& S) {
    if (!S.CallStarted || S.CallConnected) {
        return;
    }
    const int C = ScanColumn();
    if (int(S.Line.size()) >= C) {
        std::string_view cur = Slice(S.Line, C, 127);
        std::string_view prev = Slice(S.PreviousLine, C, 127);
        bool dummy = false;
        // Compared from the message column on, so a RING repeated under a later time still counts
        // as the same text. StartIncomingCall goes on to MarkCallStarted after this return, which
        // moves the call's time and offset to the latest ring.
        if (cur == prev && IsRingLine(S.Line, dummy)) {
            return; // a repeated RING continues the same call
        }
        if (At(S.PreviousLine, C, "ID=") || At(S.PreviousLine, C, "FM: ")) {
            return; // the caller-id line belongs to the ring that follows
        }
    }
    // Counted only once the record exists, so a full table leaves the NoConnect counters unchanged
    // too.
    if (!NewSessionRecord()) {
        return;
    }
    if (S.CallDirection == DIR_INBOUND) {
        ++ScanStats(S).NoConnectIn;
    } else {
        ++ScanStats(S).NoConnectOut;
    }
    Session_T& s = CurrentSession();
    SetField(s.StartTime, S.CallStartTime, SESSION_TIME_LEN);
    s.Direction = S.CallDirection;
    s.Task = S.Task;
    s.Connected = false;
    s.ErrorFlag = false;
    if (!S.FailureReason.empty()) {
        SetField(s.RemoteMailer, S.FailureReason, SESSION_MAILER_LEN);
    }
    if (!S.PendingAddress.empty()) {
        SetField(s.Address, S.PendingAddress, SESSION_NAME_LEN);
    } else if (!S.CalledAka.empty()) {
        SetField(s.Address, S.CalledAka, SESSION_NAME_LEN);
    }
    const std::string& name = S.CallDirection == DIR_INBOUND ? S.CallerId : S.CalledName;
    if (!name.empty()) {
        SetField(s.SystemName, name, SESSION_NAME_LEN);
    }
    s.LogOffset = S.CallOffset;
    // StartIncomingCall does not clear the id, so without this it would reappear on a later call
    // that brings none.
    S.CallerId.clear();
}

// Where the connect line tells the direction, ConnectIncomingCall or ConnectOutgoingCall is used,
// and no start line is needed. Elsewhere ConnectPendingCall relies on the direction that a start
// hook left in the state.
void DetectConnect(ScanState_T& S) {
    const int C = ScanColumn();
    std::string_view line = S.Line;
    const char c = Ch(line, C);
    switch (S.MailerType) {
    case MAILER_MSD: {
        const SdSignAnswers_T signs = SdSignsOf(&S.SdSigns, line);
        // Equal signs for both directions cannot tell them apart, so the direction then comes from
        // the start line. With different signs the outgoing one is tried first and wins on a line
        // that carries both.
        if (!SameSdPattern(MailerSd.ConnectOutCall, MailerSd.ConnectInCall)) {
            if (SdSignFound(signs, SD_CONNECT_OUT, MailerSd.ConnectOutCall)) {
                ConnectOutgoingCall(S, false);
            } else if (SdSignFound(signs, SD_CONNECT_IN, MailerSd.ConnectInCall)) {
                ConnectIncomingCall(S, false);
            }
        } else if (SdSignFound(signs, SD_CONNECT_IN, MailerSd.ConnectInCall)) {
            ConnectPendingCall(S);
        }
        // Asked again: a connect above may have moved on to other lines.
        if (MailerSd.ConnectFaxCall.Count > 0 &&
            SdSignFound(SdSignsOf(&S.SdSigns, S.Line), SD_CONNECT_FAX, MailerSd.ConnectFaxCall)) {
            ConnectIncomingCall(S, true);
        }
        break;
    }
    case MAILER_BINK:
    case MAILER_CL: {
        bool hit = false;
        if (c == '\'') {
            hit = cols::AtNoCase(line, C, "'CONNECT ") || cols::AtNoCase(line, C, "'CARRIER ");
        } else if (c == 'C' && (Ch(line, 1) == ' ' || Ch(line, 1) == '#')) {
            hit = cols::AtNoCase(line, C, "CONNECT ") || cols::AtNoCase(line, C, "CARRIER ") ||
                  cols::EqualsNoCase(From(line, C), "CONNECT");
        } else if (c == 'I') {
            hit = cols::AtNoCase(line, C + 6, "CONNECT ");
        }
        if (hit) {
            ConnectPendingCall(S);
        }
        break;
    }
    case MAILER_TM:
        if (At(line, C, "\xFE Incoming call:")) {
            ConnectIncomingCall(S, false);
        } else if (At(line, C, "\xFE Incoming FAX call")) {
            ConnectIncomingCall(S, true);
            if (Options.FaxLogType == FaxLog_T::tm) {
                LookUpFaxLog(S);
            }
        } else if (At(line, C, "\xFE Outgoing call")) {
            ConnectOutgoingCall(S, false);
        } else if (At(line, C, "Calling") && Contains(line, ", Fax from")) {
            ConnectOutgoingCall(S, true);
        }
        break;
    case MAILER_MM:
        if (Ch(line, C + 8) == 'C' &&
            (At(line, C, "Serial: CONNECT ") || At(line, C, "Serial: CARRIER "))) {
            ConnectPendingCall(S);
        }
        break;
    case MAILER_XM:
        if (At(line, C, "Incoming call")) {
            ConnectIncomingCall(S, false);
        } else if (At(line, C, "Connected at")) {
            ConnectOutgoingCall(S, false);
        }
        break;
    case MAILER_UU:
        if (At(line, C, "Talking to:")) {
            ConnectPendingCall(S);
        }
        break;
    case MAILER_UUPC:
        if (Contains(line, "called by ")) {
            ConnectIncomingCall(S, false);
        } else if (Contains(line, "connected to ")) {
            ConnectOutgoingCall(S, false);
        }
        break;
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
    case MAILER_ARG:
        if (c == 'C' && (At(line, C, "CONNECT ") || At(line, C, "CARRIER "))) {
            ConnectPendingCall(S);
        }
        break;
    default:
        break;
    }
    switch (S.MailerType) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_BINK:
    case MAILER_MM:
    case MAILER_IM:
    case MAILER_CL:
    case MAILER_ARG:
        // A fax word alone connects a waiting call. A connect made by the first switch has already
        // set CallConnected, so the same line does not create a second record.
        if (S.CallStarted && !S.CallConnected && HasFaxWord(line)) {
            ConnectPendingCall(S);
        }
        break;
    default:
        break;
    }
}

void ConnectPendingCall(ScanState_T& S) {
    if (S.CallDirection == 0) {
        // A connect without a call started on this day: the call began before
        // midnight. Step back once into the previous day, where only ring and
        // dial lines are acted on, and meet this connect again.
        if (S.UseIndex && !S.LookedBack && SessionCount == 0) {
            int64_t back = GetIndexedOffset(S.ReadEnd, -2);
            if (back >= 0) {
                S.SeekRequest = back;
                S.CallOffset = back;
                S.LookedBack = true;
            }
        }
        return;
    }
    uint32_t& counter =
        S.CallDirection == DIR_INBOUND ? ScanStats(S).CallsIn : ScanStats(S).CallsOut;
    ++counter;
    if (!S.CallStarted) {
        return;
    }
    // The dial line has already made and counted this record, so it is emptied and filled again.
    // CallsOut goes from 0 to 1 at the dial, to 2 just above, and back to 1 here.
    if (S.ProvisionalOut && CurrentSession().SystemName.empty()) {
        --ScanStats(S).CallsOut; // it was counted at the dial line
        Session_T& s = CurrentSession();
        s.StartTime.clear();
        s.Address.clear();
        s.Location.clear();
        s.SysopName.clear();
        s.LogOffset = 0;
        s.ErrorFlag = false;
        s.RemoteMailer.clear();
        s.HighlightClass = 0;
    } else if (!NewSessionRecord()) {
        // The table is full: the count is taken back so that it covers only calls that have a
        // record.
        --counter;
        return;
    }
    S.ProvisionalOut = false;
    FillConnectedSession(S);
}

namespace {

void ConnectDirectedCall(ScanState_T& S, bool IsFax, uint8_t Direction) {
    // Without a start line for this direction, the call begins at its connect line. Otherwise the
    // offset noted by the start hook is kept, so the record points at the dial or ring line.
    if (S.CallDirection != Direction) {
        S.CallOffset = S.LineOffset;
    }
    S.CallStarted = true;
    S.CallDirection = Direction;
    if (!NewSessionRecord()) {
        return;
    }
    if (Direction == DIR_INBOUND) {
        ++ScanStats(S).CallsIn;
    } else {
        ++ScanStats(S).CallsOut;
    }
    if (IsFax) {
        MakeFaxCall(CurrentSession());
    }
    FillConnectedSession(S);
}

} // namespace

void ConnectIncomingCall(ScanState_T& S, bool IsFax) {
    ConnectDirectedCall(S, IsFax, DIR_INBOUND);
}

void ConnectOutgoingCall(ScanState_T& S, bool IsFax) {
    ConnectDirectedCall(S, IsFax, DIR_OUTBOUND);
}

// Writes to CurrentSession(), so the caller must have made or emptied a record first; otherwise
// the previous session would be overwritten. Start time comes from the connect line, the offset
// from the start of the call.
void FillConnectedSession(ScanState_T& S) {
    S.CallConnected = true;
    ResetFileSignFlags();
    Session_T& s = CurrentSession();
    s.Visible = true;
    switch (S.MailerType) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_BINK:
    case MAILER_IM:
    case MAILER_CL:
        S.AwaitSystemLine = true;
        break;
    default:
        break;
    }
    std::string t = GetLineTime(S.Line, S.MailerType).Str();
    // Brings the time into the HH:MM:SS form of the lists' sort key: " 9.05.07" becomes
    // "09:05:07".
    if (t.size() >= 3) {
        t[2] = ':';
    }
    if (t.size() >= 6) {
        t[5] = ':';
    }
    if (!t.empty() && t[0] == ' ') {
        t[0] = '0';
    }
    SetField(s.StartTime, t, SESSION_TIME_LEN);
    // A clock change logged before the connect must not alter this session's duration.
    S.ClockDelta = 0;
    s.Task = S.Task;
    s.ErrorFlag = false;
    s.OnlineUser = false;
    s.FaxCall = false; // a fax connect line is recognised again just below
    s.HighlightClass = S.PendingHighlight;
    s.Direction = S.CallDirection;
    s.Connected = true;
    s.LogOffset = S.CallOffset;
    if (S.MailerType != MAILER_MSD) {
        if (HasFaxWord(S.Line)) {
            MakeFaxCall(s);
            S.AwaitSystemLine = false;
        }
    } else if (MailerSd.ConnectFaxCall.Count > 0 &&
               MatchSdPatterns(S.Line, MailerSd.ConnectFaxCall)) {
        MakeFaxCall(s);
        // Under a software definition a fax call ends on its own connect line. Start and end are
        // then the same time, and CallConnected is false again while the record's Connected stays
        // true.
        EndSession(S);
    }
    // Done last, so a name or address known from the dial line replaces the fax name and the
    // emptied address that MakeFaxCall has set.
    if (!S.PendingAddress.empty()) {
        SetField(s.Address, S.PendingAddress, SESSION_NAME_LEN);
    }
    if (!S.CalledName.empty()) {
        SetField(s.SystemName, S.CalledName, SESSION_NAME_LEN);
    }
}

// Closes the current record and resets the call state. The error counter is chosen by the record's
// Direction, because the one in the state is already zero by then.
void EndSession(ScanState_T& S) {
    S.CallDirection = 0;
    Session_T& s = CurrentSession();
    if (S.CallStarted && S.CallConnected && S.SessionErrors) {
        s.ErrorFlag = true;
        if (s.Direction == DIR_INBOUND) {
            ++ScanStats(S).ErrorsIn;
        } else {
            ++ScanStats(S).ErrorsOut;
        }
    }
    S.CallStarted = false;
    S.CallConnected = false;
    S.SessionErrors = false;
    S.ProvisionalOut = false;
    // An online time already in the record is kept, so a second end line for the same session does
    // not lengthen it.
    if (s.OnlineTime.empty()) {
        int32_t end = HmsTextToSeconds(GetLineTime(S.Line, S.MailerType).View());
        if (end >= 0) {
            int64_t e = end - int64_t(S.ClockDelta);
            // The remainder of a negative number is negative in C++, hence the second step: an end
            // at 30 seconds after midnight with a ClockDelta of 60 gives -30, then 86370, which is
            // 23:59:30.
            e = ((e % 86400) + 86400) % 86400;
            // SubtractHmsText(StartTime, the end as text), without the text:
            // an end below a day reads back as itself.
            const int32_t start = HmsTextToSeconds(s.StartTime);
            std::string online;
            if (start >= 0) {
                // An end before the start means midnight was passed: from 23:58:00 (86280) to
                // 00:01:00 (60) is 60 - 86280 + 86400 = 180 seconds. A session of a full day or
                // more loses its whole days.
                online = SecondsToHmsText(e >= start ? e - start : e - start + 86400);
            }
            SetField(s.OnlineTime, online, SESSION_TIME_LEN);
        }
    }
    // Follows the online time, which the cost is computed from. Comparing doubles for equality
    // works here because an untouched Cost holds exactly this constant.
    if (!s.OnlineUser && s.Cost == COST_NOT_COMPUTED) {
        s.Cost = CalcSessionCost(s.StartTime, s.OnlineTime, s.Address, s.SystemName, S.ViewDate);
    }
}

void CheckSessionEnd(ScanState_T& S) {
    // Local copies are passed, so MsgColumn and S.MailingSeen stay as they are even if the call
    // writes to its arguments.
    uint8_t column = MsgColumn;
    bool mailing = S.MailingSeen;
    if (IsSessionEndLine(S.Line, S.MailerType, false, column, mailing, &S.SdSigns)) {
        EndSession(S);
    }
}

// To be called only while a provisional record is current: ProvisionalOut is not tested, and the
// newest record is discarded on a match. One that already has a SystemName is kept.
void DropBusyScriptCall(ScanState_T& S) {
    if (S.MailerType != MAILER_FD || !CurrentSession().SystemName.empty()) {
        return;
    }
    const int C = ScanColumn();
    if (At(S.Line, C, "BUSY") || At(S.Line, C, "NO ANSWER") || At(S.Line, C, "NO CARRIER")) {
        DropProvisionalRecord(S);
    }
}

void ApplyClockSync(ScanState_T& S) {
    if (S.MailerType != MAILER_TM || !At(S.Line, ScanColumn(), "System clock synchronized")) {
        return;
    }
    // The line carries the new time and LastLineTime the old, so this must run before LastLineTime
    // is updated. 12:00:10 after 11:59:40 gives a ClockDelta of 30, which EndSession takes off the
    // end time; a clock set back gives a negative value.
    int32_t now = HmsTextToSeconds(Slice(S.Line, 7, 8));
    int32_t before = HmsTextToSeconds(S.LastLineTime);
    if (now >= 0 && before >= 0) {
        S.ClockDelta = now - before;
    }
}

void SetSessionHighlight(ScanState_T& S) {
    if (GetHighlightIfCount() == 0 || !S.CallConnected || CurrentSession().OnlineUser) {
        return;
    }
    FindHighlightIfRule(S.Line, CurrentSession().HighlightClass);
}

void SetPendingCallHighlight(ScanState_T& S) {
    if (GetHighlightIfCount() == 0 || !S.CallStarted) {
        return;
    }
    // No record exists yet for a waiting call, so the class is kept in the state until
    // FillConnectedSession copies it; MarkCallStarted resets it for the next call.
    FindHighlightIfRule(S.Line, S.PendingHighlight);
}

} // namespace qv
