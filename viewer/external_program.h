#pragma once
// Outside programs: the editor, the fax viewer and the archive packer. A
// configured command is split into words first and every parameter is then
// added as one whole argument, so no text from a log or a file name is ever
// read by a shell. Programs are looked up in PATH only. A program runs with
// the terminal given back to it; the screen is redrawn afterwards.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// What a run of an outside program gave.
struct ProgramResult_T {
    // 0 when the program was started; otherwise why it could not be: 2 no
    // such program, 3 a directory of its path is missing, else the errno.
    int Code = 0;
    // The program's own exit code (-1 when it was not started or did not end
    // normally); the packer's caller looks at it.
    int ExitStatus = -1;
    std::string Path; // the program as it was looked for
};

inline constexpr int PROGRAM_NOT_FOUND = 2;
inline constexpr int PROGRAM_PATH_INVALID = 3;

// The words of a configured command: blanks separate them, a word in double
// quotes may hold blanks (the quotes are dropped).
std::vector<std::string> SplitCommandWords(std::string_view Command);

// The full path of the program Name: a name with '/' stays as it is; a bare
// name is looked for in the directories of PATH and stays as it is when none
// has an executable file of that name.
std::string FindProgram(std::string_view Name);

// Runs an argument vector whose first word is the program (looked up with
// FindProgram) and waits for it; the result is reported (ReportProgramEnd)
// and the screen is set up and redrawn afterwards. Related is kept for the
// build that starts programs as sessions of their own.
// OwnWindow: the program shows a window of its own and needs no terminal;
// with a start beside the viewer put in (SetBesideStart) it is started that
// way and not waited for.
ProgramResult_T RunProgramArgs(std::vector<std::string> Argv, bool Related, bool OwnWindow = false);

// Runs the configured Command with each of Params as one more argument.
ProgramResult_T RunProgram(std::string_view Command, const std::vector<std::string>& Params,
                           bool Related, bool OwnWindow = false);

// Starts a program (Argv[0] a full path) beside the viewer without waiting
// for it: the start code (0 = started, else an errno), or -1 when it is to
// be run and waited for after all. The threaded build puts one in; unset,
// every program is run and waited for.
using BesideStart_T = int (*)(const std::vector<std::string>& Argv);
void SetBesideStart(BesideStart_T Start);

// The program-log line for a finished start (with the program's own exit
// code when it ended with one other than 0) and, when Code is not 0, the
// failure report (in batch mode on standard error too) and the wait (a key
// interactively, 3 seconds in batch mode).
void ReportProgramEnd(int Code, std::string_view Path, int ExitStatus = 0);

// The editor on FileName, or the message that no EDITOR is set.
void RunEditor(std::string_view FileName);

// The fax viewer on a received fax; a file no longer where the log said is
// looked for by its name in FAX_PATH, and FaxFile follows it.
void ShowFaxImage(std::string& FaxFile);

// The packer command: ARC_PACKER split into words, "@ARCHIVE@" filled with
// Archive and "@FILES@" with the files of FilesDir (each file one argument,
// as a shell would have expanded the pattern; in the middle of a word it
// stands for FilesDir + "*"). Placeholders are found in any case.
std::vector<std::string> ExpandPackerCommand(std::string_view Command, std::string_view Archive,
                                             std::string_view FilesDir);

// The command as one line for the console and the program log.
std::string CommandText(const std::vector<std::string>& Argv);

} // namespace qv
