#include "analysis/session.h"

#include "analysis/transfer_line.h"
#include "foundation/numbers.h"

namespace qv {

std::vector<std::unique_ptr<Session_T>> SessionTable;
uint32_t SessionCount = 0;
uint32_t InboundCount = 0;
bool OutOfMemory = false;

std::vector<std::unique_ptr<FileEntry_T>> FileTable;
uint16_t FileCount = 0;

TaskStat_T TaskStats[MAX_TASK_SLOTS];
TaskStat_T TotalStats;

namespace {

// Records freed by the last load, kept for the next: a statistics period frees
// and fills the table once a day, a few thousand records each time. A record
// taken from here is reset to a new one; none is ever in the table twice.
std::vector<std::unique_ptr<Session_T>> FreedRecords;

void Recycle(std::unique_ptr<Session_T>& Record) {
    if (Record) {
        FreedRecords.push_back(std::move(Record));
    }
}

void EnsureSpare() {
    if (SessionTable.empty()) {
        SessionTable.push_back(std::make_unique<Session_T>());
    }
}

} // namespace

Session_T& CurrentSessionSlow() {
    EnsureSpare();
    if (SessionCount >= SessionTable.size() || !SessionTable[SessionCount]) {
        return *SessionTable[0];
    }
    return *SessionTable[SessionCount];
}

bool NewSessionRecord() {
    EnsureSpare();
    if (SessionCount >= MAX_SESSIONS) {
        OutOfMemory = true;
        return false;
    }
    ++SessionCount;
    if (SessionTable.size() <= SessionCount) {
        SessionTable.resize(SessionCount + 1);
    }
    std::unique_ptr<Session_T>& slot = SessionTable[SessionCount];
    if (!slot && !FreedRecords.empty()) {
        slot = std::move(FreedRecords.back());
        FreedRecords.pop_back();
    }
    if (slot) {
        // Copied from a blank record: the texts keep their buffers, and no
        // record is built and torn down for each session.
        static const Session_T BLANK;
        *slot = BLANK;
    } else {
        slot = std::make_unique<Session_T>();
    }
    return true;
}

void DiscardCurrentSession() {
    if (SessionCount == 0) {
        return;
    }
    Recycle(SessionTable[SessionCount]);
    --SessionCount;
}

void FreeAllSessions() {
    EnsureSpare();
    for (size_t i = 1; i < SessionTable.size(); ++i) {
        Recycle(SessionTable[i]);
    }
    SessionTable.resize(1);
    SessionCount = 0;
    InboundCount = 0;
}

void ClearFileList() {
    FileTable.clear();
    FileTable.resize(2);
    FileTable[1] = std::make_unique<FileEntry_T>();
    FileCount = 1;
    ResetFileSignFlags();
}

FileEntry_T& CurrentFileEntry() {
    if (FileCount == 0 || FileCount >= FileTable.size() || !FileTable[FileCount]) {
        ClearFileList();
    }
    return *FileTable[FileCount];
}

void ClearStatistics() {
    for (auto& s : TaskStats) {
        s = TaskStat_T{};
    }
    TotalStats = TaskStat_T{};
}

void AddTaskStat(TaskStat_T& Sum, const TaskStat_T& Add) {
    AddSaturating(Sum.OnlineSecondsIn, Add.OnlineSecondsIn);
    AddSaturating(Sum.OnlineSecondsOut, Add.OnlineSecondsOut);
    AddSaturating(Sum.OnlineSecondsUser, Add.OnlineSecondsUser);
    Sum.CallsIn += Add.CallsIn;
    Sum.CallsOut += Add.CallsOut;
    Sum.OnlineUsers += Add.OnlineUsers;
    Sum.ErrorsIn += Add.ErrorsIn;
    Sum.ErrorsOut += Add.ErrorsOut;
    Sum.NoConnectIn += Add.NoConnectIn;
    Sum.NoConnectOut += Add.NoConnectOut;
    Sum.FilesRecvIn += Add.FilesRecvIn;
    Sum.FilesSentIn += Add.FilesSentIn;
    Sum.FilesRecvOut += Add.FilesRecvOut;
    Sum.FilesSentOut += Add.FilesSentOut;
    Sum.FilesRecv += Add.FilesRecv;
    Sum.FilesSent += Add.FilesSent;
    AddSaturating(Sum.RecvSecondsIn, Add.RecvSecondsIn);
    AddSaturating(Sum.SendSecondsIn, Add.SendSecondsIn);
    AddSaturating(Sum.RecvSecondsOut, Add.RecvSecondsOut);
    AddSaturating(Sum.SendSecondsOut, Add.SendSecondsOut);
    AddSaturating(Sum.RecvSeconds, Add.RecvSeconds);
    AddSaturating(Sum.SendSeconds, Add.SendSeconds);
    AddSaturating(Sum.BytesRecvIn, Add.BytesRecvIn);
    AddSaturating(Sum.BytesSentIn, Add.BytesSentIn);
    AddSaturating(Sum.BytesRecvOut, Add.BytesRecvOut);
    AddSaturating(Sum.BytesSentOut, Add.BytesSentOut);
    AddSaturating(Sum.BytesRecv, Add.BytesRecv);
    AddSaturating(Sum.BytesSent, Add.BytesSent);
    Sum.CostIn += Add.CostIn;
    Sum.CostOut += Add.CostOut;
}

void SumTaskStatistics(uint8_t BeginCount, uint8_t MaxTasks) {
    // The loop bound is computed in int so that a range reaching task 49 (or a
    // bad configuration past it) ends instead of wrapping.
    int last = int(BeginCount) + int(MaxTasks) - 1;
    for (int t = BeginCount; t <= last && t < MAX_TASK_SLOTS; ++t) {
        AddTaskStat(TotalStats, TaskStats[t]);
    }
}

bool HasHeldSum(const TaskStat_T& S) {
    for (const int64_t V :
         {S.OnlineSecondsIn, S.OnlineSecondsOut, S.OnlineSecondsUser, S.RecvSecondsIn,
          S.SendSecondsIn, S.RecvSecondsOut, S.SendSecondsOut, S.RecvSeconds, S.SendSeconds,
          S.BytesRecvIn, S.BytesSentIn, S.BytesRecvOut, S.BytesSentOut, S.BytesRecv, S.BytesSent})
        if (V == INT64_MAX || V == INT64_MIN) return true;
    return false;
}

void SetField(std::string& Field, std::string_view Text, size_t Width) {
    Field.assign(Text.substr(0, Width));
}

} // namespace qv
