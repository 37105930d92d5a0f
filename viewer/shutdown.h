#pragma once
// The end of every run: the exit procedure runs exactly once, on whatever
// way the program ends (the normal end, -I, the help text, a batch run, the
// terminate semaphore, the exit choice of an error box, a fatal error).
// It deletes the scratch files, closes the files, stops the watchers, gives
// the terminal back, shows the closing banner and writes the end line to
// the program log.
namespace qv {

// Chains the exit procedure into the program's end (std::atexit, once per
// process) and arms it: the next end of the program runs it once.
void InstallExitProcedure();

// Runs the exit procedure unless it already ran (since it was last armed).
void RunExitProcedure();

// Whether the exit procedure ran since it was last armed.
bool ExitProcedureDone();

// Runs the exit procedure and ends the process with Code.
[[noreturn]] void EndProgram(int Code);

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
