/*
 * Runs the colour menu on one shared record, Editor, and changes colours and highlight rules
 * straight in the configuration. RunColorEditor fills Editor and hands the hooks and the tree
 * builder to RunSubEditorMenu. ColourCommands fixes the number of every offered colour;
 * BuildColourMenu gives it to the menu items, ColourHighlight turns it back into a sample and a
 * preview, and ColourDispatch turns it into a call of ColourPicker. The three rule lists go to
 * EditRuleList instead. ColourPicker also works without a run, and then draws no preview.
 */
#include "setup/dialogs/color_editor.h"

#include "config/keyword_rows.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/key_decoder.h"
#include "setup/dialogs/color_preview.h"
#include "setup/dialogs/sub_editor_menu.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

namespace scan = platform::scan;

constexpr uint8_t KEY_ENTER = 13;
constexpr uint8_t KEY_ESC = 27;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;

// Colour entries use their command number as help number too, so these numbers have to stay above
// the last colour command and apart from each other: ColourHighlight tells the kinds of entry
// apart by range alone.
constexpr uint16_t HELP_GROUPS = 99;
constexpr uint16_t HELP_FIRST_GROUP = 107;
constexpr uint16_t HELP_LIST_LINE = 80, HELP_LIST_IF = 81, HELP_LIST_WORDS = 82;
// These follow directly on colour commands 1..53. ColourDispatch tests the colour range first, so
// one more offered colour would take 54 and open the picker in place of the first list; the
// numbers have to move with the table.
constexpr uint16_t CMD_LIST_LINE = 54, CMD_LIST_IF = 55, CMD_LIST_WORDS = 56;
constexpr int TEXT_COLOUR_NAMES = 314;
constexpr int TEXT_ON = 305, TEXT_FOREGROUND = 306, TEXT_BACKGROUND = 307, TEXT_SAMPLE = 308;

// Element numbers of the COLOR lines by element name.
struct ElementName_T {
    std::string_view Name;
    uint8_t Number;
};
constexpr ElementName_T ELEMENT_NUMBERS[] = {
    {"BACK", 1},    {"TOP", 2},     {"BOTTOM", 3}, {"AKA", 4},   {"TIME", 5},    {"PID", 6},
    {"COUNTER", 7}, {"BBS", 8},     {"NAME", 9},   {"KEYS", 10}, {"HEADER", 11}, {"WINDOW", 12},
    {"BAR", 13},    {"SCROLL", 14}, {"ITEM", 15},  {"DATA", 16}, {"SITE", 17},   {"OTIME", 18},
    {"OSITE", 19},  {"FTIME", 20},  {"FSITE", 21}, {"TEXT", 22}, {"INPUT", 23},  {"HIGHLIGHT", 24},
    {"MARK", 25},   {"ERROR", 26},
};

// The menu lists a group's elements in the table's order, except where one
// is moved before another: in MAIN the online user comes before the fax
// time.
struct MenuMove_T {
    std::string_view Area, Element, Before;
};
constexpr MenuMove_T MENU_MOVES[] = {{"MAIN", "OSITE", "FTIME"}};

// Gives 0 for a name the table lacks. The menu adds the number to 19 to find the item's text, so
// BACK reads text 20 and ERROR text 45.
uint8_t ElementNumber(std::string_view Name) {
    for (const ElementName_T& E : ELEMENT_NUMBERS)
        if (E.Name == Name) return E.Number;
    return 0;
}

