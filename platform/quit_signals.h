#pragma once
// The quit signals of a run without a terminal (a batch run from cron or a
// shell): SIGTERM, SIGHUP, SIGINT and SIGQUIT request the end of the run
// (platform/end_request.h, code 128 + the signal) instead of killing the
// process, so that the work stops at its next safe point and the program
// ends through its exit procedure. A second quit signal before that safe
// point ends the process at once (a read that hangs); signals that arrived
// together while held (quit_signal_hold.h) are one request. An interactive run
// gets the same from the terminal back end when the terminal opens.
namespace qv::platform {

// Installs the handlers; they stay for the rest of the process.
void RequestEndOnQuitSignals();

} // namespace qv::platform
