#include "setup/program/setup_main.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "foundation/terminal_size.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "setup/config/config_read.h"
#include "setup/config/config_save.h"
#include "setup/dialogs/item_help.h"
#include "setup/dialogs/setting_dialogs.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/modal_boxes.h"
#include "setup/menus/setup_state.h"
#include "setup/program/main_tools.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"

namespace qv::setup {

namespace {

constexpr int TEXT_SAVE_QUESTION = 333;
constexpr int TEXT_CANNOT_READ = 429;
constexpr uint8_t KEY_HELP_NONE = 255;
constexpr MenuColors_T MAIN_MENU_COLORS{0x08, 0x70, 0x74, 0x20, 0x24, 0x78, 0x70};

std::string WithSlash(std::string Dir) {
    if (Dir.empty() || Dir.back() != '/') Dir += '/';
    return Dir;
}

std::string ExecutableDir(std::string_view ExecutablePath) {
    std::error_code Error;
    std::filesystem::path Exe = std::filesystem::canonical("/proc/self/exe", Error);
    if (Error) Exe = std::filesystem::absolute(std::filesystem::path(ExecutablePath), Error);
    return WithSlash(Exe.parent_path().string());
}

std::string ProgramDirFor(std::string_view ExecutablePath) {
    if (const char* Home = std::getenv("QUORVEL_HOME"); Home != nullptr && *Home != '\0')
        return WithSlash(Home);
    return ExecutableDir(ExecutablePath);
}

// Messages name files with their whole path: the box has room for six lines.
void ShowMessage(const std::string& Text) {
    ShowOkBox(8, 5, 72, 13, Text, "", "", true);
}

// The leave question, asked only when something was changed.
void AskSaveOnLeave() {
    uint8_t Answer = ANSWER_NO;
    if (AnyKeywordChanged() || Setup.EditorChanged)
        AskYesNoCancel(18, 6, 64, 10, GetText(TEXT_SAVE_QUESTION), "", "", true, Answer);
    Layout.LeaveSetup = Answer != ANSWER_CANCEL;
    Setup.SaveOnLeave = Answer == ANSWER_YES;
}

void SetupStart(const std::vector<std::string>& Args) {
    Setup.Config = SetupConfig_T{};
    Setup.Set = ConfigSet_T{};
    SetBrightBackground(true);
    SetDefaults(Setup.Config, true);
    Setup.ConfigFileName = ConfigFileNameFrom(Args);
    SelectTextBlock(TextLanguage::English);
    Setup.Config.Language = "English";
}

// Start-up after the configuration was read: the menu and its hooks.
void StartMenu() {
    SetMenuColors(MAIN_MENU_COLORS);
    Setup.MainMenu = Menu_T();
    Setup.MainMenu.SetBounds(Layout.MenuX, Layout.MenuY, 40, Layout.HelpY - 3);
    InitScreenStack();
    SelectBlockByLanguage();
    Setup.MainMenuRoot = BuildMainMenu(Setup.Choices);
    Setup.MainMenu.SetTree(Setup.MainMenuRoot);
    Setup.MainMenu.SetEnabled(1, Setup.Config.MultiLine);
    Layout.KeyHelpHook(0, false);
    ShowExplanationBox("", "", "", 35);
    SyncMenuChoices(Setup.Choices, Setup.Config);
    MenuGlobals.Leave = false;
    MenuGlobals.HighlightHook = MainMenuHighlight;
    MenuGlobals.IdleHook = DispatchCommand;
}

void SetupShutdown() {
    Setup.Config = SetupConfig_T{};
    Setup.MainMenu = Menu_T();
    Setup.MainMenuRoot.reset();
    Setup.Choices = MainMenuChoices_T{};
    PopAllScreens();
    Layout.HelpArea = VideoRect_T{};
    VideoFillScreen(0x0720, 0x0720);
    console::GotoXY(1, 1);
    SetCursorVisible(true);
    SetBrightBackground(false);
    Setup.Set = ConfigSet_T{};
    InitMenuHooks();
    InstallToolHooks();
}

// The menu, entered again until the user leaves; with Yes the set is saved
// first, and a save that failed returns to the menu.
void MainLoop() {
    Layout.LeaveSetup = false;
    Setup.MenuRebuilt = false;
    Setup.SaveOnLeave = false;
    for (;;) {
        do {
            MenuRun("", true, Setup.MainMenu);
            if (!Setup.MenuRebuilt) {
                if (!Setup.MenuReentry)
                    Setup.MenuReentry = true;
                else
                    AskSaveOnLeave();
            }
            Setup.MenuRebuilt = false;
        } while (!Layout.LeaveSetup);
        if (!Setup.SaveOnLeave || SaveConfiguration()) return;
        Layout.LeaveSetup = false;
        Setup.SaveOnLeave = false;
    }
}

} // namespace

std::string ConfigFileNameFrom(const std::vector<std::string>& Args) {
    if (Args.empty() || Args.front().empty()) return "QUORV.CFG";
    const std::string& Name = Args.front();
    return FileBaseName(Name) == Name ? Name + ".CFG" : Name;
}

bool ReadConfiguration(const std::string& Name, bool WithLanguage) {
    ConfigSet_T Set;
    SetupConfig_T Config = Setup.Config;
    SetDefaults(Config, WithLanguage);
    const LoadResult_T Result = LoadConfigSet(Set, Config, Name, Setup.ProgramDir);
    if (Result.Status == LoadStatus::Unreadable) {
        SetTextParams(Name, "", "", "");
        ShowMessage(GetText(TEXT_CANNOT_READ));
        SetTextParams("", "", "", "");
        return false;
    }
    Setup.Set = std::move(Set);
    Setup.Config = std::move(Config);
    Setup.EditorChanged = false;
    Setup.ConfigFileName = Name;
    for (const std::string& Message : Result.Messages)
        ShowMessage(Message);
    return true;
}

bool SaveConfiguration() {
    SetTextParams("", "", "", "");
    const SaveResult_T Result =
        SaveAll(Setup.Set, Setup.Config, [](int Number) { return GetText(Number); });
    for (const std::string& Message : Result.Messages)
        ShowMessage(Message);
    return Result.Ok;
}

void SelectBlockByLanguage() {
    const char First =
        Setup.Config.Language.empty() ? '\0' : UpCaseGerman(Setup.Config.Language.front());
    if (First == 'D' || First == 'G') SelectTextBlock(TextLanguage::German);
    if (First == 'E') SelectTextBlock(TextLanguage::English);
}

void MainMenuHighlight() {
    if (!MenuGlobals.HighlightChanged) return;
    SetTextParams("", "", "", "");
    const auto HelpNo = static_cast<uint8_t>(MenuGlobals.HelpNo);
    ShowItemHelp(HelpNo, Setup.Config, Setup.Choices);
    ShowItemValue(HelpNo, Setup.Config);
    MenuGlobals.HighlightChanged = false;
}

void PaintDesktop() {
    const uint16_t Cell = CellWord(0xB0, DESKTOP_ATTR);
    VideoFillScreen(Cell, Cell);
    PaintBanner(DESKTOP_ATTR);
    Layout.KeyHelpHook(KEY_HELP_NONE, true);
    SetCursorVisible(false);
}

int RunSetup(const std::vector<std::string>& Args, std::string_view TextDir,
             std::string_view ProgramDir, std::string& FatalMessage) {
    InitVideoUnit();
    InitScreenStack();
    InitMenuHooks();
    InitTextUnit();
    FieldGlobals = FieldGlobals_T{};
    InstallToolHooks();
    Layout = ScreenLayout_T{};
    Layout.KeyHelpHook = PaintMainKeyHelp;
    Setup.ProgramDir = std::string(ProgramDir);
    Setup.MenuReentry = true;
    Setup.TextDir = std::string(TextDir);
    AssistantMode = 0;
    const TextModuleResult_T Texts = LoadTextModule("MAIN", TextDir);
    if (Texts.Status != TextModuleLoad::Loaded) {
        ShowTextModuleFailure(Texts);
        FatalMessage = Texts.Message;
        return SETUP_EXIT_FATAL;
    }
    SetupStart(Args);
    PaintDesktop();
    if (!ReadConfiguration(Setup.ConfigFileName, true)) {
        FatalMessage = Setup.ConfigFileName + ": the file cannot be read.";
        SetupShutdown();
        FreeTextModule();
        return SETUP_EXIT_FATAL;
    }
    StartMenu();
    MainLoop();
    SetupShutdown();
    FreeTextModule();
    return SETUP_EXIT_OK;
}

int SetupMain(const std::vector<std::string>& Args, std::string_view ExecutablePath) {
    std::string Error;
    if (!console::OpenTerminal(Error)) {
        std::cerr << Error << '\n';
        return SETUP_EXIT_FATAL;
    }
    std::string FatalMessage;
    int Code = SETUP_EXIT_FAILED;
    try {
        // A terminal smaller than 80 x 25 is said so and waited for; Esc leaves.
        if (!WaitForLargeEnoughTerminal())
            Code = SETUP_EXIT_OK;
        else
            Code = RunSetup(Args, ExecutableDir(ExecutablePath), ProgramDirFor(ExecutablePath),
                            FatalMessage);
    } catch (const platform::EndOfRun& End) {
        Code = End.Code;
    } catch (const std::exception& Failure) {
        FatalMessage = std::string("qv_setup: ") + Failure.what();
        Code = SETUP_EXIT_FAILED;
    }
    platform::BeginEnding();
    console::Close();
    if (!FatalMessage.empty()) std::cerr << FatalMessage << '\n';
    return Code;
}

} // namespace qv::setup
