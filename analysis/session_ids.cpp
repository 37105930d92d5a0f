#include "analysis/session_ids.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "analysis/session.h"
#include "config/log_types.h"

namespace qv {

namespace {

// The fields of a call in progress, carried between the scan state and a
// parked call by the same names in both directions.
template <class From_T, class To_T> void MoveCallFields(From_T& From, To_T& To) {
    To.CallStarted = From.CallStarted;
    To.CallConnected = From.CallConnected;
    To.CallDirection = From.CallDirection;
    To.SessionErrors = From.SessionErrors;
    To.HasCallerInfo = From.HasCallerInfo;
    To.FailureReason = std::move(From.FailureReason);
    To.PendingAddress = std::move(From.PendingAddress);
    To.CalledAka = std::move(From.CalledAka);
    To.CalledName = std::move(From.CalledName);
    To.CallerId = std::move(From.CallerId);
    To.CallStartTime = std::move(From.CallStartTime);
    To.CallOffset = From.CallOffset;
    To.PendingHighlight = From.PendingHighlight;
    To.Entry = std::move(From.Entry);
}

ParkedCall_T Park(ScanState_T& S) {
    ParkedCall_T c;
    MoveCallFields(S, c);
    c.FileSigns = GetFileSignFlags();
    c.Record = S.CallConnected ? SessionCount : 0;
    return c;
}

void TakeUp(ScanState_T& S, ParkedCall_T&& C) {
    MoveCallFields(C, S);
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
        const uint32_t own = call.Record;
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
    // In the order of their ids, whatever order the table keeps them in.
    std::vector<std::string> ids;
    while (!Ids.Parked.empty()) {
        ids.clear();
        for (const auto& [id, call] : Ids.Parked) {
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        for (const std::string& id : ids) {
            if (Ids.Parked.find(id) == Ids.Parked.end()) continue;
            SwitchToSessionOf(S, Ids, id);
            FlushUnconnectedCall(S);
            // Recorded, or still open at the log's end: in neither case parked again.
            S.CallStarted = false;
            S.CallConnected = false;
        }
    }
}

void OrderSessionsByStart(uint32_t First) {
    if (First < 1 || First > SessionCount) {
        return;
    }
    std::stable_sort(SessionTable.begin() + First, SessionTable.begin() + SessionCount + 1,
                     [](const std::unique_ptr<Session_T>& a, const std::unique_ptr<Session_T>& b) {
                         return a->LogOffset < b->LogOffset;
                     });
}

} // namespace qv
