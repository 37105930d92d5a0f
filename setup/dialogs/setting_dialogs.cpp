#include "setup/dialogs/setting_dialogs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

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

constexpr size_t WIDE = SETUP_TEXT_LEN;
constexpr std::string_view ANY = "";
// Paths and file names keep their case and take '/' and the $ENV:name$ macro.
constexpr std::string_view PATH =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@/$";
constexpr std::string_view AREA =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@";
constexpr std::string_view ADDRESS = "/:.0123456789";
// A task number, or the letter of the first task in either case.
constexpr std::string_view COUNT = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view MONTH_DAY = COUNT;
constexpr std::string_view ARCHIVE_NAME = "abcdefghijklmnopqrstuvwxyz0123456789@";

constexpr SettingDialog_T Text(uint16_t Command, std::string_view Keyword,
                               std::string_view Charset = ANY, uint8_t Col = 1, uint8_t Row = 2,
                               int MaxLen = WIDE, bool Upper = false) {
    return {Command, Keyword, K::Text, Col, Row, MaxLen, 0, 0, Charset, Upper};
}
constexpr SettingDialog_T Number(uint16_t Command, std::string_view Keyword, uint8_t Col,
                                 int Digits, int32_t Min, int32_t Max) {
    return {Command, Keyword, K::Number, Col, 1, Digits, Min, Max};
}
constexpr SettingDialog_T YesNo(uint16_t Command, std::string_view Keyword, uint8_t Col) {
    return {Command, Keyword, K::YesNo, Col, 1};
}
constexpr SettingDialog_T Of(uint16_t Command, std::string_view Keyword, DialogKind Kind,
                             uint8_t Col = 0, uint8_t Row = 1, int Width = 0) {
    return {Command, Keyword, Kind, Col, Row, Width};
}

