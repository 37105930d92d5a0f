#pragma once
// How a run ends from below its top. Nothing below `main` ends the process
// itself: a way out (the exit choice of an error box, the terminate
// semaphore, a signal, the terminal going away) raises "end requested, code
// N", and the program's next wait for a key unwinds to the top by throwing
// EndOfRun. Only the top runs the exit procedure, once, and returns the code
// from `main`, so everything the exit procedure uses is still alive then.
//
// The request is one atomic word: a signal handler and a watcher thread may
// raise it; the first request wins. Raising it wakes a wait for input (the
// terminal back end installs the wake-up).
namespace qv::platform {

// Thrown by the waits for a key (console.h) once an end is requested; caught
// only at the top of the program.
struct EndOfRun {
    int Code = 0;
};

// Raises the request; a later request keeps the first code. Safe in a signal
// handler and from any thread.
void RequestEnd(int Code);
bool EndRequested();
// The requested code (0 when none is requested).
int RequestedEndCode();

// Throws EndOfRun when an end is requested and the top has not begun to end.
void ThrowIfEndRequested();
// Raises the request and unwinds at once.
[[noreturn]] void EndRun(int Code);

// The top calls this before its exit procedure: from then on the waits no
// longer throw, so the exit procedure can flush keys and pause safely.
void BeginEnding();
bool Ending();

// Forgets the request and the ending (tests; a second run in one process).
void ResetEndRequest();

// Ends the main thread's current wait for input early, as if its time were
// up, so that it acts at once on what another thread raised (a watcher
// thread's request). Safe from any thread and in a signal handler.
void WakeWait();

// Installed by the terminal back end: interrupts a wait for input; must be
// async-signal safe (a write to a pipe). nullptr: none. RequestEnd and
// WakeWait call it.
using WakeFn = void (*)();
void SetEndWake(WakeFn Wake);

// Ends the main thread's current wait for input without asking for an end
// (a background thread of the threaded build raised a request the main
// thread acts on between waits). Safe from any thread.
void WakeInputWait();
// Whether a wake came since the last call (the waits take it).
bool TakeInputWake();

} // namespace qv::platform
