// The dispatcher of the main menu's commands, the values chosen in the
// menu's own submenus, and the two file commands.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "config/log_types.h"
#include "config/software_codes.h"
#include "setup/config/keyword_table.h"
#include "setup/dialogs/item_help.h"
#include "setup/dialogs/setting_dialogs.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/main_menu.h"
#include "setup/menus/modal_boxes.h"
#include "setup/menus/setup_state.h"
#include "setup/program/main_tools.h"
#include "setup/program/setup_main.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "setup/tools/language_choice.h"

namespace qv::setup {

namespace {

constexpr int TEXT_SAVE_QUESTION = 333;

void ShowKeyHelp(uint8_t Variant) {
    if (Layout.KeyHelpHook) Layout.KeyHelpHook(Variant, false);
}

// In assistant mode a submenu's value is edited in a choice field over the
// submenu's item texts; Esc leaves the submenu's value as it was. False
// when the field was not left with Enter.
bool EditSubmenuValue(const SettingDialog_T& D, MenuNode_T& Submenu) {
    if (!AssistantMode) return true;
    const int Count = std::min<int>(static_cast<int>(Submenu.Count()), MAX_CHOICES);
    for (int I = 1; I <= Count; ++I)
        FieldGlobals.ChoiceTexts[static_cast<size_t>(I)] =
            StripMenuMarks(Submenu.Child(static_cast<size_t>(I))->Text);
    FieldGlobals.ChoiceCount = Count;
    uint8_t Value = Submenu.Selected;
    uint8_t Exit = EXIT_ESC;
    ShowKeyHelp(8);
    do {
        EditChoice(Layout.HelpX + D.Col, Layout.HelpY + D.Row, ValueAttr, FieldEditAttr, D.MaxLen,
                   Value, Exit);
    } while (Exit > EXIT_ENTER);
    if (Exit != EXIT_ENTER) return false;
    Submenu.Selected = Value;
    return true;
}

void ChooseLanguage() {
    MenuNode_T* Submenu = Setup.Choices.Language;
    if (!Submenu) return;
    if (AssistantMode && !EditLanguageChoice(Submenu->Selected)) return;
    const uint8_t Chosen = Submenu->Selected;
    // The submenu's entries are LANGUAGE's choices in their order.
    const std::span<const Choice_T> Languages = ChoicesOf(KeywordId::LANGUAGE);
    if (Chosen < 1 || Chosen > Languages.size()) return;
    const Choice_T& Language = Languages[Chosen - 1];
    Setup.Config.Language = std::string(Language.Word);
    SelectTextBlock(Language.Value != 0 ? TextLanguage::German : TextLanguage::English);
    MarkChanged(KeywordId::LANGUAGE);
    RefreshBanner();
    // The running menu ends and is entered again with the new tree.
    MenuGlobals.Leave = true;
    Setup.MenuRebuilt = true;
    RebuildMainMenu();
}

constexpr int TEXT_TASK_LINE = 447;
constexpr int NO_LINE = -1;

// When tasks have lines of their own ("MAILER [2] FD"), which line a chosen
// code is for: 0 the general line, I the line of Tasks[I - 1], NO_LINE after
// Esc. Space and the arrows step through the lines, and PgUp/PgDn as in the
// log editor.
int ChooseTaskLine(KeywordId Id, const std::vector<TaskCode_T>& Tasks) {
    if (Tasks.empty()) return 0;
    const std::string_view Keyword = RowOf(Id).Keyword;
    const int Count = std::min<int>(static_cast<int>(Tasks.size()) + 1, MAX_CHOICES);
    FieldGlobals.ChoiceTexts[1] = std::string(Keyword);
    for (int I = 2; I <= Count; ++I)
        FieldGlobals.ChoiceTexts[static_cast<size_t>(I)] =
            std::string(Keyword) + " [" + std::to_string(Tasks[static_cast<size_t>(I - 2)].Task) +
            "]";
    FieldGlobals.ChoiceCount = Count;
    const std::string Label = GetText(TEXT_TASK_LINE);
    const int Row = Layout.HelpY + Layout.HelpHeight;
    VideoWriteStr(Layout.HelpX + 2, Row, LabelAttr, Label);
    ShowKeyHelp(8);
    uint8_t Value = 1;
    uint8_t Exit = EXIT_ESC;
    for (;;) {
        EditChoice(Layout.HelpX + 2 + static_cast<int>(Label.size()), Row, ValueAttr, FieldEditAttr,
                   14, Value, Exit);
        if (Exit == EXIT_ESC) return NO_LINE;
        if (Exit == EXIT_ENTER) return Value - 1;
        if (Exit == EXIT_PGDN && Value < Count) ++Value;
        if (Exit == EXIT_PGUP && Value > 1) --Value;
    }
}

// A mailer or BBS chosen as "Other (definition)" is read through the file
// that describes its log: the file is asked for at once, shown as it stands.
void AskDefinitionFile(KeywordId Keyword) {
    const int Index = KeywordIndex(Keyword);
    if (Index < 0) return;
    const KeywordEntry_T& Entry = KeywordTable()[static_cast<size_t>(Index)];
    const SettingDialog_T* File = FindSettingDialog(Entry.Command);
    if (File == nullptr) return;
    ClearHelpWindow();
    ShowItemValue(Entry.HelpNo, Setup.Config);
    RunFieldDialog(*File);
}

// A code chosen for one task's line.
void StoreTaskCode(KeywordId Keyword, TaskCode_T& Task, std::string_view Code) {
    if (Task.Code != Code || AssistantMode) MarkChanged(Keyword);
    Task.Code = std::string(Code);
}

void ChooseMailer(const SettingDialog_T& D) {
    MenuNode_T* Submenu = Setup.Choices.Mailer;
    if (!Submenu || !EditSubmenuValue(D, *Submenu)) return;
    const uint8_t P = Submenu->Selected;
    const std::span<const Choice_T> Codes = ChoicesOf(KeywordId::MAILER);
    if (P < 1 || P > Codes.size()) return;
    const std::string_view Code = Codes[P - 1].Word;
    const bool ByDefinition = Codes[P - 1].Value == MAILER_MSD;
    const int Line = ChooseTaskLine(KeywordId::MAILER, Setup.Config.MailerTasks);
    if (Line != 0) {
        // The submenu keeps showing the general line's mailer; the rescan
        // flag stays the general mailer's.
        if (Line > 0)
            StoreTaskCode(KeywordId::MAILER,
                          Setup.Config.MailerTasks[static_cast<size_t>(Line - 1)], Code);
        Submenu->Selected = static_cast<uint8_t>(MailerChoice(Setup.Config));
        if (Line > 0 && ByDefinition) AskDefinitionFile(KeywordId::MAILER_SD);
        return;
    }
    if (Setup.Config.Mailer != Code || AssistantMode) MarkChanged(KeywordId::MAILER);
    // RESCAN_SEMA stays as it is: without it the viewer raises the flag of
    // each log's own mailer.
    Setup.Config.Mailer = std::string(Code);
    if (ByDefinition) AskDefinitionFile(KeywordId::MAILER_SD);
}

void ChooseBbs(const SettingDialog_T& D) {
    MenuNode_T* Submenu = Setup.Choices.Bbs;
    if (!Submenu || !EditSubmenuValue(D, *Submenu)) return;
    const uint8_t P = Submenu->Selected;
    const std::span<const Choice_T> Codes = ChoicesOf(KeywordId::BBS);
    if (P < 1 || P > Codes.size()) return;
    const std::string_view Code = Codes[P - 1].Word;
    const bool ByDefinition = Codes[P - 1].Value == BBS_BSD;
    const int Line = ChooseTaskLine(KeywordId::BBS, Setup.Config.BbsTasks);
    if (Line != 0) {
        if (Line > 0)
            StoreTaskCode(KeywordId::BBS, Setup.Config.BbsTasks[static_cast<size_t>(Line - 1)],
                          Code);
        Submenu->Selected = BbsItem(Setup.Config);
        if (Line > 0 && ByDefinition) AskDefinitionFile(KeywordId::BBS_SD);
        return;
    }
    if (Setup.Config.Bbs != Code || AssistantMode) MarkChanged(KeywordId::BBS);
    Setup.Config.Bbs = std::string(Code);
    if (ByDefinition) AskDefinitionFile(KeywordId::BBS_SD);
}

void ChooseStatDay(const SettingDialog_T& D) {
    MenuNode_T* Submenu = Setup.Choices.StatDay;
    if (!Submenu || !EditSubmenuValue(D, *Submenu)) return;
    const uint8_t P = Submenu->Selected;
    if (P < 1 || P > STAT_DAY_OFF_ITEM) return;
    const uint8_t Day = P == STAT_DAY_OFF_ITEM ? 0 : P;
    if (Setup.Config.WeeklyStatOn != Day || AssistantMode) MarkChanged(KeywordId::WEEKLY_STAT_ON);
    Setup.Config.WeeklyStatOn = Day;
}

void RunSubmenuChoice(const SettingDialog_T& D) {
    if (D.Id == KeywordId::LANGUAGE) ChooseLanguage();
    if (D.Id == KeywordId::MAILER) ChooseMailer(D);
    if (D.Id == KeywordId::BBS) ChooseBbs(D);
    if (D.Id == KeywordId::WEEKLY_STAT_ON) ChooseStatDay(D);
}

// Command 104: asks to save what was changed, then reads the file the user
// names (after Esc the same one again) and rebuilds the menu in its language.
void LoadAnotherFile() {
    uint8_t Answer = ANSWER_CANCEL;
    AskYesNoCancel(18, 6, 64, 10, GetText(TEXT_SAVE_QUESTION), "", "", true, Answer);
    if (Answer == ANSWER_CANCEL) return;
    if (Answer == ANSWER_YES && !SaveConfiguration()) return;
    std::string Name = Setup.ConfigFileName;
    ShowKeyHelp(1);
    uint8_t Exit = EXIT_ESC;
    do {
        EditStringWide(Layout.HelpX + 1, Layout.HelpY + 2, ValueAttr, FieldEditAttr,
                       FieldMarkerAttr, static_cast<int>(SETUP_TEXT_LEN), 67, "", Name, Exit);
    } while (Exit > EXIT_ENTER);
    if (Exit != EXIT_ENTER) Name = Setup.ConfigFileName;
    // The running menu ends; it is entered again without the leave question.
    MenuGlobals.Leave = true;
    Setup.MenuReentry = false;
    if (!ReadConfiguration(Name, false)) return;
    SelectBlockByLanguage();
    Setup.MainMenu.SetEnabled(1, Setup.Config.MultiLine);
    RebuildMainMenu();
}

void FileCommand(uint16_t Command) {
    if (Command == 1) {
        MenuGlobals.Leave = true;
        Setup.MenuReentry = true;
    } else {
        LoadAnotherFile();
    }
}

} // namespace

void DispatchCommand() {
    const uint16_t Command = MenuGlobals.Command;
    if (Command == 0) return;
    MenuGlobals.HighlightChanged = true;
    FieldGlobals.FieldChangeHook = NoOperation;
    const SettingDialog_T* D = RunToolCommand(Command) ? nullptr : FindSettingDialog(Command);
    if (D != nullptr) {
        if (D->Kind == DialogKind::File)
            FileCommand(Command);
        else if (D->Kind == DialogKind::Submenu)
            RunSubmenuChoice(*D);
        else
            RunFieldDialog(*D);
    }
    ShowKeyHelp(0);
    MenuGlobals.Command = 0;
}

} // namespace qv::setup
