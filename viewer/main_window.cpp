#include "viewer/main_window.h"

#include <string>

#include "analysis/day_loader.h"
#include "config/colors.h"
#include "config/config_records.h"
#include "foundation/date_format.h"
#include "foundation/dates.h"
#include "foundation/dialogs.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"
#include "viewer/main_window_text.h"
#include "viewer/ui.h"
#include "viewer/viewer_state.h"

namespace qv {

int MainWindowRows() {
    return ui::Rows();
}

int ListRows() {
    return MainWindowRows() - 9;
}

void ComputeMainHeaderLayout() {
    HeaderLayout = ComputeHeaderLayout(AkaTable[0], CfgStrings.BbsName, CfgStrings.SysopName);
}

void DrawClock() {
    const Time_T Now = GetCurrentTime();
    ui::Write(72, 1,
              IntToStrZ(Now.Hour, 2) + ":" + IntToStrZ(Now.Minute, 2) + ":" +
                  IntToStrZ(Now.Second, 2),
              Colors.DesktopTime);
}

void DrawStateWindow() {
    std::string Task;
    if (Options.MixTasks)
        Task = TaskLabel(Options.BeginCount, Options.TaskLetters) + "-" +
               TaskLabel(static_cast<uint8_t>(Options.BeginCount + Options.MaxTasks - 1),
                         Options.TaskLetters);
    else
        Task = TaskLabel(Options.CurrentTask, Options.TaskLetters);
    ui::Write(59, 4, Fit(Task, 6), Colors.StateData);
    ui::Write(59, 5, FormatDate(ViewDate, CfgStrings.DateFormat, RunEnv.German), Colors.StateData);
}

void ClearListWindow() {
    const int N = MainWindowRows();
    for (int Row = 4; Row <= N - 6; ++Row) {
        ui::Write(5, Row, "\xBA", Colors.MainWindow);
        ui::Repeat(6, Row, ' ', 38, Colors.MainWindow);
        ui::Write(44, Row, "\xBA", Colors.MainWindow);
    }
}

void DrawMainWindow() {
    const int N = MainWindowRows();
    // Title bar.
    ui::Repeat(1, 1, ' ', 80, Colors.DesktopTop);
    ui::Write(2, 1, ProgramTitle, Colors.DesktopPid);
    ui::Write(HeaderLayout.AkaCol, 1, AkaTable[0], Colors.DesktopAka);
    ui::Write(HeaderLayout.BbsCol, 1, CfgStrings.BbsName, Colors.DesktopBbs);
    ui::Write(HeaderLayout.SysopCol, 1, CfgStrings.SysopName, Colors.DesktopName);
    ui::Repeat(71, 1, ' ', 10, Colors.DesktopTime);
    DrawClock();
    // Desktop.
    for (int Row = 2; Row <= N - 2; ++Row)
        ui::Repeat(1, Row, 177, 80, Colors.DesktopBack);
    // List, state and info windows.
    ui::Frame(5, 3, 44, N - 5, Colors.MainWindow);
    ui::Frame(48, 3, 77, 6, Colors.StateWindow);
    ui::Write(51, 4, "Task:", Colors.StateItem);
    DrawStateWindow();
    ui::Frame(48, 8, 77, 20, Colors.InfoWindow);
    ui::Write(51, 8, "Info", Colors.InfoHeader);
    ui::Write(51, 9, "Sysop:", Colors.InfoItem);
    ui::Write(51, 11, "Location:", Colors.InfoItem);
    ui::Write(51, 13, "Using:            ", Colors.InfoItem);
    ui::Write(51, 15, "AKA:", Colors.InfoItem);
    ui::Write(51, 16, "Time:", Colors.InfoItem);
    ui::Write(51, 17, "Cost:", Colors.InfoItem);
    ui::Write(51, 18, "In:", Colors.InfoItem);
    ui::Write(51, 19, "Out:", Colors.InfoItem);
    // Bottom rows.
    ui::Repeat(1, N - 1, 196, 80, Colors.DesktopBottom);
    ui::Repeat(1, N, ' ', 79, Colors.DesktopBottom);
    ui::CopyCellFromLeft(80, N);
    ui::Write(29, N, "/", Colors.DesktopCounter);
    ui::Write(62, N, "/", Colors.DesktopCounter);
    ui::Write(15, N - 1, "\xC2", Colors.DesktopBottom);
    ui::Write(15, N, "\xB3", Colors.DesktopBottom);
    ui::Write(3, N, "F1 -", Colors.DesktopKeys);
    ui::Write(8, N, Lang("Help ", "Hilfe"), Colors.DesktopKeys);
    // Labels.
    ui::Write(37, N - 5, "\xCD\xCD", Colors.MainWindow);
    ui::Write(31, 3, Lang("F4-Switch", "F4-Wechseln"), Colors.MainKeys);
    ui::Write(51, 3, Lang("State", "Status"), Colors.StateHeader);
    ui::Write(51, 5, Lang("Date: ", "Datum:"), Colors.StateItem);
    ui::Write(18, N - 1, Lang("Calls in/out (faultless)", "Anrufe in/out (fehlerfrei)"),
              Colors.DesktopBottom);
    if (RunEnv.German)
        ui::Write(48, N - 1,
                  "Dateien in/out (Gr\x94\xE1"
                  "e in KB)",
                  Colors.DesktopBottom);
    else
        ui::Write(49, N - 1, "Files in/out (size in KB)", Colors.DesktopBottom);
    ui::Write(7, N - 5, Lang("ENTER - log-extract", "ENTER - Logauszug"), Colors.MainKeys);
}

namespace {
int ReadingStatusSlot = 0;
} // namespace

void ShowReadingStatus(bool PleaseWaitOnly, bool CreatingIndex, std::string_view LogName) {
    const int N = MainWindowRows();
    ClearListWindow();
    DrawStateWindow();
    ui::RestoreRect(ReadingStatusSlot);
    ReadingStatusSlot = ui::SaveRect(1, N / 2 - 1, 80, 3);
    std::string Text;
    if (PleaseWaitOnly) {
        Text = Lang("Please wait...", "Bitte warten...");
    } else {
        Text = CreatingIndex ? Lang("Creating Index for ", "Erstelle Index f\x81r ")
                             : Lang("Reading logfile ", "Lese Logfile ");
        Text += LogName;
    }
    ShowInfoBox(Text);
    ui::CursorHome();
}

void RestoreReadingStatus() {
    ui::RestoreRect(ReadingStatusSlot);
    ReadingStatusSlot = 0;
}

void RegisterReadingStatus() {
    SetReadingStatusCallbacks(
        [](const ReadingStatus_T& Status) {
            ShowReadingStatus(Status.PleaseWait, Status.CreatingIndex, Status.LogName);
        },
        [] { RestoreReadingStatus(); });
}

} // namespace qv
