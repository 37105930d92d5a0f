#include "viewer/log_archive.h"

#include <string>
#include <vector>

#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/screen.h"
#include "output/archive_name.h"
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
    if (Result.Code != 0) return false; // ReportProgramEnd has said why
    if (Result.ExitStatus == 0) return true;
    const std::string Text =
        Lang("The packer failed (exit code ", "Der Packer meldet einen Fehler (R\x81"
                                              "ckgabewert ") +
        std::to_string(Result.ExitStatus) +
        Lang("); the archive copies stay in ", "); die Archivkopien bleiben in ") + RunEnv.TempDir;
    console::WriteLn(Text);
    WriteProgramLog(Text, LOG_ERROR);
    return false;
}

} // namespace qv