constexpr SettingDialog_T Dialogs[] = {
    Of(1, "", K::File),
    Of(2, "LANGUAGE", K::Submenu),
    Text(3, "BBSNAME"),
    Text(4, "SYSOP"),
    Of(5, "AKA", K::List),
    Text(6, "DATE_FORMAT", ANY, 25, 1, 12),
    Of(7, "MAILER", K::Submenu, 22, 1, 18),
    Of(8, "BBS", K::Submenu, 22, 1, 18),
    Of(9, "BBS_SUBST", K::Compound),
    YesNo(10, "MULTI_LINE", 28),
    Number(11, "MAX_TASKS", 28, 2, 0, 0),
    Text(12, "BEGIN_COUNT", COUNT, 28, 1, 3),
    Text(13, "EXT_MAILER"),
    Of(14, "MAILER_LOG", K::Compound),
    Of(15, "BBS_LOG", K::Compound),
    Text(16, "QV_LOG", PATH),
    Of(17, "LOG", K::Compound),
    Text(18, "EMSI_LOG", PATH),
    Text(19, "SAVE_FILE", PATH),
    YesNo(20, "ARC_CHG_LOG_EXT", 34),
    Text(21, "SEMA", PATH),
    Text(22, "RESCAN_SEMA", PATH, 28, 1),
    Text(23, "REREAD_SEMA", PATH, 28, 1),
    Text(24, "REINDEX_SEMA", PATH, 28, 1),
    Text(25, "TERMINATE_SEMA", PATH, 28, 1),
    Number(26, "REREAD_INT", 25, 5, 0, 0),
    Number(27, "REINDEX_INT", 25, 5, 0, 0),
    Number(28, "TERMINATE_INT", 25, 5, 0, 0),
    Number(29, "NEW_MAIL_INT", 25, 5, 0, 0),
    // Viewers and editors are commands: they may take arguments.
    Text(30, "FAX_VIEWER"),
    Text(31, "FAX_VIEWER/2"),
    Text(32, "FAX_PATH", PATH),
    YesNo(36, "SHOW_FAX_PRIMARILY", 31),
    Of(33, "FAX_LOG", K::Compound),
    Of(34, "FAX_CALLER", K::List),
    Of(35, "REPLACE_IN_FAXNR", K::List),
    Text(37, "FAX_SET_AKA"),
    Text(38, "NETMAIL", PATH),
    Text(39, "NEWMAIL_NM", PATH),
    Text(40, "EDITOR"),
    Text(41, "EDITOR/2"),
    Text(42, "OLUSER_SET_AKA"),
    Of(43, "OLUSER_SHOW_LOG", K::Choice, 25, 1, 7),
    Text(44, "STATIST_TEXT", PATH),
    Text(45, "STATIST_TEMPLATE", PATH),
    Of(46, "WEEKLY_STAT_ON", K::Submenu, 31, 1, 10),
    Text(47, "MONTHLY_STAT_ON", MONTH_DAY, 35, 1, 4, true),
    YesNo(48, "SHOW_EMPTY_STAT", 34),
    YesNo(49, "DETAILED_STAT", 34),
    Text(50, "STAT_NM_SUBJ"),
    Text(51, "STAT_EM_SUBJ"),
    YesNo(52, "KILL_NETMAIL", 28),
    Text(53, "USER_NM_TEMPLATE", PATH),
    YesNo(54, "CREATE_NM_AS_PKT", 31),
    Text(55, "NM_AREA"),
    Text(56, "CALLER_SUBJ"),
    Text(57, "PKT_AREA", AREA, 1, 2, WIDE, true),
    Text(58, "PKT_PATH", PATH),
    Text(59, "PKT_ORIGIN"),
    Text(60, "PKT_AKA", ADDRESS, 11, 1, 23),
    {61, "PKT_PASSWORD", K::Secret, 15, 1, CFG_PKT_PASSWORD_LEN},
    YesNo(62, "REPORT_TO_SYSOP", 28),
    Of(63, "REPORT_TO", K::List),
    Text(64, "REPORT_TEMPLATE", PATH),
    Text(65, "REPORT_TEXT"),
    YesNo(66, "APPEND", 28),
    YesNo(67, "SHOW_EMPTY_REPORT", 23),
    Text(68, "REP_NM_SUBJ"),
    Text(69, "REP_EM_SUBJ"),
    Number(70, "CUT_DAYS", 39, 9, 0, 0),
    Of(71, "CUT_LOGS", K::CutLogs, 33, 2),
    // The lower bound is the current CUT_DAYS (see RunNumber).
    Number(72, "CUT_AFTER_DAYS", 35, 9, 0, 0),
    Number(73, "CUT_TO_SIZE", 35, 9, 0, 0),
    Number(74, "CUT_SIZE_ABOVE", 35, 9, 0, 0),
    YesNo(75, "ARC_LOGS", 28),
    Text(76, "ARC_NAME", ARCHIVE_NAME),
    Text(77, "ARC_PACKER"),
    Text(78, "ARC_PATH", PATH),
    YesNo(79, "EXIT_PROMPT", 31),
    YesNo(80, "TIME_SLICES", 31),
    YesNo(81, "SEARCH_ALL", 31),
    YesNo(82, "FILTER_EXTRACT", 31),
    YesNo(83, "SHOW_USER", 31),
    YesNo(84, "USE_INDEX", 31),
    YesNo(85, "FD_SCRIPT", 31),
    YesNo(86, "SHOW_ALL", 31),
    YesNo(87, "SAVE_LAST", 31),
    YesNo(88, "INTRO", 31),
    Number(89, "LINES", 28, 2, 0, 0),
    Number(90, "SAVER", 31, 2, 0, 0),
    Text(91, "SAVER_TEXT"),
    YesNo(92, "NEW_MAIL_FLAG", 31),
    Of(93, "HIDE_LINE", K::List),
    YesNo(94, "HIDE_SMALL_ERRORS", 31),
    YesNo(95, "SHOW_SYSOP_IN_LIST", 31),
    YesNo(96, "START_IN_OUTBOUND", 31),
    YesNo(97, "NO_PATHS_IN_FILELIST", 31),
    YesNo(98, "NO_PATHS_IN_LOG_EXTRACT", 31),
    YesNo(99, "START_AT_BOTTOM", 31),
    Of(100, "START_APP", K::Choice, 33, 1, 12),
    // The files that describe a mailer or BBS chosen as "Other (definition)".
    Text(107, "MAILER_SD", PATH),
    Text(108, "BBS_SD", PATH),
    Of(104, "", K::File),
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
    return SimpleField(KeywordIndex(D.Keyword));
}

