#pragma once
// The records one day of a task's mailer log is turned into: one Session_T per
// call, one FileEntry_T per transferred file of the session whose file list is
// built, and one TaskStat_T per task with the day's (or period's) counters.
//
// The tables are program-wide: the session builder and the day loader fill them,
// the viewer, templates, reports and statistics read them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/log_types.h"

namespace qv {

// Widths of the text fields; longer texts are cut to them when stored.
inline constexpr size_t SESSION_TIME_LEN = 8;
inline constexpr size_t SESSION_NAME_LEN = 35;
inline constexpr size_t SESSION_MAILER_LEN = 45;
inline constexpr size_t SESSION_PATH_LEN = 66;
inline constexpr size_t FILE_NAME_LEN = 66;

// A load holds every call of its day: memory is the only bound. Session
// numbers travel as signed 32-bit numbers (the session list returns a number
// or a negative command), so a table never grows past what they can name;
// entry 0 is a spare.
inline constexpr uint32_t MAX_SESSIONS = INT32_MAX;
// A session's file list holds at most this many files.
inline constexpr uint16_t MAX_SESSION_FILES = 2000;

inline constexpr uint8_t DIR_INBOUND = 1;
inline constexpr uint8_t DIR_OUTBOUND = 2;

// The cost of a session for which nothing was computed.
inline constexpr double COST_NOT_COMPUTED = -1.0;

struct Session_T {
    std::string StartTime;  // HH:MM:SS; sort key of the lists
    std::string SystemName; // remote system, "Online-User", fax call name...
    std::string Address;    // first remote address; BBS caller: level
    std::string Location;
    std::string SysopName;    // BBS caller: user name; fax: remote fax id
    std::string RemoteMailer; // no connect: the failure reason
    std::string OnlineTime;   // HH:MM:SS or "n/a"
    bool ErrorFlag = false;
    int64_t LogOffset = 0; // offset of the line that began the call
    uint8_t HighlightClass = 0;
    uint8_t Task = 0;      // the task whose mailer log holds the call
    uint8_t BbsTask = 255; // BBS caller: the task whose BBS log holds the visit
    uint8_t Direction = 0; // DIR_INBOUND or DIR_OUTBOUND
    double Cost = COST_NOT_COMPUTED;
    bool OnlineUser = false;
    bool FaxCall = false;
    bool Visible = false;
    uint32_t FilesReceived = 0;
    uint32_t FilesSent = 0;
    // 64-bit: one session can move more than 2 GiB.
    int64_t BytesReceived = 0;
    int64_t BytesSent = 0;
    int64_t SecondsReceiving = 0;
    int64_t SecondsSending = 0;
    std::string FaxFile;
    bool Connected = false;
    bool PasswordProtected = false;
};

enum transferdir_t : uint8_t { none = 0, recv = 1, sent = 2 };

struct FileEntry_T {
    std::string Name;
    int64_t Size = 0;
    int64_t Cps = 0; // 0 = unknown; any rate a log writes is kept whole
    transferdir_t Direction = none;
};

// Counters of one task. The counts are 32-bit so that a statistics period of
// many days cannot wrap them; the byte totals are 64-bit.
struct TaskStat_T {
    int64_t OnlineSecondsIn = 0;
    int64_t OnlineSecondsOut = 0;
    int64_t OnlineSecondsUser = 0;
    uint32_t CallsIn = 0;
    uint32_t CallsOut = 0;
    uint32_t OnlineUsers = 0;
    uint32_t ErrorsIn = 0;
    uint32_t ErrorsOut = 0;
    uint32_t NoConnectIn = 0;
    uint32_t NoConnectOut = 0;
    uint32_t FilesRecvIn = 0;
    uint32_t FilesSentIn = 0;
    uint32_t FilesRecvOut = 0;
    uint32_t FilesSentOut = 0;
    uint32_t FilesRecv = 0;
    uint32_t FilesSent = 0;
    int64_t RecvSecondsIn = 0;
    int64_t SendSecondsIn = 0;
    int64_t RecvSecondsOut = 0;
    int64_t SendSecondsOut = 0;
    int64_t RecvSeconds = 0;
    int64_t SendSeconds = 0;
    int64_t BytesRecvIn = 0;
    int64_t BytesSentIn = 0;
    int64_t BytesRecvOut = 0;
    int64_t BytesSentOut = 0;
    int64_t BytesRecv = 0;
    int64_t BytesSent = 0;
    double CostIn = 0;
    double CostOut = 0;
};

// Entries 1..SessionCount are valid; entry 0 is a spare record that exists for
// the whole run, so writes to "the current session" before the first session of
// a day land there and are never shown. After a load, entries 1..InboundCount
// are the inbound sessions and the rest the outbound ones.
extern std::vector<std::unique_ptr<Session_T>> SessionTable;
extern uint32_t SessionCount;
extern uint32_t InboundCount;
// A session or file record was refused during the current scan.
extern bool OutOfMemory;

// Entries 1..FileCount; entry FileCount is the one being filled.
extern std::vector<std::unique_ptr<FileEntry_T>> FileTable;
extern uint16_t FileCount;

extern TaskStat_T TaskStats[MAX_TASK_SLOTS];
extern TaskStat_T TotalStats;

// The current session: entry SessionCount (the spare while there is none).
// The scan asks for it on nearly every line: the usual case is inline.
Session_T& CurrentSessionSlow();
inline Session_T& CurrentSession() {
    if (SessionCount < SessionTable.size() && SessionTable[SessionCount]) {
        return *SessionTable[SessionCount];
    }
    return CurrentSessionSlow();
}

// Makes entry SessionCount + 1 a new zeroed record with Cost -1 and raises
// SessionCount. Refused (false, OutOfMemory set, nothing changed) when the table
// is full.
bool NewSessionRecord();
// Frees the current record (entry SessionCount) and lowers SessionCount.
void DiscardCurrentSession();
// Frees every session record (the spare stays); SessionCount := 0.
void FreeAllSessions();

// Frees the file records; FileCount := 1 with a new empty entry 1. Also resets
// the software-definition file signs (transfer parser).
void ClearFileList();
FileEntry_T& CurrentFileEntry();

void ClearStatistics();
// Adds the TaskStats of the configured task range into TotalStats (not cleared
// first).
void SumTaskStatistics(uint8_t BeginCount, uint8_t MaxTasks);
void AddTaskStat(TaskStat_T& Sum, const TaskStat_T& Add);
// Whether a byte or second sum of S was held at the 64-bit limit (the log's
// figures passed it): the figures built from it are not the log's.
bool HasHeldSum(const TaskStat_T& S);

// Stores Text into Field cut to Width characters.
void SetField(std::string& Field, std::string_view Text, size_t Width);

} // namespace qv