// DESKTOP WINDOW, which no screen of the viewer shows, is not offered.
std::vector<ColourCommand_T> BuildCommands() {
    std::vector<ColourCommand_T> Commands;
    for (size_t G = 0; G < COLOR_AREAS; ++G) {
        const ColorArea_T& Area = ColorAreas()[G];
        const auto GroupStart = static_cast<std::ptrdiff_t>(Commands.size());
        for (size_t P = 0; P < Area.Elements.size(); ++P) {
            const ColorElement_T& E = COLOR_ELEMENTS[Area.First + P];
            if (E.Hold == ColorHold::Skipped) continue;
            // Position and TableIndex count skipped elements as well, because the preview and
            // Config.Colors go by the full table. The command number, the place in this vector,
            // closes the gap.
            Commands.push_back({static_cast<uint8_t>(G + 1), ElementNumber(E.Name),
                                static_cast<uint8_t>(P + 1), static_cast<uint8_t>(Area.First + P)});
        }
        const auto Group = Commands.begin() + GroupStart;
        const auto Of = [&](std::string_view Name) {
            return std::find_if(Group, Commands.end(), [&](const ColourCommand_T& C) {
                return Area.Elements[C.Position - 1u] == Name;
            });
        };
        for (const MenuMove_T& Move : MENU_MOVES) {
            if (Move.Area != Area.Name) continue;
            const auto From = Of(Move.Element), To = Of(Move.Before);
            // Moves one command forward and shifts those between back by one: OTIME, FTIME, FSITE,
            // OSITE becomes OTIME, OSITE, FTIME, FSITE. Position and TableIndex travel along, so
            // OSITE still points at its own colour. If either name is not found, nothing moves.
            if (From != Commands.end() && To < From) std::rotate(To, From, From + 1);
        }
    }
    return Commands;
}

// The state of one editor run. The menu hooks take no arguments, so the run
// leaves its state here for them; it lives only while the run does.
struct ColourEditor_T {
    // Null outside a run. Preview tests for that; the menu hooks use it without a test.
    SetupConfig_T* Config = nullptr;
    int Group = 0; // whose preview is shown; 0 none
    int Item = 0;  // position inside the group shown in CurrentColour; 0 none
    uint8_t CurrentColour = 0;
    bool PreviewOn = false;
    bool DesktopGroupVisited = false;
};
ColourEditor_T Editor;

void Preview() {
    if (Editor.Config != nullptr)
        DrawColourPreview(*Editor.Config, Editor.Group, Editor.Item, Editor.CurrentColour);
}

// The low four bits choose the foreground name, the high four the background name: 0x1E takes
// names 14 and 1. The call replaces the text parameters set before it, so a caller has to set its
// own again.
std::string ColourWords(uint8_t Colour) {
    SetTextParams(FieldGlobals.ColourNames[Colour & 15], FieldGlobals.ColourNames[Colour >> 4 & 15],
                  "", "");
    return GetText(TEXT_ON);
}

void ShowColourSample(uint8_t Colour, bool Redraw) {
    Editor.CurrentColour = Colour;
    if (Redraw) ClearHelpWindow();
    VideoWriteStr(Layout.HelpX + 27, Layout.HelpY + 1, LabelAttr,
                  ColourWords(Colour) + std::string(11, ' '));
    VideoWriteStr(Layout.HelpX + 5, Layout.HelpY + 1, Colour, GetText(TEXT_SAMPLE));
}

void RestoreHelpArea() {
    VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
}

// Swatch C starts at X + 14 + 3 * C and shares its right border cell with the next one, so swatch
// 3 has its borders at X + 23 and X + 26. Row says which of the two lines gets the marks.
void PaintColourPicker(int X, int Y, uint8_t Colour, int Row) {
    const uint8_t Fill = HelpFillAttr;
    // Foreground 15 on the window's background with bit 7 flipped: a Fill of 0x1F gives 0x9F, and
    // for 0x9F the cast drops the carry and leaves 0x1F.
    const uint8_t Mark = static_cast<uint8_t>((Fill & 0xF0) + 0x8F);
    auto Swatches = [&](int Line, int Count, int Current, bool Active) {
        for (int C = 0; C < Count; ++C) {
            const int Cx = X + 14 + 3 * C;
            const bool IsCurrent = C == Current;
            // The current swatch stands on black, the others on the window.
            const uint8_t Attr = static_cast<uint8_t>(IsCurrent ? C : (Fill & 0xF0) | C);
            VideoPutCell(Cx, Y + Line, 0xB3, Fill);
            VideoPutCell(Cx + 3, Y + Line, 0xB3, Fill);
            VideoPutCell(Cx + 1, Y + Line, 0x11, Attr);
            VideoPutCell(Cx + 2, Y + Line, 0x10, Attr);
        }
        // Has to follow the loop, whose border cells would otherwise overwrite the marks.
        if (Active) {
            VideoPutCell(X + 14 + 3 * Current, Y + Line, 0xDE, Mark);
            VideoPutCell(X + 17 + 3 * Current, Y + Line, 0xDD, Mark);
        }
    };
    Swatches(1, 16, Colour & 15, Row == 1);
    Swatches(3, 8, Colour >> 4 & 7, Row == 2);
    VideoWriteStr(X + 45, Y + 3, Colour, "  " + GetText(TEXT_SAMPLE) + "  ");
    VideoWriteStr(X + 2, Y + 4, LabelAttr, ColourWords(Colour) + std::string(11, ' '));
}

