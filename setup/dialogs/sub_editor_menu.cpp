/*
 * Runs a menu with its own text module on top of the main menu and puts the main menu back
 * afterwards. The globals MenuGlobals and Layout are copied first, changed for the editor and
 * restored at the end, also when the module does not load. In between the screen is pushed, the
 * texts are swapped and MenuRun works on the tree the editor builds.
 */
#include "setup/dialogs/sub_editor_menu.h"

#include "setup/screen/language_module.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

TextLanguage LanguageOf(const SetupConfig_T& Config) {
    const char First = Config.Language.empty() ? 'E' : UpCaseGerman(Config.Language[0]);
    return First == 'D' || First == 'G' ? TextLanguage::German : TextLanguage::English;
}

bool RunSubEditorMenu(const SubEditorMenu_T& Editor, const SetupConfig_T& Config,
                      std::string_view TextDir) {
    // Copied before anything is set, since the nested MenuRun works through the same global.
    const MenuGlobals_T OuterMenu = MenuGlobals;
    const int OuterTextBase = Layout.TextBase;
    const KeyHelpHook_T OuterKeyHelp = Layout.KeyHelpHook;
    // The texts the painters share stand 26 numbers lower in the editors' modules.
    Layout.TextBase = -26;
    PushScreen();
    FreeTextModule();
    const TextModuleResult_T Loaded = LoadTextModule(Editor.Module, TextDir);
    const bool Ran = Loaded.Status == TextModuleLoad::Loaded;
    if (Ran) {
        SelectTextBlock(LanguageOf(Config));
        VideoFillScreen(CellWord(0xB0, DESKTOP_ATTR), CellWord(0xB0, DESKTOP_ATTR));
        Layout.KeyHelpHook = Editor.KeyHelp;
        if (Editor.KeyHelp != nullptr) Editor.KeyHelp(0, true);
        if (Editor.Prepare != nullptr) Editor.Prepare();
        Menu_T Menu;
        Menu.SetBounds(Layout.MenuX, Layout.MenuY, 40, Layout.HelpY - 3);
        MenuGlobals.HighlightHook = Editor.Highlight;
        MenuGlobals.IdleHook = Editor.Idle;
        MenuGlobals.Command = 0;
        Menu.SetTree(Editor.BuildTree());
        MenuRun("", true, Menu);
        // The previews switched blink off for the viewer's colours.
        SetBrightBackground(true);
        FreeTextModule();
    }
    // The old screen comes back first, so a failure message stands over the main menu.
    PopScreen();
    if (!Ran) ShowTextModuleFailure(Loaded);
    LoadTextModule("MAIN", TextDir);
    SelectTextBlock(LanguageOf(Config));
    MenuGlobals = OuterMenu;
    // The copy still holds the command from before the call; cleared, so the main menu does not
    // see it again.
    MenuGlobals.Command = 0;
    MenuGlobals.Leave = false;
    MenuGlobals.HighlightChanged = true;
    Layout.TextBase = OuterTextBase;
    Layout.KeyHelpHook = OuterKeyHelp;
    if (OuterKeyHelp != nullptr) OuterKeyHelp(0, true);
    return Ran;
}

} // namespace qv::setup
