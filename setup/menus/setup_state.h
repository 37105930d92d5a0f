#pragma once
// The setup program's one record of what it edits and how its main loop
// stands: the configuration and the files it was read from, the main menu,
// and the flags by which the dialogs end or re-enter the menu. The menu's
// hooks take no arguments, so they reach it here. It lives for the whole
// run; SetupMain fills it at start and empties it at the end.
#include <string>

#include "config/keyword_rows.h"
#include "setup/config/config_set.h"
#include "setup/config/setup_config.h"
#include "setup/menus/main_menu.h"
#include "setup/menus/menu.h"

namespace qv::setup {

struct SetupState_T {
    SetupConfig_T Config;
    ConfigSet_T Set;
    std::string ConfigFileName;
    std::string ProgramDir; // where bare INCLUDE names are found
    std::string TextDir;    // where QV_SETUP.DAT lies
    Menu_T MainMenu;
    MenuTree MainMenuRoot;
    MainMenuChoices_T Choices;
    bool SaveOnLeave = false;
    // The menu returned only because it was rebuilt: it is entered again
    // without the leave question.
    bool MenuRebuilt = false;
    // False: the next return of the menu re-enters it without the leave
    // question (an editor's or a reload's nested menu ended it).
    bool MenuReentry = true;
    // The colour or cost editor changed a value since reading: colours and
    // costs have no keyword flag, yet leaving must ask about them as well.
    bool EditorChanged = false;
    // The last save failed: the run ends with exit code 2.
    bool SaveFailed = false;
    // The user was told that the packet password went into a file others
    // may read: said once a run.
    bool PasswordNoticeGiven = false;
};
extern SetupState_T Setup;

// Marks the keyword of the row as edited.
void MarkChanged(KeywordId Keyword);
// Whether any keyword was edited since reading or the last save.
bool AnyKeywordChanged();

// The tree built anew in the current language and attached to the main
// menu, its choice submenus set from the configuration. The running menu
// keeps the old tree until it returns.
void RebuildMainMenu();

} // namespace qv::setup
