#pragma once
// The end of every run, in one place. The program has one way out, at its
// top: RunToEnd runs the program's body; every way the run ends below it
// (the exit choice of an error box, the terminate semaphore, a signal, the
// terminal going away; platform/end_request.h) unwinds to there, and the
// normal ends (the list's quit, -I, the help text, a batch run, a fatal
// error) return there. RunToEnd then runs the exit procedure exactly once
// and gives back the exit code, which `main` returns.
//
// Because the exit procedure runs before `main` returns, everything it uses
// (the console, the program log, the watchers, the configuration) is still
// alive: nothing of it runs from std::atexit. Nothing below the top calls
// std::exit.
//
// The exit procedure deletes this run's scratch files (QUORV.TMP, QUORV2.TMP
// and the numbered ones, each named for this run), closes the files, stops the
// watchers, gives the terminal back, shows the closing banner, prints the
// messages that never reached a screen, and writes the end line to the
// program log.
#include <exception>
#include <functional>

namespace qv {

// Runs Body as the whole program and then the exit procedure; the result is
// Body's exit code, or the code of the end requested below it. Any other
// exception passes on to std::terminate with the stack whole: the threaded
// build's run-time error report names the failing place from it, and the
// other build runs the exit procedure from there
// (RunExitProcedureOnUnhandledFailure).
int RunToEnd(const std::function<int()>& Body);

// For the build without the run-time error report: a failure that nothing
// handled (std::terminate) runs the exit procedure - the scratch files go,
// the end line is written, the terminal comes back - before the previous
// handler reports it and the program aborts. Memory that ran out
// (std::bad_alloc; platform/memory_reserve.h) is no such fault: it is said
// on the console and in the program log, and the run ends with exit code 2.
void RunExitProcedureOnUnhandledFailure();

// Only for a handler that cannot return to the top (a std::terminate handler,
// which must keep the stack for its report): runs the exit procedure and
// ends the process at once with Code.
[[noreturn]] void EndProgram(int Code);

// Arms the exit procedure: the next RunExitProcedure runs it (RunToEnd arms
// it; tests arm it themselves).
void InstallExitProcedure();

// Runs the exit procedure unless it already ran (since it was last armed).
void RunExitProcedure();

// Whether the exit procedure ran since it was last armed.
bool ExitProcedureDone();

// The buffered files the shutdown closes: the modules that keep one open
// across key waits (the scratch files QUORV.TMP and QUORV2.TMP, the template
// and the netmail text, the logs read) register the variable that holds its
// handle; a handle of 0 or less is not open. The program log is closed last,
// after its end line, and is not one of them.
void RegisterShutdownFile(int* Handle);
void UnregisterShutdownFile(int* Handle);

// Closes every registered file that is open (its handle becomes 0); errors
// are ignored.
void CloseAllFiles();

// The watchers' part of the shutdown: keys dropped, files closed; in an
// interactive run the watchers are stopped in their order (with -DEB each
// semaphore and new-mail watcher says so in the program log) and forgotten,
// and the screen is cleared.
void ShutdownWatchers();

} // namespace qv
