#include "viewer/shutdown.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "analysis/index_file.h"
#include "analysis/temp_files.h"
#include "config/config_records.h"
#include "foundation/buf_file.h"
#include "foundation/file_utils.h"
#include "foundation/keyboard.h"
#include "foundation/message_box.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "foundation/screen.h"
#include "output/cut_lock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "platform/memory_reserve.h"
#include "platform/quit_signal_hold.h"
#include "viewer/banner.h"
#include "viewer/buffers.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"
#include "viewer/watcher_callbacks.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

// True when no run of ProgramDir holds the cut lock (or none ever cut there);
// Lock then keeps a cut from starting until it is let go.
bool NoCutRunning(const std::string& ProgramDir, FileLock& Lock) {
    const LockWait_T Got =
        Lock.Take(ProgramDir + CUT_LOCK_FILE, std::chrono::milliseconds(0), false);
    return Got.Taken || Got.Errno == ENOENT;
}

constexpr int CLOSING_BANNER_PAUSE_MS = 500;

std::vector<int*> ShutdownFiles;
bool Armed = false;
bool Done = false;

template <class T> void ResumeIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Resume();
}

template <class T> void StopIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Stop();
}

// Stops and waits for one watcher; with -DEB the semaphore and new-mail
// watchers leave a line in the program log.
template <class T> void StopAndWaitIf(const std::unique_ptr<T>& Thread, const char* DebugName) {
    if (!Thread) return;
    Thread->StopAndWait();
    if (DebugMode && DebugName != nullptr)
        WriteProgramLog(std::string(DebugName) + " beendet: " + std::to_string(Thread->ThreadId),
                        LOG_INFO);
}

template <class T> void Forget(std::unique_ptr<T>& Thread) {
    if (!Thread) return;
    Keyboard.RemoveTimer(Thread.get());
    Thread.reset();
}

std::terminate_handler BeforeUnhandledFailure = nullptr;

bool IsOutOfMemory(const std::exception_ptr& Failure) {
    if (!Failure) return platform::MemoryRanOut();
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Memory ran out: no fault of the program to report, but a run that could
// not do its work. The reserve given back when it ran out pays for the
// exit procedure and for saying so, in the program log, then on the console
// once the terminal is given back.
[[noreturn]] void EndOutOfMemory() {
    const char* Text =
        Lang("Out of memory: the run ends here.", "Nicht genug Speicher: der Lauf endet hier.");
    WriteProgramLog(Text, LOG_ERROR);
    RunExitProcedure();
    WriteFailureLine(Text);
    std::exit(EXIT_BATCH_FAILED);
}

[[noreturn]] void OnUnhandledFailure() {
    // A failure inside the exit procedure itself ends the program at once.
    std::set_terminate([] { std::abort(); });
    platform::BeginEnding();
    const platform::QuitSignalHold Hold;
    if (IsOutOfMemory(std::current_exception())) EndOutOfMemory();
    RunExitProcedure();
    if (BeforeUnhandledFailure != nullptr) BeforeUnhandledFailure();
    std::abort();
}

} // namespace

void RunExitProcedureOnUnhandledFailure() {
    const std::terminate_handler Was = std::set_terminate(OnUnhandledFailure);
    if (Was != OnUnhandledFailure) BeforeUnhandledFailure = Was;
}

int RunToEnd(const std::function<int()>& Body) {
    InstallExitProcedure();
    int Code = 0;
    try {
        Code = Body();
        // An end asked for that no wait or safe point acted on (a signal
        // during the last step of a batch run) still decides the code.
        if (platform::EndRequested()) Code = platform::RequestedEndCode();
    } catch (const platform::EndOfRun& End) {
        Code = End.Code;
    }
    // From here on a wait for a key no longer unwinds: the exit procedure
    // drops keys and pauses without being cut short by a further signal,
    // and the quit signals are held until it is done: it runs once, to its
    // end, whatever signals come meanwhile.
    platform::BeginEnding();
    const platform::QuitSignalHold Hold;
    // A batch run that a signal ended says so where cron looks, also when
    // the signal came after the work was done.
    if (Code > 128 && RunEnv.WorkMode == ModeAuto) {
        const std::string Text =
            Lang("The run was ended by signal ", "Der Lauf wurde durch Signal ") +
            std::to_string(Code - 128) + Lang(".", " beendet.");
        WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    }
    RunExitProcedure();
    return Code;
}

