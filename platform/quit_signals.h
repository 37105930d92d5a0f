#pragma once
// The quit signals of a run without a terminal (a batch run from cron or a
// shell): SIGTERM, SIGHUP, SIGINT and SIGQUIT request the end of the run
// (platform/end_request.h, code 128 + the signal) instead of killing the
// process, so that the work stops at its next safe point and the program
// ends through its exit procedure, once, whatever signals follow the first.
//
// The first signal lets reads and writes under way go on. A later one
// changes nothing of the end (the first signal's code stands) but breaks off
// a call that waits on a slow file - a log that is a FIFO nobody writes, a
// lost network file system - so that the work reaches its safe point
// instead of hanging there. Signals that arrived together while held
// (quit_signal_hold.h) are one request; the exit procedure runs with them
// held. An interactive run gets the same from the terminal back end when the
// terminal opens.
namespace qv::platform {

// Installs the handlers; they stay for the rest of the process.
void RequestEndOnQuitSignals();

} // namespace qv::platform
