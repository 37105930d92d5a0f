#pragma once
// The session builder: while the day loader scans a mailer log, these hooks keep
// the state of the call in progress and turn the lines into Session_T records. A
// ring or dial line starts a call, a connect line opens a record, later lines
// fill it, and an end line closes it with its duration and cost; a call that
// never connects becomes a record of its own with the reason it failed.
//
// Every hook works on the current session (entry SessionCount) and on the line
// in ScanState_T::Line.
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/sd_line_signs.h"
#include "analysis/session.h"
#include "foundation/date.h"

namespace qv {

class LogReader;

inline constexpr size_t FAILURE_REASON_LEN = 45;
inline constexpr size_t PENDING_NAME_LEN = 45;

// The text a fax call gets as its system name ("Fax call" / "Fax-Anruf"), set at
// start-up by the language.
extern std::string FaxCallName;

struct ScanState_T {
    // The line being examined and where it stands in the log.
    std::string Line;
    std::string PreviousLine;
    int64_t LineOffset = 0;
    // During a scan of a software-defined log: the definition's signs found
    // in the line, searched once for all the steps that look at it.
    SdLineSigns_T SdSigns;
    LogReader* Log = nullptr; // the open mailer log (transfer lines read ahead)

    uint8_t Task = 0;       // the task whose log is read
    uint8_t MailerType = 0; // its kind
    Date_T ViewDate;        // the loaded day (four-digit year)
    bool UseIndex = false;
    int64_t ReadEnd = 0;      // where the day's scan stops
    int64_t SeekRequest = -1; // a hook asks the scan to continue from here

    // Call state.
    bool CallStarted = false;
    bool CallConnected = false;
    uint8_t CallDirection = 0; // 0 none, 1 incoming, 2 outgoing
    bool ProvisionalOut = false;
    bool SessionErrors = false;
    bool LookedBack = false;
    bool AwaitSystemLine = false;
    bool MailingSeen = false;
    bool HasCallerInfo = false;
    bool HandoverBlocked = false;
    std::string FailureReason;
    std::string PendingAddress;
    std::string CalledAka; // user-described logs: the address an outgoing call was made to
    std::string CalledName;
    std::string CallerId;
    std::string CallStartTime;
    int64_t CallOffset = 0;
    uint8_t PendingHighlight = 0;
    int32_t ClockDelta = 0;
    std::string LastLineTime;

    FileEntry_T Entry; // the file whose lines are being collected
};

// The per-task counters of the task being read.
TaskStat_T& ScanStats(const ScanState_T& S);
// The message column of the line being read.
int ScanColumn();

void StartIncomingCall(ScanState_T& S, bool HasCallerInfo);
void StartOutgoingCall(ScanState_T& S);
void FlushUnconnectedCall(ScanState_T& S);
void DetectConnect(ScanState_T& S);
void ConnectPendingCall(ScanState_T& S);
void ConnectIncomingCall(ScanState_T& S, bool IsFax);
void ConnectOutgoingCall(ScanState_T& S, bool IsFax);
void FillConnectedSession(ScanState_T& S);
void EndSession(ScanState_T& S);
void CheckSessionEnd(ScanState_T& S);
void DropBusyScriptCall(ScanState_T& S);
void ApplyClockSync(ScanState_T& S);
void SetSessionHighlight(ScanState_T& S);
void SetPendingCallHighlight(ScanState_T& S);
// The session becomes a fax call: fax name, flag, no address.
void MakeFaxCall(Session_T& Session);

// Remote identity and error lines of a connected call.
void ParseRemoteSystemLine(ScanState_T& S);
void ParseRemoteIdentity(ScanState_T& S);
void MatchExternalMailer(ScanState_T& S);
void DetectSessionError(ScanState_T& S);

// True when the line contains "FAX", "FCO", "Fax" or "Fco".
bool HasFaxWord(std::string_view Line);

} // namespace qv
