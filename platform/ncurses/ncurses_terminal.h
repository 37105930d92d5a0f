#pragma once
// The real terminal, through ncursesw: cells through the code page 437 table,
// 16 foreground and 8 background colours, bit 7 as blink or bright
// background. Opening it puts the terminal in raw mode on the alternate
// screen; every way out (close, exit, fatal signal, std::terminate) gives
// the terminal back as it was. SIGTERM, SIGHUP, SIGINT and SIGQUIT, and the
// terminal going away, request the end of the run (platform/end_request.h,
// code 128 + the signal, SIGHUP for a vanished terminal): the program's next
// wait for a key unwinds to its top, which runs the exit procedure. A
// terminal type that cannot address the cursor (dumb) is refused, with the
// terminal's modes left as they were found.
#include <memory>
#include <string>

#include "platform/terminal.h"

namespace qv::platform {

struct NcursesOptions {
    int InputFd = 0;                // where keys come from
    int OutputFd = 1;               // where the screen goes
    const char* TermName = nullptr; // nullptr: $TERM
    bool InstallSignalHandlers = true;
};

// Opens the terminal; nullptr and a message in Error when it cannot.
std::unique_ptr<Terminal> OpenNcursesTerminal(const NcursesOptions& Options, std::string& Error);

// Gives the terminal back at once (also safe when none is open).
void RestoreNcursesTerminal();

} // namespace qv::platform
