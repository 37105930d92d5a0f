#pragma once
// Completing sessions from the other logs: a human caller handed to the BBS is
// looked up in the BBS log, a fax call in the fax log (BGFAX or T-Mail text
// logs, or the binary ZFAX log). The other log is searched by time: a
// bisection on the file position, then a short walk to the first line of the
// window after the session's start.
#include <cstdint>
#include <string>

#include "foundation/date.h"

namespace qv {

class LogReader;
struct ScanState_T;
struct Session_T;

inline constexpr uint8_t SEARCH_BBS_LOG = 1;
inline constexpr uint8_t SEARCH_FAX_LOG = 2;

// The missing BBS log was already reported for this log read.
extern bool BbsLogMissingReported;
// The configured BBS logs that a load needed for a caller and could not
// open (since LoadDay or LoadPeriod began): what was loaded lacks their
// callers' names and times.
extern uint8_t BbsLogsUnread;

// A task whose BBS log is read by a BBS code the program does not know: its
// callers would stand without names whether the day had one or not, so the
// task is reported once for this log read and counted in BbsLogsUnread, as
// an unknown mailer code fails its task. True when it was.
bool FailUnknownBbsCode(uint8_t Task, uint16_t Month);

void MarkOnlineUser(ScanState_T& S);
void LookUpBbsCaller(ScanState_T& S);
void LookUpFaxLog(ScanState_T& S);
void ParseFaxLine(ScanState_T& S);

// Positions the open log at the first line of Session's window (180 seconds
// after its start in a BBS log, 30 in a fax log) on Day; Line holds that line
// and the position is after it. False when there is none.
bool FindSessionInLog(LogReader& Log, std::string& Line, const Session_T& Session, uint8_t Mode,
                      uint8_t LogType, const Date_T& Day);

// One line of a BBS visit; true at the end of the visit.
bool ParseBbsUserLine(const std::string& Line, Session_T& Session, bool& SeparatorSeen);

} // namespace qv
