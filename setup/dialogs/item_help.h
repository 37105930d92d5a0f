#pragma once
// What the main menu shows for its highlighted entry: the explanation box at
// the right (up to three language texts, with the entry's parameters) and
// the current value of its setting in the help window below the menu. The
// keyword assistant, the keyword search and the configuration browser show
// a keyword's explanation and value the same way, by its help number.
#include <cstdint>

#include "setup/config/setup_config.h"
#include "setup/menus/main_menu.h"

namespace qv::setup {

// Sets the text parameters (and choice texts) of HelpNo and shows its
// explanation box.
void ShowItemHelp(uint8_t HelpNo, const SetupConfig_T& Config, const MainMenuChoices_T& Choices);
// Paints the value behind HelpNo into the help window; an entry without a
// value gets the empty help window back.
void ShowItemValue(uint8_t HelpNo, const SetupConfig_T& Config);

} // namespace qv::setup
