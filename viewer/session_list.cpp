#include "viewer/session_list.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <span>
#include <string>

#include "analysis/session.h"
#include "config/colors.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "viewer/buffers.h"
#include "viewer/day_task_dialogs.h"
#include "viewer/help_box.h"
#include "viewer/main_window.h"
#include "viewer/main_window_text.h"
#include "viewer/ui.h"
#include "viewer/viewer_state.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

// The side being shown.
struct ListView_T {
    uint32_t First = 1;
    ListRange_T Range;
};
ListView_T View;

using A = ListAction_T;

constexpr ListKey_T LIST_KEYS[] = {
    {KEY_F4, NO_VC, ' ', A::SwitchSide, "Space or F4         - switch between inbound and outbound",
     "Leertaste oder F4     - Umschalten zwischen In- und Outbound"},
    {KEY_ALTA, KEY_F2, '\0', A::MixTasks,
     "Alt+A or F2         - switch between one task and all tasks",
     "Alt+A oder F2         - Umschalten: Einzeltask <=> alle Tasks"},
    {KEY_ALTS, KEY_F3, '\0', A::Statistics, "Alt+S or F3         - create statistics",
     "Alt+S oder F3         - Statistik erstellen"},
    {KEY_ALTT, KEY_F5, '\0', A::TaskDialog, "Alt+T or F5         - change task/line",
     "Alt+T oder F5         - Task/Line wechseln"},
    {KEY_ALTD, KEY_F6, '\0', A::DateDialog, "Alt+D or F6         - change date",
     "Alt+D oder F6         - Datum \x84ndern"},
    {KEY_ALTR, KEY_F7, '\0', A::Report, "Alt+R or F7         - create report",
     "Alt+R oder F7         - Report erstellen"},
    {KEY_ALTN, KEY_F8, '\0', A::Reload, "Alt+N or F8         - reread logfile",
     "Alt+N oder F8         - Logfile neu lesen"},
    {KEY_ALTL, KEY_F9, '\0', A::ViewLog, "Alt+L or F9         - internal logfile-viewer",
     "Alt+L oder F9         - andere Logfiles anzeigen"},
    {KEY_ALTI, KEY_F10, '\0', A::ReindexTask, "Alt+I or F10        - rebuild index",
     "Alt+I oder F10        - Index neu erstellen"},
    {KEY_ALTF, KEY_ALT_F1, '\0', A::SearchSessions, "Alt+F or Alt+F1     - search",
     "Alt+F oder Alt+F1     - Suchen"},
    {KEY_TAB, KEY_ALT_F2, '\0', A::SwapNames, "TAB   or Alt+F2     - swap system- and sysop-name",
     "TAB   oder Alt+F2     - System- und Sysop-Name vertauschen"},
    {KEY_ALTG, KEY_ALT_F3, '\0', A::SessionKind,
     "Alt+G or Alt+F3     - group filter: all/mailer/online calls",
     "Alt+G oder Alt+F3     - Gruppenfilter: alle/Mailer-/Online- Anrufe"},
    {KEY_ALTY, KEY_ALT_F5, '\0', A::FileList, "Alt+Y or Alt+F5     - show list of transfered files",
     "Alt+Y oder Alt+F5     - Liste der \x81"
     "bertragenen Dateien anzeigen"},
    {KEY_ALTW, KEY_ALT_F6, '\0', A::ToggleListKind,
     "Alt+W or Alt+F6     - switch: normal list <=> no connect list",
     "Alt+W oder Alt+F6     - Wechsel: normale Liste <=> No-Connect-Liste"},
    {KEY_CTRLF, NO_VC, '\0', A::ClearFilter, "Ctrl+F              - clear search filter",
     "Strg+F                - Suchfilter l\x94schen"},
    {KEY_LEFT, NO_VC, '\0', A::PreviousDay, "Cursor left / right - previous / next day",
     "Cursor links / rechts - vorheriger / n\x84"
     "chster Tag"},
    {KEY_RIGHT, NO_VC, '\0', A::NextDay, nullptr, nullptr},
    {KEY_CTRL_END, KEY_INS, '\0', A::Today, "Ctrl + End          - today's date",
     "Strg + Ende           - heutiges Datum"},
    // As Left and Right move the day, Ctrl+Left and Ctrl+Right move the task.
    {KEY_CTRL_LEFT, NO_VC, '\0', A::PreviousTask,
     "Ctrl+Cursor le / ri - previous / next task (line)",
     "Strg + Cursor li / re - vorheriger / n\x84"
     "chster Task (Line)"},
    {KEY_CTRL_RIGHT, NO_VC, '\0', A::NextTask, nullptr, nullptr},
    {KEY_CTRL_RETURN, NO_VC, '\0', A::OpenInverted,
     "Ctrl+Enter/Return   - show log extract (FILTER_EXTRACT inverted)",
     "Strg + Eingabe/Return - Logauszug (FILTER_EXTRACT invertiert)"},
    {KEY_ALTX, KEY_ESC, '\0', A::Exit, "Alt+X or ESC        - exit Quorvel",
     "Alt+X oder ESC        - Quorvel beenden"},
    {KEY_RETURN, NO_VC, '\0', A::Open, nullptr, nullptr},
    {KEY_UP, NO_VC, '\0', A::Up, nullptr, nullptr},
    {KEY_DOWN, NO_VC, '\0', A::Down, nullptr, nullptr},
    {KEY_PAGEUP, NO_VC, '\0', A::PageUp, nullptr, nullptr},
    {KEY_PAGEDOWN, NO_VC, '\0', A::PageDown, nullptr, nullptr},
    {KEY_HOME, NO_VC, '\0', A::Home, nullptr, nullptr},
    {KEY_END, NO_VC, '\0', A::End, nullptr, nullptr},
    {KEY_F1, NO_VC, '\0', A::Help, nullptr, nullptr},
};

