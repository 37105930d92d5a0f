#include "viewer/report_dialogs.h"

#include <unistd.h>

#include <cstdio>

#include "foundation/dialogs.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"
#include "foundation/scratch_files.h"
#include "viewer/day_task_dialogs.h"
#include "viewer/log_viewer.h"
#include "viewer/viewer_state.h"

namespace qv {

namespace {

uint8_t ChooseReportScope() {
    return SelectBox(Lang("Create report about:", "Report erstellen \x81"
                                                  "ber:"),
                     Lang("Current task\rAll tasks, mixed\rAll tasks, separate",
                          "Aktueller Task\rAlle Tasks, gemischt\rAlle Tasks, einzeln"),
                     1);
}

uint16_t ChooseStatisticsDays() {
    std::string Text = "1";
    if (!InputDialog(Lang("Create statistics using the last\rdays", "Statistik erstellen \x81"
                                                                    "ber die letzten\rTage"),
                     Text, 3, CHARSET_INT))
        return 0;
    const int16_t Days = StrToInt(Text);
    return Days == NOT_SET_INT || Days <= 0 ? 0 : static_cast<uint16_t>(Days);
}

bool ChooseOutputKind(std::string_view What, Output_T& Kind) {
    const std::string Title = RunEnv.German ? std::string(What) + " erstellen als:"
                                            : "Create " + std::string(What) + " as:";
    const uint8_t Item = SelectBox(Title,
                                   Lang("Text file\rNetmail\rEchomail (PKT)\rWindow on screen",
                                        "Textdatei\rNetmail\rEchomail (PKT)\rBildschirmfenster"),
                                   1);
    static constexpr Output_T Kinds[] = {Outp_TXT, Outp_NM, Outp_EM, Outp_CRT};
    if (Item < 1 || Item > 4) return false;
    Kind = Kinds[Item - 1];
    return true;
}

bool AskTextFileName(std::string& Name) {
    return InputDialog(Lang("Path and name of this text file:", "Pfad und Name der Textdatei:"),
                       Name, 58, CHARSET_FILE);
}

} // namespace

bool ShowOutputOnScreen(const std::string& Text, const std::string& Title) {
    // The internal viewer reads a file: one of this process's own, a name no
    // other run can take, gone when the window is closed (or at the exit
    // procedure, or at the next start after this run was killed).
    const std::string Name = OwnScratchName(RunEnv.ProgramDir, SCREEN_OUTPUT_STEM);
    std::FILE* File = CreateScratchFile(Name);
    if (File == nullptr) return false;
    const bool Written = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
    if (std::fclose(File) != 0 || !Written) {
        ::unlink(Name.c_str());
        return false;
    }
    const bool Shown = ShowTextFile(Name, Title);
    ::unlink(Name.c_str());
    return Shown;
}

OutputEnv_T MakeOutputEnv() {
    OutputEnv_T Env;
    Env.Pid = ProgramTitle;
    Env.ConfigPath = ConfigPath;
    Env.Ui.AskTextName = AskTextFileName;
    Env.Ui.AskOverwrite = AskOverwrite;
    Env.Ui.ShowOnScreen = ShowOutputOnScreen;
    Env.Ui.ChooseScope = ChooseReportScope;
    Env.Ui.ChooseDays = ChooseStatisticsDays;
    Env.Ui.ChooseKind = ChooseOutputKind;
    return Env;
}

} // namespace qv
