// The internal log viewer's loop: opening the file, the keys and what they
// do, the search and the reopening after dialogs.
#include "viewer/log_viewer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include "analysis/log_state.h"
#include "config/colors.h"
#include "config/highlight_rules.h"
#include "foundation/dialogs.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "viewer/external_program.h"
#include "viewer/form_dialog.h"
#include "viewer/log_type_detect.h"
#include "viewer/log_viewer_search.h"
#include "viewer/log_viewer_state.h"
#include "viewer/session_list.h"
#include "viewer/ui.h"

namespace qv {

ViewerSearch_T ViewerSearch;

namespace {

// One row per action: the keys the loop dispatches by and the help checks.
constexpr ViewerKey_T VIEWER_KEYS[] = {
    {KEY_DOWN, NO_VC, ViewerAction_T::Down},
    {KEY_UP, NO_VC, ViewerAction_T::Up},
    {KEY_PAGEDOWN, NO_VC, ViewerAction_T::PageDown},
    {KEY_PAGEUP, NO_VC, ViewerAction_T::PageUp},
    {KEY_HOME, NO_VC, ViewerAction_T::Home},
    {KEY_END, NO_VC, ViewerAction_T::End},
    {KEY_LEFT, NO_VC, ViewerAction_T::Left},
    {KEY_RIGHT, NO_VC, ViewerAction_T::Right},
    {KEY_CTRL_LEFT, NO_VC, ViewerAction_T::LineStart},
    {KEY_CTRL_RIGHT, NO_VC, ViewerAction_T::LineEnd},
    {KEY_CTRL_PAGEUP, NO_VC, ViewerAction_T::PrevDay},
    {KEY_CTRL_PAGEDOWN, NO_VC, ViewerAction_T::NextDay},
    {KEY_TAB, NO_VC, ViewerAction_T::ToggleHidden},
    {KEY_ALTF, NO_VC, ViewerAction_T::Search},
    {KEY_ALTM, NO_VC, ViewerAction_T::Mark},
    {KEY_RETURN, NO_VC, ViewerAction_T::Return},
    {KEY_ESC, NO_VC, ViewerAction_T::Escape},
    {KEY_ALTY, NO_VC, ViewerAction_T::CloseFileList},
    {KEY_ALTS, NO_VC, ViewerAction_T::Write},
    {KEY_ALTN, NO_VC, ViewerAction_T::Netmail},
    {KEY_ALTE, NO_VC, ViewerAction_T::Editor},
    {KEY_F1, NO_VC, ViewerAction_T::Help},
};

int64_t PageTop(const LogViewer_T& V) {
    return V.Page.PageLines > 0 ? V.Page.RowOffsets[1] : V.Page.PageStart;
}

// The page moved: an earlier match no longer stands on its row.
void Moved(LogViewer_T& V) {
    ViewerSearch.FoundRow = 0;
    DrawViewerPage(V);
}

// A search that found nothing says so in a box that any key closes (and
// says so: the error box's "Alt+X - Exit" would end the program).
void ShowNotFoundBox(std::string_view Text) {
    const int Middle = ui::Rows() / 2;
    const int Slot = ui::SaveRect(1, Middle - 1, 80, 3);
    ShowInfoBox(Text);
    const std::string_view Hint = Lang("Any key - close", "Taste - schlie\xE1"
                                                          "en");
    ui::Write((80 - static_cast<int>(Hint.size())) / 2 + 1, Middle + 1, Hint, Colors.NotesWindow);
    ui::CursorHome();
    ui::ReadKey();
    ui::RestoreRect(Slot);
}

void StartSearch(LogViewer_T& V) {
    if (!ViewerSearchDialog()) return;
    if (!ViewerSearch.CaseSensitive)
        for (char& C : ViewerSearch.Text)
            C = FoldSearchChar(C);
    ViewerFindNext(V);
}

// The cells the viewer's window covers on a screen of the current rows,
// saved for its close.
int SaveWindowCells() {
    return ui::SaveRect(2, 3, 78, ui::Rows() - 5);
}

// The screen was redrawn at a new size: the cells under the window are
// saved again at its new height, and the window drawn with a page of the
// new rows from the line it began with.
void RedrawResizedViewer(LogViewer_T& V, int& Slot) {
    const int N = ui::Rows();
    // The old cells belong to the old screen: put back only to free the slot,
    // then drawn over by the whole main window.
    ui::RestoreRect(Slot);
    RedrawMainWindow();
    Slot = SaveWindowCells();
    const int64_t Top = PageTop(V);
    V.Page.Rows = ViewerRows(N);
    V.Page.Lines.assign(static_cast<size_t>(V.Page.Rows) + 1, std::string());
    V.Page.RowOffsets.assign(static_cast<size_t>(V.Page.Rows) + 1, 0);
    V.BarRow = std::min(V.BarRow, V.Page.Rows);
    FillPage(V.Page, Top);
    ViewerSearch.FoundRow = 0;
    V.NoteShown = false;
    DrawViewerFrame(V);
    DrawViewerPage(V);
}

} // namespace

int ViewerRows(int ScreenRows) {
    return std::max(ScreenRows - 7, 1);
}

bool DayKeysActive(const LogViewer_T& V) {
    return V.Kind >= VIEW_MAILER_EXTRACT && V.Kind <= VIEW_WHOLE_LOG &&
           V.Page.LogType != LOG_TYPE_DETECT;
}
bool WriteActive(const LogViewer_T& V) {
    return V.StartChosen || V.Kind != VIEW_LOG_FILE;
}
bool NetmailActive(const LogViewer_T& V) {
    return V.Kind == VIEW_MAILER_EXTRACT || V.Kind == VIEW_BBS_EXTRACT ||
           V.Kind == VIEW_WHOLE_LOG || V.Kind == VIEW_FAX_EXTRACT;
}
bool EditorActive(const LogViewer_T& V) {
    return V.Kind == VIEW_LOG_FILE;
}

bool ViewerActionOf(KeyCode_T Key, ViewerAction_T& Action) {
    for (const ViewerKey_T& Row : VIEWER_KEYS)
        if (Row.Key == Key || (Row.Other != NO_VC && Row.Other == Key)) {
            Action = Row.Action;
            return true;
        }
    return false;
}

bool ViewerSearchDialog() {
    BigDlg_T Dlg;
    Dlg.Init(Lang("Search for:", "Suchen nach:"),
             Lang("Navigation: TAB, Cursor, Space", "Navigation: Tab, Pfeiltasten, Leertaste"),
             Colors.FindKeys, Colors.FindHeader, Colors.FindWindow, Colors.FindItem,
             Colors.FindText, Colors.FindInput, Colors.FindHighlight);
    const uint8_t Input = Dlg.AddArea(BigDlg_InputArea);
    Dlg.SetInputArea(Input, "", 70, CHARSET_ALL, ViewerSearch.Text);
    const uint8_t Checks = Dlg.AddArea(BigDlg_CheckArea);
    Dlg.SetCheckArea(Checks, "", 2, false);
    Dlg.AddCheckItem(Checks,
                     Lang("Search backward", "R\x81"
                                             "ckw\x84rts suchen"),
                     ViewerSearch.Backward);
    Dlg.AddCheckItem(Checks, Lang("Case sensitive", "Gro\xE1-/Kleinschr. beachten"),
                     ViewerSearch.CaseSensitive);
    const bool Accepted = Dlg.Run() == 1;
    Dlg.Done();
    if (ViewerSearch.Text.size() > 70) ViewerSearch.Text.resize(70);
    return Accepted && !ViewerSearch.Text.empty();
}

void ViewerFindNext(LogViewer_T& V) {
    ViewerPage_T& P = V.Page;
    const int Half = P.Rows / 2;
    const int Previous = std::clamp(ViewerSearch.FoundRow, 0, P.PageLines);
    const bool CaseSensitive = ViewerSearch.CaseSensitive != 0;
    TextHit_T Hit;
    bool Found = false;
    bool Wrapped = false;
    // A search that finds nothing before the file's end (start) goes on from
    // the other end up to where it began, so that a hit behind it is found
    // too; the note on the border says so.
    if (ViewerSearch.Backward) {
        // Above the last match, or from the last line shown on: after End
        // the file's last line is the first one looked at.
        const int64_t Before = Previous > 0 ? P.RowOffsets[static_cast<size_t>(Previous)]
                                            : OffsetBehindRow(P, P.PageLines);
        Found = FindTextBackward(P, ViewerSearch.Text, CaseSensitive, Before, Hit);
        const int64_t End = P.File.FileSize();
        if (!Found && Before < End) {
            Found = Wrapped =
                FindTextBackward(P, ViewerSearch.Text, CaseSensitive, End, Hit, Before);
        }
    } else {
        const int64_t From = Previous > 0 ? OffsetBehindRow(P, Previous) : PageTop(V);
        Found = FindTextForward(P, ViewerSearch.Text, CaseSensitive, From, Hit);
        if (!Found && From > 0) {
            Found = Wrapped = FindTextForward(P, ViewerSearch.Text, CaseSensitive, 0, Hit, From);
        }
    }
    if (!Found) {
        ShowNotFoundBox("\"" + ViewerSearch.Text + "\"" +
                        Lang(" was not found.", " wurde nicht gefunden."));
        return;
    }
    int Passed = 0;
    const int64_t Top = BackVisibleLines(P, Hit.LineStart, Half, &Passed);
    FillPage(P, Top);
    ViewerSearch.FoundRow = Passed + 1;
    ViewerSearch.FoundColumn = Hit.Column;
    const int64_t Len = static_cast<int64_t>(ViewerSearch.Text.size());
    V.HScroll = HScrollShowing(V.HScroll, Hit.Column, Len);
    DrawViewerPage(V);
    std::string Note;
    if (Wrapped)
        Note = ViewerSearch.Backward ? Lang("Search wrapped to the end", "Suche ab Dateiende")
                                     : Lang("Search wrapped to the top", "Suche ab Dateianfang");
    if (Hit.Column > static_cast<int64_t>(VIEWER_LINE_LEN)) {
        // The page holds the first 128 characters of a line: a hit behind
        // them cannot be marked, only named.
        const std::string Column = std::to_string(Hit.Column);
        const std::string Shown = std::to_string(VIEWER_LINE_LEN);
        Note += (Note.empty() ? "" : ", ") +
                (RunEnv.German ? "Treffer in Spalte " + Column + ", nach Spalte " + Shown
                               : "hit at column " + Column + ", past column " + Shown);
        Note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Note[0])));
    }
    if (!Note.empty()) ShowViewerNote(V, Note);
}

