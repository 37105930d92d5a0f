// The completion step after the last line of the configuration: defaults
// that depend on other settings, directories in front of bare names, the
// task range, the log list, the program log and the temporary directory.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "config/cfg_text.h"
#include "config/colors.h"
#include "config/config_reader_state.h"
#include "config/value_rows.h"
#include "foundation/file_utils.h"
#include "foundation/numbers.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv::cfg {

namespace {

void AddDirIfBare(std::string& Name, const std::string& Dir) {
    if (IsBareFileName(Name)) Name = Dir + Name;
}

void CompleteCut(int32_t& Value, int32_t Global) {
    if (Value == NOT_SET_LONG) Value = Global;
}

// A task's cut settings and a LOG entry alike: what they leave open takes the
// global CUT_* values, and the archive choice follows ARC_LOGS.
template <class Cut_T> void CompleteCutSettings(Cut_T& Cut) {
    CompleteCut(Cut.CutDays, Options.CutDays);
    CompleteCut(Cut.CutAfterDays, Options.CutAfterDays);
    CompleteCut(Cut.CutSizeAbove, Options.CutSizeAbove);
    CompleteCut(Cut.CutToSize, Options.CutToSize);
    if (Cut.ArcMode == arc_t::default_) Cut.ArcMode = RunEnv.ArcLogs ? arc_t::arc : arc_t::noarc;
}

// The task range; BEGIN_COUNT and MAX_TASKS never reach past the last task.
void BoundTaskRange(const ReadState_T& State) {
    if (Options.BeginCount > LAST_TASK) Options.BeginCount = LAST_TASK;
    const uint8_t Tasks = TasksUsed(Options.BeginCount, Options.MaxTasks);
    if (Tasks == Options.MaxTasks) return;
    Options.MaxTasks = Tasks;
    State.Message(std::string(Lang("BEGIN_COUNT and MAX_TASKS go beyond task 49; MAX_TASKS ",
                                   "BEGIN_COUNT und MAX_TASKS gehen \x81"
                                   "ber Task 49 hinaus; MAX_TASKS ")) +
                  std::to_string(Options.MaxTasks) + Lang(" is used.", " wird verwendet."));
}

int LastTask() {
    return Options.BeginCount + Options.MaxTasks - 1;
}

// SHOW_ALL offers each file once, however many tasks share it.
void AddShowAllEntry(const std::string& Path, const std::string& Title) {
    AddLogListEntry(Path, Title, LogListEntry_T{}, true);
}

// A log name with $MONTH$ stands for twelve monthly files.
void AddShowAllMonths(std::string Path, const std::string& Title) {
    if (UpCaseAscii(Path).find("$MONTH$") == std::string::npos) {
        ExpandEnvMacros(Path);
        AddShowAllEntry(Path, Title);
        return;
    }
    for (uint16_t Month = 1; Month <= 12; ++Month)
        AddShowAllEntry(ExpandMonthMacro(Path, Month), ExpandMonthMacro(Title, Month));
}

void AddShowAllLogs(const ReadState_T& State) {
    const bool Letters = Options.TaskLetters;
    for (int Task = Options.BeginCount; Task <= LastTask(); ++Task)
        if (!TaskCfg[Task].MailerLog.empty())
            AddShowAllMonths(TaskCfg[Task].MailerLog,
                             ExpandTaskMacro(State.MailerLogTitles[Task], Task, Letters));
    for (int Task = Options.BeginCount; Task <= LastTask(); ++Task) {
        const uint8_t Substitute = TaskCfg[Task].BbsSubst;
        if (TaskCfg[Task].BbsLog.empty() || Substitute > LAST_TASK) continue;
        // BBS logs are opened month by month as mailer logs are.
        AddShowAllMonths(TaskCfg[Substitute].BbsLog,
                         ExpandTaskMacro(State.BbsLogTitles[Substitute], Substitute, Letters));
    }
    const std::string& Fax = CfgStrings.FaxLogPath;
    if (Fax.empty()) return;
    if (UpCaseAscii(Fax).find("$TASK$") == std::string::npos) {
        AddShowAllMonths(Fax, State.FaxLogTitle);
        return;
    }
    for (int Task = Options.BeginCount; Task <= LastTask(); ++Task)
        AddShowAllMonths(ExpandTaskMacro(Fax, Task, Letters),
                         ExpandTaskMacro(State.FaxLogTitle, Task, Letters));
}

} // namespace