const Session_T* SessionAt(int32_t Position) {
    if (Position < View.Range.First || Position > View.Range.LastRow) return nullptr;
    const uint32_t Number = RowMap[static_cast<size_t>(Position)];
    if (Number < 1 || Number > SessionCount) return nullptr;
    return SessionTable[Number].get();
}

const Session_T* SessionUnderCursor() {
    return SessionAt(CursorRow(ListPos, View.Range));
}

uint8_t WithHighlight(uint8_t Attr, uint8_t HighlightClass) {
    TextColors_T Text{static_cast<uint8_t>(Attr & 0x0F), static_cast<uint8_t>(Attr >> 4)};
    ApplyHighlightIfColors(HighlightClass, Text);
    return static_cast<uint8_t>((Text.Bg << 4) | (Text.Fg & 0x0F));
}

void DrawSessionRow(const Session_T& S, int Row, bool Selected) {
    uint8_t TimeAttr = Colors.MainBar;
    uint8_t NameAttr = Colors.MainBar;
    if (!Selected) {
        TimeAttr = S.OnlineUser ? Colors.MainOtime : S.FaxCall ? Colors.MainFtime : Colors.MainTime;
        NameAttr = S.OnlineUser ? Colors.MainOsite : S.FaxCall ? Colors.MainFsite : Colors.MainSite;
        TimeAttr = WithHighlight(TimeAttr, S.HighlightClass);
        NameAttr = WithHighlight(NameAttr, S.HighlightClass);
    }
    const RowStyle_T Style{Options.MixTasks != 0,
                           NeedsTwoDigitTasks(Options.BeginCount, Options.MaxTasks),
                           Options.ShowSysopInList != 0};
    const std::string Text = SessionRowText(S, Style);
    ui::Write(7, Row, std::string_view(Text).substr(0, 8), TimeAttr);
    ui::Write(15, Row, std::string_view(Text).substr(8), NameAttr);
    if (S.ErrorFlag)
        ui::Write(6, Row, "!", Colors.MainError);
    else
        ui::Write(6, Row, " ", static_cast<uint8_t>(Colors.MainError ^ 0x80));
}

void DrawRowAt(int32_t Position) {
    const Session_T* S = SessionAt(Position);
    if (S == nullptr) return;
    const int Row = 4 + (Position - ListPos.Top);
    DrawSessionRow(*S, Row, Position == CursorRow(ListPos, View.Range));
}

