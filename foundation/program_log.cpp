#include "foundation/program_log.h"

#include <atomic>
#include <thread>

#include "foundation/buf_file.h"
#include "foundation/date_format.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"

namespace qv {
namespace {

std::atomic_flag Busy = ATOMIC_FLAG_INIT;
int OwnLogHandle = 0;

// Holds the busy flag for one scope.
struct LogLock {
    LogLock() { LockProgramLog(); }
    ~LogLock() { UnlockProgramLog(); }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
};

} // namespace

void InitProgramLogUnit() {
    Busy.clear(std::memory_order_release);
}

void LockProgramLog() {
    while (Busy.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

void UnlockProgramLog() {
    Busy.clear(std::memory_order_release);
}

std::string FormatProgramLogLine(std::string_view Text, char Marker, const ClockReading_T& Now) {
    if (Text.empty()) return {};
    std::string Line;
    Line.reserve(23 + Text.size());
    Line += Marker;
    Line += ' ';
    Line += IntToStrZ(Now.Date.Day, 2);
    Line += ' ';
    Line += MonthAbbrev(Now.Date.Month, LANG_ENGLISH);
    Line += ' ';
    Line += IntToStrZ(Now.Time.Hour, 2);
    Line += ':';
    Line += IntToStrZ(Now.Time.Minute, 2);
    Line += ':';
    Line += IntToStrZ(Now.Time.Second, 2);
    Line += " QV   ";
    for (char C : Text) {
        auto B = static_cast<unsigned char>(C);
        Line += B < 32 || B == 127 ? ' ' : C;
    }
    return Line;
}

bool OpenProgramLog(std::string& OwnLogPath) {
    if (OwnLogPath.empty()) return false;
    std::string Path =
        OwnLogPath.find('/') == std::string::npos ? RunEnv.ProgramDir + OwnLogPath : OwnLogPath;
    int Handle = BufOpenAppend(Path);
    if (Handle <= 0) {
        ShowMessage(std::string(Lang("Unable to write log ", "Kann in das Log ")) + Path +
                    Lang(".", " nicht schreiben."));
        OwnLogPath.clear();
        return false;
    }
    LogLock Lock;
    if (OwnLogHandle > 0) BufClose(OwnLogHandle);
    OwnLogHandle = Handle;
    RunEnv.OwnLogOpen = 1;
    return true;
}

bool WriteProgramLog(std::string_view Text, char Marker) {
    LogLock Lock;
    if (!RunEnv.OwnLogOpen || OwnLogHandle <= 0) return true;
    std::string Line = FormatProgramLogLine(Text, Marker, ReadClock());
    return BufWriteLn(OwnLogHandle, Line) && BufFlush(OwnLogHandle);
}

void CloseProgramLog() {
    LogLock Lock;
    if (OwnLogHandle > 0) BufClose(OwnLogHandle);
    OwnLogHandle = 0;
    RunEnv.OwnLogOpen = 0;
}

} // namespace qv
