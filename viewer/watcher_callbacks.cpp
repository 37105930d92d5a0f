#include "viewer/watcher_callbacks.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "config/colors.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "foundation/keyboard.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "foundation/timer.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "viewer/screen_saver.h"
#include "viewer/viewer_state.h"
#include "viewer/watchers.h"

namespace fs = std::filesystem;

namespace qv {

bool NewMailShown = false;

namespace {

constexpr size_t MSG_FROM_OFFSET = 0;
constexpr size_t MSG_TO_OFFSET = 36;
constexpr size_t MSG_NAME_FIELD = 36;
constexpr size_t MSG_ATTR_OFFSET = 186;
constexpr size_t MSG_MIN_SIZE = 188; // up to and with the attribute word
constexpr uint16_t ATTR_RECEIVED = 4;
constexpr uint16_t ATTR_LOCAL = 256;

// The titles every build of the program puts in the from-name of the
// reports it sends.
constexpr std::array<std::string_view, 3> BUILD_TITLES = {"Quorvel386 v1.40a6", "Quorvel/2 v1.40a6",
                                                          "Quorvel v1.40a6"};

SemaphoreWatch_T RereadWatch;
SemaphoreWatch_T TerminateWatch;
SemaphoreWatch_T ReindexWatch;

uint16_t ClockShownHour = 0;
uint16_t ClockShownMinute = 0;
uint16_t ClockShownSecond = 0;

std::function<void()> TerminateAction;

struct MsgHeaderFields_T {
    std::string FromName;
    std::string ToName;
    uint16_t Attributes = 0;
};

std::string NameField(const char* Bytes) {
    size_t Length = 0;
    while (Length < MSG_NAME_FIELD && Bytes[Length] != '\0')
        ++Length;
    return std::string(Bytes, Length);
}

// The header fields the mark needs; false when the file is shorter than the
// attribute word (a message still being written) or cannot be read.
bool ReadHeaderFields(const fs::path& File, MsgHeaderFields_T& Fields) {
    std::ifstream In(File, std::ios::binary);
    if (!In) return false;
    std::array<char, MSG_MIN_SIZE> Bytes{};
    In.read(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (static_cast<size_t>(In.gcount()) < MSG_MIN_SIZE) return false;
    Fields.FromName = NameField(Bytes.data() + MSG_FROM_OFFSET);
    Fields.ToName = NameField(Bytes.data() + MSG_TO_OFFSET);
    Fields.Attributes =
        static_cast<uint16_t>(static_cast<uint8_t>(Bytes[MSG_ATTR_OFFSET]) |
                              static_cast<uint8_t>(Bytes[MSG_ATTR_OFFSET + 1]) << 8);
    return true;
}

// A report this program wrote: made here (Local) and sent in its own name.
bool IsOwnMessage(const MsgHeaderFields_T& Fields) {
    if ((Fields.Attributes & ATTR_LOCAL) == 0) return false;
    if (!ProgramTitle.empty() && Fields.FromName == ProgramTitle.substr(0, MSG_NAME_FIELD - 1))
        return true;
    for (std::string_view Title : BUILD_TITLES)
        if (Fields.FromName == Title) return true;
    return false;
}

bool IsMsgName(const std::string& Name) {
    return Name.size() > 4 && UpCaseAscii(std::string_view(Name).substr(Name.size() - 4)) == ".MSG";
}

// The number a name begins with; false when it begins with no digit.
bool LeadingNumber(const std::string& Name, uint64_t& Number) {
    Number = 0;
    size_t Digits = 0;
    while (Digits < Name.size() && Name[Digits] >= '0' && Name[Digits] <= '9') {
        if (Number < (uint64_t{1} << 40))
            Number = Number * 10 + static_cast<uint64_t>(Name[Digits] - '0');
        ++Digits;
    }
    return Digits > 0;
}

// The stored messages of Dir in directory order (anything but directories).
template <class Visit> void ForEachMessage(const std::string& Dir, Visit&& Visitor) {
    std::error_code Error;
    fs::directory_iterator It(Dir, Error), End;
    for (; !Error && It != End; It.increment(Error)) {
        const std::string Name = It->path().filename().string();
        if (!IsMsgName(Name)) continue;
        std::error_code TypeError;
        if (It->is_directory(TypeError)) continue;
        if (Visitor(It->path(), Name)) return;
    }
}

bool NewMailByName(const std::string& Dir) {
    const std::string Sysop = UpCaseAscii(CfgStrings.SysopName);
    bool Found = false;
    ForEachMessage(Dir, [&](const fs::path& Path, const std::string&) {
        MsgHeaderFields_T Fields;
        if (!ReadHeaderFields(Path, Fields)) return false;
        if ((Fields.Attributes & ATTR_RECEIVED) != 0) return false;
        if (UpCaseAscii(Fields.ToName) != Sysop || IsOwnMessage(Fields)) return false;
        Found = true;
        return true;
    });
    return Found;
}

// The "lastread" file of Dir in whatever case it is spelt; empty when none.
std::string FindLastRead(const std::string& Dir) {
    std::error_code Error;
    fs::directory_iterator It(Dir, Error), End;
    for (; !Error && It != End; It.increment(Error))
        if (UpCaseAscii(It->path().filename().string()) == "LASTREAD") return It->path().string();
    return {};
}

// Nothing when the lastread file cannot be read.
bool NewMailByLastRead(const std::string& Dir, bool& Found) {
    const std::string LastReadPath = FindLastRead(Dir);
    if (LastReadPath.empty()) return false;
    std::ifstream In(LastReadPath, std::ios::binary);
    std::array<char, 2> Bytes{};
    if (!In.read(Bytes.data(), 2)) return false;
    const uint64_t LastRead =
        static_cast<uint8_t>(Bytes[0]) | static_cast<uint16_t>(static_cast<uint8_t>(Bytes[1]) << 8);
    Found = false;
    ForEachMessage(Dir, [&](const fs::path& Path, const std::string& Name) {
        uint64_t Number = 0;
        if (!LeadingNumber(Name, Number) || Number <= LastRead) return false;
        MsgHeaderFields_T Fields;
        if (ReadHeaderFields(Path, Fields) && IsOwnMessage(Fields)) return false;
        Found = true;
        return true;
    });
    return true;
}

void ShowNewMailMark(bool On) {
    if (!console::IsOpen()) return;
    if (On) {
        if (RunEnv.German)
            console::WriteAt(66, 3, "Neue Mail", Colors.StateItem);
        else
            console::WriteAt(67, 3, "New Mail", Colors.StateItem);
    } else {
        console::WriteAt(66, 3, std::string(9, '\xCD'), Colors.StateWindow);
    }
}

void ReportStuckSemaphore(const std::string& Path, int Error) {
    WriteProgramLog(
        std::string(Lang("Cannot delete semaphore ", "Kann Semaphore ")) + Path +
            Lang(" (", " nicht l\x94schen (") + std::strerror(Error) +
            Lang("); ignored until it is removed", "); bis sie entfernt wird, nicht beachtet"),
        LOG_ERROR);
}

// A duty polled on the thread that waits for keys: there, and only there, a
// terminate request ends the program.
class TerminateGate_T : public Thread_T {
  public:
    TerminateGate_T() { State = Thread_Started; }
    void Poll() override { ActOnTerminateRequest(); }
    // Acts as soon as a request stands; otherwise time alone never wakes it.
    int64_t MsUntilDue(int64_t /*NowMs*/) const override {
        return TerminateRequested ? 0 : NOT_DUE;
    }
};

std::unique_ptr<TerminateGate_T> TerminateGate;

} // namespace

std::string SemaphorePath(std::string_view Configured) {
    if (Configured.empty()) return {};
    const std::string Path = SettingPath(Configured);
    if (Path.find('/') != std::string::npos) return Path;
    return RunEnv.ProgramDir + Path;
}

bool ConsumeSemaphore(const std::string& Path, SemaphoreWatch_T& Watch, SemaphoreDelete_T Delete) {
    if (Path.empty()) return false;
    struct stat Info {};
    // lstat: a link of that name is the semaphore itself; it is removed, and
    // whatever it points to is never touched.
    if (lstat(Path.c_str(), &Info) != 0 || S_ISDIR(Info.st_mode)) {
        Watch.Stuck = false;
        return false;
    }
    if (Watch.Stuck) return false;
    const int Error = Delete != nullptr ? Delete(Path) : DeleteFile(Path);
    if (Error == 0 || Error == ENOENT) return true;
    ReportStuckSemaphore(Path, Error);
    Watch.Stuck = true;
    return false;
}

bool CheckNewMail() {
    const std::string& Configured = CfgStrings.NewmailDir == "/" || CfgStrings.NewmailDir.empty()
                                        ? CfgStrings.NetmailDir
                                        : CfgStrings.NewmailDir;
    const std::string Dir = AddBackslash(SettingPath(Configured));
    bool Found = false;
    if (Options.NewMailScanFlags) {
        Found = NewMailByName(Dir);
    } else if (!NewMailByLastRead(Dir, Found)) {
        return NewMailShown;
    }
    if (Found && !NewMailShown) ShowNewMailMark(true);
    if (!Found && NewMailShown) ShowNewMailMark(false);
    NewMailShown = Found;
    return Found;
}

void OnNewMailTimer() {
    CheckNewMail();
}

void OnRereadTimer() {
    if (ConsumeSemaphore(SemaphorePath(CfgStrings.RereadSema), RereadWatch)) RereadRequested = true;
}

void OnTerminateTimer() {
    if (ConsumeSemaphore(SemaphorePath(CfgStrings.TerminateSema), TerminateWatch))
        TerminateRequested = true;
}

void OnReindexTimer() {
    if (ConsumeSemaphore(SemaphorePath(CfgStrings.ReindexSema), ReindexWatch))
        ReindexRequested = true;
}

void OnClockTimer() {
    if (RunEnv.WorkMode == ModeAuto || !console::IsOpen()) return;
    const Time_T Now = GetCurrentTime();
    auto Show = [](uint16_t Value, uint16_t& Shown, int Column) {
        if (Value == Shown) return;
        const char Digits[3] = {static_cast<char>('0' + Value / 10 % 10),
                                static_cast<char>('0' + Value % 10), '\0'};
        console::WriteAt(Column, 1, Digits, Colors.DesktopTime);
        Shown = Value;
    };
    Show(Now.Hour, ClockShownHour, 72);
    Show(Now.Minute, ClockShownMinute, 75);
    Show(Now.Second, ClockShownSecond, 78);
}

void ResetClockShown() {
    ClockShownHour = ClockShownMinute = ClockShownSecond = 0;
}

void ResetWatcherState() {
    RereadWatch = TerminateWatch = ReindexWatch = SemaphoreWatch_T{};
    NewMailShown = false;
    ResetClockShown();
}

void SetTerminateAction(std::function<void()> Action) {
    TerminateAction = std::move(Action);
}

void ActOnTerminateRequest() {
    if (!TerminateRequested) return;
    if (TerminateAction) {
        TerminateAction();
        return;
    }
    platform::EndRun(0);
}

void InstallWatcherCallbacks() {
    WatcherCallbacks.NewMail = OnNewMailTimer;
    WatcherCallbacks.Reread = OnRereadTimer;
    WatcherCallbacks.Terminate = OnTerminateTimer;
    WatcherCallbacks.Reindex = OnReindexTimer;
    WatcherCallbacks.Clock = OnClockTimer;
    WatcherCallbacks.ScreenSaver = OnScreenSaver;
    if (!TerminateGate) TerminateGate = std::make_unique<TerminateGate_T>();
    Keyboard.RemoveTimer(TerminateGate.get());
    Keyboard.AddTimer(TerminateGate.get());
}

void RemoveTerminateGate() {
    if (!TerminateGate) return;
    Keyboard.RemoveTimer(TerminateGate.get());
    TerminateGate.reset();
}

} // namespace qv