void DrawCounters() {
    const int N = MainWindowRows();
    ui::Repeat(22, N, ' ', 7, Colors.DesktopCounter);
    ui::Repeat(36, N, ' ', 7, Colors.DesktopCounter);
    ui::Repeat(52, N, ' ', 10, Colors.DesktopCounter);
    ui::Repeat(69, N, ' ', 10, Colors.DesktopCounter);
    const TaskStat_T& T = TotalStats;
    ui::Write(17, N, CounterText(T.CallsIn, static_cast<int64_t>(T.CallsIn) - T.ErrorsIn),
              Colors.DesktopCounter);
    ui::Write(31, N, CounterText(T.CallsOut, static_cast<int64_t>(T.CallsOut) - T.ErrorsOut),
              Colors.DesktopCounter);
    ui::Write(47, N, CounterText(T.FilesRecv, KiloBytes(T.BytesRecv)), Colors.DesktopCounter);
    ui::Write(64, N, CounterText(T.FilesSent, KiloBytes(T.BytesSent)), Colors.DesktopCounter);
}

void DrawListHeader() {
    int X = 8;
    auto Put = [&X](std::string_view Text, uint8_t Attr) {
        ui::Write(X, 3, Text, Attr);
        X += static_cast<int>(Text.size());
    };
    if (ListSide == SIDE_INBOUND) {
        Put("Inbound", Colors.MainHeader);
        Put("\xCD\xCD", Colors.MainWindow);
    } else {
        Put("Outbound", Colors.MainHeader);
        Put("\xCD", Colors.MainWindow);
    }
    if (ListKind == NoConnectList) {
        Put(Lang("(no Connect)", "(Fehlanrufe)"), Colors.MainHeader);
    } else if (ShowFilter == MailerOnly || ShowFilter == OnlineOnly) {
        Put(ShowFilter == MailerOnly ? "(Mailer)" : "(Online)", Colors.MainHeader);
        Put("\xCD\xCD\xCD\xCD", Colors.MainWindow);
    } else {
        Put("\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD", Colors.MainWindow);
    }
}

// Redraws the old and the new cursor row and the details.
void MoveListBar(int32_t OldPosition) {
    DrawRowAt(OldPosition);
    DrawRowAt(CursorRow(ListPos, View.Range));
    ShowSessionDetails();
}

void ListToEnd() {
    ListEnd(ListPos, View.Range);
    DrawSessionRows();
}

// A key that moves the list: redraw what changed.
void Move(bool (*Step)(ListPosition_T&, const ListRange_T&)) {
    const int32_t Old = CursorRow(ListPos, View.Range);
    if (Step(ListPos, View.Range))
        DrawSessionRows();
    else if (CursorRow(ListPos, View.Range) != Old)
        MoveListBar(Old);
}

bool MultiTaskKeys() {
    return !Options.MixTasks;
}

std::atomic<bool> ScreenResized{false};

// The terminal changed its size: the whole window at the new rows.
void RedrawAfterResize() {
    RunEnv.ScreenLines = static_cast<uint8_t>(MainWindowRows());
    DrawMainWindow();
    ClearListWindow();
    DrawCounters();
    DrawListHeader();
    View.Range.Rows = ListRows();
    ClampListPosition(ListPos, View.Range);
    DrawSessionRows();
}

// RunListAction's result when the list goes on.
constexpr int32_t LIST_GOES_ON = INT32_MIN;

// The session under the cursor as the list's result, opened as Kind (1 the
// extract, 0 the file list); the list goes on when there is none.
int32_t ChooseSession(uint8_t Kind, uint8_t Inverted) {
    if (SessionUnderCursor() == nullptr) return LIST_GOES_ON;
    DetailKind = Kind;
    InvertedChoice = Inverted;
    return static_cast<int32_t>(RowMap[static_cast<size_t>(CursorRow(ListPos, View.Range))]);
}

