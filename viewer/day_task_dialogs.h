#pragma once
// The small modal dialogs of the front end: the day, the task, a log file to
// view, the end of the program, and what to do with a file that exists.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The task after the task dialog's text was entered: a number up to 49,
// lowered to the last configured task; Task unchanged for another text.
// Returns 2 when the task must be loaded, 1 when nothing is to be reloaded.
uint8_t ApplyTaskInput(std::string_view Text, uint8_t& Task);
uint8_t TaskDialog(uint8_t& Task);

// The chooser's first shown entry and cursor row; they live across calls.
extern int32_t LogChooserTop;
extern int32_t LogChooserCursor;
// Lets the user choose one of the configured logs; Path empty after Esc.
void ChooseLogFile(std::string& Path);

// True when the program is to end (at once when Ask is off).
bool ConfirmExit(bool Ask);

// 1 overwrite, 2 append, 0 do not write (also Esc).
uint8_t AskOverwrite(bool PreferOverwrite);

// Copies a scratch file to a destination the user named, asking about an
// existing file when Ask is on.
void CopyToDestination(const std::string& Source, const std::string& Dest, bool Ask,
                       bool PreferOverwrite);

} // namespace qv
