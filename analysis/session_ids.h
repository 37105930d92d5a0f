#pragma once
// Sessions logged at once: a mailer that runs each session in a process of
// its own (binkd) writes their lines in between each other, each line naming
// its session. Where the definition file says where that name stands, the
// scan keeps the state of every open call under its id and, line by line,
// makes the line's call the current one, so that its start, connect, names,
// files and end go to it alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analysis/session_builder.h"
#include "analysis/transfer_line.h"

namespace qv {

// What the scan keeps of one call while lines of other calls are read.
struct ParkedCall_T {
    bool CallStarted = false;
    bool CallConnected = false;
    uint8_t CallDirection = 0;
    bool SessionErrors = false;
    bool HasCallerInfo = false;
    std::string FailureReason;
    std::string PendingAddress;
    std::string CalledAka;
    std::string CalledName;
    std::string CallerId;
    std::string CallStartTime;
    int64_t CallOffset = 0;
    uint8_t PendingHighlight = 0;
    FileEntry_T Entry;
    FileSignFlags_T FileSigns;
    uint32_t Record = 0; // the session record of a connected call
};

// Looked up by a line's id without making a string of it.
struct SessionIdHash_T {
    using is_transparent = void;
    size_t operator()(std::string_view Id) const { return std::hash<std::string_view>{}(Id); }
};

struct SessionIds_T {
    bool Active = false; // a line with an id was met
    std::string ActiveId;
    // Hashed: a crowded day parks hundreds of calls that never end, and most
    // lines of another session than the line before look their id up.
    std::unordered_map<std::string, ParkedCall_T, SessionIdHash_T, std::equal_to<>> Parked;
    uint32_t ParkedConnected = 0; // parked calls with a session record
};

// The user-described log names each line's session.
bool LogNamesSessionIds();
// The id of Line's session (empty where the line names none).
std::string_view LineSessionId(std::string_view Line);

// Makes the call of Id the current one of S: the current call is parked under
// its id, Id's call (or a fresh one) taken up, and its session record made
// the current session. A call that has ended is not kept.
void SwitchToSessionOf(ScanState_T& S, SessionIds_T& Ids, std::string_view Id);
// A call is connected, current or parked.
inline bool AnyCallConnected(const ScanState_T& S, const SessionIds_T& Ids) {
    return S.CallConnected || Ids.ParkedConnected > 0;
}
// At the end of the scan: every parked call that never connected is recorded
// as a call without connect, as the current one is by FlushUnconnectedCall,
// in the order of their ids.
void FlushParkedCalls(ScanState_T& S, SessionIds_T& Ids);
// The records from First on in the order their calls began (their first line
// in the log): the scan leaves them in the order they were made current.
void OrderSessionsByStart(uint32_t First);

} // namespace qv
