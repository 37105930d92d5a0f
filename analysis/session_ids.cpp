#include "analysis/session_ids.h"

#include <algorithm>
#include <utility>

#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "analysis/session.h"
#include "config/log_types.h"

namespace qv {

namespace {

ParkedCall_T Park(ScanState_T& S) {
    ParkedCall_T c;
    c.CallStarted = S.CallStarted;
    c.CallConnected = S.CallConnected;
    c.CallDirection = S.CallDirection;
    c.SessionErrors = S.SessionErrors;
    c.HasCallerInfo = S.HasCallerInfo;
    c.FailureReason = std::move(S.FailureReason);
    c.PendingAddress = std::move(S.PendingAddress);
    c.CalledAka = std::move(S.CalledAka);
    c.CalledName = std::move(S.CalledName);
    c.CallerId = std::move(S.CallerId);
    c.CallStartTime = std::move(S.CallStartTime);
    c.CallOffset = S.CallOffset;
    c.PendingHighlight = S.PendingHighlight;
    c.Entry = std::move(S.Entry);
    c.FileSigns = GetFileSignFlags();
    c.Record = S.CallConnected ? SessionCount : 0;
    return c;
}

void TakeUp(ScanState_T& S, ParkedCall_T&& C) {
    S.CallStarted = C.CallStarted;
    S.CallConnected = C.CallConnected;
    S.CallDirection = C.CallDirection;
    S.SessionErrors = C.SessionErrors;
    S.HasCallerInfo = C.HasCallerInfo;
    S.FailureReason = std::move(C.FailureReason);
    S.PendingAddress = std::move(C.PendingAddress);
    S.CalledAka = std::move(C.CalledAka);
    S.CalledName = std::move(C.CalledName);
    S.CallerId = std::move(C.CallerId);
    S.CallStartTime = std::move(C.CallStartTime);
    S.CallOffset = C.CallOffset;
    S.PendingHighlight = C.PendingHighlight;
    S.Entry = std::move(C.Entry);
    SetFileSignFlags(C.FileSigns);
    // Per-session flags of the built-in kinds that user-described logs never set.
    S.ProvisionalOut = false;
    S.AwaitSystemLine = false;
    S.ClockDelta = 0;
}

} // namespace

bool LogNamesSessionIds() {
    return CurMailerType == MAILER_MSD && SdFieldDefined(MailerSd.SessionId);
}

std::string_view LineSessionId(std::string_view Line) {
    return ExtractSdField(Line, MailerSd.SessionId);
}

void SwitchToSessionOf(ScanState_T& S, SessionIds_T& Ids, std::string_view Id) {
    if (Ids.Active && Id == Ids.ActiveId) {
        return;
    }
    if (Ids.Active && (S.CallStarted || S.CallConnected)) {
        Ids.ParkedConnected += S.CallConnected ? 1 : 0;
        Ids.Parked.insert_or_assign(std::move(Ids.ActiveId), Park(S));
    }
    Ids.Active = true;
    Ids.ActiveId.assign(Id);
    auto it = Ids.Parked.find(Id);
    if (it == Ids.Parked.end()) {
        TakeUp(S, ParkedCall_T{});
        ResetFileSignFlags();
        return;
    }
    ParkedCall_T call = std::move(it->second);
    Ids.Parked.erase(it);
    if (call.CallConnected) {
        --Ids.ParkedConnected;
        const uint16_t own = call.Record;
        if (own != 0 && own != SessionCount && own <= SessionCount) {
            // The call's record becomes the current session; the record that
            // was current takes its place, and the parked call it belongs to
            // is told where it now stands.
            std::swap(SessionTable[own], SessionTable[SessionCount]);
            for (auto& [id, other] : Ids.Parked) {
                if (other.CallConnected && other.Record == SessionCount) {
                    other.Record = own;
                }
            }
        }
    }
    TakeUp(S, std::move(call));
}

void FlushParkedCalls(ScanState_T& S, SessionIds_T& Ids) {
    while (!Ids.Parked.empty()) {
        const std::string id = Ids.Parked.begin()->first;
        SwitchToSessionOf(S, Ids, id);
        FlushUnconnectedCall(S);
        // Recorded, or still open at the log's end: in neither case parked again.
        S.CallStarted = false;
        S.CallConnected = false;
    }
}

void OrderSessionsByStart(uint16_t First) {
    if (First < 1 || First > SessionCount) {
        return;
    }
    std::stable_sort(SessionTable.begin() + First, SessionTable.begin() + SessionCount + 1,
                     [](const std::unique_ptr<Session_T>& a, const std::unique_ptr<Session_T>& b) {
                         return a->LogOffset < b->LogOffset;
                     });
}

} // namespace qv
