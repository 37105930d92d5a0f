// The internal viewer's F1 help: the key lines that apply to the view shown.
#include <string>
#include <vector>

#include "foundation/run_env.h"
#include "viewer/help_box.h"
#include "viewer/log_viewer_state.h"

namespace qv {

// Builds the lines from the view's current state, in the order the box shows them. Each pairs its
// text with the actions its keys run, so a changed key needs both the wording and the action list
// changed.
std::vector<ViewerHelpLine_T> ViewerHelpLines(const LogViewer_T& V) {
    using A = ViewerAction_T;
    std::vector<ViewerHelpLine_T> Lines;
    auto Add = [&](const char* English, const char* German, std::vector<A> Actions) {
        Lines.push_back({Lang(English, German), std::move(Actions)});
    };
    Add("Cursor keys             - move around", "Pfeiltasten (cursor)     - bewegen",
        {A::Up, A::Down, A::Left, A::Right});
    Add("Ctrl+cursor left/right  - begin/end of line",
        "Strg+Cursor links/rechts - Anfang/Ende der Zeile", {A::LineStart, A::LineEnd});
    // The umlaut is the single byte \x84; the t behind it is no hex digit, so the escape ends
    // there by itself.
    Add("Page up/down            - previous/next page",
        "Bild hoch/runter         - hoch/runter bl\x84ttern", {A::PageUp, A::PageDown});
    Add("Home/End                - begin/end of file",
        "Pos1/Ende                - Anfang/Ende der Datei", {A::Home, A::End});
    // The German text is split behind \x81 because a hex escape takes in the hex digits that
    // follow: unsplit, the c of "ck" would make it \x81c, too large for a char.
    if (DayKeysActive(V))
        Add("Ctrl+Page up/down       - previous/next day",
            "Strg+Bild hoch/runter    - einen Tag vor/zur\x81"
            "ck",
            {A::PrevDay, A::NextDay});
    if (!V.Marking) {
        Add("TAB                     - show/do not show HIDE_LINEs",
            "TAB                      - HIDE_LINE-Zeilen zeigen/nicht zeigen", {A::ToggleHidden});
        Add("Alt+F                   - search for string",
            "Alt+F                    - nach Zeichenkette suchen", {A::Search});
        Add("Alt+M                   - mark text area",
            "Alt+M                    - Textbereich markieren", {A::Mark});
    }
    // The order decides: a chosen start wins over the kind of view, so even VIEW_LOG_FILE then
    // gets an Alt+S line. Without one, that kind matches no branch and gets none.
    if (V.StartChosen)
        Add("Alt+S                   - write marked area to file",
            "Alt+S                    - markierten Bereich in Datei schreiben", {A::Write});
    else if (V.Kind == VIEW_REPORT || V.Kind == VIEW_FILE_LIST)
        Add("Alt+S                   - write to file",
            "Alt+S                    - in Datei schreiben", {A::Write});
    else if (V.Kind != VIEW_LOG_FILE)
        Add("Alt+S                   - write log-extract to file",
            "Alt+S                    - Logauszug in Datei schreiben", {A::Write});
    // At most one of these two lines appears; where both tests hold, the netmail line wins.
    if (NetmailActive(V))
        Add("Alt+N                   - send netmail to caller of this session",
            "Alt+N                    - Netmail an Anrufer schicken", {A::Netmail});
    else if (EditorActive(V))
        Add("Alt+E                   - start external editor",
            "Alt+E                    - externen Editor starten", {A::Editor});
    Add("Return,Escape           - return to main window",
        "Return,Escape            - zum Hauptfenster zur\x81"
        "ckkehren",
        {A::Return, A::Escape});
    return Lines;
}

void ShowViewerHelp(const LogViewer_T& V) {
    HelpBox_T Box;
    HelpBoxSetWindow(Box, 4, 4, 74, 18);
    HelpBoxSetTitle(Box, Lang("Help", "Hilfe"));
    // With the optional lines present there are at most eleven key lines, so the box takes up to
    // fourteen with these three.
    HelpBoxAddLine(Box, "");
    HelpBoxAddLine(Box, Lang("Available key commands:", "Verf\x81gbare Tasten:"));
    HelpBoxAddLine(Box, "");
    for (const ViewerHelpLine_T& Line : ViewerHelpLines(V))
        HelpBoxAddLine(Box, Line.Text);
    HelpBoxShow(Box);
    HelpBoxDone(Box);
}

} // namespace qv
