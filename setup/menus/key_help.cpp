/*
 * Turns a variant number into a list of key lines and paints it as a framed panel in text mode.
 * The constant tables pair key names with language text numbers, the four lookup functions map a
 * variant to one of them, and PaintKeyLines writes the rows. The panel painters take their
 * positions from Layout, so it must be filled in first. With a frame they also redraw the banner
 * and then store a copy of the help area in Layout.HelpArea. ShowKeyHelpBox gets its position from
 * the caller and puts the previous screen back after a key.
 */
#include "setup/menus/key_help.h"

#include <array>
#include <string>

#include "config/config_records.h"
#include "platform/console.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

// Code page 437 shows \x18 and \x19 as up and down arrows, \x1A and \x1B as right and left. A hex
// escape swallows any hex digits after it, so a letter A to F directly behind one would change the
// character.
constexpr std::string_view UP_DOWN = "\x18\x19";
constexpr std::string_view UP_DOWN_TAB = "\x18\x19,TAB";
constexpr std::string_view LEFT_RIGHT = "\x1A\x1B";
// Eight characters, too long for the six-character key column. PaintKeyLines compares with this
// constant to move the text three columns right, so the tables must use it and not another
// spelling.
constexpr std::string_view PAGE_KEYS = "PgUp/PgDn";

using Lines = std::span<const KeyHelpLine_T>;

// ---- the main setup
constexpr KeyHelpLine_T Menus[] = {{UP_DOWN, 0, 304}, {"ENTER", 0, 305}, {"ESC", 0, 306},
                                   {"F3", 0, 436},    {"F6", 0, 437},    {"F7", 0, 438}};
constexpr KeyHelpLine_T SingleField[] = {{LEFT_RIGHT, 0, 307}, {"ENTER", 0, 308}, {"ESC", 0, 309}};
constexpr KeyHelpLine_T Dialog[] = {
    {LEFT_RIGHT, 0, 307}, {UP_DOWN_TAB, 0, 310}, {"ENTER", 0, 308}, {"ESC", 0, 309}};
constexpr KeyHelpLine_T ListFields[] = {{LEFT_RIGHT, 0, 307}, {UP_DOWN_TAB, 0, 310},
                                        {"ENTER", 0, 308},    {"ESC", 0, 309},
                                        {"F8", 0, 317},       {PAGE_KEYS, 0, 318}};
constexpr KeyHelpLine_T ListField[] = {
    {LEFT_RIGHT, 0, 307}, {"ENTER", 0, 308}, {"ESC", 0, 309}, {"F8", 0, 317}, {PAGE_KEYS, 0, 318}};
// A line with a KeyText, such as 338 here, takes its key name from the language texts and ignores
// Key.
constexpr KeyHelpLine_T Toggle[] = {
    {"ENTER", 0, 308}, {UP_DOWN_TAB, 0, 310}, {"", 338, 331}, {"ESC", 0, 309}};
constexpr KeyHelpLine_T DialogChoice[] = {
    {"ENTER", 0, 308}, {UP_DOWN_TAB, 0, 310}, {LEFT_RIGHT, 0, 331}, {"ESC", 0, 309}};
constexpr KeyHelpLine_T Choice[] = {{"ENTER", 0, 308}, {LEFT_RIGHT, 0, 331}, {"ESC", 0, 309}};

// ---- the editors (texts of the COLOR and COST modules)
constexpr KeyHelpLine_T EditorMenu[] = {{UP_DOWN, 0, 200}, {"ENTER", 0, 201}, {"ESC", 0, 202}};
constexpr KeyHelpLine_T PreviewPicker[] = {
    {LEFT_RIGHT, 0, 210}, {UP_DOWN, 0, 209}, {"ENTER", 0, 204}, {"ESC", 0, 205}};
constexpr KeyHelpLine_T RuleList[] = {{LEFT_RIGHT, 0, 203}, {UP_DOWN_TAB, 0, 206},
                                      {"ENTER", 0, 204},    {"ESC", 0, 205},
                                      {"F8", 0, 207},       {PAGE_KEYS, 0, 208}};
constexpr KeyHelpLine_T RuleToggle[] = {{"ENTER", 0, 204}, {UP_DOWN_TAB, 0, 206},
                                        {"", 338, 211},    {"ESC", 0, 205},
                                        {"F8", 0, 207},    {PAGE_KEYS, 0, 208}};
constexpr KeyHelpLine_T RuleColour[] = {{"ENTER", 0, 204}, {UP_DOWN_TAB, 0, 206},
                                        {"", 338, 210},    {"ESC", 0, 205},
                                        {"F8", 0, 207},    {PAGE_KEYS, 0, 208}};
constexpr KeyHelpLine_T Calendar[] = {
    {"ENTER", 0, 204}, {"Cursor", 0, 203}, {"", 250, 210}, {"ESC", 0, 205}, {PAGE_KEYS, 0, 208}};

// That is 39 columns with both borders, which leaves X+1..X+37 for the lines.
constexpr int PANEL_WIDTH = 38; // the frame spans X..X+38
// Leaves the six rows Y+1..Y+6 inside the frame. Menus and ListFields already fill them; a seventh
// line would land on the bottom border.
constexpr int PANEL_ROWS = 7;   // and Y..Y+7

std::string KeyName(const KeyHelpLine_T& Line) {
    return Line.KeyText != 0 ? GetText(Line.KeyText) : std::string(Line.Key);
}

void PanelFrame(int X, int Y, int BottomRow) {
    VideoFrame(X, Y, X + PANEL_WIDTH, BottomRow, PanelFrameAttr, DOUBLE_FRAME);
}

// Must run after the frame and the banner are painted, so that the copy holds them wherever they
// overlap this rectangle.
void SaveHelpArea(int LastRow) {
    Layout.HelpArea =
        VideoSaveRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpX + 71, LastRow - 1);
}

