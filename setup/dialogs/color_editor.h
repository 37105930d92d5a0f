#pragma once
// The colour editor: a menu of its own over the viewer's colour groups and
// the three highlight-rule lists, with a live preview of the viewer window
// whose colours are being chosen, a picker for one colour (also behind every
// colour input field of the setup) and a small form for each rule list.
// Colours and rules are edited in place in the configuration record.
#include <cstdint>
#include <string_view>
#include <vector>

#include "setup/config/setup_config.h"

namespace qv::setup {

// One command of the editor's group menus: the colour it edits.
struct ColourCommand_T {
    uint8_t Group;      // 1..10, DESKTOP .. FIND
    uint8_t Element;    // element number of the COLOR lines (BACK 1 .. ERROR 26)
    uint8_t Position;   // 1-based position inside the group's colours in table order
    uint8_t TableIndex; // index into SetupConfig_T::Colors
};
// Commands 1..53 in menu order (index 0 is command 1).
const std::vector<ColourCommand_T>& ColourCommands();

// The whole editor run, with the COLOR texts of QV_SETUP.DAT in TextDir;
// afterwards the MAIN texts are loaded again. True when a colour or a rule
// differs from what it was on entry, so the caller marks the set changed.
bool RunColorEditor(SetupConfig_T& Config, std::string_view TextDir);

// The chooser in the help window with its corner at (X, Y): Up and Down
// switch between foreground and background, Left and Right step through
// the colours; Enter keeps, Esc restores the colour found on entry.
void ColourPicker(int X, int Y, uint8_t& Colour);

// The editor for one rule list (HIGHLIGHT_LINE when WithPos).
void EditRuleList(std::vector<HighlightEntry_T>& List, bool WithPos);

} // namespace qv::setup