void RefreshPicker(int X, int Y, uint8_t Colour, int Row) {
    Editor.CurrentColour = Colour;
    PaintColourPicker(X, Y, Colour, Row);
    if (Editor.PreviewOn) Preview();
}

// The group menu's tree: the colour groups with their elements, then the
// three rule lists.
MenuTree BuildColourMenu() {
    MenuTree Root = NewMenuRoot("Colormenu", 31);
    MenuNode_T* Groups = AddSubmenu(PadMenuText(GetText(46), 31), 26, 0, HELP_GROUPS, Root.get());
    const std::vector<ColourCommand_T>& Commands = ColourCommands();
    for (int G = 1; G <= static_cast<int>(COLOR_AREAS); ++G) {
        MenuNode_T* Box = AddSubmenu(PadMenuText(GetText(G), 26), 20, 0,
                                     static_cast<uint16_t>(HELP_FIRST_GROUP + G - 1), Groups);
        for (size_t C = 0; C < Commands.size(); ++C) {
            if (Commands[C].Group != G) continue;
            // The place in ColourCommands plus one, because ColourDispatch takes 0 for no command.
            // It is passed twice, as command and as help number.
            const uint16_t Command = static_cast<uint16_t>(C + 1);
            AddMenuItem(PadMenuText(GetText(19 + Commands[C].Element), 20), Command, 0, Command,
                        Box);
        }
    }
    AddMenuItem(PadMenuText(GetText(47), 31), CMD_LIST_LINE, 0, HELP_LIST_LINE, Root.get());
    AddMenuItem(PadMenuText(GetText(48), 31), CMD_LIST_IF, 0, HELP_LIST_IF, Root.get());
    AddMenuItem(PadMenuText(GetText(49), 31), CMD_LIST_WORDS, 0, HELP_LIST_WORDS, Root.get());
    return Root;
}

void ColourHighlight() {
    // The flag keeps the painting to one pass per change; it is cleared at the very end.
    if (!MenuGlobals.HighlightChanged) return;
    const uint16_t Help = MenuGlobals.HelpNo;
    const std::vector<ColourCommand_T>& Commands = ColourCommands();
    if (Help >= 1 && Help <= Commands.size()) {
        const ColourCommand_T& C = Commands[Help - 1u];
        ShowColourSample(Editor.Config->Colors[C.TableIndex], true);
        Editor.Group = C.Group;
        Editor.Item = C.Position;
        Preview();
    } else if (Help >= HELP_FIRST_GROUP && Help < HELP_FIRST_GROUP + COLOR_AREAS) {
        // Inside a group the colours are shown as the viewer shows them:
        // bit 7 blinks.
        SetBrightBackground(false);
        if (Help == HELP_FIRST_GROUP) Editor.DesktopGroupVisited = true;
        Editor.Group = Help - HELP_FIRST_GROUP + 1;
        Editor.Item = 0;
        RestoreHelpArea();
        PaintPreviewKeyHelp(0, true);
        Preview();
    } else if (Help == HELP_GROUPS) {
        if (Editor.DesktopGroupVisited) {
            PaintColourKeyHelp(0, true);
            Editor.DesktopGroupVisited = false;
        }
        SetBrightBackground(true);
        ShowExplanationBox(GetText(105), "", "", 35);
    } else if (Help >= HELP_LIST_LINE && Help <= HELP_LIST_WORDS) {
        const SetupConfig_T& C = *Editor.Config;
        const size_t Count = Help == HELP_LIST_LINE ? C.HighlightLine.size()
                             : Help == HELP_LIST_IF ? C.HighlightIf.size()
                                                    : C.Highlight.size();
        PaintEntryCount(static_cast<int>(Count), true);
        SetBrightBackground(true);
        if (Help == HELP_LIST_LINE) ShowExplanationBox(GetText(100), GetText(101), "", 35);
        if (Help == HELP_LIST_IF) ShowExplanationBox(GetText(102), GetText(103), "", 35);
        if (Help == HELP_LIST_WORDS) ShowExplanationBox(GetText(104), "", "", 35);
    } else {
        RestoreHelpArea();
        Preview();
    }
    MenuGlobals.HighlightChanged = false;
}

