#pragma once
// Pieces the tariff-zone and node-mask editors share: the zone list on the
// left, list frames with their titles in the active or inactive look, the
// help window that joins the editor box, and the F1 key overview box.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::setup {

inline constexpr int EDITOR_ZONES = 100;
inline constexpr int EDITOR_LIST_ROWS = 5;

// The frame, cursor and row colours of a list whose field is current or not.
struct ListLook_T {
    uint8_t Frame, Cursor, Rows;
};
ListLook_T ListLook(bool Active);

// A single frame with " Title " on its top line from X1 + 2.
void TitledFrame(int X1, int Y1, int X2, int Y2, uint8_t Attr, std::string_view Title);

// The help window of an editor: its frame joins the editor box above it.
void EditorHelpWindow(int X1, int Y1, int X2, int Y2, std::string_view Title);
void EditorHelpText(int X1, int Y1, std::string_view Text);

// Rows of the zone list inside the frame (X1, Y1): "nnn Name" for zones
// Top + 1 .. Top + 5, the one at Cursor (1..100) highlighted. Names[z]
// empty with Defined[z] false shows NoneText.
void DrawZoneList(int X1, int Y1, int Top, int Cursor, bool Active,
                  const std::array<std::string, EDITOR_ZONES + 1>& Names,
                  const std::array<bool, EDITOR_ZONES + 1>& Defined, std::string_view NoneText);

// Moves a list cursor (1-based) by Step within 1..Last, keeping it inside
// the Top .. Top + 5 window.
void MoveListCursor(int& Cursor, int& Top, int Step, int Last);

struct KeyOverviewLine_T {
    std::string Key;
    std::string Text;
};
// The F1 box: key names at X1 + 2, " - " and the text at X1 + 11, one per
// row; waits for any key (Shift+F10 keeps it open) and puts the screen back.
void ShowKeyOverview(int X1, int Y1, int X2, int Y2, const std::vector<KeyOverviewLine_T>& Lines,
                     std::string_view AnyKeyText);

} // namespace qv::setup