int HScrollShowing(int HScroll, int64_t Column, int64_t Len) {
    const int64_t Last = Column + std::max<int64_t>(Len, 1) - 1;
    // A hit within the first columns shows with its line's start (the time
    // and the marker); one further right stays where it is when it is in
    // view, else it ends at the right edge, or starts at the left one when it
    // is wider than the window.
    if (Last <= LOG_TEXT_WIDTH) return 1;
    if (Column >= HScroll && Last <= HScroll + LOG_TEXT_WIDTH - 1) return HScroll;
    return static_cast<int>(
        std::clamp<int64_t>(std::min(Column, Last - LOG_TEXT_WIDTH + 1), 1, VIEWER_MAX_HSCROLL));
}

void ShowViewerNote(LogViewer_T& V, std::string_view Note) {
    ui::Write(VIEWER_NOTE_COLUMN, ui::Rows() - 3, Note.substr(0, VIEWER_NOTE_WIDTH),
              Colors.LogHeader);
    V.NoteShown = true;
    ui::CursorHome();
}

void ClearViewerNote(LogViewer_T& V) {
    if (!V.NoteShown) return;
    ui::Repeat(VIEWER_NOTE_COLUMN, ui::Rows() - 3, 0xCD, VIEWER_NOTE_WIDTH, Colors.LogWindow);
    V.NoteShown = false;
}

