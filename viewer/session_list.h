#pragma once
// The session list of the main window: one side (inbound or outbound) of the
// loaded day in the list window, the detail panel of the session under the
// cursor, the day's counters and the list's keys.
#include <cstdint>
#include <span>

#include "foundation/keyboard.h"

namespace qv {

// Command codes the list returns to the main loop (a session number > 0 opens
// that session, 0 quits).
enum ListCommand : int32_t {
    CMD_QUIT = 0,
    CMD_SWITCH_SIDE = -1,
    CMD_TASK_DIALOG = -2,
    CMD_DATE_DIALOG = -3,
    CMD_REPORT = -4,
    CMD_REREAD = -5,
    CMD_VIEW_LOG = -6,
    CMD_REINDEX_TASK = -7,
    CMD_NEXT_DAY = -8,
    CMD_PREV_DAY = -9,
    CMD_NEXT_TASK = -10,
    CMD_PREV_TASK = -11,
    CMD_MIX_TASKS = -12,
    CMD_STATISTICS = -13,
    CMD_TODAY = -14,
    CMD_SEARCH = -15,
    CMD_CLEAR_FILTER = -16,
    CMD_SESSION_KIND = -17,
    CMD_REBUILD_ALL = -18,
    CMD_LIST_KIND = -19,
    CMD_RELOAD = -20,
};

// What a key of the list does.
enum class ListAction_T : uint8_t {
    SwitchSide,
    MixTasks,
    Statistics,
    TaskDialog,
    DateDialog,
    Report,
    Reload,
    ViewLog,
    ReindexTask,
    SearchSessions,
    SwapNames,
    SessionKind,
    FileList,
    ToggleListKind,
    ClearFilter,
    PreviousDay,
    NextDay,
    Today,
    PreviousTask,
    NextTask,
    OpenInverted,
    Exit,
    Open,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Help,
};

// One row per action: its keys, and its line of the F1 help in English and
// German. The rows with a line stand in the order of the help; a line that
// names two actions ("previous / next day") stands on the first of them, and
// the rows without a line are keys the help does not name.
struct ListKey_T {
    KeyCode_T Key;
    KeyCode_T Other; // a second key for the same action, NO_VC for none
    char Char;       // a character key ('\0' for none): the space bar
    ListAction_T Action;
    const char* English; // nullptr: no line of its own
    const char* German;
};
std::span<const ListKey_T> ListKeys();

// The action of a key (Key, or the character Char when Key is NO_VC); false
// for keys the list does not use.
bool ListActionOf(KeyCode_T Key, int Char, ListAction_T& Action);

// Shows the sessions First..Last (the side's session numbers) and serves the
// keys until a session is chosen, a command is given or the user quits.
int32_t ShowSessionList(uint32_t First, uint32_t Last, bool OpenAtEnd);

// Builds the row map of the sessions First..Last whose Visible flag is set;
// returns the last filled position (First - 1 when none).
int32_t BuildRowMap(uint32_t First, uint32_t Last);

// The session under the cursor as the list last showed it; 0 when none.
uint32_t SessionNumberUnderCursor();

void DrawSessionRows();
// Called when the terminal changed its size; the list redraws the window.
void NoteScreenResized();
// For a window over the list (the internal viewer): true, once, when the
// terminal changed its size since the last look; the window then has the
// main window redrawn beneath it (RedrawMainWindow) and draws itself anew.
bool TakeScreenResized();
// The whole main window at the screen's rows, the list as it last stood.
void RedrawMainWindow();
void ShowSessionDetails();
// The list's key help box.
void ShowListKeyHelp();

} // namespace qv
