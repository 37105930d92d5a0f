/*
 * Draws the pieces of the zone and node editors and moves their list cursors, keeping no state of
 * its own: positions, cursor and window top belong to the caller. MoveListCursor keeps the cursor
 * within Top + 1 to Top + 5, the very rows DrawZoneList paints. ShowKeyOverview is the one
 * function here that reads keys; it saves the screen, waits and puts it back.
 */
#include "setup/dialogs/editor_lists.h"

#include <algorithm>
#include <cstdio>

#include "platform/console.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/menu.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

// The help window's frame joins the editor box: its top corners are T pieces.
constexpr std::string_view JOINED_FRAME = "\xCC\xCD\xBB\xBA\xCA\xCD\xC8\xBA";
constexpr uint8_t HELP_WINDOW_ATTR = 0x1F;
constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;

} // namespace

// The rows keep 0x30 in both looks; frame and cursor alone tell the active list.
ListLook_T ListLook(bool Active) {
    return Active ? ListLook_T{0x1F, 0x2F, 0x30} : ListLook_T{0x19, 0x21, 0x30};
}

// The title is written after the frame because it overwrites part of the top line.
void TitledFrame(int X1, int Y1, int X2, int Y2, uint8_t Attr, std::string_view Title) {
    VideoFrame(X1, Y1, X2, Y2, Attr, SINGLE_FRAME);
    VideoWriteStr(X1 + 2, Y1, Attr, " " + std::string(Title) + " ");
}

void EditorHelpWindow(int X1, int Y1, int X2, int Y2, std::string_view Title) {
    VideoClearRect(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, HelpFillAttr);
    VideoFrame(X1, Y1, X2, Y2, HELP_WINDOW_ATTR, JOINED_FRAME);
    VideoWriteStr(X1 + 2, Y1, HELP_WINDOW_ATTR, " " + std::string(Title) + " ");
}

// All four rows are written at full width, blank where the text has ended, so a short text wipes a
// longer one before it.
void EditorHelpText(int X1, int Y1, std::string_view Text) {
    const std::vector<std::string> Lines = WrapText(Text, 34, 4, false);
    for (int R = 0; R < 4; ++R)
        VideoWriteStr(X1 + 2, Y1 + 1 + R, LabelAttr,
                      R < static_cast<int>(Lines.size()) ? PadCut(Lines[static_cast<size_t>(R)], 34)
                                                         : std::string(34, ' '));
}

void DrawZoneList(int X1, int Y1, int Top, int Cursor, bool Active,
                  const std::array<std::string, EDITOR_ZONES + 1>& Names,
                  const std::array<bool, EDITOR_ZONES + 1>& Defined, std::string_view NoneText) {
    const ListLook_T Look = ListLook(Active);
    // Top is the zone before the first row, so it may be 95 at most: 95 shows 96 to 100, the last
    // index of the arrays. Index 0 is unused.
    for (int R = 1; R <= EDITOR_LIST_ROWS; ++R) {
        const int Zone = Top + R;
        char Number[16];
        std::snprintf(Number, sizeof Number, "%3d", Zone);
        const std::string Name = Defined[static_cast<size_t>(Zone)]
                                     ? Names[static_cast<size_t>(Zone)]
                                     : std::string(NoneText);
        VideoWriteStr(X1 + 1, Y1 + R, Zone == Cursor ? Look.Cursor : Look.Rows,
                      std::string(Number) + " " + PadCut(Name, 16) + " ");
    }
}

// With Cursor 5 and Top 0 a step of 1 gives Cursor 6 and Top 1, showing 2 to 6. An empty list
// (Last 0) counts as one row, which keeps the clamp bounds in order and the cursor at 1.
void MoveListCursor(int& Cursor, int& Top, int Step, int Last) {
    Cursor = std::clamp(Cursor + Step, 1, std::max(Last, 1));
    if (Cursor <= Top) Top = Cursor - 1;
    if (Cursor > Top + EDITOR_LIST_ROWS) Top = Cursor - EDITOR_LIST_ROWS;
}

void ShowKeyOverview(int X1, int Y1, int X2, int Y2, const std::vector<KeyOverviewLine_T>& Lines,
                     std::string_view AnyKeyText) {
    PushScreen();
    VideoBox(X1, Y1, X2, Y2, PanelFrameAttr, PanelTextAttr, MenuGlobals.Colors.Shadow,
             DOUBLE_FRAME);
    int Row = Y1 + 1;
    for (const KeyOverviewLine_T& L : Lines) {
        // Row Y2 is the frame; lines that would reach it are dropped.
        if (Row >= Y2) break;
        VideoWriteStr(X1 + 2, Row, PanelKeyAttr, L.Key);
        VideoWriteStr(X1 + 11, Row, PanelTextAttr, " - " + L.Text);
        ++Row;
    }
    const std::string Note = "[ " + std::string(AnyKeyText) + " ]";
    VideoWriteStr(X2 - 1 - static_cast<int>(Note.size()), Y2, PanelFrameAttr, Note);
    for (;;) {
        const uint8_t Key = console::ReadKey();
        // An extended key arrives as 0 and a scan code. The second read also consumes that code,
        // so other extended keys close the box in one go.
        if (Key == 0 && console::ReadKey() == SCAN_SHIFT_F10) {
            CallShiftF10Hook();
            continue;
        }
        break;
    }
    // Keys typed ahead must not reach the editor below.
    console::FlushKeys();
    PopScreen();
}

} // namespace qv::setup
