#include "viewer/command_line.h"

#include <algorithm>
#include <cstdlib>

#include "config/config_records.h"
#include "config/keyword_rows.h"
#include "foundation/dates.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"

namespace qv {

namespace {

// The argument with a leading '/' taken as '-', upper-cased for comparing.
std::string Key(std::string_view Arg) {
    std::string Result = UpCaseAscii(Arg);
    if (!Result.empty() && Result[0] == '/') Result[0] = '-';
    return Result;
}

bool StartsWith(std::string_view Text, std::string_view Prefix) {
    return Text.substr(0, Prefix.size()) == Prefix;
}

// 1 text, 2 netmail, 3 echomail, by the letter after the colon; 0 for any
// other letter, which a cron job must not take for a text file.
uint8_t OutputKind(char Letter) {
    if (Letter == 'N') return 2;
    if (Letter == 'E') return 3;
    if (Letter == 'T') return 1;
    return 0;
}

void ReadLanguage(const std::string& Upper) {
    // "-L:" then the first letter: E English, any other letter German.
    if (Upper.size() > 3) RunEnv.German = Upper[3] == 'E' ? 0 : 1;
}

// Digits only, at least one.
bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// A task a cron job names must be the one reported on: one that is none is
// kept for the caller to refuse, never taken for another.
void ReadTask(const std::string& Arg, const std::string& Upper, CommandLinePass1_T& Result) {
    const std::string_view Value = std::string_view(Upper).substr(3);
    if (Value == "A") {
        Options.AllTasksSeparate = 1;
    } else if (Value == "M") {
        Options.MixTasks = 1;
    } else if (AllDigits(Value) && Value.size() <= 2 && StrToLong(Value) < MAX_TASK_SLOTS) {
        Options.CurrentTask = static_cast<uint8_t>(StrToLong(Value));
        Result.TaskArg = Arg;
    } else {
        Result.InvalidTask = Arg;
    }
}

// False when the argument is not a date, so that the caller can say so: a
// cron job asked for a day must not silently report on another one.
bool ReadDate(const std::string& Upper, Date_T& ViewDate) {
    if (Upper == "-D:G") {
        Options.Yesterday = 1;
        return true;
    }
    // Fixed positions 4-5, 7-8 and 10-13; the separators are not checked.
    // Digits only there and nothing after the year: -D:16-12-99999 is no
    // day of 9999, -D:16-12-2026x no day of 2026.
    if (Upper.size() != 13) return false;
    const std::string_view Date(Upper);
    if (!AllDigits(Date.substr(3, 2)) || !AllDigits(Date.substr(6, 2)) ||
        !AllDigits(Date.substr(9, 4)))
        return false;
    const int16_t Day = StrToInt(Upper.substr(3, 2));
    const int16_t Month = StrToInt(Upper.substr(6, 2));
    const int16_t Year = StrToInt(Upper.substr(9, 4));
    if (Year < 1980 || Year > 9999 || Day < 1 || Month < 1 ||
        !IsCalendarDate(static_cast<uint16_t>(Day), static_cast<uint16_t>(Month),
                        static_cast<uint16_t>(Year)))
        return false;
    ViewDate = Date_T{static_cast<uint16_t>(Day), static_cast<uint16_t>(Month),
                      static_cast<uint16_t>(Year)};
    return true;
}

// -S, -S<days>, -S[<days>]:<letter>...: digits only between the S and the
// colon or the end, so that a path such as /srv/... is no statistics run.
// A number that went wrong (-S-5:T, -S7x:T: a sign or a digit first, then a
// colon, no '/' before it) is a statistics option too, so that it is refused
// rather than leaving a cron job to start the viewer; a word without a colon
// (-S7X) stays a word.
bool IsStatisticsOption(const std::string& Upper) {
    if (!StartsWith(Upper, "-S")) return false;
    const size_t Colon = Upper.find(':');
    const size_t End = std::min(Colon, Upper.size());
    if (AllDigits(std::string_view(Upper).substr(2, End - 2)) || End == 2) return true;
    const char First = Upper[2];
    return Colon != std::string::npos && (First == '-' || First == '+' || AllDigits({&First, 1})) &&
           Upper.find('/') > Colon;
}

// The most days a statistics period may have (a 16-bit count, its top value
// standing for "not given").
constexpr int32_t MAX_STAT_DAYS = NOT_SET_INT - 1;

void ReadReport(const std::string& Arg, const std::string& Upper, CommandLinePass1_T& Result) {
    Options.BatchReport = 1;
    const char Letter = Upper.size() > 3 ? Upper[3] : ' ';
    Options.ReportOutput = OutputKind(Letter);
    if (Options.ReportOutput == 0 || (Upper.size() > 4 && Upper[4] != ',')) {
        Result.UnknownOutputKind = Arg;
        Options.ReportOutput = 1;
    }
    if (Upper.size() > 4 && Upper[4] == ',') {
        const std::string Rest = Arg.substr(5);
        if (Letter == 'E') {
            CfgStrings.PktArea = Rest;
            Options.CmdPktArea = 1;
        } else {
            CfgStrings.ReportText = Rest;
            Options.CmdReportText = 1;
        }
    }
}

void ReadStatistics(const std::string& Arg, const std::string& Upper, CommandLinePass1_T& Result) {
    Options.BatchStatistics = 1;
    const size_t Colon = Upper.find(':');
    const std::string_view Days = std::string_view(Upper).substr(
        2, Colon == std::string::npos ? std::string::npos : Colon - 2);
    Options.StatDays = NOT_SET_INT;
    if (!Days.empty()) {
        // Zero days, or more than fit, would quietly become one day.
        const int32_t Count = AllDigits(Days) && Days.size() <= 5 ? StrToLong(Days) : 0;
        if (Count < 1 || Count > MAX_STAT_DAYS) {
            Result.InvalidStatDays = Arg;
        } else {
            Options.StatDays = static_cast<int16_t>(Count);
            Options.CmdStatDays = 1;
        }
    }
    // -S or -S<days> alone: a text file, as for a letter that is no N or E.
    Options.StatOutput = 1;
    if (Colon == std::string::npos) return;
    const char Letter = Colon + 1 < Upper.size() ? Upper[Colon + 1] : ' ';
    Options.StatOutput = OutputKind(Letter);
    if (Options.StatOutput == 0 || (Colon + 2 < Upper.size() && Upper[Colon + 2] != ',')) {
        Result.UnknownOutputKind = Arg;
        Options.StatOutput = 1;
    }
    if (Colon + 2 < Upper.size() && Upper[Colon + 2] == ',') {
        const std::string Rest = Arg.substr(Colon + 3);
        if (Letter == 'E') {
            CfgStrings.PktArea = Rest;
            Options.CmdPktArea = 1;
        } else {
            CfgStrings.StatistText = Rest;
            Options.CmdStatistText = 1;
        }
    }
}

void SetAllCutKinds() {
    Options.CutBbsLogs = 1;
    Options.CutMailerLogs = 1;
    Options.CutOtherLogs = 1;
}

// The most days -K:<days> may keep: CUT_DAYS's own limit.
int32_t MaxCutDays() {
    return NumberRow("CUT_DAYS")->Max;
}

void ReadCut(const std::string& Arg, const std::string& Upper, CommandLinePass1_T& Result) {
    Options.BatchCut = 1;
    SetAllCutKinds();
    if (!StartsWith(Upper, "-K:")) return;
    std::string Rest = Upper.substr(3);
    if (Rest.empty()) return;
    if (Rest[0] != 'B' && Rest[0] != 'L' && Rest[0] != 'M') {
        const size_t Comma = Rest.find(',');
        const std::string Days = Rest.substr(0, Comma);
        // A number of days that went wrong (1x, -1, abc, more than fit)
        // would cut by another number of days, or by none, and say nothing.
        const size_t MaxDigits = std::to_string(MaxCutDays()).size();
        if (!Days.empty() &&
            (!AllDigits(Days) || Days.size() > MaxDigits || StrToLong(Days) > MaxCutDays())) {
            Result.InvalidCutDays = Arg;
        } else if (!Days.empty()) {
            Options.CutDays = StrToLong(Days);
            Options.CmdCutDays = 1;
        }
        Rest = Comma == std::string::npos ? std::string() : Rest.substr(Comma + 1);
    }
    if (Rest.empty()) return;
    Options.CmdCutLogs = 1;
    Options.CutBbsLogs = Options.CutMailerLogs = Options.CutOtherLogs = 0;
    for (const char Letter : Rest.substr(0, 3)) {
        if (Letter == 'B')
            Options.CutBbsLogs = 1;
        else if (Letter == 'M')
            Options.CutMailerLogs = 1;
        else if (Letter == 'L')
            Options.CutOtherLogs = 1;
    }
    if (!Options.CutBbsLogs && !Options.CutMailerLogs && !Options.CutOtherLogs) SetAllCutKinds();
}

} // namespace

bool IsBatchRun() {
    return Options.BatchCut || Options.BatchReport || Options.BatchStatistics ||
           Options.BatchReindex;
}

CommandLinePass1_T ReadCommandLine(const std::vector<std::string>& Args) {
    CommandLinePass1_T Result;
    if (Args.empty()) return Result;
    const std::string First = Key(Args[0]);
    if ((First.size() > 1 && First[1] == '?') || StartsWith(First, "-H")) {
        Result.HelpRequested = true;
        return Result;
    }
    for (const std::string& Arg : Args) {
        const std::string Upper = Key(Arg);
        if (StartsWith(Upper, "-C:")) {
            Result.ConfigGiven = true;
            Result.ConfigPath = Arg.substr(3);
        }
        if (Upper == "-DEB") Result.DebugMode = true;
        if (StartsWith(Upper, "-L:")) ReadLanguage(Upper);
        if (StartsWith(Upper, "-T:")) ReadTask(Arg, Upper, Result);
        if (StartsWith(Upper, "-D:") && !ReadDate(Upper, Result.ViewDate)) Result.InvalidDate = Arg;
        if (StartsWith(Upper, "-R:")) ReadReport(Arg, Upper, Result);
        if (IsStatisticsOption(Upper)) ReadStatistics(Arg, Upper, Result);
        // -K alone or -K:...; -KEEP or a path such as /kunden/... cuts nothing.
        if (Upper == "-K" || StartsWith(Upper, "-K:")) ReadCut(Arg, Upper, Result);
        if (Upper == "-I") {
            Options.BatchReindex = 1;
            Result.ReindexOnly = true;
        }
    }
    if (IsBatchRun()) RunEnv.WorkMode = ModeAuto;
    return Result;
}

bool ReportCommandLineProblems(const CommandLinePass1_T& Pass1) {
    const bool Batch = RunEnv.WorkMode == ModeAuto;
    // A cron job asked for a day, or for a kind of output, must not quietly
    // make something else.
    const char* Outcome = Batch ? Lang("Nothing was done.", "Es wurde nichts getan.")
                                : Lang("It was ignored.", "Es wurde ignoriert.");
    bool Refused = false;
    if (!Pass1.InvalidDate.empty()) {
        const std::string Text =
            std::string(Lang("The start date ", "Das Startdatum ")) + Pass1.InvalidDate +
            (Batch ? Lang(" is not a date.\rNothing was done (the form is -D:DD-MM-YYYY).",
                          " ist kein Datum.\rEs wurde nichts getan (die Form ist -D:TT-MM-JJJJ).")
                   : Lang(" is not a date.\rIt was ignored (the form is -D:DD-MM-YYYY).",
                          " ist kein Datum.\rEs wurde ignoriert (die Form ist -D:TT-MM-JJJJ)."));
        ShowMessage(Text);
        if (Batch)
            WriteProgramLog(Pass1.InvalidDate + Lang(": not a date", ": kein Datum"), LOG_ERROR);
        Refused = Batch;
    }
    if (!Pass1.UnknownOutputKind.empty()) {
        ShowMessage(Pass1.UnknownOutputKind +
                    Lang(": unknown output kind (N netmail, T text file, E echomail).\r",
                         ": unbekannte Ausgabeart (N Netmail, T Textdatei, E Echomail).\r") +
                    Outcome);
        WriteProgramLog(Pass1.UnknownOutputKind +
                            Lang(": unknown output kind", ": unbekannte Ausgabeart"),
                        LOG_ERROR);
        Refused = Batch;
    }
    // The task range is known only now, from the configuration.
    const auto OutOfRange = [](std::string_view Number) {
        if (!AllDigits(Number) || Number.size() > 2) return true;
        const int32_t Task = StrToLong(Number);
        return Task < Options.BeginCount || Task > Options.BeginCount + Options.MaxTasks - 1;
    };
    std::string BadTask = Pass1.InvalidTask;
    if (BadTask.empty() && !Pass1.TaskArg.empty() && Options.MultiLine &&
        OutOfRange(std::string_view(Pass1.TaskArg).substr(3)))
        BadTask = Pass1.TaskArg;
    // Without -T: the environment's TASK names the task shown (a mailer's
    // line sets it), unless one task is not what is shown.
    if (BadTask.empty() && Pass1.TaskArg.empty() && Options.MultiLine && !Options.MixTasks &&
        !Options.AllTasksSeparate) {
        const char* Env = std::getenv("TASK");
        if (Env != nullptr && *Env != '\0' && OutOfRange(Env)) BadTask = std::string("TASK=") + Env;
    }
    if (!BadTask.empty()) {
        const std::string Range =
            Options.MultiLine ? std::to_string(Options.BeginCount) + ".." +
                                    std::to_string(Options.BeginCount + Options.MaxTasks - 1)
                              : std::string("0");
        ShowMessage(BadTask + Lang(": no task of this system (", ": kein Task dieses Systems (") +
                    Range + Lang("; -T:A all, -T:M mixed).\r", "; -T:A alle, -T:M gemischt).\r") +
                    Outcome);
        WriteProgramLog(BadTask +
                            Lang(": no task of this system (", ": kein Task dieses Systems (") +
                            Range + ")",
                        LOG_ERROR);
        Refused = Refused || Batch;
    }
    if (!Pass1.InvalidStatDays.empty()) {
        const std::string Max = std::to_string(MAX_STAT_DAYS);
        ShowMessage(Pass1.InvalidStatDays +
                    Lang(": the number of days must be 1 to ", ": die Zahl der Tage muss 1 bis ") +
                    Max + Lang(".\r", " sein.\r") + Outcome);
        WriteProgramLog(Pass1.InvalidStatDays +
                            Lang(": not a number of days", ": keine Zahl von Tagen"),
                        LOG_ERROR);
        Refused = Refused || Batch;
    }
    if (!Pass1.InvalidCutDays.empty()) {
        const std::string Max = std::to_string(MaxCutDays());
        ShowMessage(Pass1.InvalidCutDays +
                    Lang(": the number of days must be 0 to ", ": die Zahl der Tage muss 0 bis ") +
                    Max + Lang(".\r", " sein.\r") + Outcome);
        WriteProgramLog(Pass1.InvalidCutDays +
                            Lang(": not a number of days", ": keine Zahl von Tagen"),
                        LOG_ERROR);
        Refused = Refused || Batch;
    }
    return Refused;
}

bool ReadCommandLinePass2(const std::vector<std::string>& Args) {
    bool Refused = false;
    // A template path is never cut into another path: one that does not fit
    // is refused, and the configured template stays.
    const auto Template = [&Refused](const std::string& Arg, std::string& Setting) {
        const std::string Path = Arg.substr(4);
        if (Path.size() <= CFG_PATH_LEN) {
            Setting = Path;
            return;
        }
        const bool Batch = RunEnv.WorkMode == ModeAuto;
        ShowMessage(Arg.substr(0, 40) + "...\r" +
                    Lang("The path is longer than 255 characters.\r",
                         "Der Pfad ist l\x84nger als 255 Zeichen.\r") +
                    (Batch ? Lang("Nothing was done.", "Es wurde nichts getan.")
                           : Lang("It was ignored.", "Es wurde ignoriert.")));
        WriteProgramLog(Arg.substr(0, 4) + Lang(" path longer than 255 characters",
                                                " Pfad l\x84nger als 255 Zeichen"),
                        LOG_ERROR);
        Refused = Refused || Batch;
    };
    for (const std::string& Arg : Args) {
        const std::string Upper = Key(Arg);
        if (StartsWith(Upper, "-ST:")) Template(Arg, CfgStrings.StatistTemplate);
        if (StartsWith(Upper, "-RT:")) Template(Arg, CfgStrings.ReportTemplate);
        if (StartsWith(Upper, "-L:")) ReadLanguage(Upper);
        if (Upper == "-O") Options.StartInOutbound = 1; // not /opt/...
    }
    return !Refused;
}

std::vector<std::string> CommandLineHelpLines() {
    return {
        "It is possible to start Quorvel with parameters. They can be combined, too.",
        "Some of them have got CFG keyword equivalents. The parameters are of higher",
        "priority than the CFG keywords.",
        "",
        "parameters:    (quorvel [-<parameter>] ....)",
        " -R:N          Creates a report about calls as a (N)etmail.",
        " -R:T[,<file>] Creates a report about calls as a (T)ext file.",
        "               <file> specifies the name of the text file.",
        " -R:E[,<area>] Creates a report about calls as an (E)chomail (PKT).",
        "               <area> specifies another area the report is posted to.",
        " -RT:<file>    Specifies the template to use with reports",
        " -S[<days>]:N  Creates statistics about calls as a (N)etmail.",
        "               <days> specifies the number of days for the statistics.",
        " -S[<days>]:T[,<file>]",
        "               Creates statistics about calls as a (T)ext file.",
        "               <file> specifies the name of the text file, default: STATIST.TXT",
        " -S[<days>]:E[,<area>]",
        "               Creates statistics about calls as an (E)chomail (PKT).",
        " -ST:<file>    Specifies the template to use with statistics",
        " -D:DD-MM-YYYY Sets the date to start with. Default: current date",
        " -D:G          Use yesterday's date.",
        "",
        " -T:<task>     Sets a task to start with (only with multiline).",
        "               Default: TASK environment variable, if it does not exist: 1",
        " -T:M          Quorvel starts with mixed Tasks (only with multiline).",
        " -T:A          In conjunction with -R: (see above) the report is created about",
        "               all tasks separate.",
        " -K[:B/M/L]    Shortens all logfiles. With the optional extensions \":B\",\":M\" or",
        "               \":L\" you can tell Quorvel to only shorten the bbs- or mailer- or",
        "               other logfiles. Combinations like \":MB\" are possible, too.",
        " -K:<days>[,B/M/L]",
        "               The days before today that the cut keeps (0 to " +
            std::to_string(MaxCutDays()) + "),",
        "               instead of CUT_DAYS. Example: -K:14 or -K:14,MB",
        " -C:<config>   Sets path and file name of the config file for Quorvel.",
        "               The default is QUORV.CFG in QUORVEL_HOME (if it is not set:",
        "               the directory of the quorvel program).",
        " -L:<language> Specifies the language to use for user interface.",
        "               The default is English. (First letter is significant.)",
        " -O            Quorvel starts with outbound.",
        " -I            The index files of all mailer logs are recreated.",
        "",
        "",
    };
}

void WriteCommandLineHelp(std::ostream& Out, std::string_view ProgramTitle) {
    Out << '\n' << ProgramTitle << " - command line\n";
    for (const std::string& Line : CommandLineHelpLines())
        Out << Line << '\n';
}

} // namespace qv
