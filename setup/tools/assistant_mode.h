#pragma once
// Set while the keyword assistant, the keyword search or the configuration
// browser runs: the setting dialogs then ask for switch and choice values
// in a dialog of their own, since the main menu's toggles and choice
// submenus are not on the screen. Program-wide, as the dialogs read it.
#include <cstdint>

namespace qv::setup {

inline uint8_t AssistantMode = 0;

} // namespace qv::setup
