#pragma once
// The program entry of the viewer: brings the modules up in their order, reads
// the command line around the configuration, decides between an interactive
// and a batch run, and hands over to the main loop.
#include <string>

#include "foundation/date.h"
#include <string_view>
#include <vector>

namespace qv {

// Exit codes: 0 normal end (also help, a complete -I, batch), 1 fatal
// configuration, program-directory or log errors, 2 batch work (-I included)
// that could not deliver all it was asked.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FATAL = 1;
inline constexpr int EXIT_BATCH_FAILED = 2;

// The program directory: $QUORVEL_HOME when set, else the directory of the
// executable; always ending in '/'.
std::string FindProgramDir(std::string_view ExecutablePath);

// Start values of every setting (before the command line and configuration).
void InitDefaults(std::string_view ProgramDir);

// Sets the screen to RunEnv.ScreenLines rows unless the terminal's rows are
// to be kept; a count the terminal does not have is reported and the
// terminal's rows are used.
void SetTextModeLines();

// The day to start with: Given (the -D: day) or today when its day is not
// set, moved back one day with -D:G.
void SetStartDay(const Date_T& Given);

// Runs the whole program inside RunToEnd (viewer/shutdown.h), so every end
// of the run comes back here and the exit procedure runs once before this
// returns; the result is the exit code, which `main` returns.
int ViewerMain(const std::vector<std::string>& Args, std::string_view ExecutablePath);

} // namespace qv