// Runs one action: a command code or session number for the main loop, or
// LIST_GOES_ON.
int32_t RunListAction(ListAction_T Action) {
    switch (Action) {
    case A::Up:
        Move(ListUp);
        break;
    case A::Down:
        Move(ListDown);
        break;
    case A::PageDown:
        Move(ListPageDown);
        break;
    case A::PageUp:
        Move(ListPageUp);
        break;
    case A::Home:
        Move(ListHome);
        break;
    case A::End:
        Move(ListEnd);
        break;
    case A::Help:
        ShowListKeyHelp();
        break;
    case A::SwitchSide:
        return CMD_SWITCH_SIDE;
    case A::TaskDialog:
        if (MultiTaskKeys()) return CMD_TASK_DIALOG;
        break;
    case A::DateDialog:
        return CMD_DATE_DIALOG;
    case A::Report:
        return CMD_REPORT;
    case A::Reload:
        return CMD_RELOAD;
    case A::ViewLog:
        return CMD_VIEW_LOG;
    case A::ReindexTask:
        if (Options.UseIndex) return CMD_REINDEX_TASK;
        break;
    case A::NextDay:
        return CMD_NEXT_DAY;
    case A::PreviousDay:
        return CMD_PREV_DAY;
    case A::PreviousTask:
        if (MultiTaskKeys()) return CMD_PREV_TASK;
        break;
    case A::NextTask:
        if (MultiTaskKeys()) return CMD_NEXT_TASK;
        break;
    case A::MixTasks:
        if (!Options.MultiLine) break;
        Options.MixTasks = Options.MixTasks ? 0 : 1;
        if (Options.MixTasks) Options.CurrentTask = Options.BeginCount;
        return CMD_MIX_TASKS;
    case A::Statistics:
        return CMD_STATISTICS;
    case A::Today:
        return CMD_TODAY;
    case A::SearchSessions:
        return CMD_SEARCH;
    case A::ClearFilter:
        return CMD_CLEAR_FILTER;
    case A::SessionKind:
        return CMD_SESSION_KIND;
    case A::ToggleListKind:
        return CMD_LIST_KIND;
    case A::SwapNames:
        Options.ShowSysopInList = Options.ShowSysopInList ? 0 : 1;
        DrawSessionRows();
        break;
    case A::Open:
        return ChooseSession(1, 0);
    case A::OpenInverted:
        return ChooseSession(1, 1);
    case A::FileList: {
        // A BBS caller and a fax call have no files of their own.
        const Session_T* S = SessionUnderCursor();
        if (S == nullptr || S->FaxCall || S->OnlineUser) break;
        return ChooseSession(0, 0);
    }
    case A::Exit:
        if (ConfirmExit(Options.ExitPrompt != 0)) return CMD_QUIT;
        break;
    }
    return LIST_GOES_ON;
}

} // namespace

void NoteScreenResized() {
    ScreenResized = true;
}

bool TakeScreenResized() {
    return ScreenResized.exchange(false);
}

void RedrawMainWindow() {
    RedrawAfterResize();
}

int32_t BuildRowMap(uint32_t First, uint32_t Last) {
    if (RowMap.size() < ROW_MAP_SIZE + 1) AllocBuffers();
    // Every session of the side has its row, however many calls the day had.
    Last = std::min(Last, SessionCount);
    if (RowMap.size() < size_t{Last} + 1) RowMap.resize(size_t{Last} + 1, 0);
    int32_t N = static_cast<int32_t>(First) - 1;
    for (uint32_t S = First; S <= Last; ++S)
        if (SessionTable[S] && SessionTable[S]->Visible) RowMap[static_cast<size_t>(++N)] = S;
    return N;
}

uint32_t SessionNumberUnderCursor() {
    const int32_t Position = CursorRow(ListPos, View.Range);
    return SessionAt(Position) != nullptr ? RowMap[static_cast<size_t>(Position)] : 0;
}

void DrawSessionRows() {
    const int N = MainWindowRows();
    const int R = View.Range.Rows;
    for (int Row = 0; Row < R; ++Row) {
        const int32_t Position = ListPos.Top + Row;
        if (Position <= View.Range.LastRow)
            DrawRowAt(Position);
        else
            ui::Repeat(6, 4 + Row, ' ', 38, Colors.MainWindow);
    }
    if (ListPos.Top > View.Range.First)
        ui::Write(37, N - 5, "\x1E", Colors.MainScroll);
    else
        ui::Write(37, N - 5, "\xCD", Colors.MainWindow);
    if (View.Range.LastRow > ListPos.Top + R - 1)
        ui::Write(38, N - 5, "\x1F", Colors.MainScroll);
    else
        ui::Write(38, N - 5, "\xCD", Colors.MainWindow);
    ShowSessionDetails();
}