// The editors' panel reaches down to row HelpY instead of having a fixed height. The inside is
// cleared even without a frame, because a table shorter than the previous one would leave old rows
// standing.
void PaintEditorPanel(Lines Chosen, bool WithFrame) {
    const int X = Layout.EditorPanelX, Y = Layout.EditorPanelY;
    VideoClearRect(X + 1, Y + 1, X + PANEL_WIDTH - 1, Layout.HelpY - 1, PanelTextAttr);
    if (WithFrame) {
        PanelFrame(X, Y, Layout.HelpY);
        PaintBanner(DESKTOP_ATTR);
        SaveHelpArea(Layout.HelpY + 9);
    }
    PaintKeyLines(X, Y, Chosen);
}

} // namespace

// The spans point at constant tables that live as long as the program, so a caller may keep them.
// A variant without a table gives an empty span, for which PaintKeyLines writes nothing.
Lines MainKeyHelp(uint8_t Variant) {
    switch (Variant) {
    case 0:
        return Menus;
    case 1:
        return SingleField;
    case 2:
        return Dialog;
    case 3:
        return ListFields;
    case 4:
        return ListField;
    case 6:
        return Toggle;
    case 8:
        return DialogChoice;
    case 9:
        return Choice;
    default:
        return {};
    }
}

Lines PreviewKeyHelp(uint8_t Variant) {
    switch (Variant) {
    case 0:
        return EditorMenu;
    case 5:
        return PreviewPicker;
    default:
        return {};
    }
}

Lines ColourKeyHelp(uint8_t Variant) {
    switch (Variant) {
    case 0:
        return EditorMenu;
    case 3:
        return RuleList;
    case 6:
        return RuleToggle;
    case 7:
        return RuleColour;
    default:
        return {};
    }
}

// Numbers are local to each lookup: 8 is Calendar here but DialogChoice in MainKeyHelp.
Lines CostKeyHelp(uint8_t Variant) {
    switch (Variant) {
    case 0:
        return EditorMenu;
    case 8:
        return Calendar;
    default:
        return {};
    }
}

// Neither clears nor checks the height; the callers clear the inside first, and the tables must
// fit the panel.
void PaintKeyLines(int X, int Y, Lines Chosen) {
    int Row = Y + 1;
    for (const KeyHelpLine_T& Line : Chosen) {
        VideoWriteStr(X + 1, Row, PanelKeyAttr, KeyName(Line));
        const int TextX = Line.Key == PAGE_KEYS ? X + 10 : X + 7;
        // The width ends one column before the right border. With X = 1 the text starts at column
        // 8 and gets 38 + 1 - 8 = 31 columns, 8..38, with the border on 39; after PAGE_KEYS it
        // starts at 11 and gets 28.
        VideoWriteStr(TextX, Row, PanelTextAttr,
                      PadCut(" - " + GetText(Line.Text), X + PANEL_WIDTH - TextX));
        ++Row;
    }
}

void PaintKeyHelp(int X, int Y, uint8_t Variant) {
    PaintKeyLines(X, Y, MainKeyHelp(Variant));
}

void ShowKeyHelpBox(int X, int Y, uint8_t Variant) {
    PushScreen();
    VideoClearRect(X + 1, Y + 1, X + 37, Y + 6, PanelTextAttr);
    PanelFrame(X, Y, Y + PANEL_ROWS);
    VideoShadow(X, Y, X + PANEL_WIDTH, Y + PANEL_ROWS, PANEL_SHADOW_ATTR);
    PaintKeyHelp(X, Y, Variant);
    // An extended key arrives as 0 followed by a scan code, so both halves are taken before the
    // box closes.
    if (console::ReadKey() == 0) console::ReadKey();
    // Keys typed ahead must not reach the dialog underneath.
    console::FlushKeys();
    PopScreen();
}

void PaintMainKeyHelp(uint8_t Variant, bool WithFrame) {
    const int X = Layout.KeyPanelX, Y = Layout.KeyPanelY;
    VideoClearRect(X + 1, Y + 1, X + 37, Y + 6, PanelTextAttr);
    if (WithFrame) {
        PanelFrame(X, Y, Y + PANEL_ROWS);
        PaintBanner(DESKTOP_ATTR);
        // The editors save two rows more, since they pass HelpY + 9.
        SaveHelpArea(Layout.HelpY + 7);
    }
    PaintKeyHelp(X, Y, Variant);
}

void PaintPreviewKeyHelp(uint8_t Variant, bool WithFrame) {
    PaintEditorPanel(PreviewKeyHelp(Variant), WithFrame);
}

void PaintColourKeyHelp(uint8_t Variant, bool WithFrame) {
    PaintEditorPanel(ColourKeyHelp(Variant), WithFrame);
}

void PaintCostKeyHelp(uint8_t Variant, bool WithFrame) {
    PaintEditorPanel(CostKeyHelp(Variant), WithFrame);
}

void PaintBanner(uint8_t Attr) {
    constexpr std::string_view Fun = "[Press Shift+F10 for fun...:-)]";
    const std::string Title = Layout.BannerTitle.empty()
                                  ? "Setup program for " + std::string(DEFAULT_PROGRAM_TITLE)
                                  : Layout.BannerTitle;
    // The notice is 31 characters long, so the title is fitted to VIDEO_COLUMNS - 31 and the
    // notice ends at the last column.
    VideoWriteStr(1, 24, Attr,
                  PadCut(Title, VIDEO_COLUMNS - static_cast<int>(Fun.size())) + std::string(Fun));
    VideoWriteStr(1, 25, Attr, PadCut(Layout.BannerFile, VIDEO_COLUMNS));
}

} // namespace qv::setup
