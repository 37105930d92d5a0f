#include "viewer/startup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/session_builder.h"
#include "analysis/task_log.h"
#include "config/colors.h"
#include "config/config_reader.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/dialogs.h"
#include "foundation/file_utils.h"
#include "foundation/keyboard.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "foundation/screen.h"
#include "foundation/terminal_size.h"
#include "platform/console.h"
#include "viewer/banner.h"
#include "viewer/buffers.h"
#include "viewer/command_line.h"
#include "viewer/log_archive.h"
#include "viewer/main_loop.h"
#include "viewer/main_window.h"
#include "viewer/program_dir.h"
#include "viewer/rebuild_indexes.h"
#include "viewer/saved_settings.h"
#include "viewer/screen_saver.h"
#include "viewer/session_list.h"
#include "viewer/shutdown.h"
#include "viewer/title_screen.h"
#include "viewer/viewer_state.h"
#include "viewer/watcher_callbacks.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

std::string WithSlash(std::string Dir) {
    if (!Dir.empty() && Dir.back() != '/') Dir.push_back('/');
    return Dir;
}

// Semaphores left from an earlier run must not fire in this one.
void DeleteSemaphores() {
    for (const std::string* Sema :
         {&CfgStrings.RereadSema, &CfgStrings.TerminateSema, &CfgStrings.ReindexSema})
        if (!Sema->empty()) DeleteFile(SemaphorePath(*Sema));
}

// The definition files of the tasks whose BBS or mailer is described by one;
// read again for every such task, as each task's lines go through it.
bool ReadSoftwareDefinitions() {
    const int First = Options.BeginCount;
    const int Last = First + Options.MaxTasks - 1;
    for (int Task = First; Task <= Last && Task < MAX_TASK_SLOTS; ++Task)
        if (TaskCfg[static_cast<size_t>(Task)].BbsType == BBS_BSD &&
            !ReadBbsSdFile(CfgStrings.BbsSdFile))
            return false;
    for (int Task = First; Task <= Last && Task < MAX_TASK_SLOTS; ++Task)
        if (TaskCfg[static_cast<size_t>(Task)].MailerType == MAILER_MSD &&
            !ReadMailerSdFile(CfgStrings.MailerSdFile))
            return false;
    return true;
}

// A run killed outright (or the power cut) leaves its scratch files and the
// temporary file of an index or QUORV.SAV it was writing; the runs that are
// gone leave theirs to the first run that comes after them. Runs still going
// keep theirs.
void RemoveLeftoversOfEndedRuns() {
    RemoveDeadLeftovers(RunEnv.ProgramDir);
    RemoveDeadLeftovers(RunEnv.ProgramDir + "INDEX/");
}

int StartAndRun(const std::vector<std::string>& Args, std::string_view ExecutablePath);

} // namespace

std::string FindProgramDir(std::string_view ExecutablePath) {
    if (const char* Home = std::getenv("QUORVEL_HOME"); Home != nullptr && *Home != '\0')
        return WithSlash(Home);
    std::error_code Error;
    std::filesystem::path Exe = std::filesystem::canonical("/proc/self/exe", Error);
    if (Error) Exe = std::filesystem::absolute(std::filesystem::path(ExecutablePath), Error);
    return WithSlash(Exe.parent_path().string());
}

void InitDefaults(std::string_view ProgramDir) {
    RunEnv.ProgramDir = std::string(ProgramDir);
    ResetConfiguration(ProgramTitle);
    ConfigPath = RunEnv.ProgramDir + "QUORV.CFG";
    const char* Temp = std::getenv("TEMP");
    if (Temp == nullptr || *Temp == '\0') Temp = std::getenv("TMP");
    RunEnv.TempDir =
        WithSlash(Temp != nullptr && *Temp != '\0' ? Temp : RunEnv.ProgramDir) + "QUORVTMP/";
    RunEnv.WorkMode = ModeInteractive;
    ListKind = NormalList;
    ShowFilter = ShowAll;
    DebugMode = false;
}

void SetTextModeLines() {
    const uint8_t Requested = RunEnv.ScreenLines;
    uint8_t Lines = Requested;
    if (!RunEnv.DetectLines)
        Screen.SetTextLines(Lines);
    else
        Lines = Screen.GetRows();
    if (!RunEnv.DetectLines && Lines != Requested) {
        const std::string N = std::to_string(Requested);
        const std::string M = std::to_string(Lines);
        ShowMessage(RunEnv.German ? "Kann den Textmodus mit " + N +
                                        " Zeilen nicht setzen.\r"
                                        "Verwende den bereits gesetzten Modus mit " +
                                        M + " Zeilen."
                                  : "Unable to set the textmode with " + N +
                                        " lines.\r"
                                        "Using already set textmode with " +
                                        M + " lines.");
        WriteProgramLog(RunEnv.German ? "Fehler beim Setzen des Textmodus mit " + N + " Zeilen"
                                      : "Error switching to text mode with " + N + " lines",
                        LOG_ERROR);
    }
    RunEnv.ScreenLines = Lines;
}

void SetStartDay(const Date_T& Given) {
    ViewDate = Given.Day == DAY_NOT_SET ? GetToday() : Given;
    if (Options.Yesterday) DecDate(ViewDate);
}

int ViewerMain(const std::vector<std::string>& Args, std::string_view ExecutablePath) {
    // The one way out: every end of the run comes back here.
    return RunToEnd([&] { return StartAndRun(Args, ExecutablePath); });
}