void ColourDispatch() {
    const uint16_t Command = MenuGlobals.Command;
    if (Command == 0) return;
    // Makes the next ColourHighlight call repaint the help area, which the picker or the list form
    // is about to draw over.
    MenuGlobals.HighlightChanged = true;
    SetupConfig_T& C = *Editor.Config;
    const std::vector<ColourCommand_T>& Commands = ColourCommands();
    // The picker gets a reference into Config.Colors and changes the colour there. Editor.Group
    // and Editor.Item, set when the entry was highlighted, decide which preview follows the
    // change.
    if (Command >= 1 && Command <= Commands.size())
        ColourPicker(Layout.HelpX, Layout.HelpY, C.Colors[Commands[Command - 1u].TableIndex]);
    else if (Command == CMD_LIST_LINE)
        EditRuleList(C.HighlightLine, true);
    else if (Command == CMD_LIST_IF)
        EditRuleList(C.HighlightIf, false);
    else if (Command == CMD_LIST_WORDS)
        EditRuleList(C.Highlight, false);
    if (Layout.KeyHelpHook != nullptr) Layout.KeyHelpHook(0, false);
    MenuGlobals.Command = 0;
}

void LoadColourNames() {
    for (int I = 0; I < 16; ++I)
        FieldGlobals.ColourNames[static_cast<size_t>(I)] =
            GetText(TEXT_COLOUR_NAMES + I).substr(0, 13);
}

bool SameColoursAndRules(const SetupConfig_T& A, const SetupConfig_T& B) {
    return A.Colors == B.Colors && A.HighlightLine == B.HighlightLine &&
           A.HighlightIf == B.HighlightIf && A.Highlight == B.Highlight;
}

} // namespace

const std::vector<ColourCommand_T>& ColourCommands() {
    // Built on the first call and then kept, so the numbers given to the menu stay valid for
    // highlight and dispatch.
    static const std::vector<ColourCommand_T> Commands = BuildCommands();
    return Commands;
}

// Writes each step straight into Colour, so Enter has nothing left to store, while Esc has to put
// the entry value back and repaint. Row 1 is the foreground, row 2 the background.
void ColourPicker(int X, int Y, uint8_t& Colour) {
    const uint8_t OnEntry = Colour;
    int Row = 1;
    VideoWriteStr(X + 2, Y + 1, HelpFillAttr, "[ Edit ]");
    VideoWriteStr(X + 2, Y + 1, LabelAttr, GetText(TEXT_FOREGROUND));
    VideoWriteStr(X + 2, Y + 3, LabelAttr, GetText(TEXT_BACKGROUND));
    VideoWriteStr(X + 44, Y + 3, HelpFillAttr, "[");
    VideoWriteStr(X + 61, Y + 3, HelpFillAttr, "]");
    Editor.CurrentColour = Colour;
    PaintColourPicker(X, Y, Colour, Row);
    PaintPreviewKeyHelp(5, false);
    if (Editor.PreviewOn) Preview();
    for (;;) {
        const uint8_t Key = console::ReadKey();
        if (Key == KEY_ESC) {
            Colour = OnEntry;
            RefreshPicker(X, Y, Colour, Row);
            return;
        }
        if (Key == KEY_ENTER) return;
        if (Key != 0) continue;
        // A zero byte announces an extended key whose scan code is the next byte. It has to be
        // read at once, or the next pass would take it for a plain key.
        const uint8_t Scan = console::ReadKey();
        if (Scan == scan::Up || Scan == scan::Down) {
            Row = 3 - Row;
        } else if (Scan == scan::Left || Scan == scan::Right) {
            const int Step = Scan == scan::Right ? 1 : -1;
            // Foreground steps keep the high four bits and wrap: 0x1F to the right gives 0x10.
            // Background steps wrap at eight and clear bit 7: 0x70 to the right gives 0x00, 0x07
            // to the left gives 0x77.
            if (Row == 1)
                Colour = static_cast<uint8_t>((Colour & 0xF0) | ((Colour + Step) & 15));
            else
                Colour = static_cast<uint8_t>((Colour + 16 * Step) & 0x7F);
        } else if (Scan == SCAN_SHIFT_F10) {
            CallShiftF10Hook();
            continue;
        } else {
            continue;
        }
        RefreshPicker(X, Y, Colour, Row);
    }
}

