#pragma once
// The state of one internal-viewer call and the steps the viewer's keys run;
// shared by the viewer's files (drawing, keys, writing, help).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/keyboard.h"
#include "viewer/log_viewer.h"
#include "viewer/log_viewer_page.h"

namespace qv {

struct Session_T;

// Columns 4..77 show 74 characters of a line from HScroll on.
inline constexpr int VIEWER_MAX_HSCROLL = 55;

struct LogViewer_T {
    ViewerPage_T Page;
    std::string FileName;
    std::string Title;
    uint8_t Kind = VIEW_LOG_FILE;
    int HScroll = 1;
    bool Marking = false;
    bool StartChosen = false;
    int BarRow = 0;
    int64_t MarkStart = 0;
    int64_t MarkEnd = 0;
    bool NoteShown = false; // a note of the search stands on the bottom border
    bool Done = false;
};

// The window's text rows for a screen of ScreenRows rows.
int ViewerRows(int ScreenRows);

// Which keys act in this view.
bool DayKeysActive(const LogViewer_T& V);
bool WriteActive(const LogViewer_T& V);
bool NetmailActive(const LogViewer_T& V);
bool EditorActive(const LogViewer_T& V);

void DrawViewerFrame(const LogViewer_T& V);
void DrawViewerPage(LogViewer_T& V);

// What the viewer does for each of its keys.
enum class ViewerAction_T : uint8_t {
    Down,
    Up,
    PageDown,
    PageUp,
    Home,
    End,
    Left,
    Right,
    LineStart,
    LineEnd,
    PrevDay,
    NextDay,
    ToggleHidden,
    Search,
    Mark,
    Return,
    Escape,
    CloseFileList,
    Write,
    Netmail,
    Editor,
    Help,
};

struct ViewerKey_T {
    KeyCode_T Key;
    KeyCode_T Other; // a second key for the same action, NO_VC for none
    ViewerAction_T Action;
};

// The action of a key; false for keys the viewer does not use (the space bar
// is told by its character, not here).
bool ViewerActionOf(KeyCode_T Key, ViewerAction_T& Action);

// The help box's key lines for this view, and the keys each line names.
struct ViewerHelpLine_T {
    std::string Text;
    std::vector<ViewerAction_T> Actions;
};
std::vector<ViewerHelpLine_T> ViewerHelpLines(const LogViewer_T& V);
void ShowViewerHelp(const LogViewer_T& V);

// Runs one action; Done is set when the viewer is to close.
void RunViewerAction(LogViewer_T& V, ViewerAction_T Action);

// Search dialog and search; false when the dialog was left with Esc.
bool ViewerSearchDialog();
// The next hit is brought into view and marked; a search that finds nothing
// says so.
void ViewerFindNext(LogViewer_T& V);
// The first column to show so that a hit of Len characters at Column lies
// in the shown columns, as far as HScroll can go: 1 when the hit lies in the
// first 74 columns, else HScroll when the hit is in view.
int HScrollShowing(int HScroll, int64_t Column, int64_t Len);

// A note on the bottom border (where the marking prompt stands), until the
// next key.
inline constexpr int VIEWER_NOTE_COLUMN = 18;
inline constexpr int VIEWER_NOTE_WIDTH = 53;
void ShowViewerNote(LogViewer_T& V, std::string_view Note);
void ClearViewerNote(LogViewer_T& V);

// The file is closed and opened again after a dialog or an outside program,
// and the page read from where it stood.
void CloseViewerFile(LogViewer_T& V);
void ReopenViewerFile(LogViewer_T& V);

// Alt+S: the shown text, or the marked area, to a file the user names.
void WriteViewerText(LogViewer_T& V);
// Fills the scratch file Target with the visible lines of Source (only the
// marked area when StartChosen); a plain copy when nothing is hidden or
// marked. False, after a message, when reading or writing failed.
bool PrepareWriteFile(const LogViewer_T& V, const std::string& Source, const std::string& Target);
// The source of Alt+S and Alt+N: the file shown, or the session's extract
// for the whole-log view.
std::string ViewerWriteSource(const LogViewer_T& V);

// The scratch file of the text to write or to send (QUORV2.TMP of this run):
// also the file the editor gets for a netmail to the caller.
std::string WriteScratchName();
// Sets MarkEnd from the bar and puts MarkStart before MarkEnd.
void TakeMarkedArea(LogViewer_T& V);
void EndMarking(LogViewer_T& V);

// The session whose detail view is shown; nullptr for other views.
const Session_T* ViewedSession();

// Alt+N: the extract as a netmail to the session's caller.
void PrepareCallerNetmail(LogViewer_T& V);

} // namespace qv
