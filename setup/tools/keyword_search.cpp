/*
 * Shows a scrolling keyword list steered by typed letters and arrow keys. The loop in
 * KeywordSearch redraws everything from one SearchWindow_T, reads a key and changes Text, Top or
 * Cursor; SearchKeyword turns the typed text into a list position. The help number and command of
 * the entry under the cursor reach the main menu through MenuGlobals, which must be set before
 * HighlightHook or IdleHook is called.
 */
#include "setup/tools/keyword_search.h"

#include <string>

#include "setup/config/help_texts.h"
#include "setup/config/keyword_table.h"
#include "setup/menus/menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "setup/tools/tool_keys.h"

namespace qv::setup {

namespace {

namespace scan = platform::scan;
using namespace toolkeys;

constexpr int LIST_ROWS = 14;
constexpr int MIDDLE_ROW = 6;
constexpr uint8_t SEARCH_TEXT_ATTR = 0x0F;
constexpr uint8_t NOT_FOUND_ATTR = 0x0C;
constexpr int NOT_FOUND_MS = 165; // three ticks of the PC's timer
constexpr char FRAME_LINE = '\xCD';
constexpr int TEXT_SEARCH_TITLE = 430;

struct SearchWindow_T {
    int X = 2, Y = 2, W = 36, H = 15;
    int Top = 0, Cursor = 0;
    std::string Text;
    int Entry() const { return Top + Cursor; }
};

// Both forms fill the same 30 cells of the bottom frame, so a shorter text leaves no remains. For
// Len = 5 the brackets and text take 9 cells from X + 1, and 26 - 5 = 21 frame cells follow from X
// + 10; the cursor stands at X + 8, the blank after the text.
void DrawSearchLine(const SearchWindow_T& S, uint8_t TextAttr) {
    const uint8_t FrameAttr = MenuGlobals.Colors.Frame;
    const int Bottom = S.Y + S.H;
    if (S.Text.empty()) {
        VideoWriteStr(S.X + 1, Bottom, FrameAttr, FillString(30, FRAME_LINE));
        SetCursorVisible(false);
        return;
    }
    const int Len = static_cast<int>(S.Text.size());
    VideoWriteStr(S.X + 1, Bottom, TextAttr, "[ " + S.Text + " ]");
    VideoWriteStr(S.X + Len + 5, Bottom, FrameAttr, FillString(26 - Len, FRAME_LINE));
    console::GotoScreenXY(S.X + Len + 3, Bottom);
    SetCursorVisible(true);
}

void DrawSearch(const SearchWindow_T& S) {
    const auto& Table = KeywordTable();
    const MenuColors_T& C = MenuGlobals.Colors;
    for (int R = 0; R < LIST_ROWS; ++R) {
        const int E = S.Top + R;
        // The window can reach past the last keyword: a match at 98 gives Top 92, so rows 7 to 13
        // stay blank.
        const std::string_view Name = E <= SEARCH_LAST_ENTRY ? Table[E].Keyword : "";
        VideoWriteStr(S.X + 2, S.Y + R + 1, R == S.Cursor ? C.BarHot : C.Item,
                      PadCut(Name, S.W - 3));
    }
    const KeywordEntry_T& Entry = Table[S.Entry()];
    const HelpRow_T& Help = HelpTexts()[Entry.HelpNo < HELP_NUMBERS ? Entry.HelpNo : 0];
    ShowExplanationBox(GetText(Help[0]), GetText(Help[1]), GetText(Help[2]), 35);
    const int Bar = S.X + S.W;
    VideoPutCell(Bar, S.Y + 1, '\x1E', C.Item);
    VideoPutCell(Bar, S.Y + LIST_ROWS, '\x1F', C.Item);
    // With H = 15, entry 49 gives 11 * 49 / 98 = 5 and entry 98 gives 11, the last of the 12 cells
    // between the arrows.
    const int Mark = (S.H - 4) * S.Entry() / SEARCH_LAST_ENTRY;
    for (int I = 0; I < LIST_ROWS - 2; ++I)
        VideoPutCell(Bar, S.Y + 2 + I, I == Mark ? '\xFE' : '\xB1', C.Item);
    MenuGlobals.HighlightChanged = true;
    MenuGlobals.HelpNo = Entry.HelpNo;
    MenuGlobals.HighlightHook();
    // Last, so the cursor stands in the search text whatever the hooks did.
    DrawSearchLine(S, SEARCH_TEXT_ATTR);
}

bool IsSearchLetter(char Ch) {
    return (Ch >= 'A' && Ch <= 'Z') || Ch == '_';
}

} // namespace

// Takes the first match in table order. A name shorter than Text cannot match, since its prefix is
// then shorter too. Top + Cursor equals the entry found: entry 3 gives 0 and 3, entry 40 gives 34
// and 6.
bool SearchKeyword(std::string_view Text, int& Top, int& Cursor) {
    const auto& Table = KeywordTable();
    for (int E = 0; E <= SEARCH_LAST_ENTRY; ++E) {
        const std::string_view Name = Table[E].Keyword;
        if (UpperStr(Name.substr(0, Text.size())) != Text) continue;
        if (E - MIDDLE_ROW < 0) {
            Top = 0;
            Cursor = E;
        } else {
            Top = E - MIDDLE_ROW;
            Cursor = MIDDLE_ROW;
        }
        return true;
    }
    return false;
}

void KeywordSearch() {
    SearchWindow_T S;
    S.X = Layout.MenuX;
    S.Y = Layout.MenuY;
    S.W = 38 - Layout.MenuX;
    S.H = Layout.HelpY - 4;
    AssistantMode = 1;
    PushScreen();
    const MenuColors_T& C = MenuGlobals.Colors;
    VideoBox(S.X, S.Y, S.X + S.W, S.Y + S.H, C.Item, C.Frame, C.Shadow, DOUBLE_FRAME);
    const std::string Title = " " + GetText(TEXT_SEARCH_TITLE) + " ";
    VideoWriteStr(S.X + (S.W + 1 - static_cast<int>(Title.size())) / 2, S.Y, C.Frame, Title);
    for (;;) {
        DrawSearch(S);
        const Key_T Key = ReadToolKey();
        if (Key.Char == ESC) break;
        if (Key.Char == ENTER) {
            MenuGlobals.Command = KeywordTable()[S.Entry()].Command;
            MenuGlobals.IdleHook();
            continue;
        }
        if (Key.Char == BACKSPACE) {
            if (!S.Text.empty()) {
                S.Text.pop_back();
                // The result needs no check: the longer text had a match, so the shorter one has
                // one too. The cursor goes to the first match even if the arrow keys had moved it.
                SearchKeyword(S.Text, S.Top, S.Cursor);
            }
            continue;
        }
        if (Key.Char != 0) {
            const char Letter = UpCaseGerman(static_cast<char>(Key.Char));
            if (!IsSearchLetter(Letter) || S.Text.size() >= SEARCH_TEXT_MAX) continue;
            S.Text += Letter;
            // Text is kept only if some keyword starts with it. A letter without a match is shown
            // in the other colour for a moment and taken off again; Top and Cursor stay.
            if (!SearchKeyword(S.Text, S.Top, S.Cursor)) {
                DrawSearchLine(S, NOT_FOUND_ATTR);
                console::Delay(NOT_FOUND_MS);
                S.Text.pop_back();
            }
            continue;
        }
        // Only extended keys get here. The cursor moves inside the window first; the list scrolls
        // once the cursor is at the edge.
        if (Key.Is(scan::Up)) {
            if (S.Cursor > 0)
                --S.Cursor;
            else if (S.Top > 0)
                --S.Top;
        } else if (Key.Is(scan::Down)) {
            // The cursor stops at the last keyword, wherever it stands in the window.
            if (S.Entry() >= SEARCH_LAST_ENTRY) continue;
            if (S.Cursor < LIST_ROWS - 1)
                ++S.Cursor;
            else
                ++S.Top;
        } else if (Key.Is(SCAN_SHIFT_F10)) {
            CallShiftF10Hook();
        }
    }
    // DrawSearchLine leaves the cursor on while Text is not empty.
    SetCursorVisible(false);
    AssistantMode = 0;
    PopScreen();
}

} // namespace qv::setup
