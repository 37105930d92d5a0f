#pragma once
// The colour and the cost editor each run a menu of their own, with their own
// texts of QV_SETUP.DAT, over the main menu. Leaving one gives the main menu
// back as it was: its texts, hooks, key help and screen.
#include <string_view>

#include "setup/config/setup_config.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_tree.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"

namespace qv::setup {

struct SubEditorMenu_T {
    std::string_view Module; // the text module, e.g. "COLOR"
    KeyHelpHook_T KeyHelp = nullptr;
    MenuHook Highlight = NoOperation;
    MenuHook Idle = NoOperation;
    MenuTree (*BuildTree)() = nullptr;
    // Runs once the module's texts are loaded, before the menu; may be null.
    void (*Prepare)() = nullptr;
};

// The language the configuration names ("D..." or "G..." German, else English).
TextLanguage LanguageOf(const SetupConfig_T& Config);

// Runs the editor's menu until it is left; false when its texts could not be
// loaded (the failure was shown and the menu never ran).
bool RunSubEditorMenu(const SubEditorMenu_T& Editor, const SetupConfig_T& Config,
                      std::string_view TextDir);

} // namespace qv::setup
