#include "viewer/log_archive.h"

#include <chrono>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/screen.h"
#include "output/archive_name.h"
#include "output/cut_heal.h"
#include "output/cut_index_drop.h"
#include "output/cut_lock.h"
#include "output/cut_log_list.h"
#include "output/mailer_sleep.h"
#include "platform/console.h"
#include "viewer/external_program.h"

namespace qv {

bool MoveLogsToArchive() {
    const std::string Archive =
        CfgStrings.ArcPath + ExpandArchiveName(CfgStrings.ArcName, GetToday());
    const std::vector<std::string> Argv =
        ExpandPackerCommand(CfgStrings.ArcPacker, Archive, RunEnv.TempDir);
    const std::string Command = CommandText(Argv);
    console::WriteLn(Lang("Moving logs to archive: ", "Archiviere Logs: ") + Command);
    WriteProgramLog(Lang("Moving logs to archive", "Archiviere Logfiles"), LOG_INFO);
    WriteProgramLog(Lang("Starting packer: ", "Starte Packer: ") + Command, LOG_INFO);
    if (Argv.empty()) return false;
    const bool Terminal = console::IsOpen();
    if (Terminal) Screen.ShowCursor();
    const ProgramResult_T Result = RunProgramArgs(Argv, false);
    if (Terminal) Screen.HideCursor();
    if (Result.ExitStatus == 0 && Result.Code == 0) return true;
    // ReportProgramEnd has said why a packer could not be started.
    const std::string Text =
        (Result.Code != 0 ? std::string(Lang("The packer could not be started",
                                             "Der Packer konnte nicht gestartet werden"))
         : Result.ExitStatus < 0
             ? std::string(
                   Lang("The packer did not end normally", "Der Packer endete nicht normal"))
             : Lang("The packer failed (exit code ", "Der Packer meldet einen Fehler (R\x81"
                                                     "ckgabewert ") +
                   std::to_string(Result.ExitStatus) + ")") +
        Lang("; the archive copies stay in ", "; die Archivkopien bleiben in ") + RunEnv.TempDir;
    WriteFailureLine(Text);
    WriteProgramLog(Text, LOG_ERROR);
    return false;
}

namespace {

void Tell(const HealNote_T& Note, bool& Failed) {
    WriteProgramLog(Note.Text, Note.Failed ? LOG_ERROR : LOG_INFO);
    if (Note.Failed) {
        Failed = true;
        ShowMessage(Note.Text);
    } else if (!console::IsOpen() && RunEnv.WorkMode == ModeAuto) {
        console::WriteLn(Note.Text);
    }
}

} // namespace

bool HealInterruptedCutsAtStart(uint16_t Month) {
    bool Failed = false;
    // A run that cuts now heals what it meets itself; its journals are its
    // own and must not be touched.
    FileLock CutLock;
    if (!CutLock.Take(RunEnv.ProgramDir + CUT_LOCK_FILE, std::chrono::milliseconds(0), true).Taken)
        return Failed;
    // A log held by another program is not waited for long at the start; its
    // cut stays for a later run.
    constexpr std::chrono::milliseconds LOG_WAIT{2000};
    std::vector<HealNote_T> Notes = HealInterruptedCuts(RunEnv.TempDir, LOG_WAIT);
    const std::vector<std::string> Logs = LogsThatAreCut(Month);
    for (const std::string& Log : Logs)
        for (HealNote_T& Note : HealCutOfLog(Log, LOG_WAIT))
            Notes.push_back(std::move(Note));
    std::vector<FileId_T> Changed;
    for (const HealNote_T& Note : Notes) {
        Tell(Note, Failed);
        if (!(Note.Changed == FileId_T{})) Changed.push_back(Note.Changed);
    }
    DropDayIndexes(Changed, Month);
    // The run whose cut was finished or taken back here may have died with
    // the mailer asleep.
    if (!Notes.empty() && !WakeMailerLeftAsleep()) Failed = true;
    // What waits in the temporary directory is named at every start until a
    // cut packs it or the sysop removes it.
    CutLeftovers_T Left = FindCutLeftovers(RunEnv.TempDir);
    for (const std::string& Log : Logs)
        if (std::string Aside = SetAsideJournalOf(Log, RunEnv.TempDir); !Aside.empty())
            Left.SetAside.push_back(std::move(Aside));
    for (const std::string& Copy : Left.Copies)
        WriteProgramLog(Lang("Archive copy waits for the next cut's packer: ",
                             "Archivkopie wartet auf den Packer des n\x84"
                             "chsten K\x81rzens: ") +
                            Copy,
                        LOG_INFO);
    for (const std::string& Journal : Left.SetAside)
        Tell({Lang("A cut journal set aside waits for the sysop: ",
                   "Ein beiseitegelegtes Schnitt-Journal wartet auf den Sysop: ") +
                  Journal,
              false, false},
             Failed);
    return Failed;
}

} // namespace qv
