#pragma once
// Reading the configuration file (with its INCLUDE files) into the records of
// config_records.h, and the completion step that fills in what the file left
// open. Start-up resets the records, applies the command line, then calls
// ReadConfigFile once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/config_records.h"

namespace qv {

enum class ConfigStatus : uint8_t {
    Ok = 0,
    FileMissing = 1, // the configuration file cannot be read: fatal
    NoMailerLog = 2, // the shown task has no mailer log: fatal
};

// The exit code that start-up ends the program with: 0 for Ok, 1 for the
// fatal results.
int ConfigExitCode(ConfigStatus Status);

// Where the reader's texts go. Message: the program-wide message (a box, or
// console lines in batch mode). Console: a console line before the screen is
// set up. Fatal: the line of an error that ends the run before the screen
// is set up (Console when empty). Tests collect them.
struct ConfigIo_T {
    std::function<void(std::string_view)> Message;
    std::function<void(std::string_view)> Console;
    std::function<void(std::string_view)> Fatal;
};

// ShowMessage and console lines (standard output until the screen is open);
// a fatal line goes to standard error too and to the program log ("!").
ConfigIo_T DefaultConfigIo();

// Reads Path and its INCLUDE files, then completes the records. On a fatal
// result the message was given and start-up must end with ConfigExitCode.
ConfigStatus ReadConfigFile(std::string_view Path, const ConfigIo_T& Io = DefaultConfigIo());

// The file an INCLUDE line names: a path written for DOS, a bare name taken
// from ProgramDir (which ends in '/'). The setup program finds its INCLUDE
// files the same way.
std::string IncludeFilePath(std::string_view Value, std::string_view ProgramDir);

// "MD" -> 1 ... (upper-cased, cut to 4); UNKNOWN_LOG_TYPE for another code.
uint8_t MailerTypeByName(std::string_view Code);
// The MAILER code of a mailer type ("BINK"); empty for an unknown one.
std::string_view MailerTypeCode(uint8_t Type);
uint8_t BbsTypeByName(std::string_view Code);

// The words of a log line's archive choice ("ARC", "NO_ARC") and cut style
// ("FD", "BINK", "SIZE_ONLY"); empty for the choice or style of no word.
std::string_view ArcWord(arc_t Mode);
std::string_view CutStyleWord(cutstyle_t Style);

// The trailing cut fields of MAILER_LOG and BBS_LOG lines ("archive choice,
// size above, to size, after days, days") and of LOG lines (cut style first).
// Rest is what is left of the line after the fields before them.
void ParseCutSettings(std::string_view Rest, CutSettings_T& Settings);
void ParseLogCutSettings(std::string_view Rest, LogListEntry_T& Entry);

} // namespace qv