// Q is the current index and Last the index of the last entry, -1 for an empty list; Q may stand
// one past Last, where Fresh is shown. Each pass repaints the form, edits one field and moves by
// the exit code. Enter and Esc both just leave, with the edits made so far in the list.
void EditRuleList(std::vector<HighlightEntry_T>& List, bool WithPos) {
    int Q = 0;
    int Last = static_cast<int>(List.size()) - 1;
    int Field = 1;
    const int Fields = WithPos ? 4 : 3;
    // The entry after the list is edited in Fresh until its text makes it join.
    HighlightEntry_T Fresh{"", 1, 7, 0};
    auto Entry = [&]() -> HighlightEntry_T& { return Q <= Last ? List[Q] : Fresh; };
    auto Label = [](int Text) { return PadCut(GetText(Text), 13); };
    const int PosRow = 2, AttrRow = WithPos ? 3 : 2, PlusRow = AttrRow + 1;
    const int FieldX = Layout.HelpX + 16;
    PaintColourKeyHelp(3, false);
    for (;;) {
        HighlightEntry_T& E = Entry();
        std::string Number = std::to_string(Q + 1);
        Number.insert(0, Number.size() < 4 ? 4 - Number.size() : 0, ' ');
        // Needed on every pass, since ColourWords below replaces the parameters. The number is
        // padded to four places, so entry 7 gets three blanks before it.
        SetTextParams(Number, "", "", "");
        PaintTextLine(PadCut(GetText(310), 13), 1, E.Text.substr(0, 50), 50, true);
        if (WithPos) PaintNumberLine(Label(313), PosRow, E.Pos, 2, false);
        PaintColourSample(Label(311), AttrRow, E.Attr, false);
        VideoWriteStr(Layout.HelpX + 29, Layout.HelpY + AttrRow, ValueAttr,
                      PadCut(ColourWords(E.Attr), 38));
        PaintFlagLine(Label(312), PlusRow, E.Plus, GetText(275), GetText(276), false);
        HelpWindowHeader(Q + 1, Last + 1, true);

        uint8_t Result = EXIT_ENTER;
        // With four fields the order is text, position, colour, flag. With three the position is
        // missing, so field 2 is already the colour and field 3 the flag.
        const int Kind = Field == 1 ? 1 : WithPos && Field == 2 ? 2 : Field == Fields - 1 ? 3 : 4;
        if (Kind == 1) {
            std::string Text = E.Text;
            EditStringWide(FieldX, Layout.HelpY + 1, ValueAttr, FieldEditAttr, FieldMarkerAttr,
                           static_cast<int>(SETUP_RULE_TEXT_LEN), 51, "", Text, Result);
            // The first text makes the new entry join, with the position, colour and flag set on
            // Fresh before. E refers to Fresh here and not into List, so push_back does not
            // invalidate it; the text is then stored through Entry(), which now finds the joined
            // entry.
            if (Q > Last && Text != E.Text) {
                List.push_back(Fresh);
                Last = static_cast<int>(List.size()) - 1;
            }
            Entry().Text = Text;
        } else if (Kind == 2) {
            // The columns the viewer takes; 0 is anywhere in the line.
            const FieldRow_T& Column = RowField(RowOf(KeywordId::HIGHLIGHT_LINE), 1);
            int32_t Pos = E.Pos;
            EditNumber(FieldX, Layout.HelpY + PosRow, ValueAttr, FieldEditAttr, FieldMarkerAttr, 3,
                       Column.Min, Column.Max, Pos, Result);
            E.Pos = static_cast<uint8_t>(Pos);
        } else if (Kind == 3) {
            PaintColourKeyHelp(7, false);
            const bool Was = Editor.PreviewOn;
            // The picker would otherwise redraw the menu's last preview with the rule's colour put
            // in place of a group colour.
            Editor.PreviewOn = false;
            // Needed for the XOR tests: from 0x17 to 0x1E the low four bits differ and KEEP_FG
            // goes, while the equal high four leave KEEP_BG as it was.
            const uint8_t Before = E.Attr;
            EditColour(FieldX, Layout.HelpY + AttrRow, HelpFrameAttr, E.Attr, Result);
            // A colour chosen here is given from now on.
            if ((E.Attr ^ Before) & 0x0F) E.Keep &= static_cast<uint8_t>(~KEEP_FG);
            if ((E.Attr ^ Before) & 0xF0) E.Keep &= static_cast<uint8_t>(~KEEP_BG);
            Editor.PreviewOn = Was;
            PaintColourKeyHelp(3, false);
        } else {
            PaintColourKeyHelp(6, false);
            EditYesNo(Layout.HelpX + 33, Layout.HelpY + PlusRow, ValueAttr, FieldEditAttr,
                      GetText(275), GetText(276), E.Plus, Result);
            PaintColourKeyHelp(3, false);
        }

        if (Result == EXIT_TAB || Result == EXIT_DOWN) {
            Field = Field % Fields + 1;
        } else if (Result == EXIT_SHIFT_TAB || Result == EXIT_UP) {
            Field = Field == 1 ? Fields : Field - 1;
        } else if (Result == EXIT_PGUP) {
            if (Q > 0) --Q;
        } else if (Result == EXIT_PGDN) {
            // Goes at most to the one free place after the list, and not on from an entry without
            // text. The bound on Q stops a list from growing past MAX_SETUP_RULES, as an entry
            // joins at index Q.
            if (!Entry().Text.empty() && Q < Last + 1 &&
                Q < static_cast<int>(MAX_SETUP_RULES) - 1) {
                ++Q;
                if (Q > Last) Fresh = HighlightEntry_T{"", 1, 7, 0};
            }
        } else if (Result == EXIT_F1 + 7) {
            // F8 deletes the entry; the ones after it move up, so the list
            // keeps no gap.
            if (Q <= Last) {
                List.erase(List.begin() + Q);
                Last = static_cast<int>(List.size()) - 1;
                // The last entry was deleted, so Q now stands on the free place, which must not
                // show what Fresh held before.
                if (Q > Last) Fresh = HighlightEntry_T{"", 1, 7, 0};
            }
        } else if (Result == EXIT_ESC || Result == EXIT_ENTER) {
            break;
        }
    }
    HelpWindowHeader(Q + 1, Last + 1, false);
}

bool RunColorEditor(SetupConfig_T& Config, std::string_view TextDir) {
    const SetupConfig_T OnEntry = Config;
    Editor = ColourEditor_T{};
    Editor.Config = &Config;
    Editor.PreviewOn = true;
    RunSubEditorMenu({.Module = "COLOR",
                      .KeyHelp = PaintColourKeyHelp,
                      .Highlight = ColourHighlight,
                      .Idle = ColourDispatch,
                      .BuildTree = BuildColourMenu,
                      .Prepare = LoadColourNames},
                     Config, TextDir);
    // From here on the picker behind an ordinary colour field draws no preview, and no pointer to
    // the caller's record is kept.
    Editor.Config = nullptr;
    Editor.PreviewOn = false;
    return !SameColoursAndRules(OnEntry, Config);
}

} // namespace qv::setup
