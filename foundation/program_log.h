#pragma once
// The program's own log, in the one-line-per-event style of the mailer logs:
//   ": 05 Mar 14:02:33 QV   <text>"
// written only when the configuration names a file (QV_LOG). Every line is
// on disk when the call returns, so a crash never loses the lines that
// explain it. Writers on several threads are serialised by a busy flag.
#include <string>
#include <string_view>

#include "foundation/dates.h"

namespace qv {

inline constexpr char LOG_INFO = ':';
inline constexpr char LOG_ERROR = '!';

// Clears the busy flag; run once at start-up.
void InitProgramLogUnit();

// Opens the log named by QV_LOG (a bare file name lies in the program
// directory), creating it when missing, and sets RunEnv.OwnLogOpen. On
// failure shows "Unable to write log <path>." and clears OwnLogPath, so the
// program runs without its own log. An empty OwnLogPath does nothing.
bool OpenProgramLog(std::string& OwnLogPath);

// Appends one line when the log is open. An empty Text gives an empty line.
// Control bytes in Text are written as blanks, so a text taken from outside
// (a remote system's name) can never start a line of its own. False after a
// write error.
bool WriteProgramLog(std::string_view Text, char Marker);

// Closes the log when it is open.
void CloseProgramLog();

// Waits while another writer holds the busy flag, then takes it.
void LockProgramLog();
void UnlockProgramLog();

// The line for Text written at the moment Now (the month always in English).
std::string FormatProgramLogLine(std::string_view Text, char Marker, const ClockReading_T& Now);

} // namespace qv