void EndProgram(int Code) {
    platform::BeginEnding();
    const platform::QuitSignalHold Hold;
    RunExitProcedure();
    std::exit(Code);
}

void InstallExitProcedure() {
    Armed = true;
    Done = false;
}

bool ExitProcedureDone() {
    return Done;
}

void RegisterShutdownFile(int* Handle) {
    if (Handle != nullptr &&
        std::find(ShutdownFiles.begin(), ShutdownFiles.end(), Handle) == ShutdownFiles.end())
        ShutdownFiles.push_back(Handle);
}

void UnregisterShutdownFile(int* Handle) {
    std::erase(ShutdownFiles, Handle);
}

void CloseAllFiles() {
    for (int* Handle : ShutdownFiles) {
        if (*Handle > 0) BufClose(*Handle);
        *Handle = 0;
    }
}

void ShutdownWatchers() {
    console::TextAttr = 7;
    // Keys typed ahead are dropped here, so the shell never runs them.
    if (console::IsOpen()) Keyboard.Flush();
    CloseAllFiles();
    RemoveTerminateGate();
    if (RunEnv.WorkMode == ModeAuto) return;

    // A paused watcher of the threaded build must run to see its stop.
    ResumeIf(TestForRereadSemaThread);
    ResumeIf(TestForNewMaiThread);
    ResumeIf(TestForReindexSemaThread);

    StopIf(TestForEndSemaThread);
    StopIf(TestForRereadSemaThread);
    StopIf(TestForReindexSemaThread);
    StopIf(TestForNewMaiThread);
    StopIf(ScreenSaverTimer);
    StopIf(ClockThread);

    StopAndWaitIf(TestForEndSemaThread, "TestForEndSemaThread");
    StopAndWaitIf(TestForRereadSemaThread, "TestForRereadSemaThread");
    StopAndWaitIf(TestForReindexSemaThread, "TestForReindexSemaThread");
    StopAndWaitIf(TestForNewMaiThread, "TestForNewMaiThread");
    StopAndWaitIf(ScreenSaverTimer, nullptr);
    StopAndWaitIf(ClockThread, nullptr);

    Forget(TestForEndSemaThread);
    Forget(TestForRereadSemaThread);
    Forget(TestForReindexSemaThread);
    Forget(TestForNewMaiThread);
    Forget(ScreenSaverTimer);
    Forget(ClockThread);

    if (console::IsOpen()) {
        console::TextAttr = 7;
        console::ClrScr();
        console::Refresh();
    }
}

void RunExitProcedure() {
    if (Done || !Armed) return;
    Done = true;

    // This run's scratch files only: another run in the same directory may
    // still be using its own.
    if (!RunEnv.ProgramDir.empty()) {
        DeleteFile(OwnScratchName(RunEnv.ProgramDir, "QUORV"));
        DeleteFile(OwnScratchName(RunEnv.ProgramDir, "QUORV2"));
        DeleteFile(OwnScratchName(RunEnv.ProgramDir, SCREEN_OUTPUT_STEM));
    }
    // Removed only when empty, and not while another run of this program
    // directory cuts a log: its journal and archive copy are about to go there.
    if (!RunEnv.TempDir.empty()) {
        // Held over the rmdir: a cut that starts meanwhile makes its
        // directory again only once the lock is let go.
        FileLock CutLock;
        if (NoCutRunning(RunEnv.ProgramDir, CutLock)) rmdir(DelBackslash(RunEnv.TempDir).c_str());
    }

    const bool HadTerminal = console::IsOpen();
    ShutdownWatchers();
    if (!RunEnv.DetectLines) Screen.RestoreVideoMode();
    // The terminal goes back as it was found before the banner, which then
    // stays readable in the shell.
    if (HadTerminal) {
        console::Close();
        if (Options.ShowClosingBanner) WriteBatchBanner();
        platform::CurrentClock().SleepMs(CLOSING_BANNER_PAUSE_MS);
    }
    // What never reached a screen (the run ended before it opened) is said
    // on the console now.
    WriteDeferredMessages();

    FreeConfigLists();
    FreeBuffers();
    FreeIndexTable();

    WriteProgramLog(ProgramTitle + Lang(" terminated", " beendet"), LOG_INFO);
    CloseProgramLog();
}

} // namespace qv
