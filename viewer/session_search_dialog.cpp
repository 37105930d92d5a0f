/*
 * Runs the search dialog and applies its result. The dialog edits the global Search directly,
 * except for the case setting, which passes through a local radio number. Whether the user
 * confirms or cancels, SearchSessions ends in ApplySearch, so the session list is brought up to
 * date on both ways out.
 */
#include "viewer/session_search_dialog.h"

#include "config/colors.h"
#include "foundation/run_env.h"
#include "viewer/form_dialog.h"
#include "viewer/session_search.h"

namespace qv {

namespace {

// Must have exactly as many lines as HELP_GERMAN (17 each). The loop in SearchSessions picks one
// of the two with ?:, which yields an array only when both types are equal; with different lengths
// both decay to pointers and the range-for no longer compiles.
constexpr const char* HELP_ENGLISH[] = {
    "You may search for sessions containing one or two special",
    "strings. You may enter these strings into the input boxes.",
    "If you only want to look for one string you should disable",
    "the link. Otherwise you may specify if Quorvel should search",
    "for the one string AND, OR or AND NOT the other string.",
    "There are two possibilities of displaying the search results.",
    "Quorvel is able to mark the next session which matches the",
    "search conditions or it can filter all found sessions and",
    "display them in the session list hiding all other sessions.",
    "Of course there is one option to tell Quorvel to search case",
    "sensitive or not, too.",
    "",
    "The following keys are available:",
    "TAB          - change to next partial window",
    "Cursor keys  - change the options within the current window",
    "Enter/Return - accept settings and start searching",
    "ESC          - cancel searching",
};

// Some words are split into two literals after \x84 because a hex escape takes in every hex digit
// that follows: "\x84chste" would read the c as part of the number. Before letters such as n or h
// no split is needed.
constexpr const char* HELP_GERMAN[] = {
    "Sie k\x94nnen nach Sessions suchen, die eine oder zwei Zeichenketten",
    "enthalten. Diese Zeichenketten k\x94nnen Sie in den Eingabeboxen ein-",
    "geben. Wenn Sie nur nach einer Zeichenkette suchen wollen, dann",
    "sollten sie die Verkn\x81pfung auf \"keine\" stellen. Anderenfalls k\x94nnen",
    "Sie festlegen, ob Quorvel nach der einen UND, ODER oder UND NICHT",
    "nach der anderen Zeichenkette suchen soll.",
    "Die Suchergebnisse k\x94nnen auf zwei Arten angezeigt werden. Quorvel",
    "kann die n\x84"
    "chste Session, die die Suchkriterien erf\x81llt, markieren,",
    "oder es kann alle passenden Sessions herausfiltern und nur diese in",
    "einer Sessionliste anzeigen. Selbstverst\x84ndlich k\x94nnen Sie auch",
    "festlegen, ob Quorvel auf Gro\xE1-/Kleinschreibung achten soll.",
    "",
    "Die folgenden Tasten sind verf\x81gbar:",
    "TAB          - zum n\x84"
    "chsten Teil-Fenster wechseln",
    "Cursor keys  - Optionen im gew\x84hlten Teil-Fenster \x84ndern",
    "Enter/Return - Suche mit den gew\x84hlten Einstellungen beginnen",
    "ESC          - Suche abbrechen",
};

// Selected counts the items from 1, in the order of Items. It is a reference to the caller's
// variable, which has to live until the dialog has run.
void AddRadio(BigDlg_T& Dlg, const char* Heading, uint8_t& Selected,
              std::initializer_list<const char*> Items) {
    const uint8_t Area = Dlg.AddArea(BigDlg_RadioArea);
    Dlg.SetRadioArea(Area, Heading, Selected, 2);
    for (const char* Item : Items)
        Dlg.AddRadioItem(Area, Item);
}

void AddInput(BigDlg_T& Dlg, const char* Heading, std::string& Text) {
    const uint8_t Area = Dlg.AddArea(BigDlg_InputArea);
    Dlg.SetInputArea(Area, Heading, SEARCH_TEXT_LEN, CHARSET_ALL, Text);
}

} // namespace

void SearchSessions() {
    // The radio numbers start at 1, so the 0 of a fresh start would select no item. These defaults
    // stay in Search even after Esc.
    if (Search.DisplayMode == 0) Search.DisplayMode = DISPLAY_FILTER;
    if (Search.Link == 0) Search.Link = LINK_NONE;
    uint8_t CaseChoice = Search.CaseSensitive ? 1 : 2;
    const bool G = RunEnv.German;

    BigDlg_T Dlg;
    Dlg.Init(Lang("Search", "Suchen"), Lang("F1 - Help", "F1 - Hilfe"), Colors.FindKeys,
             Colors.FindHeader, Colors.FindWindow, Colors.FindItem, Colors.FindText,
             Colors.FindInput, Colors.FindHighlight);
    AddInput(Dlg, Lang("String to search:", "Zu suchende Zeichenkette:"), Search.Text1);
    // The order of the items is that of LINK_NONE (1) to LINK_AND_NOT (4), since the item number
    // is stored as the link. An empty second string is never found: AND then matches nothing, and
    // AND NOT matches like Text1 alone.
    AddRadio(
        Dlg, Lang("Link:", "Verkn\x81pfung:"), Search.Link,
        {G ? "keine" : "no", G ? "UND" : "AND", G ? "ODER" : "OR", G ? "UND NICHT" : "AND NOT"});
    AddInput(Dlg, Lang("2nd string to search:", "2. zu suchende Zeichenkette:"), Search.Text2);
    // Here too the order is fixed by the constants: DISPLAY_FILTER is 1, DISPLAY_MARK_NEXT is 2.
    AddRadio(Dlg, Lang("How to display search results:", "Anzeigen der Suchergebnisse:"),
             Search.DisplayMode,
             {G ? "Sessions filtern" : "filter sessions", G ? "n\x84"
                                                              "chste Session markieren"
                                                            : "mark next session"});
    AddRadio(Dlg, Lang("Case sensitiveness:", "Gro\xE1-/Kleinschreibung:"), CaseChoice,
             {G ? "beachten" : "case sensitive", G ? "nicht beachten" : "not case sensitive"});
    Dlg.SetHelp(Lang("Help for searching", "Hilfe zum Suchen"), 4, 4, 74, 19);
    for (const char* Line : G ? HELP_GERMAN : HELP_ENGLISH)
        Dlg.AddHelpLine(Line);
    // Esc stores nothing: the search before the dialog is applied again.
    Dlg.Run();
    Dlg.Done();
    // Has to precede ApplySearch, which decides by this flag whether to upper-case the texts.
    // After Esc CaseChoice still has its starting value, so the flag does not change.
    Search.CaseSensitive = CaseChoice == 1;
    // With true, mark mode moves the cursor on each time the dialog closes; confirming the same
    // texts again steps to the following match.
    ApplySearch(true);
}

} // namespace qv
