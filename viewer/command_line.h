#pragma once
// The viewer's command line. It is read twice: pass 1 before the configuration
// (what decides how the configuration is read and whether the run is a batch
// run), pass 2 after it (what must win over the configuration's own values).
// Options start with '-' or '/', are compared upper-cased (paths and file
// names keep their case), may come in any order; unknown arguments are ignored.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/date.h"

namespace qv {

// The day "not given yet": start-up makes it today.
inline constexpr uint16_t DAY_NOT_SET = 255;

// What pass 1 finds that lives outside the configuration records.
struct CommandLinePass1_T {
    bool HelpRequested = false;         // -?, -H as the first argument
    bool ConfigGiven = false;           // -C:
    std::string ConfigPath;             // -C:<config>, case kept
    bool DebugMode = false;             // -DEB
    bool ReindexOnly = false;           // an argument that is exactly -I
    Date_T ViewDate{DAY_NOT_SET, 0, 0}; // -D:DD-MM-YYYY
    std::string InvalidDate;            // a -D: argument that is not a date, as given
    std::string UnknownOutputKind;      // a -R: or -S argument whose kind is no N, T or E
    std::string TaskArg;                // the last -T:<number> as given (checked against the
                                        // configured task range once it is read)
    std::string InvalidTask;            // a -T: that is no number below 50, A or M
    std::string InvalidStatDays;        // a -S<days> whose days are no number 1..32766
    std::string InvalidCutDays;         // a -K:<days> whose days are no number 0..CUT_DAYS's top
};

// Pass 1: -? -H -C: -DEB -L: -T: -D: -R: -S -K -I. Writes the batch, task,
// date, cut and output fields of Options, the command-line marks, REPORT_TEXT,
// STATIST_TEXT, PKT_AREA, CUT_DAYS and RunEnv.German; sets RunEnv.WorkMode to
// ModeAuto when any batch work was asked for.
CommandLinePass1_T ReadCommandLine(const std::vector<std::string>& Args);

// Says what pass 1 could not use (a -D: that is not a date, an unknown output
// kind, a -T: that is no task of the configured range - nor the TASK of the
// environment when it names the task shown -, a -S or -K with a number of
// days that is none): a box in an interactive run, where it is ignored; in a
// batch run console lines (standard error too) and a "!" program-log line,
// and true: the run does nothing and ends with exit code 2. Called once the
// configuration is read.
bool ReportCommandLineProblems(const CommandLinePass1_T& Pass1);

// Pass 2: -ST: -RT: -L: -O, after the configuration was read. A template
// path longer than 255 characters is refused (said and logged); false when
// that happened in a batch run, which then does nothing and ends with 2.
bool ReadCommandLinePass2(const std::vector<std::string>& Args);

// True when the arguments ask for batch work (-K, -R:, -S, -I).
bool IsBatchRun();

// The command-line help (English only), ending in two empty lines.
std::vector<std::string> CommandLineHelpLines();
// The empty line, the title line and the help text.
void WriteCommandLineHelp(std::ostream& Out, std::string_view ProgramTitle);

} // namespace qv
