#pragma once
// The help texts behind a help number: three text numbers of the language
// module each (0 = no text), shown in order by the menu's help window and
// written by the configuration writer above a keyword's lines.
//
// Rows without a fixed set of numbers use one text each, number
// HELP_TEXT_BASE + the help number (600..744), so the language module holds
// a single text per such keyword, item or submenu.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qv::setup {

inline constexpr size_t HELP_NUMBERS = 145;
inline constexpr uint16_t HELP_TEXT_BASE = 600;

using HelpRow_T = std::array<uint16_t, 3>;

const std::array<HelpRow_T, HELP_NUMBERS>& HelpTexts();

} // namespace qv::setup