namespace {

int StartAndRun(const std::vector<std::string>& Args, std::string_view ExecutablePath) {
    const Time_T Now = GetCurrentTime();
    SeedScreenSaver(static_cast<uint32_t>(((Now.Hour * 60 + Now.Minute) * 60 + Now.Second) * 100 +
                                          Now.Hundredths));
    InitScreenUnit();
    InitKeyboardUnit();
    InitCostUnit();
    InitHighlightUnit();
    InitProgramLogUnit();
    AllocBuffers();
    InitDayLoaderUnit();
    AllocConfigLists();

    InitDefaults(FindProgramDir(ExecutablePath));
    const CommandLinePass1_T Pass1 = ReadCommandLine(Args);
    // Before the configuration sets them: only the command line has named
    // a task or the mixed tasks yet.
    PendingRestore.DayGiven = Pass1.ViewDate.Day != DAY_NOT_SET || Options.Yesterday;
    PendingRestore.TaskGiven = Options.CurrentTask != NO_TASK || Options.MixTasks;
    if (Pass1.HelpRequested) {
        RunEnv.WorkMode = ModeAuto;
        WriteCommandLineHelp(std::cout, ProgramTitle);
        return EXIT_OK;
    }
    if (Pass1.ConfigGiven) ConfigPath = Pass1.ConfigPath;
    DebugMode = Pass1.DebugMode;
    if (RunEnv.WorkMode == ModeAuto)
        SetErrorMode(ERROR_MODE_SCROLL);
    else
        DeferMessagesUntilScreen(); // the configuration's warnings wait for the screen
    if (const std::string Problem = ProgramDirProblem(RunEnv.ProgramDir); !Problem.empty()) {
        ShowMessage(Problem);
        return EXIT_FATAL;
    }
    RemoveLeftoversOfEndedRuns();

    // The program log opens while the configuration is read: from then on
    // every run that ends, refused or fatal ones too, has its start logged
    // before anything else, so its end line never stands alone.
    bool StartLogged = false;
    const auto LogStarted = [&StartLogged] {
        if (StartLogged) return;
        StartLogged = true;
        WriteProgramLog("", ' ');
        WriteProgramLog(ProgramTitle + Lang(" started", " gestartet"), LOG_INFO);
    };
    ConfigIo_T Io = DefaultConfigIo();
    Io.Fatal = [&LogStarted, Fatal = Io.Fatal](std::string_view Text) {
        LogStarted();
        Fatal(Text);
    };
    const ConfigStatus Status = ReadConfigFile(ConfigPath, Io);
    if (Status != ConfigStatus::Ok) return ConfigExitCode(Status);
    LogStarted();
    DeleteSemaphores();
    if (!ReadSoftwareDefinitions()) return EXIT_FATAL;

    const bool Interactive = RunEnv.WorkMode == ModeInteractive;
    if (Interactive) {
        std::string Error;
        if (!console::OpenTerminal(Error)) {
            std::cerr << Error << '\n';
            return EXIT_FATAL;
        }
        if (!WaitForLargeEnoughTerminal()) return EXIT_OK; // Esc: the user leaves
        Screen.Init();
        Screen.SetResizeHandler(NoteScreenResized);
        InstallWatcherCallbacks();
        CreateWatchers();
        SetTextModeLines();
        Screen.HideCursor();
        ShowDeferredMessages();
    }
    // Once it can be seen: a box on the open screen. A batch run that was
    // asked for what it cannot do does nothing.
    const bool Refused = ReportCommandLineProblems(Pass1);
    if (!ReadCommandLinePass2(Args) || Refused) return EXIT_BATCH_FAILED;
    FaxCallName = Lang("Fax call", "Fax-Anruf");
    ComputeMainHeaderLayout();
    SetStartDay(Pass1.ViewDate);
    // Before anything reads a log. A run that cuts heals in its cut, where
    // what the heal did counts in its result.
    const bool HealFailed = !Options.BatchCut && HealInterruptedCutsAtStart(ViewDate.Month);
    if (!Interactive) WriteBatchBanner();
    AllocIndexTable();
    if (Interactive) RegisterReadingStatus();

    // A batch run that reads days keeps their index in INDEX: one that cannot
    // be there is the fatal error it would meet at the first index written,
    // said the same way for -R, -S and -I before any work is done.
    if (!Interactive && Options.UseIndex &&
        (Pass1.ReindexOnly || Options.BatchReport || Options.BatchStatistics) && !MakeIndexDir())
        return EXIT_FATAL;
    if (Pass1.ReindexOnly) return ReindexExitCode(RebuildAllIndexes());
    if (CfgStrings.RepNmSubj.empty()) CfgStrings.RepNmSubj = "Logfile-Report";
    if (CfgStrings.RepEmSubj.empty()) CfgStrings.RepEmSubj = "Logfile-Report";
    if (Options.BatchReport && Options.AllTasksSeparate && Options.MultiLine)
        Options.CurrentTask = Options.BeginCount;

    if (!Interactive) {
        const BatchResult_T Result = RunBatchWork();
        return Result.Failed || HealFailed ? EXIT_BATCH_FAILED : EXIT_OK;
    }
    if (Options.Intro) ShowTitleScreen();
    // Read for the interactive list only: a saved search must not filter what
    // a batch run counts.
    if (Options.SaveLast) LoadSettings();
    ResumeScreenWatchers();
    DrawMainWindow();
    ListSide = SIDE_INBOUND;
    const int ExitCode = RunInteractiveLoop();
    FreeAllSessions();
    return ExitCode;
}

} // namespace

} // namespace qv
