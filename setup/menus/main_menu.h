#pragma once
// The setup's main menu: one tree of fourteen root entries (six keyword
// groups, the cost and colour editors, the tools, loading another file and
// leaving), built from a table of rows in the current language. LANGUAGE,
// MAILER, BBS and WEEKLY_STAT_ON are chosen in submenus of their own, one
// item per value; the position of the chosen item is the value.
#include <cstdint>
#include <span>

#include "setup/config/setup_config.h"
#include "setup/menus/menu_tree.h"

namespace qv::setup {

// One row of the tree, depth first: Depth 1 is a root entry, each submenu's
// children follow it with the next depth.
struct MainMenuRow_T {
    uint8_t Depth;
    MenuKind Kind;
    uint16_t Text;    // language text (0 for separators)
    uint16_t Command; // command items
    uint8_t Width;    // submenus: the inner width of the box of their children
    uint8_t ItemId;   // enable number; 0 = always usable
    uint8_t HelpNo;
    bool Weekday = false; // a weekday item: blank, ten characters, blank
};

std::span<const MainMenuRow_T> MainMenuRows();

// The four choice submenus of the tree built last; valid while the tree lives.
struct MainMenuChoices_T {
    MenuNode_T* Language = nullptr; // 1 German, 2 English
    MenuNode_T* Mailer = nullptr;   // 1..12
    MenuNode_T* Bbs = nullptr;      // 1..6
    MenuNode_T* StatDay = nullptr;  // 1..7 the weekday, 8 off
};

inline constexpr uint8_t MAIN_MENU_WIDTH = 30;
// The weekday submenu's last entry: no weekly statistics (the value 0).
inline constexpr uint8_t STAT_DAY_OFF_ITEM = 8;
inline constexpr int TEXT_STAT_DAY_OFF = 427;

// Builds the whole tree with the current text block.
MenuTree BuildMainMenu(MainMenuChoices_T& Choices);

// The submenu entry a choice value opens at. A value the submenu has no
// entry for opens at the entry nearest in meaning and stays as it is until
// the user chooses an entry.
uint8_t StatDayItem(uint8_t WeeklyStatOn);
uint8_t BbsItem(const SetupConfig_T& Config);
// Each choice submenu's Selected from the configuration.
void SyncMenuChoices(const MainMenuChoices_T& Choices, const SetupConfig_T& Config);

} // namespace qv::setup
