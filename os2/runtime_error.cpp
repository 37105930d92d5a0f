#include "os2/runtime_error.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <filesystem>
#include <initializer_list>
#include <ios>
#include <mutex>
#include <new>
#include <pthread.h>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"
#include "platform/end_request.h"
#include "viewer/shutdown.h"

namespace qv::os2 {

namespace {

constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";

std::mutex PostedMutex;
std::exception_ptr Posted; // under PostedMutex
std::atomic<bool> AnyPosted{false};
std::thread::id MainThread;
std::terminate_handler Previous = nullptr;

int IoErrorCode(int Errno) {
    switch (Errno) {
    case ENOENT:
        return 2;
    case EACCES:
    case EPERM:
        return 5;
    case ENOSPC:
    case EFBIG:
        return 101;
    default:
        return 100;
    }
}

bool InRunTimeLibrary(const char* File) {
    if (File == nullptr) return true;
    const std::string_view Name = File;
    for (std::string_view Library :
         {"libstdc++", "libgcc", "libc.so", "libc++", "libtsan", "libasan", "libubsan"})
        if (Name.find(Library) != std::string_view::npos) return true;
    return false;
}

// Where the failure happened, as an offset into the program's own image (so
// that it names the same instruction in every run): the first frame of the
// program below the run time's own frames that lead to this handler. The
// stack is still whole when nothing caught the failure.
uint32_t FailingAddress() {
    std::array<void*, 64> Frames{};
    const int Count = backtrace(Frames.data(), static_cast<int>(Frames.size()));
    bool PastRunTime = false;
    for (int I = 0; I < Count; ++I) {
        Dl_info Info{};
        if (dladdr(Frames[I], &Info) == 0) continue;
        if (InRunTimeLibrary(Info.dli_fname)) {
            PastRunTime = true;
            continue;
        }
        if (!PastRunTime) continue;
        const auto Pc = reinterpret_cast<uintptr_t>(Frames[I]);
        const auto Base = reinterpret_cast<uintptr_t>(Info.dli_fbase);
        // A return address points after the call: step back into it.
        return static_cast<uint32_t>(Pc - Base - 1);
    }
    return 0;
}

void AcceptQuitSignals() {
    sigset_t Quit;
    sigemptyset(&Quit);
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
        sigaddset(&Quit, Signal);
    pthread_sigmask(SIG_UNBLOCK, &Quit, nullptr);
}

void ShowReport(int Code, uint32_t Address) {
    try {
        ShowMessage(RuntimeErrorText(Code, Address), EXIT_RUNTIME_ERROR);
    } catch (const platform::EndOfRun&) {
        // Alt+X in the box: the program ends anyway.
    }
}

[[noreturn]] void OnTerminate() {
    // Only the main thread may show a box and end the program; the background
    // threads hand their failures over and never get here with one.
    if (std::this_thread::get_id() != MainThread) {
        if (Previous != nullptr) Previous();
        std::abort();
    }
    // A failure inside the report itself ends the program at once.
    std::set_terminate([] { std::_Exit(EXIT_RUNTIME_ERROR); });
    const int Code = RuntimeErrorCode(std::current_exception());
    const uint32_t Address = FailingAddress();
    // Nothing unwinds from here: the waits must not throw, and the exit
    // procedure runs with every frame still standing.
    platform::BeginEnding();
    // Nothing unwound either: a failure thrown while the signals were held
    // (a background thread being started) would keep them held, and a quit
    // signal or a closed terminal could not end the box.
    AcceptQuitSignals();
    ShowReport(Code, Address);
    // A signal or a terminal that went away while the box stood ends the
    // program with its own code.
    EndProgram(platform::EndRequested() ? platform::RequestedEndCode() : EXIT_RUNTIME_ERROR);
}

} // namespace

std::string HexLong(uint32_t Value) {
    std::string Text(8, '0');
    for (int I = 7; I >= 0; --I, Value >>= 4)
        Text[static_cast<size_t>(I)] = HEX_DIGITS[Value & 15];
    return Text;
}

std::string HexWord(uint16_t Value) {
    return HexLong(Value).substr(4);
}

std::string RuntimeErrorText(int Code, uint32_t Address) {
    const std::string Number = IntToStrZ(Code, 1);
    if (RunEnv.German)
        return "Laufzeitfehler " + Number + " bei " + HexLong(Address) +
               ".\rBitte informieren Sie den Autor \x81"
               "ber diesen Fehler.";
    return "Runtime error " + Number + " at " + HexLong(Address) +
           ".\rPlease inform the author about this error.";
}

int RuntimeErrorCode(const std::exception_ptr& Failure) {
    if (!Failure) return 217;
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        return 203;
    } catch (const std::filesystem::filesystem_error& E) {
        return IoErrorCode(E.code().value());
    } catch (const std::ios_base::failure&) {
        return 100;
    } catch (const std::system_error& E) {
        return E.code().category() == std::generic_category() ||
                       E.code().category() == std::system_category()
                   ? IoErrorCode(E.code().value())
                   : 217;
    } catch (const std::out_of_range&) {
        return 201;
    } catch (const std::length_error&) {
        return 201;
    } catch (const std::overflow_error&) {
        return 215;
    } catch (...) {
        return 217;
    }
}

void InstallRuntimeErrorReport() {
    MainThread = std::this_thread::get_id();
    const std::terminate_handler Was = std::set_terminate(OnTerminate);
    if (Was != OnTerminate) Previous = Was;
}

void PostFailure(std::exception_ptr Failure) {
    std::lock_guard Guard(PostedMutex);
    if (!Posted) Posted = std::move(Failure);
    AnyPosted = true;
}

bool FailurePosted() {
    return AnyPosted.load();
}

void RethrowPostedFailure() {
    if (!AnyPosted.load()) return;
    std::exception_ptr Failure;
    {
        std::lock_guard Guard(PostedMutex);
        Failure = std::exchange(Posted, nullptr);
        AnyPosted = false;
    }
    if (Failure) std::rethrow_exception(Failure);
}

} // namespace qv::os2