void CloseViewerFile(LogViewer_T& V) {
    V.Page.File.Close();
}

void ReopenViewerFile(LogViewer_T& V) {
    DrawViewerFrame(V);
    if (!V.Page.File.Open(V.FileName)) {
        const int Err = errno;
        WriteProgramLog("Kann Datei im Logviewer nicht wieder \x94"
                        "ffnen: -" +
                            std::to_string(Err),
                        LOG_ERROR);
    } else {
        // The file may have changed meanwhile (an editor saved it).
        V.Page.KnownSize = -1;
        RefreshChangedFile(V.Page);
    }
    ViewerSearch.FoundRow = 0;
    DrawViewerPage(V);
    ui::FlushKeys();
}

void EndMarking(LogViewer_T& V) {
    const int N = ui::Rows();
    V.Marking = false;
    V.StartChosen = false;
    V.BarRow = 0;
    ui::Repeat(17, N - 3, 0xCD, 53, Colors.LogWindow);
}

void TakeMarkedArea(LogViewer_T& V) {
    if (!V.StartChosen) return;
    const int Row = std::clamp(V.BarRow, 1, std::max(V.Page.PageLines, 1));
    V.MarkEnd = V.Page.RowOffsets[static_cast<size_t>(Row)];
    if (V.MarkEnd < V.MarkStart) std::swap(V.MarkStart, V.MarkEnd);
}