ConfigStatus CompleteConfig(ReadState_T& State) {
    // 1. The program log.
    if (!CfgStrings.OwnLogPath.empty()) OpenProgramLog(CfgStrings.OwnLogPath);

    // 2. Directories end in '/'.
    for (std::string* Dir : {&CfgStrings.NetmailDir, &CfgStrings.NewmailDir, &CfgStrings.ArcPath,
                             &CfgStrings.SemaDir, &CfgStrings.PktPath, &CfgStrings.FaxPath})
        *Dir = AddBackslash(*Dir);

    // 3. Archiving needs a packer.
    if (CfgStrings.ArcPacker.empty()) RunEnv.ArcLogs = 0;

    // 4.-7. The task range and the task shown.
    Options.MaxTasks = MaxTasksGiven(Options.MaxTasks);
    if (Options.BeginCount == CFG_NOT_SET_BYTE) Options.BeginCount = 1;
    if (Options.CurrentTask == NO_TASK) {
        if (const char* Env = std::getenv("TASK")) {
            const int32_t Task = StrToLong(Env);
            if (Task >= 0 && Task <= LAST_TASK) Options.CurrentTask = static_cast<uint8_t>(Task);
        }
    }
    if (!Options.MultiLine) {
        Options.CurrentTask = 0;
        Options.BeginCount = 0;
        Options.MaxTasks = 1;
    } else {
        BoundTaskRange(State);
        if (Options.CurrentTask == NO_TASK) Options.CurrentTask = Options.BeginCount;
    }
    if (Options.CurrentTask > LastTask()) Options.CurrentTask = static_cast<uint8_t>(LastTask());
    if (Options.MixTasks) Options.CurrentTask = Options.BeginCount;

    // 8. Bare file names lie in the program directory...
    for (std::string* Name : {&CfgStrings.ReportTemplate, &CfgStrings.StatistTemplate,
                              &CfgStrings.SaveFile, &CfgStrings.UserNmTemplate,
                              &CfgStrings.MailerSdFile, &CfgStrings.BbsSdFile, &CfgStrings.EmsiLog})
        AddDirIfBare(*Name, RunEnv.ProgramDir);
    // 9. ...and bare semaphore names in the SEMA directory.
    for (std::string* Name :
         {&CfgStrings.RereadSema, &CfgStrings.ReindexSema, &CfgStrings.TerminateSema,
          &CfgStrings.TossSema, &CfgStrings.RescanSema})
        AddDirIfBare(*Name, CfgStrings.SemaDir);
    for (SuspendMailer_T& Item : SuspendMailerList) {
        AddDirIfBare(Item.SleepSema, CfgStrings.SemaDir);
        AddDirIfBare(Item.WakeSema, CfgStrings.SemaDir);
    }

    // 10. Output file names.
    if (CfgStrings.StatistText.empty()) CfgStrings.StatistText = "STATIST.TXT";
    if (CfgStrings.ReportText.empty()) CfgStrings.ReportText = "REPORT.TXT";

    // 11. Screen lines and the screen saver.
    RunEnv.ScreenLines = std::clamp<uint8_t>(RunEnv.ScreenLines, 25, 75);
    if (Options.SaverMinutes == CFG_NOT_SET_BYTE) Options.SaverMinutes = 0;
    if (Options.SaverMinutes > 59) Options.SaverMinutes = 59;

    // 12. The first AKA line is the main address.
    AkaTable[0] = AkaTable[2];

    // 13. The screen saver's text is at least 8 characters wide.
    while (CfgStrings.SaverText.size() < 8)
        CfgStrings.SaverText = " " + CfgStrings.SaverText + " ";

    // 14. Nothing to show without a mailer log.
    if (TaskCfg[std::min<int>(Options.CurrentTask, LAST_TASK)].MailerLog.empty()) {
        const auto& Say = State.Io.Fatal ? State.Io.Fatal : State.Io.Console;
        if (Say)
            Say(Lang("You have not set the mailer logfile.",
                     "Es wurde kein Mailer-Logfile angegeben."));
        return ConfigStatus::NoMailerLog;
    }

    // 15. Tasks 0..9 outside the range have no BBS log.
    for (int Task = 0; Task <= 9; ++Task)
        if (Task < Options.BeginCount || Task > LastTask()) TaskCfg[Task].BbsSubst = NO_TASK;

    // 16. The LOG entries take the global cut values they do not set.
    for (LogListEntry_T& Entry : LogList)
        CompleteCutSettings(Entry);

    // 17. The tasks of the range: monthly mailer logs, cut values.
    for (int Task = Options.BeginCount; Task <= LastTask(); ++Task) {
        if (UpCaseAscii(TaskCfg[Task].MailerLog).find("$MONTH$") != std::string::npos)
            Options.MailerLogPerMonth = 1;
        CompleteCutSettings(TaskCfg[Task].MailerCut);
        CompleteCutSettings(TaskCfg[Task].BbsCut);
    }

    // 18. SHOW_ALL offers every task's logs in the log list.
    if (State.ShowAll) AddShowAllLogs(State);

    // 19. The sysop as one more report recipient.
    if (Options.ReportToSysop && ReportTo.size() < MAX_REPORT_RECIPIENTS) {
        ReportRecipient_T Sysop;
        Sysop.Name = CutTo(CfgStrings.SysopName, 40);
        Sysop.Address = AkaTable[0];
        ReportTo.push_back(std::move(Sysop));
    }

    // 20. The temporary directory.
    if (!MakePrivateDir(RunEnv.TempDir)) {
        RunEnv.ArcLogs = 0;
        State.Message(std::string(Lang("Unable to create temporary directory (",
                                       "Kann tempor\x84res Verzeichnis (")) +
                      RunEnv.TempDir + Lang(").", ") nicht erzeugen."));
    }

    // 21.
    ApplyDialogColors();
    return ConfigStatus::Ok;
}

} // namespace qv::cfg