void ShowSessionDetails() {
    const uint8_t Item = Colors.InfoItem;
    const uint8_t Data = Colors.InfoData;
    ui::Write(51, 13,
              ListKind == NoConnectList ? Lang("Failure reason:   ", "Grund f\x81r Abbruch:")
                                        : "Using:            ",
              Item);
    const Session_T* S = SessionUnderCursor();
    if (S == nullptr) {
        ui::Write(51, 9, Options.ShowSysopInList ? "System:" : "Sysop: ", Item);
        ui::Write(51, 15, "AKA: ", Item);
        ui::Repeat(51, 10, ' ', 25, Data);
        ui::Repeat(51, 12, ' ', 25, Data);
        ui::Repeat(51, 14, ' ', 25, Data);
        ui::Repeat(56, 15, ' ', 20, Data);
        ui::Repeat(59, 16, ' ', 8, Data);
        ui::Repeat(59, 17, ' ', 15, Data);
        ui::Repeat(56, 18, ' ', 20, Data);
        ui::Repeat(56, 19, ' ', 20, Data);
        ui::CursorHome();
        return;
    }
    const bool SysopInList = Options.ShowSysopInList && !S->OnlineUser && !S->FaxCall;
    ui::Write(51, 9, SysopInList ? "System:" : "Sysop: ", Item);
    ui::Write(51, 10, Fit(SysopInList ? S->SystemName : S->SysopName, 25), Data);
    ui::Write(51, 12, Fit(S->Location, 25), Data);
    ui::Write(51, 14, Fit(S->RemoteMailer, 25), Data);
    if (S->OnlineUser) {
        ui::Write(51, 15, "Level: ", Item);
        ui::Write(58, 15, Fit(S->Address, 18), Data);
    } else {
        ui::Write(51, 15, "AKA: ", Item);
        ui::Write(56, 15, Fit(S->Address, 20), Data);
    }
    ui::Write(59, 16, Fit(S->OnlineTime, 17), Data);
    ui::Write(59, 17, CostText(S->Cost, GetCurrency()), Data);
    ui::Write(56, 18, TransferText(S->FilesReceived, S->BytesReceived), Data);
    ui::Write(56, 19, TransferText(S->FilesSent, S->BytesSent), Data);
    ui::CursorHome();
}

std::span<const ListKey_T> ListKeys() {
    return LIST_KEYS;
}

bool ListActionOf(KeyCode_T Key, int Char, ListAction_T& Action) {
    for (const ListKey_T& Row : LIST_KEYS) {
        const bool Match = Key != NO_VC ? Row.Key == Key || (Row.Other != NO_VC && Row.Other == Key)
                                        : Row.Char != '\0' && Char == Row.Char;
        if (Match) {
            Action = Row.Action;
            return true;
        }
    }
    return false;
}

void ShowListKeyHelp() {
    HelpBox_T Box;
    HelpBoxSetWindow(Box, 5, 2, 72, 22);
    HelpBoxSetTitle(Box, Lang("Help", "Tastenbelegung"));
    for (const ListKey_T& Row : LIST_KEYS)
        if (Row.English != nullptr) HelpBoxAddLine(Box, Lang(Row.English, Row.German));
    PauseListWatchers();
    HelpBoxShow(Box);
    ResumeListWatchers();
    HelpBoxDone(Box);
}

int32_t ShowSessionList(uint32_t First, uint32_t Last, bool OpenAtEnd) {
    InvertedChoice = 0;
    ClearListWindow();
    DrawCounters();
    DrawListHeader();
    View.First = First;
    View.Range = ListRange_T{static_cast<int32_t>(First), BuildRowMap(First, Last), ListRows()};
    ClampListPosition(ListPos, View.Range);
    DrawSessionRows();
    ui::FlushKeys();
    if (OpenAtEnd) ListToEnd();
    for (;;) {
        // Before the wait: a request raised while the day loaded is acted on
        // at once, not after the idle loop's next sleep.
        if (ScreenResized.exchange(false)) RedrawAfterResize();
        if (ReindexRequested) {
            WriteProgramLog(Lang("Reindex semaphore appeared", "Reindex-Semaphore entdeckt"),
                            LOG_INFO);
            ReindexRequested = false;
            return CMD_REBUILD_ALL;
        }
        if (RereadRequested) {
            RereadRequested = false;
            return CMD_REREAD;
        }
        if (TerminateRequested) return CMD_QUIT;
        if (!ui::KeyPressed()) continue;
        ui::ReadKey();
        ListAction_T Action;
        if (!ListActionOf(ui::Key(), ui::Char(), Action)) continue;
        const int32_t Result = RunListAction(Action);
        if (Result != LIST_GOES_ON) return Result;
    }
}

} // namespace qv
