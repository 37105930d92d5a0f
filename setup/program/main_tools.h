#pragma once
// The main menu's editors and tools: the colour and cost editors (commands
// 102 and 101), the keyword assistant (F6, 103), the keyword search (F7,
// 105), the configuration browser (F3, 106) and the Shift+F10 animation.
#include <cstdint>

namespace qv::setup {

// The menu's key hooks and the colour picker behind every colour field;
// after each InitMenuHooks.
void InstallToolHooks();

// Runs an editor or tool command; false for any other command.
bool RunToolCommand(uint16_t Command);

} // namespace qv::setup