// The field's visible width: as wide as the value may be, but never past
// the help window's frame.
int FieldWidth(const SettingDialog_T& D) {
    return std::clamp(D.MaxLen + 1, 2, 68 - D.Col);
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
    if (D.Kind != K::Secret) ShowKeyHelp(1);
    const uint8_t Exit = Repeat([&](uint8_t& Result) {
        if (D.Kind == K::Secret)
            EditStringMasked(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                             D.MaxLen, D.Charset, Edit, Result);
        else if (D.Upper)
            EditStringWideUpper(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                                D.MaxLen, FieldWidth(D), D.Charset, Edit, Result);
        else
            EditStringWide(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr,
                           D.MaxLen, FieldWidth(D), D.Charset, Edit, Result);
    });
    if (Exit != EXIT_ENTER) return;
    if (D.Keyword == "BEGIN_COUNT") Edit = CleanBeginCount(Edit);
    // A day of the month that is none, or a word other than LAST, is refused;
    // the value shown is taken back as it stands.
    if (D.Keyword == "MONTHLY_STAT_ON" && Edit != Value && !MonthlyStatAccepted(Edit)) return;
    if (Edit.size() > F->Width) Edit.resize(F->Width);
    Value = Edit;
    MarkChanged(D.Keyword);
}

void RunNumber(const SettingDialog_T& D) {
    const SimpleField_T* F = FieldOf(D);
    if (!F) return;
    SetupConfig_T& C = Setup.Config;
    int32_t Value = F->Byte ? C.*(F->Byte) : F->Word ? C.*(F->Word) : F->Long ? C.*(F->Long) : 0;
    // The range the viewer reads the keyword with.
    const FieldRow_T* Row = NumberRow(D.Keyword);
    int32_t Min = Row ? Row->Min : D.Min;
    const int32_t Max = Row ? Row->Max : D.Max;
    if (D.Keyword == "CUT_AFTER_DAYS")
        Min = std::max<int32_t>(Min, std::min<int32_t>(C.CutDays, Max));
    ShowKeyHelp(1);
    const uint8_t Exit = Repeat([&](uint8_t& Result) {
        EditNumber(FieldX(D), FieldY(D), ValueAttr, FieldEditAttr, FieldMarkerAttr, D.MaxLen, Min,
                   Max, Value, Result);
    });
    if (Exit != EXIT_ENTER) return;
    if (F->Byte) C.*(F->Byte) = static_cast<uint8_t>(std::clamp<int32_t>(Value, 0, 255));
    if (F->Word) C.*(F->Word) = static_cast<uint16_t>(std::clamp<int32_t>(Value, 0, 65535));
    if (F->Long) C.*(F->Long) = Value;
    MarkChanged(D.Keyword);
}

void AfterSwitch(const SettingDialog_T& D) {
    // MAX_TASKS and BEGIN_COUNT mean something only with several lines.
    if (D.Keyword == "MULTI_LINE") Setup.MainMenu.SetEnabled(1, Setup.Config.MultiLine);
}

void RunYesNo(const SettingDialog_T& D) {
    const SimpleField_T* F = FieldOf(D);
    if (!F || !F->Byte) return;
    uint8_t& Flag = Setup.Config.*(F->Byte);
    if (!AssistantMode) {
        ToggleFlag(Flag);
        MarkChanged(D.Keyword);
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
    MarkChanged(D.Keyword);
    AfterSwitch(D);
}

// A choice among the words Texts in the field, run once; the new position on
// Enter, else 0.
uint8_t RunChoiceField(const SettingDialog_T& D, std::initializer_list<std::string> Texts,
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
    if (D.Keyword == "OLUSER_SHOW_LOG") {
        constexpr std::array<std::string_view, 3> Words{"BBS", "MAILER", "ASK"};
        const uint8_t Chosen =
            RunChoiceField(D, {"BBS", "MAILER", "ASK"},
                           static_cast<uint8_t>(OluserShowLogChoice(C.OluserShowLog)), 0, false);
        if (Chosen == 0) return;
        C.OluserShowLog = std::string(Words[Chosen - 1]);
    } else {
        const uint8_t Chosen =
            RunChoiceField(D, {GetText(347), GetText(346)},
                           static_cast<uint8_t>(StartAppChoice(C.StartApp)), 9, false);
        if (Chosen == 0) return;
        C.StartApp = Chosen;
    }
    MarkChanged(D.Keyword);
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
    MarkChanged(D.Keyword);
}

} // namespace

std::span<const SettingDialog_T> SettingDialogs() {
    return Dialogs;
}

const SettingDialog_T* FindSettingDialog(uint16_t Command) {
    for (const SettingDialog_T& D : Dialogs)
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
        RunListDialog(Dialog.Keyword);
        break;
    case K::Compound:
        if (Dialog.Keyword == "FAX_LOG") RunFaxLogDialog();
        if (Dialog.Keyword == "BBS_SUBST") RunBbsSubstDialog();
        RunLogEditor(Dialog.Keyword);
        break;
    case K::Submenu:
    case K::File:
        break;
    }
}

} // namespace qv::setup
