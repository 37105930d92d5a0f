#pragma once
// Programs with a window of their own, started beside the threaded viewer
// without waiting for them (the fax viewer on a graphical desktop). Around
// the start the four watchers are paused, so that none of them reacts to a
// file the program is about to change.
#include <string>
#include <vector>

namespace qv::os2 {

// Pauses the new-mail, reread, reindex and terminate watchers that run, in
// that order; Resume resumes only those this pause paused (a list watcher
// the list had paused stays paused).
void PauseCheckerThreads();
void ResumeCheckerThreads();

// Starts Argv[0] (a full path) in a session of its own, its standard files
// on /dev/null, without waiting: 0 when it runs, else the errno of the
// start. -1 when no graphical desktop is there (DISPLAY, WAYLAND_DISPLAY):
// the program then needs the terminal and is run and waited for.
int StartProgramSession(const std::vector<std::string>& Argv);

} // namespace qv::os2
