#include "viewer/day_task_dialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "config/colors.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/dialogs.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "viewer/date_dialog.h"
#include "viewer/main_window_text.h"
#include "viewer/ui.h"

namespace qv {

int32_t LogChooserTop = 1;
int32_t LogChooserCursor = 1;

uint8_t ApplyTaskInput(std::string_view Text, uint8_t& Task) {
    const uint8_t Number = StrToByte(Text);
    if (Number != NOT_SET_BYTE && Number <= LAST_TASK) {
        // Only the configured lines exist: a number outside them would load a
        // log that is not there, so it is brought to the nearest line.
        const int First = Options.BeginCount;
        const int Last = std::max<int>(First, First + Options.MaxTasks - 1);
        Task = static_cast<uint8_t>(std::clamp<int>(Number, First, Last));
    }
    if (Options.MultiLine) return 2;
    Task = 0;
    return 1;
}

uint8_t TaskDialog(uint8_t& Task) {
    std::string Text;
    if (!InputDialog(Lang("Task number:", "Tasknummer"), Text, 2, CHARSET_INT)) return 1;
    return ApplyTaskInput(Text, Task);
}

void ChooseLogFile(std::string& Path) {
    const int N = ui::Rows();
    const int R = N - 10;
    const int32_t Count = static_cast<int32_t>(LogList.size());
    const int Slot = ui::SaveRect(6, 5, 70, N - 8);
    ui::Frame(6, 5, 75, N - 4, Colors.LogWindow);
    ui::Write(9, 5, Lang("Choose one of these log files:", "W\x84hlen Sie eines dieser Logfiles:"),
              Colors.LogHeader);
    ui::FlushKeys();
    // A kept position may not fit a screen with fewer rows than before.
    LogChooserTop = std::clamp<int32_t>(LogChooserTop, 1, std::max<int32_t>(Count, 1));
    LogChooserCursor = std::clamp<int32_t>(
        LogChooserCursor, 1, std::max<int32_t>(1, std::min<int32_t>(R, Count - LogChooserTop + 1)));
    for (;;) {
        for (int Row = 0; Row < R; ++Row) {
            const int32_t Entry = LogChooserTop + Row;
            std::string Text;
            if (Entry <= Count) {
                const LogListEntry_T& E = LogList[static_cast<size_t>(Entry - 1)];
                Text = E.Title.empty() ? E.Path : E.Title;
            }
            const bool Bar = Entry <= Count && Row + 1 == LogChooserCursor;
            ui::Write(8, 6 + Row, Fit(Text, 66), Bar ? Colors.LogBar : Colors.LogText);
        }
        ui::Write(69, N - 4, LogChooserTop > 1 ? "\x1E" : "\xCD",
                  LogChooserTop > 1 ? Colors.LogScroll : Colors.LogWindow);
        const bool More = LogChooserTop + R - 1 < Count;
        ui::Write(70, N - 4, More ? "\x1F" : "\xCD", More ? Colors.LogScroll : Colors.LogWindow);
        ui::CursorHome();
        ui::ReadKey();
        const int32_t Current = LogChooserTop + LogChooserCursor - 1;
        switch (ui::Key()) {
        case KEY_UP:
            if (LogChooserCursor > 1)
                --LogChooserCursor;
            else if (LogChooserTop > 1)
                --LogChooserTop;
            break;
        case KEY_DOWN:
            if (Current < Count) {
                if (LogChooserCursor < R)
                    ++LogChooserCursor;
                else
                    ++LogChooserTop;
            }
            break;
        case KEY_HOME:
            LogChooserTop = LogChooserCursor = 1;
            break;
        case KEY_END:
            LogChooserTop = std::max<int32_t>(Count - R + 1, 1);
            LogChooserCursor = std::max<int32_t>(Count - LogChooserTop + 1, 1);
            break;
        case KEY_PAGEUP:
            if (LogChooserTop > R)
                LogChooserTop -= R;
            else
                LogChooserTop = LogChooserCursor = 1;
            break;
        case KEY_PAGEDOWN:
            if (LogChooserTop + 2 * R < Count) {
                LogChooserTop += R;
            } else if (Count >= R) {
                LogChooserTop = Count - R + 1;
                LogChooserCursor = R;
            } else {
                LogChooserCursor = std::max<int32_t>(Count, 1);
            }
            break;
        case KEY_RETURN:
            ui::RestoreRect(Slot);
            // An empty list has nothing under the cursor: nothing is chosen.
            Path = Current >= 1 && Current <= Count ? LogList[static_cast<size_t>(Current - 1)].Path
                                                    : std::string();
            return;
        case KEY_ESC:
            ui::RestoreRect(Slot);
            Path.clear();
            return;
        default:
            break;
        }
    }
}

bool ConfirmExit(bool Ask) {
    if (!Ask) return true;
    const std::string Items = std::string(Lang("Yes", "Ja")) + "\r" + Lang("No", "Nein");
    return SelectBox(Lang("Do you really want to terminate Quorvel?",
                          "Wollen Sie Quorvel wirklich verlassen?"),
                     Items, 1) == 1;
}

uint8_t AskOverwrite(bool PreferOverwrite) {
    const std::string Items = std::string(Lang("Overwrite", "\x9A"
                                                            "berschreiben")) +
                              "\r" + Lang("Append", "Anf\x81gen") + "\r" +
                              Lang("Don't write", "Nicht speichern");
    const uint8_t Choice = SelectBox(Lang("The file already exists. Do you want to:",
                                          "Die Datei existiert bereits. Wollen Sie:"),
                                     Items, PreferOverwrite ? 1 : 2);
    return Choice == 1 || Choice == 2 ? Choice : 0;
}

void CopyToDestination(const std::string& Source, const std::string& Dest, bool Ask,
                       bool PreferOverwrite) {
    // The callers pass a scratch file they have just written; without it
    // there is nothing to save.
    if (::access(Source.c_str(), R_OK) != 0) return;
    const size_t Slash = Dest.find_last_of('/');
    if (Slash != std::string::npos && Slash > 0) {
        const std::string Dir = Dest.substr(0, Slash);
        CreateDirPath(Dir);
        if (!DirExists(Dir)) {
            ShowMessage(Lang("Unable to create path for saving file (",
                             "Kann den Pfad zum Speichern der Datei (") +
                        Dest + Lang(").", ") nicht erzeugen."));
            return;
        }
    }
    const std::string_view BaseName =
        std::string_view(Dest).substr(Slash == std::string::npos ? 0 : Slash + 1);
    bool Append = false;
    if (FileExists(Dest) && IsNotPrinter(BaseName) && Ask) {
        const uint8_t Choice = AskOverwrite(PreferOverwrite);
        if (Choice == 0) return;
        Append = Choice == 2;
    }
    // A device (a printer port, /dev/null) is written to, as it cannot be
    // replaced by a file.
    struct stat St {};
    const bool IsDevice = ::stat(Dest.c_str(), &St) == 0 && !S_ISREG(St.st_mode);
    // A destination that is the source itself is refused, not emptied; like
    // a read or write error it leaves the destination as it was (an append
    // may have added part of the source) and is reported.
    if ((Append || IsDevice ? AppendFile(Source, Dest) : CopyFile(Source, Dest)) == 0) return;
    ShowMessage(RunEnv.German ? "Kann die Datei\r" + Dest + "\rnicht anlegen."
                              : "Unable to create the file\r" + Dest);
    WriteProgramLog(Lang("Unable to create ", "Kann ") + Dest + Lang("", " nicht anlegen"), '!');
}

} // namespace qv