void RunViewerAction(LogViewer_T& V, ViewerAction_T Action) {
    ViewerPage_T& P = V.Page;
    const int R = P.Rows;
    switch (Action) {
    case ViewerAction_T::Down:
        if (V.Marking && V.BarRow < std::min(R, P.PageLines)) {
            ++V.BarRow;
            DrawViewerPage(V);
        } else if (P.MoreBelow) {
            PageLineDown(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::Up:
        if (V.Marking && V.BarRow > 1) {
            --V.BarRow;
            DrawViewerPage(V);
        } else {
            PageLineUp(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::PageDown:
        if (P.MoreBelow) {
            PageNext(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::PageUp:
        PagePrevious(P);
        if (V.Marking && P.PageStart == 0) V.BarRow = 1;
        Moved(V);
        break;
    case ViewerAction_T::Home:
        PageToStart(P);
        if (V.Marking) V.BarRow = 1;
        Moved(V);
        break;
    case ViewerAction_T::End:
        PageToEnd(P);
        if (V.Marking) V.BarRow = R;
        Moved(V);
        break;
    case ViewerAction_T::Left:
        V.HScroll = std::max(V.HScroll - 1, 1);
        DrawViewerPage(V);
        break;
    case ViewerAction_T::Right:
        V.HScroll = std::min(V.HScroll + 1, VIEWER_MAX_HSCROLL);
        DrawViewerPage(V);
        break;
    case ViewerAction_T::LineStart:
        V.HScroll = 1;
        DrawViewerPage(V);
        break;
    case ViewerAction_T::LineEnd:
        V.HScroll = VIEWER_MAX_HSCROLL;
        DrawViewerPage(V);
        break;
    case ViewerAction_T::PrevDay:
        if (DayKeysActive(V)) {
            ViewerPrevDay(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::NextDay:
        if (DayKeysActive(V)) {
            ViewerNextDay(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::ToggleHidden:
        if (!V.Marking) {
            PageToggleHidden(P);
            Moved(V);
        }
        break;
    case ViewerAction_T::Search:
        if (!V.Marking) StartSearch(V);
        break;
    case ViewerAction_T::Mark:
        V.Marking = true;
        V.StartChosen = false;
        V.BarRow = 1;
        DrawViewerFrame(V);
        DrawViewerPage(V);
        break;
    case ViewerAction_T::Return:
        if (!V.Marking) {
            V.Done = true;
        } else {
            V.MarkStart = P.RowOffsets[static_cast<size_t>(std::max(V.BarRow, 1))];
            V.StartChosen = true;
            ui::Repeat(17, ui::Rows() - 3, 0xCD, 53, Colors.LogWindow);
            DrawViewerFrame(V);
            DrawViewerPage(V);
        }
        break;
    case ViewerAction_T::Escape:
        if (!V.Marking) {
            V.Done = true;
        } else {
            EndMarking(V);
            DrawViewerPage(V);
        }
        break;
    case ViewerAction_T::CloseFileList:
        if (V.Kind == VIEW_FILE_LIST) V.Done = true;
        break;
    case ViewerAction_T::Write:
        if (WriteActive(V)) {
            WriteViewerText(V);
            ReopenViewerFile(V);
        }
        break;
    case ViewerAction_T::Netmail:
        if (NetmailActive(V)) {
            PrepareCallerNetmail(V);
            ReopenViewerFile(V);
        }
        break;
    case ViewerAction_T::Editor:
        if (EditorActive(V)) {
            CloseViewerFile(V);
            RunEditor(V.FileName);
            ReopenViewerFile(V);
        }
        break;
    case ViewerAction_T::Help:
        ShowViewerHelp(V);
        ReopenViewerFile(V);
        break;
    }
}

bool RunLogViewer(const std::string& FileName, std::string_view Title, int64_t StartOffset,
                  uint8_t Kind, uint8_t LogType) {
    ui::FlushKeys();
    LogViewer_T V;
    V.FileName = FileName;
    V.Title = std::string(Title);
    V.Kind = Kind;
    const int N = ui::Rows();
    if (!OpenViewerPage(V.Page, FileName, ViewerRows(N))) {
        ShowMessage(RunEnv.German ? "Das Logfile\r" + FileName + "\rkonnte nicht gefunden werden."
                                  : "Could not find the logfile\r" + FileName + ".");
        return false;
    }
    if (V.Page.File.FileSize() == 0) {
        V.Page.File.Close();
        ShowMessage(RunEnv.German ? "Die Datei\r" + FileName + "\rist leer."
                                  : "This file \r" + FileName + "\ris empty.");
        return false;
    }
    V.Page.HideActive = true;
    ViewerSearch.FoundRow = 0;
    int Slot = SaveWindowCells();
    DrawViewerFrame(V);
    // A start inside a line begins at the next line.
    int64_t Start = std::clamp<int64_t>(StartOffset, 0, V.Page.File.FileSize());
    if (!V.Page.File.EndsLine(Start)) {
        V.Page.File.Seek(Start);
        std::string_view Skipped;
        V.Page.File.ReadLine(Skipped);
        Start = V.Page.File.Position();
    }
    // A log shown from a session reads its dates as the day loader did; a
    // detected kind with the column it begins with.
    if (LogType == LOG_TYPE_DETECT) {
        V.Page.LogType = DetectLogType(V.Page.File, Start);
        V.Page.DateColumn = DateColumnOf(V.Page.LogType);
    } else {
        V.Page.LogType = LogType;
        V.Page.DateColumn = LogType < LOG_TYPE_BBS_BASE ? MsgColumn : BbsColumn;
    }
    FillPage(V.Page, Start);
    DrawViewerPage(V);
    while (!V.Done) {
        // A terminal resized while the viewer waits (or while a box of it
        // stood) is drawn anew at once: the main window at its new size, the
        // viewer's window of the new rows over it.
        for (;;) {
            if (TakeScreenResized() || ViewerRows(ui::Rows()) != V.Page.Rows)
                RedrawResizedViewer(V, Slot);
            if (ui::KeyPressed()) break;
        }
        ui::ReadKey();
        ClearViewerNote(V);
        // A log the mailer rewrote or cut while it is shown is read anew.
        if (RefreshChangedFile(V.Page)) {
            ViewerSearch.FoundRow = 0;
            DrawViewerPage(V);
        }
        ViewerAction_T Action;
        if (ViewerActionOf(ui::Key(), Action))
            RunViewerAction(V, Action);
        else if (ui::Key() == NO_VC && ui::Char() == ' ')
            V.Done = true;
    }
    V.Page.File.Close();
    ui::RestoreRect(Slot);
    return true;
}

} // namespace qv
