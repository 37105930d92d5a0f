#include "viewer/log_archive.h"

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

void HealInterruptedCutsAtStart() {
    // A log held by another program is not waited for long at the start; its
    // cut stays for a later run.
    for (const HealNote_T& Note :
         HealInterruptedCuts(RunEnv.TempDir, std::chrono::milliseconds(2000))) {
        WriteProgramLog(Note.Text, Note.Failed ? LOG_ERROR : LOG_INFO);
        if (Note.Failed)
            ShowMessage(Note.Text);
        else if (!console::IsOpen() && RunEnv.WorkMode == ModeAuto)
            console::WriteLn(Note.Text);
    }
}

} // namespace qv
