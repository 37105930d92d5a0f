/*
 * Connects the setup's tools to function keys and to menu commands. Browser, assistant and search
 * are reached both ways through the same small wrappers, which supply the parts of Setup that a
 * hook without arguments cannot receive. The two editors are started by command only and finish in
 * AfterEditor.
 */
#include "setup/program/main_tools.h"

#include "setup/dialogs/color_editor.h"
#include "setup/dialogs/cost_editor.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/menu.h"
#include "setup/menus/setup_state.h"
#include "setup/tools/config_browser.h"
#include "setup/tools/keyword_assistant.h"
#include "setup/tools/keyword_search.h"
#include "setup/tools/screen_animation.h"

namespace qv::setup {

namespace {

constexpr uint16_t COMMAND_COST_EDITOR = 101;
constexpr uint16_t COMMAND_COLOUR_EDITOR = 102;
constexpr uint16_t COMMAND_ADD_KEYWORDS = 103;
constexpr uint16_t COMMAND_KEYWORD_SEARCH = 105;
constexpr uint16_t COMMAND_BROWSE_FILES = 106;

// The editors run a menu of their own; the main menu is ended and entered
// again without the leave question, so it is drawn afresh over theirs.
void AfterEditor(bool Edited) {
    // Only ever set here, so a later visit without edits does not hide an earlier change.
    if (Edited) Setup.EditorChanged = true;
    MenuGlobals.Leave = true;
    Setup.MenuReentry = false;
}

void BrowseFiles() {
    BrowseConfigFiles(Setup.Set);
}
void AddKeywords() {
    AddMissingKeywords(Setup.Set.Flags);
}
void SearchKeywords() {
    KeywordSearch();
}
void PlayAnimation() {
    PlayScreenAnimation(Setup.Config.SaverText);
}

} // namespace

void InstallToolHooks() {
    // The index is the key number less one: 2 is F3, and 9 in the shifted table is Shift+F10.
    MenuGlobals.FKeyHooks[2] = BrowseFiles;
    MenuGlobals.FKeyHooks[5] = AddKeywords;
    MenuGlobals.FKeyHooks[6] = SearchKeywords;
    MenuGlobals.ShiftFKeyHooks[9] = PlayAnimation;
    FieldGlobals.ColourPickerHook = ColourPicker;
}

bool RunToolCommand(uint16_t Command) {
    switch (Command) {
    case COMMAND_COST_EDITOR:
        // The editor runs first, as the argument, so Leave is set after its own menu has ended and
        // reaches the main menu's run.
        AfterEditor(RunCostEditor(Setup.Config, Setup.TextDir));
        return true;
    case COMMAND_COLOUR_EDITOR:
        AfterEditor(RunColorEditor(Setup.Config, Setup.TextDir));
        return true;
    case COMMAND_ADD_KEYWORDS:
        AddKeywords();
        return true;
    case COMMAND_KEYWORD_SEARCH:
        SearchKeywords();
        return true;
    case COMMAND_BROWSE_FILES:
        BrowseFiles();
        return true;
    default:
        // DispatchCommand then looks the number up among the setting dialogs, as for 104.
        return false;
    }
}

} // namespace qv::setup
