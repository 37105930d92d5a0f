#pragma once
// LANGUAGE chosen in a dialog: what the LANGUAGE command asks while the
// keyword assistant, the keyword search or the configuration browser runs
// it (AssistantMode), where the main menu's language submenu is not on the
// screen. Without the question the command would silently apply whatever
// the submenu shows. The command itself (switching the block, rebuilding
// the menu, marking LANGUAGE) stays with the main menu's dispatcher.
#include <cstdint>

namespace qv::setup {

// Edits the language submenu's Selected (1 Deutsch, 2 English) with a
// choice field in the help window. True when Enter took the value; Esc
// leaves Selected as it was and gives false.
bool EditLanguageChoice(uint8_t& Selected);

} // namespace qv::setup
