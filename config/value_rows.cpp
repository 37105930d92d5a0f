#include "config/value_rows.h"

#include "config/config_records.h"
#include "config/value_forms.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/strings.h"

namespace qv {

namespace {

using F = ValueForm;

constexpr size_t TEXT = CFG_TEXT_LEN;
constexpr size_t PATH = CFG_PATH_LEN;

constexpr ValueRow_T Rows[] = {
    {"BBSNAME", F::Quoted, TEXT},
    {"SYSOP", F::Quoted, TEXT},
    {"REP_NM_SUBJ", F::Quoted, TEXT},
    {"REP_EM_SUBJ", F::Quoted, TEXT},
    {"STAT_NM_SUBJ", F::Quoted, TEXT},
    {"STAT_EM_SUBJ", F::Quoted, TEXT},
    {"CALLER_SUBJ", F::Quoted, TEXT},
    {"SAVER_TEXT", F::Quoted, TEXT},
    {"DATE_FORMAT", F::Text, TEXT},
    {"ARC_NAME", F::Text, TEXT},
    {"NM_AREA", F::Text, TEXT},
    {"PKT_AREA", F::Text, TEXT},
    {"PKT_ORIGIN", F::Text, TEXT},
    {"FAX_SET_AKA", F::Text, TEXT},
    {"OLUSER_SET_AKA", F::Text, TEXT},
    {"QV_LOG", F::Path, PATH},
    {"EMSI_LOG", F::Path, PATH},
    {"REPORT_TEMPLATE", F::Path, PATH},
    {"STATIST_TEMPLATE", F::Path, PATH},
    {"USER_NM_TEMPLATE", F::Path, PATH},
    {"MAILER_SD", F::Path, PATH},
    {"BBS_SD", F::Path, PATH},
    {"PKT_PATH", F::Path, PATH},
    {"ARC_PATH", F::Path, PATH},
    {"RESCAN_SEMA", F::Path, PATH},
    {"REREAD_SEMA", F::Path, PATH},
    {"REINDEX_SEMA", F::Path, PATH},
    {"TERMINATE_SEMA", F::Path, PATH},
    {"SEMA", F::WordPath, PATH},
    {"FAX_PATH", F::WordPath, PATH},
    {"NETMAIL", F::WordPath, PATH},
    {"NEWMAIL_NM", F::WordPath, PATH},
    {"REPORT_TEXT", F::WordPath, PATH},
    {"STATIST_TEXT", F::WordPath, PATH},
    {"SAVE_FILE", F::WordPath, PATH},
    {"PKT_AKA", F::Word, CFG_ADDRESS_LEN},
    {"EDITOR", F::Command, PATH, LineRule::First},
    {"FAX_VIEWER", F::Command, PATH, LineRule::First},
    {"ARC_PACKER", F::Command, PATH},
    // The OS/2 build's own commands: this build keeps them as written.
    {"EDITOR/2", F::Command, PATH},
    {"FAX_VIEWER/2", F::Command, PATH},
    {"EXT_MAILER", F::Raw, 30, LineRule::Every},
    // Blanks at the password's end go into the packet header as written.
    {"PKT_PASSWORD", F::Raw, CFG_PKT_PASSWORD_LEN},
    {"MAILER", F::Code, 4},
    {"BBS", F::Code, 4},
    {"LANGUAGE", F::Language},
    {"OLUSER_SHOW_LOG", F::Letters},
    {"CUT_LOGS", F::Letters, 3},
    {"BEGIN_COUNT", F::BeginCount},
    {"MONTHLY_STAT_ON", F::MonthlyStat},
    {"APPEND", F::Switch},
    {"ARC_LOGS", F::Switch},
    {"ARC_CHG_LOG_EXT", F::Switch},
    {"CREATE_NM_AS_PKT", F::Switch},
    {"DETAILED_STAT", F::Switch},
    {"EXIT_PROMPT", F::Switch},
    {"FD_SCRIPT", F::Switch},
    {"FILTER_EXTRACT", F::Switch},
    {"HIDE_SMALL_ERRORS", F::Switch},
    {"INTRO", F::Switch},
    {"KILL_NETMAIL", F::Switch},
    {"MULTI_LINE", F::Switch},
    {"NEW_MAIL_FLAG", F::NewMailFlag},
    {"NO_PATHS_IN_FILELIST", F::Switch},
    {"NO_PATHS_IN_LOG_EXTRACT", F::Switch},
    {"REPORT_TO_SYSOP", F::Switch},
    {"SAVE_LAST", F::Switch},
    {"SEARCH_ALL", F::Switch},
    {"SHOW_ALL", F::Switch},
    {"SHOW_EMPTY_REPORT", F::Switch},
    {"SHOW_EMPTY_STAT", F::Switch},
    {"SHOW_FAX_PRIMARILY", F::Switch},
    {"SHOW_SYSOP_IN_LIST", F::Switch},
    {"SHOW_USER", F::Switch},
    {"START_AT_BOTTOM", F::Switch},
    {"START_IN_OUTBOUND", F::Switch},
    {"TIME_SLICES", F::Switch},
    {"USE_INDEX", F::Switch},
    {"LINES", F::Lines},
    {"MAX_TASKS", F::Number},
    {"SAVER", F::Number},
    {"WEEKLY_STAT_ON", F::Number},
    {"REREAD_INT", F::Number},
    {"REINDEX_INT", F::Number},
    {"TERMINATE_INT", F::Number},
    {"NEW_MAIL_INT", F::Number},
    {"CUT_DAYS", F::Number},
    {"CUT_AFTER_DAYS", F::Number},
    {"CUT_SIZE_ABOVE", F::Number},
    {"CUT_TO_SIZE", F::Number},
    {"START_APP", F::Letters},
    {"MAILER_LOG", F::Fields},
    {"BBS_LOG", F::Fields},
    {"FAX_LOG", F::Fields},
};

// A number below the range is task 1, above it the last task; no number
// leaves the first task to the completion step.
constexpr FieldRow_T BEGIN_COUNT{"first task", FieldKind::Number, 0, 0,
                                 LAST_TASK,    CFG_NOT_SET_BYTE,  1, LAST_TASK};
// A day out of range switches the statistics off.
constexpr FieldRow_T MONTHLY_STAT{"day", FieldKind::Number, 0, 0, 31, CFG_NOT_SET_BYTE, 0, 0};
// The price must be the whole text ("0,25" or "0.25 " is 0).
constexpr FieldRow_T COST_UNIT{"price", FieldKind::Fraction};
constexpr FieldRow_T COST_CURRENCY{"currency", FieldKind::Text, 4};
constexpr FieldRow_T COST_READ_FROM_LOG{"read from log", FieldKind::Switch};

// A path as the viewer converts it, refused when longer than a path may be.
std::optional<std::string> PathText(std::string_view Value, size_t Width) {
    const std::string_view Kept = TrimTrailingBlanksView(Value);
    if (PathFromConfig(Kept).size() > Width) return std::nullopt;
    return std::string(Kept);
}

std::string Cut(std::string_view Text, size_t Width) {
    return std::string(Width == 0 ? Text : Text.substr(0, Width));
}

} // namespace

std::span<const ValueRow_T> ValueRows() {
    return Rows;
}

const ValueRow_T* FindValueRow(std::string_view Keyword) {
    for (const ValueRow_T& Row : Rows)
        if (Row.Keyword == Keyword) return &Row;
    return nullptr;
}

bool IsSwitchForm(ValueForm Form) {
    return Form == F::Switch || Form == F::NewMailFlag;
}

bool IsNumberForm(ValueForm Form) {
    return Form == F::Number || Form == F::Lines;
}

std::optional<std::string> TextByRow(const ValueRow_T& Row, std::string_view Value) {
    switch (Row.Form) {
    case F::Text:
    case F::Letters:
    case F::Fields:
        return Cut(TrimTrailingBlanksView(Value), Row.Width);
    case F::Quoted:
        return Cut(QuotedTextValue(Value), Row.Width);
    case F::Path:
        return PathText(Value, Row.Width);
    case F::WordPath:
        return PathText(ValueWord(Value), Row.Width);
    case F::Word:
        return Cut(ValueWord(Value), Row.Width);
    case F::Command:
        if (Value.size() > Row.Width) return std::nullopt;
        return std::string(Value);
    case F::Raw:
        return Cut(Value, Row.Width);
    case F::Code:
        // A code the viewer does not know ("SD") stays as written.
        return UpCaseAscii(Cut(TrimTrailingBlanksView(Value), Row.Width));
    case F::Language:
        return FirstLetterOf(Value) == 'E' ? "English" : "Deutsch";
    case F::BeginCount: {
        const BeginCount_T Begin = BeginCountValue(Value);
        if (Begin.Letters) return std::string(TrimTrailingBlanksView(Value));
        // Not set is task 1 after the completion step.
        return std::to_string(Begin.Task == CFG_NOT_SET_BYTE ? 1 : Begin.Task);
    }
    case F::MonthlyStat: {
        const uint8_t Day = MonthlyStatValue(Value);
        if (Day == MONTHLY_STAT_LAST) return "LAST";
        // A word that is no day keeps the statistics from ever being made.
        if (Day == CFG_NOT_SET_BYTE) return std::string(ValueWord(Value));
        return std::to_string(Day);
    }
    case F::Switch:
    case F::NewMailFlag:
        return std::to_string(SwitchByRow(Row, Value));
    case F::Number:
    case F::Lines:
        break;
    }
    const std::optional<int32_t> Number = NumberByValueRow(Row, Value);
    if (!Number) return std::nullopt;
    return std::to_string(*Number);
}

uint8_t SwitchByRow(const ValueRow_T& Row, std::string_view Value) {
    if (Row.Form != F::NewMailFlag) return SwitchValue(Value);
    const NewMailMode_T Mode = NewMailFlagMode(Value);
    return !Mode.Check ? 0 : Mode.ScanFlags ? 1 : NEW_MAIL_BY_LASTREAD;
}

std::optional<int32_t> NumberByValueRow(const ValueRow_T& Row, std::string_view Value) {
    if (Row.Form == F::Lines && DetectLinesValue(Value)) return LINES_BY_TERMINAL;
    const FieldRow_T* Field = NumberRow(Row.Keyword);
    if (Field == nullptr) return std::nullopt;
    return NumberByRow(*Field, Value);
}

const FieldRow_T& BeginCountField() {
    return BEGIN_COUNT;
}

BeginCount_T BeginCountValue(std::string_view Value) {
    const std::string_view Given = TrimTrailingBlanksView(Value);
    if (StrToLong(Given) == NOT_SET_LONG) {
        const char Letter = FirstLetterOf(Given);
        if (Given.size() == 1 && Letter >= 'A' && Letter <= 'Z')
            return {static_cast<uint8_t>(Letter - 'A' + 1), true};
        return {};
    }
    return {static_cast<uint8_t>(NumberByRow(BEGIN_COUNT, Given).value_or(1)), false};
}

const FieldRow_T& MonthlyStatField() {
    return MONTHLY_STAT;
}

uint8_t MonthlyStatValue(std::string_view Value) {
    if (FirstLetterOf(Value) == 'L') return MONTHLY_STAT_LAST;
    return static_cast<uint8_t>(NumberByRow(MONTHLY_STAT, ValueWord(Value)).value_or(0));
}

const FieldRow_T* CostValueField(std::string_view Item) {
    if (Item == "UNIT") return &COST_UNIT;
    if (Item == "CURRENCY") return &COST_CURRENCY;
    if (Item == "READ_FROM_LOG") return &COST_READ_FROM_LOG;
    return nullptr;
}

std::string CutByField(const FieldRow_T& Field, std::string_view Text) {
    return Cut(Text, Field.Width);
}

} // namespace qv
