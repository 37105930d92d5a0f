// Alt+S of the internal viewer: the text shown, or the marked area, is put
// into the scratch file QUORV2.TMP with the hidden lines left out and then
// copied to the file the user names (appended, overwritten, or written to a
// device such as /dev/null).
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include "analysis/session.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "foundation/dialogs.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "viewer/day_task_dialogs.h"
#include "viewer/detail_views.h"
#include "viewer/log_viewer_state.h"
#include "viewer/text_lines.h"
#include "viewer/viewer_state.h"

namespace qv {

namespace {

void ReportUnreadable(const std::string& Path) {
    ShowMessage(RunEnv.German ? "Kann die Datei\r" + Path + "\rnicht lesen."
                              : "Unable to read the file\r" + Path);
    WriteProgramLog(Lang("Unable to read ", "Kann nicht lesen: ") + Path, LOG_ERROR);
}

void ReportUnwritable(const std::string& Path) {
    ShowMessage(RunEnv.German ? "Kann die Datei\r" + Path + "\rnicht anlegen."
                              : "Unable to create the file\r" + Path);
    WriteProgramLog(Lang("Unable to create ", "Kann nicht anlegen: ") + Path, LOG_ERROR);
}

} // namespace

const Session_T* ViewedSession() {
    if (ChosenSession == 0 || ChosenSession > SessionCount) return nullptr;
    return SessionTable[ChosenSession].get();
}

std::string ViewerWriteSource(const LogViewer_T& V) {
    // The whole log is shown at a session, but what is written is the
    // session's own extract, unless an area of the log is marked.
    if (V.Kind == VIEW_WHOLE_LOG && !V.StartChosen) return ExtractScratchName();
    return V.FileName;
}

std::string WriteScratchName() {
    return OwnScratchName(RunEnv.ProgramDir, "QUORV2");
}

bool PrepareWriteFile(const LogViewer_T& V, const std::string& Source, const std::string& Target) {
    // Whatever an earlier view left in the scratch file is never written.
    ::unlink(Target.c_str());
    const bool Filter = (V.Page.HideActive && GetHideLineCount() > 0) || V.StartChosen;
    if (!Filter) {
        const int Err = CopyFile(Source, Target);
        if (Err == 0) return true;
        if (Err >= COPY_DEST_ERROR)
            ReportUnwritable(Target);
        else
            ReportUnreadable(Source);
        ::unlink(Target.c_str());
        return false;
    }
    FilePtr In(std::fopen(Source.c_str(), "rb"));
    if (!In) {
        ReportUnreadable(Source);
        return false;
    }
    FilePtr Out(CreateScratchFile(Target));
    if (!Out) {
        ReportUnwritable(Target);
        return false;
    }
    const int64_t From = V.StartChosen ? V.MarkStart : 0;
    if (From > 0 && ::fseeko(In.get(), From, SEEK_SET) != 0) {
        ReportUnreadable(Source);
        return false;
    }
    RawLines Lines(In.get(), From);
    std::string Line;
    int64_t Offset = 0;
    LastShownLineEmpty = 0;
    bool WriteOk = true;
    while (Lines.Next(Line, Offset)) {
        if (V.StartChosen && Offset > V.MarkEnd) break;
        if (!IsLineVisible(Line, V.Page.HideActive)) continue;
        Line += "\r\n";
        if (std::fwrite(Line.data(), 1, Line.size(), Out.get()) != Line.size()) {
            WriteOk = false;
            break;
        }
    }
    LastShownLineEmpty = 0;
    const bool ReadOk = std::ferror(In.get()) == 0;
    WriteOk = WriteOk && std::fclose(Out.release()) == 0;
    if (!ReadOk) ReportUnreadable(Source);
    if (ReadOk && !WriteOk) ReportUnwritable(Target);
    if (!ReadOk || !WriteOk) ::unlink(Target.c_str());
    return ReadOk && WriteOk;
}

void WriteViewerText(LogViewer_T& V) {
    TakeMarkedArea(V);
    CloseViewerFile(V);
    const Session_T* S = ViewedSession();
    const bool OfSession = V.Kind != VIEW_LOG_FILE && V.Kind != VIEW_REPORT;
    const int Task = OfSession && S != nullptr ? S->Task : 0;
    std::string Name = ExpandTaskMacro(CfgStrings.SaveFile, Task, Options.TaskLetters != 0);
    if (Name.size() > 60) Name.resize(60);
    if (InputDialog(Lang("Path and name of the file to write to:",
                         "Pfad und Name der Datei, in die gespeichert werden soll:"),
                    Name, 58, CHARSET_FILE, 60)) {
        CfgStrings.SaveFile = Name;
        const std::string Scratch = WriteScratchName();
        if (PrepareWriteFile(V, ViewerWriteSource(V), Scratch))
            CopyToDestination(Scratch, Name, true, Options.OverwriteOutput != 0);
    }
    EndMarking(V);
}

} // namespace qv
