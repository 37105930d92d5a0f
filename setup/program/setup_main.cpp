#include "setup/program/setup_main.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

#include "config/config_records.h"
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
constexpr int TEXT_EDITING = 433;
constexpr int TEXT_NEW_FILE = 434;
constexpr int TEXT_PROGRAM_TITLE = 435;
constexpr int TEXT_NEW_CONFIGURATION = 439;
constexpr int TEXT_WRITE_PROTECTED = 440;
constexpr int TEXT_NOT_WRITABLE = 441;
constexpr int TEXT_OWNER_NOT_KEPT = 442;
constexpr int TEXT_NO_BACKUP = 443;
constexpr int TEXT_NOT_SAVED = 444;
constexpr int TEXT_NOTHING_READ = 445;
constexpr int TEXT_CONFIGURATION_NOT_SAVED = 446;
constexpr int TEXT_PASSWORD_READABLE = 448;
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

bool IsWritableByOwner(const std::string& Path) {
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && (St.st_mode & S_IWUSR) != 0;
}

std::string ProgramDirFor(std::string_view ExecutablePath) {
    if (const char* Home = std::getenv("QUORVEL_HOME"); Home != nullptr && *Home != '\0')
        return WithSlash(Home);
    return ExecutableDir(ExecutablePath);
}

// Messages name files with their whole path: the box has room for six lines.
void ShowMessage(const std::string& Text, const OkBoxOptions_T& Options = {}) {
    ShowOkBox(8, 5, 72, 13, Text, "", "", true, Options);
}

bool GermanChosen() {
    const std::string& Language = Setup.Config.Language;
    const char First = Language.empty() ? '\0' : UpCaseGerman(Language.front());
    return First == 'D' || First == 'G';
}

// Text Id with its markers filled in whole: the language module's
// parameters are cut to 80 characters, and a path may be longer.
std::string TextWith(int Id, std::initializer_list<std::string_view> Params) {
    SetTextParams("\x01", "\x02", "\x03", "\x04");
    std::string Text = GetText(Id);
    SetTextParams("", "", "", "");
    char Marker = '\x01';
    for (const std::string_view Param : Params) {
        if (const size_t At = Text.find(Marker); At != std::string::npos)
            Text.replace(At, 1, Param);
        ++Marker;
    }
    return Text;
}

// What a system error means, in the language chosen.
std::string ErrorText(int Error) {
    return GermanChosen() ? DosErrorText(DosCodeFromErrno(Error)) : std::strerror(Error);
}

// Row 25 names the file being edited, with its whole path, from the left
// as far as it fits.
void UpdateBannerTexts() {
    Layout.BannerTitle = TextWith(TEXT_PROGRAM_TITLE, {DEFAULT_PROGRAM_TITLE});
    const bool IsNew = Setup.Set.Files.empty() ? !std::filesystem::exists(Setup.ConfigFileName)
                                               : Setup.Set.Files.front().IsNew;
    const std::string Name =
        Setup.Set.Files.empty() ? Setup.ConfigFileName : Setup.Set.Files.front().Path;
    // A long path loses its beginning: the file's name is what must show.
    const size_t Room = VIDEO_COLUMNS - 1 - TextWith(TEXT_EDITING, {""}).size();
    std::string Shown = IsNew ? TextWith(TEXT_NEW_FILE, {Name}) : Name;
    if (Shown.size() > Room) Shown = "..." + Shown.substr(Shown.size() - (Room - 3));
    Layout.BannerFile = " " + TextWith(TEXT_EDITING, {Shown});
}

// The leave question, asked only when something was changed.
void AskSaveOnLeave() {
    uint8_t Answer = ANSWER_NO;
    if (AnyKeywordChanged() || Setup.EditorChanged)
        AskYesNoCancel(18, 6, 64, 10, GetText(TEXT_SAVE_QUESTION), "", "", true, Answer);
    Layout.LeaveSetup = Answer != ANSWER_CANCEL;
    Setup.SaveOnLeave = Answer == ANSWER_YES;
}

std::string SaveFailureText(const SaveFailure_T& Failure) {
    switch (Failure.Fault) {
    case SaveFault::NothingRead:
        return GetText(TEXT_NOTHING_READ);
    case SaveFault::WriteProtected:
        return Failure.Error == EACCES && !IsWritableByOwner(Failure.Path)
                   ? TextWith(TEXT_WRITE_PROTECTED, {Failure.Path})
                   : TextWith(TEXT_NOT_WRITABLE, {Failure.Path, ErrorText(Failure.Error)});
    case SaveFault::OwnerNotKept:
        return TextWith(TEXT_OWNER_NOT_KEPT, {Failure.Path});
    case SaveFault::NoBackup:
        return TextWith(TEXT_NO_BACKUP, {Failure.Path, Failure.Backup, ErrorText(Failure.Error)});
    case SaveFault::NotWritten:
        break;
    }
    return TextWith(TEXT_NOT_SAVED, {Failure.Path, ErrorText(Failure.Error)});
}

