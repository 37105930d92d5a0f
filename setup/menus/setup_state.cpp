/*
 * Holds the shared Setup record, with helpers that flag edited keywords and rebuild the main menu.
 */
#include "setup/menus/setup_state.h"

#include <algorithm>

#include "setup/config/keyword_table.h"

namespace qv::setup {

SetupState_T Setup;

void MarkChanged(KeywordId Keyword) {
    const int Index = KeywordIndex(Keyword);
    if (Index >= 0) Setup.Set.Flags[static_cast<size_t>(Index)].Changed = 1;
}

bool AnyKeywordChanged() {
    return std::any_of(Setup.Set.Flags.begin(), Setup.Set.Flags.end(),
                       [](const KeywordFlags_T& F) { return F.Changed != 0; });
}

void RebuildMainMenu() {
    Setup.MainMenuRoot = BuildMainMenu(Setup.Choices);
    Setup.MainMenu.SetTree(Setup.MainMenuRoot);
    // Comes after BuildMainMenu, which is handed Choices to fill: the selections must be set in
    // the new tree.
    SyncMenuChoices(Setup.Choices, Setup.Config);
}

} // namespace qv::setup
