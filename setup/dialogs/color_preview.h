#pragma once
// The colour editor's previews: a small mock-up of the viewer window whose
// colours are being chosen, drawn in the upper right quarter of the screen
// (columns 41..79, rows 2..12) with the colours the configuration holds, one
// of them possibly replaced by the colour being picked.
#include <cstdint>

#include "setup/config/setup_config.h"

namespace qv::setup {

inline constexpr int PREVIEW_X1 = 41, PREVIEW_Y1 = 2, PREVIEW_X2 = 79, PREVIEW_Y2 = 12;

// Group 1..10 (DESKTOP .. FIND, in table order); any other value leaves
// only desktop cells. Item 1.. is a position inside the group's colours in
// table order whose colour is shown as Current instead; 0 = none.
void DrawColourPreview(const SetupConfig_T& Config, int Group, int Item, uint8_t Current);

} // namespace qv::setup