void SetupStart(const std::vector<std::string>& Args) {
    Setup.Config = SetupConfig_T{};
    Setup.Set = ConfigSet_T{};
    SetBrightBackground(true);
    SetDefaults(Setup.Config, true);
    Setup.ConfigFileName = ConfigFileNameFrom(Args, Setup.ProgramDir);
    SelectTextBlock(TextLanguage::English);
    Setup.Config.Language = std::string(ENGLISH_WORD);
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
            } else {
                // The menu put back the screen it found, key help in the old
                // language included: it is painted in the new one.
                Layout.KeyHelpHook(0, false);
            }
            Setup.MenuRebuilt = false;
        } while (!Layout.LeaveSetup);
        if (!Setup.SaveOnLeave || SaveConfiguration()) return;
        // The menu opens again: the user may clear the way and save once more.
        Layout.LeaveSetup = false;
        Setup.SaveOnLeave = false;
    }
}

} // namespace

std::string ConfigFileNameFrom(const std::vector<std::string>& Args, std::string_view ProgramDir) {
    if (Args.empty() || Args.front().empty())
        return WithSlash(std::string(ProgramDir)) + "QUORV.CFG";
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
    // What an interrupted save left beside the files (it may hold the
    // packet password) goes before anything else.
    RemoveLeftoverTempFiles(Setup.Set);
    RefreshBanner();
    if (Result.Status == LoadStatus::DefaultSet)
        // Only a note: the user who leaves with Esc at once is not held.
        ShowMessage(TextWith(TEXT_NEW_CONFIGURATION, {Setup.Set.Files.front().Path}),
                    {.EscCloses = true});
    for (const std::string& Message : Result.Messages)
        ShowMessage(Message);
    return true;
}

bool SaveConfiguration() {
    SetTextParams("", "", "", "");
    const SaveResult_T Result =
        SaveAll(Setup.Set, Setup.Config, [](int Number) { return GetText(Number); });
    for (const SaveFailure_T& Failure : Result.Failures)
        ShowMessage(SaveFailureText(Failure));
    if (!Result.PasswordReadable.empty() && !Setup.PasswordNoticeGiven) {
        Setup.PasswordNoticeGiven = true;
        ShowMessage(TextWith(TEXT_PASSWORD_READABLE, {Result.PasswordReadable.front()}));
    }
    Setup.SaveFailed = !Result.Ok;
    if (Result.Ok) RefreshBanner(); // a new set is new no more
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

void RefreshBanner() {
    UpdateBannerTexts();
    // The saved empty help window holds the banner rows: it is saved anew.
    if (Layout.HelpArea.Width > 0)
        VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
    if (Layout.KeyHelpHook) Layout.KeyHelpHook(KEY_HELP_NONE, true);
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
    Setup.SaveFailed = false;
    Setup.PasswordNoticeGiven = false;
    Setup.TextDir = std::string(TextDir);
    AssistantMode = 0;
    const TextModuleResult_T Texts = LoadTextModule("MAIN", TextDir);
    if (Texts.Status != TextModuleLoad::Loaded) {
        ShowTextModuleFailure(Texts);
        FatalMessage = Texts.Message;
        return SETUP_EXIT_FATAL;
    }
    SetupStart(Args);
    UpdateBannerTexts();
    PaintDesktop();
    if (!ReadConfiguration(Setup.ConfigFileName, true)) {
        FatalMessage = Setup.ConfigFileName + ": the file cannot be read.";
        SetupShutdown();
        FreeTextModule();
        return SETUP_EXIT_FATAL;
    }
    StartMenu();
    MainLoop();
    // Left without the changes saved after a save failed: the caller learns
    // that the configuration is not what the user made it.
    const bool Failed = Setup.SaveFailed;
    if (Failed) FatalMessage = GetText(TEXT_CONFIGURATION_NOT_SAVED);
    SetupShutdown();
    FreeTextModule();
    return Failed ? SETUP_EXIT_FAILED : SETUP_EXIT_OK;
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
    } catch (const std::bad_alloc&) {
        // The memory kept back at the start (platform/memory_reserve.h) is
        // free again for giving the terminal back and saying why.
        FatalMessage = "qv_setup: out of memory";
        Code = SETUP_EXIT_FAILED;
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
