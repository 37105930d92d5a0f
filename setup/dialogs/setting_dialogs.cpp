#include "setup/dialogs/setting_dialogs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "config/keyword_rows.h"
#include "config/value_forms.h"
#include "setup/config/config_fields.h"
#include "setup/config/config_write.h"
#include "setup/config/keyword_table.h"
#include "setup/config/setting_rules.h"
#include "setup/dialogs/compound_dialogs.h"
#include "setup/dialogs/list_dialogs.h"
#include "setup/dialogs/log_editors.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/modal_boxes.h"
#include "setup/menus/setup_state.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"
#include "setup/tools/assistant_mode.h"

namespace qv::setup {

namespace {

using K = DialogKind;

constexpr std::string_view ANY = "";
// Paths and file names keep their case and take '/' and the $ENV:name$ macro.
constexpr std::string_view PATH =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@/$";
constexpr std::string_view AREA =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@";
constexpr std::string_view ADDRESS = "/:.0123456789";
// BEGIN_COUNT: a task number or one letter, in either case.
constexpr std::string_view COUNT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view MONTH_DAY =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view ARCHIVE_NAME = "abcdefghijklmnopqrstuvwxyz0123456789@";

using Id = KeywordId;

// A text field takes as many characters as the viewer keeps of the value.
constexpr SettingDialog_T Text(KeywordId Keyword, std::string_view Charset = ANY, uint8_t Col = 1,
                               uint8_t Row = 2, bool Upper = false) {
    return {0, K::Text, Col, Row, 0, Charset, Upper, Keyword};
}
// A number field is as wide as the largest number the viewer takes.
constexpr SettingDialog_T Number(KeywordId Keyword, uint8_t Col) {
    return {0, K::Number, Col, 1, 0, {}, false, Keyword};
}
constexpr SettingDialog_T YesNo(KeywordId Keyword, uint8_t Col) {
    return {0, K::YesNo, Col, 1, 0, {}, false, Keyword};
}
constexpr SettingDialog_T Of(KeywordId Keyword, DialogKind Kind, uint8_t Col = 0, uint8_t Row = 1,
                             int Width = 0) {
    return {0, Kind, Col, Row, Width, {}, false, Keyword};
}
// Leaving, or loading another configuration file.
constexpr SettingDialog_T FileCommand(uint16_t Command) {
    return {Command, K::File};
}

constexpr SettingDialog_T Dialogs[] = {
    FileCommand(1),
    Of(Id::LANGUAGE, K::Submenu),
    Text(Id::BBSNAME),
    Text(Id::SYSOP),
    Of(Id::AKA, K::List),
    Text(Id::DATE_FORMAT, ANY, 25, 1),
    Of(Id::MAILER, K::Submenu, 22, 1, 18),
    Of(Id::BBS, K::Submenu, 22, 1, 18),
    Of(Id::BBS_SUBST, K::Compound),
    YesNo(Id::MULTI_LINE, 28),
    Number(Id::MAX_TASKS, 28),
    Text(Id::BEGIN_COUNT, COUNT, 28, 1),
    Of(Id::EXT_MAILER, K::List),
    Of(Id::MAILER_LOG, K::Compound),
    Of(Id::BBS_LOG, K::Compound),
    Text(Id::QV_LOG, PATH),
    Of(Id::LOG, K::Compound),
    Text(Id::EMSI_LOG, PATH),
    Text(Id::SAVE_FILE, PATH),
    YesNo(Id::ARC_CHG_LOG_EXT, 34),
    Text(Id::SEMA, PATH),
    Text(Id::RESCAN_SEMA, PATH, 28, 1),
    Text(Id::REREAD_SEMA, PATH, 28, 1),
    Text(Id::REINDEX_SEMA, PATH, 28, 1),
    Text(Id::TERMINATE_SEMA, PATH, 28, 1),
    Number(Id::REREAD_INT, 25),
    Number(Id::REINDEX_INT, 25),
    Number(Id::TERMINATE_INT, 25),
    Number(Id::NEW_MAIL_INT, 25),
    // Viewers and editors are commands: they may take arguments.
    Text(Id::FAX_VIEWER),
    Text(Id::FAX_VIEWER_OS2),
    Text(Id::FAX_PATH, PATH),
    YesNo(Id::SHOW_FAX_PRIMARILY, 31),
    Of(Id::FAX_LOG, K::Compound),
    Of(Id::FAX_CALLER, K::List),
    Of(Id::REPLACE_IN_FAXNR, K::List),
    Text(Id::FAX_SET_AKA),
    Text(Id::NETMAIL, PATH),
    Text(Id::NEWMAIL_NM, PATH),
    Text(Id::EDITOR),
    Text(Id::EDITOR_OS2),
    Text(Id::OLUSER_SET_AKA),
    Of(Id::OLUSER_SHOW_LOG, K::Choice, 25, 1, 7),
    Text(Id::STATIST_TEXT, PATH),
    Text(Id::STATIST_TEMPLATE, PATH),
    Of(Id::WEEKLY_STAT_ON, K::Submenu, 31, 1, 10),
    Text(Id::MONTHLY_STAT_ON, MONTH_DAY, 35, 1, true),
    YesNo(Id::SHOW_EMPTY_STAT, 34),
    YesNo(Id::DETAILED_STAT, 34),
    Text(Id::STAT_NM_SUBJ),
    Text(Id::STAT_EM_SUBJ),
    YesNo(Id::KILL_NETMAIL, 28),
    Text(Id::USER_NM_TEMPLATE, PATH),
    YesNo(Id::CREATE_NM_AS_PKT, 31),
    Text(Id::NM_AREA),
    Text(Id::CALLER_SUBJ),
    Text(Id::PKT_AREA, AREA, 1, 2, true),
    Text(Id::PKT_PATH, PATH),
    Text(Id::PKT_ORIGIN),
    Text(Id::PKT_AKA, ADDRESS, 11, 1),
    {0, K::Secret, 15, 1, 0, {}, false, Id::PKT_PASSWORD},
    YesNo(Id::REPORT_TO_SYSOP, 28),
    Of(Id::REPORT_TO, K::List),
    Text(Id::REPORT_TEMPLATE, PATH),
    Text(Id::REPORT_TEXT),
    YesNo(Id::APPEND, 28),
    YesNo(Id::SHOW_EMPTY_REPORT, 23),
    Text(Id::REP_NM_SUBJ),
    Text(Id::REP_EM_SUBJ),
    Number(Id::CUT_DAYS, 39),
    Of(Id::CUT_LOGS, K::CutLogs, 33, 2),
    // The lower bound is the current CUT_DAYS (see RunNumber).
    Number(Id::CUT_AFTER_DAYS, 35),
    Number(Id::CUT_TO_SIZE, 35),
    Number(Id::CUT_SIZE_ABOVE, 35),
    YesNo(Id::ARC_LOGS, 28),
    Text(Id::ARC_NAME, ARCHIVE_NAME),
    Text(Id::ARC_PACKER),
    Text(Id::ARC_PATH, PATH),
    YesNo(Id::EXIT_PROMPT, 31),
    YesNo(Id::TIME_SLICES, 31),
    YesNo(Id::SEARCH_ALL, 31),
    YesNo(Id::FILTER_EXTRACT, 31),
    YesNo(Id::SHOW_USER, 31),
    YesNo(Id::USE_INDEX, 31),
    YesNo(Id::FD_SCRIPT, 31),
    YesNo(Id::SHOW_ALL, 31),
    YesNo(Id::SAVE_LAST, 31),
    YesNo(Id::INTRO, 31),
    Number(Id::LINES, 28),
    Number(Id::SAVER, 31),
    Text(Id::SAVER_TEXT),
    YesNo(Id::NEW_MAIL_FLAG, 31),
    Of(Id::HIDE_LINE, K::List),
    YesNo(Id::HIDE_SMALL_ERRORS, 31),
    YesNo(Id::SHOW_SYSOP_IN_LIST, 31),
    YesNo(Id::START_IN_OUTBOUND, 31),
    YesNo(Id::NO_PATHS_IN_FILELIST, 31),
    YesNo(Id::NO_PATHS_IN_LOG_EXTRACT, 31),
    YesNo(Id::START_AT_BOTTOM, 31),
    Of(Id::START_APP, K::Choice, 33, 1, 12),
    // The files that describe a mailer or BBS chosen as "Other (definition)".
    Text(Id::MAILER_SD, PATH),
    Text(Id::BBS_SD, PATH),
    FileCommand(104),
};

constexpr int TEXT_CUT_LOGS_NONE = 428;

// ---- the shared parts of the dialogs

void ShowKeyHelp(uint8_t Variant) {
    if (Layout.KeyHelpHook) Layout.KeyHelpHook(Variant, false);
}

int FieldX(const SettingDialog_T& D) {
    return Layout.HelpX + D.Col;
}
int FieldY(const SettingDialog_T& D) {
    return Layout.HelpY + D.Row;
}

const SimpleField_T* FieldOf(const SettingDialog_T& D) {
    return SimpleField(KeywordIndex(D.Id));
}

// The field's visible width: as wide as the value may be, but never past
// the help window's frame.
int FieldWidth(const SettingDialog_T& D, size_t MaxLen) {
    return std::clamp(static_cast<int>(MaxLen) + 1, 2, 68 - D.Col);
}

// Runs Field until it is left with Enter or Esc; the other keys re-enter it.
template <typename Field> uint8_t Repeat(Field Run) {
    uint8_t Exit = EXIT_ESC;
    do {
        Run(Exit);
    } while (Exit > EXIT_ENTER);
    return Exit;
}

void RunText(const SettingDialog_T& D) {
    const SimpleField_T* F = FieldOf(D);
    if (!F || !F->Text) return;
    std::string& Value = Setup.Config.*(F->Text);
    std::string Edit = Value;
    // The field holds what the viewer keeps of the value, and no less than
    // the value as it stands.
    const int MaxLen = static_cast<int>(std::max(F->Width, Value.size()));
    if (D.Kind != K::Secret) ShowKeyHelp(1);
    const uint8_t Exit = Repeat([&](uint8_t& Result) {
        if (D.Kind == K::Secret)
            EditStringMasked(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                             MaxLen, D.Charset, Edit, Result);
        else if (D.Upper)
            EditStringWideUpper(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                                MaxLen, FieldWidth(D, F->Width), D.Charset, Edit, Result);
        else
            EditStringWide(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr, MaxLen,
                           FieldWidth(D, F->Width), D.Charset, Edit, Result);
    });
    if (Exit != EXIT_ENTER) return;
    if (D.Id == Id::BEGIN_COUNT) {
        // Emptied, the value would be no task at all: the viewer would count
        // from 1 and name the tasks by numbers. The value shown stays.
        Edit = CleanBeginCount(Edit);
        if (Edit.empty()) return;
    }
    // A day of the month that is none, or a word other than LAST, is refused;
    // the value shown is taken back as it stands.
    if (D.Id == Id::MONTHLY_STAT_ON && Edit != Value && !MonthlyStatAccepted(Edit)) return;
    if (Edit.size() > F->Width) Edit.resize(F->Width);
    Value = Edit;
    MarkChanged(D.Id);
}

void RunNumber(const SettingDialog_T& D) {
    const SimpleField_T* F = FieldOf(D);
    if (!F) return;
    SetupConfig_T& C = Setup.Config;
    int32_t Value = F->Byte ? C.*(F->Byte) : F->Word ? C.*(F->Word) : F->Long ? C.*(F->Long) : 0;
    // The range the viewer reads the keyword with.
    const FieldRow_T& Row = RowField(RowOf(D.Id), 0);
    int32_t Min = Row.Min;
    int32_t Max = Row.Max;
    // The tasks from BEGIN_COUNT's on never reach past the last task.
    if (D.Id == Id::MAX_TASKS) {
        const uint8_t First = BeginCountValue(C.BeginCount).Task;
        if (First != CFG_NOT_SET_BYTE) Max = TasksUsed(First, static_cast<uint8_t>(Max));
    }
    if (D.Id == Id::CUT_AFTER_DAYS) Min = std::max<int32_t>(Min, std::min<int32_t>(C.CutDays, Max));
    ShowKeyHelp(1);
    const uint8_t Exit = Repeat([&](uint8_t& Result) {
        EditNumber(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                   static_cast<int>(FieldDigits(Row)), Min, Max, Value, Result);
    });
    if (Exit != EXIT_ENTER) return;
    if (F->Byte) C.*(F->Byte) = static_cast<uint8_t>(std::clamp<int32_t>(Value, 0, 255));
    if (F->Word) C.*(F->Word) = static_cast<uint16_t>(std::clamp<int32_t>(Value, 0, 65535));
    if (F->Long) C.*(F->Long) = Value;
    MarkChanged(D.Id);
}

void AfterSwitch(const SettingDialog_T& D) {
    // MAX_TASKS and BEGIN_COUNT mean something only with several lines.
    if (D.Id == Id::MULTI_LINE) Setup.MainMenu.SetEnabled(1, Setup.Config.MultiLine);
}

void RunYesNo(const SettingDialog_T& D) {
    const SimpleField_T* F = FieldOf(D);
    if (!F || !F->Byte) return;
    uint8_t& Flag = Setup.Config.*(F->Byte);
    if (!AssistantMode) {
        ToggleFlag(Flag);
        MarkChanged(D.Id);
        AfterSwitch(D);
        return;
    }
    // NEW_MAIL_FLAG L is on: confirmed as on, it keeps its lastread mode.
    uint8_t Value = Flag == NEW_MAIL_LASTREAD ? 1 : Flag;
    ShowKeyHelp(6);
    const uint8_t Exit = Repeat([&](uint8_t& Result) {
        EditYesNo(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, GetText(TEXT_YES),
                  GetText(TEXT_NO), Value, Result);
    });
    if (Exit != EXIT_ENTER) return;
    if (Flag != NEW_MAIL_LASTREAD || Value != 1) Flag = Value;
    MarkChanged(D.Id);
    AfterSwitch(D);
}

// A choice among the words Texts in the field, run once; the new position on
// Enter, else 0.
uint8_t RunChoiceField(const SettingDialog_T& D, const std::vector<std::string>& Texts,
                       uint8_t Value, uint8_t KeyHelp, bool Repeated) {
    size_t I = 1;
    for (const std::string& T : Texts)
        FieldGlobals.ChoiceTexts[I++] = T;
    FieldGlobals.ChoiceCount = static_cast<int>(Texts.size());
    if (KeyHelp != 0) ShowKeyHelp(KeyHelp);
    uint8_t Exit = EXIT_ESC;
    if (Repeated)
        Exit = Repeat([&](uint8_t& Result) {
            EditChoice(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, D.MaxLen, Value, Result);
        });
    else
        EditChoice(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, D.MaxLen, Value, Exit);
    return Exit == EXIT_ENTER ? Value : 0;
}

void RunChoice(const SettingDialog_T& D) {
    SetupConfig_T& C = Setup.Config;
    if (D.Id == Id::OLUSER_SHOW_LOG) {
        const std::span<const Choice_T> Words = ChoicesOf(D.Id);
        std::vector<std::string> Texts;
        for (const Choice_T& W : Words)
            Texts.emplace_back(W.Word);
        const uint8_t Chosen = RunChoiceField(
            D, Texts, static_cast<uint8_t>(OluserShowLogChoice(C.OluserShowLog)), 0, false);
        if (Chosen == 0) return;
        C.OluserShowLog = std::string(Words[Chosen - 1].Word);
    } else {
        const uint8_t Chosen =
            RunChoiceField(D, {GetText(347), GetText(346)},
                           static_cast<uint8_t>(StartAppChoice(C.StartApp)), 9, false);
        if (Chosen == 0) return;
        C.StartApp = Chosen;
    }
    MarkChanged(D.Id);
}

void RunCutLogs(const SettingDialog_T& D) {
    SetupConfig_T& C = Setup.Config;
    // As the viewer reads the value: without a letter every log is cut.
    const CutLogKinds_T Kinds = CutLogKindsValue(C.CutLogs);
    std::array<uint8_t, 3> On{Kinds.Mailer, Kinds.Bbs, Kinds.Other};
    ShowKeyHelp(6);
    size_t Field = 0;
    uint8_t Exit = EXIT_ESC;
    for (;;) {
        EditYesNo(FieldX(D), Layout.HelpY + 2 + static_cast<int>(Field), ValueAttr, FieldEditAttr,
                  GetText(TEXT_YES), GetText(TEXT_NO), On[Field], Exit);
        if (Exit == EXIT_ESC) return;
        if (Exit == EXIT_ENTER) {
            const std::optional<std::string> Value = CutLogsValue(On[0], On[1], On[2]);
            if (Value) break;
            // Empty would mean "cut every log" to the viewer.
            ShowOkBox(16, 5, 64, 10, GetText(TEXT_CUT_LOGS_NONE), "", "", true);
            continue;
        }
        if (Exit == EXIT_TAB || Exit == EXIT_DOWN) Field = (Field + 1) % 3;
        if (Exit == EXIT_SHIFT_TAB || Exit == EXIT_UP) Field = (Field + 2) % 3;
    }
    C.CutLogs = *CutLogsValue(On[0], On[1], On[2]);
    MarkChanged(D.Id);
}

} // namespace

std::span<const SettingDialog_T> SettingDialogs() {
    // Each row with its keyword's command.
    static const std::vector<SettingDialog_T> Table = [] {
        std::vector<SettingDialog_T> Out(std::begin(Dialogs), std::end(Dialogs));
        for (SettingDialog_T& D : Out) {
            if (D.Id == KeywordId::COUNT) continue;
            D.Command = KeywordTable()[static_cast<size_t>(KeywordIndex(D.Id))].Command;
        }
        return Out;
    }();
    return Table;
}

const SettingDialog_T* FindSettingDialog(uint16_t Command) {
    for (const SettingDialog_T& D : SettingDialogs())
        if (D.Command == Command) return &D;
    return nullptr;
}

void RunFieldDialog(const SettingDialog_T& Dialog) {
    switch (Dialog.Kind) {
    case K::Text:
    case K::Secret:
        RunText(Dialog);
        break;
    case K::Number:
        RunNumber(Dialog);
        break;
    case K::YesNo:
        RunYesNo(Dialog);
        break;
    case K::Choice:
        RunChoice(Dialog);
        break;
    case K::CutLogs:
        RunCutLogs(Dialog);
        break;
    case K::List:
        RunListDialog(Dialog.Id);
        break;
    case K::Compound:
        if (Dialog.Id == Id::FAX_LOG) RunFaxLogDialog();
        if (Dialog.Id == Id::BBS_SUBST) RunBbsSubstDialog();
        RunLogEditor(Dialog.Id);
        break;
    case K::Submenu:
    case K::File:
        break;
    }
}

} // namespace qv::setup
