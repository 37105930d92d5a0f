#include "config/value_rows.h"

#include <algorithm>

#include "config/config_records.h"
#include "config/value_forms.h"
#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/strings.h"

namespace qv {

namespace {

using F = ValueForm;

// A number below the range is task 1, above it the last task; no number
// leaves the first task to the completion step.
constexpr FieldRow_T BEGIN_COUNT{"first task", FieldKind::Number, 0, 0,
                                 LAST_TASK,    CFG_NOT_SET_BYTE,  1, LAST_TASK};
// A day out of range switches the statistics off.
constexpr FieldRow_T MONTHLY_STAT{"day", FieldKind::Number, 0, 0, 31, CFG_NOT_SET_BYTE, 0, 0};
// The price's word, read as a zone's price is (UnitPriceValue).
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

const ValueRow_T* FindValueRow(std::string_view Keyword) {
    const KeywordRow_T* Row = FindRow(Keyword);
    return Row != nullptr && OfOneValue(*Row) ? Row : nullptr;
}

bool IsSwitchForm(ValueForm Form) {
    return Form == F::Switch || Form == F::NewMailFlag;
}

std::optional<std::string> TextByRow(const ValueRow_T& Row, std::string_view Value) {
    switch (Row.Form) {
    case F::Text:
    case F::Letters:
    case F::Fields:
    case F::List:
    case F::Own:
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
        return std::string(FirstLetterOf(Value) == 'E' ? ENGLISH_WORD : GERMAN_WORD);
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
    const FieldRow_T* Field = NumberField(Row);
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

uint8_t TasksUsed(uint8_t FirstTask, uint8_t MaxTasks) {
    const int First = std::min<int>(FirstTask, LAST_TASK);
    if (First + MaxTasks - 1 <= LAST_TASK) return MaxTasks;
    return static_cast<uint8_t>(MAX_TASK_SLOTS - First);
}

uint8_t MaxTasksGiven(uint8_t MaxTasks) {
    return MaxTasks == 0 || MaxTasks == CFG_NOT_SET_BYTE ? 1 : MaxTasks;
}

const FieldRow_T& MonthlyStatField() {
    return MONTHLY_STAT;
}

uint8_t MonthlyStatValue(std::string_view Value) {
    if (FirstLetterOf(Value) == 'L') return MONTHLY_STAT_LAST;
    return static_cast<uint8_t>(NumberByRow(MONTHLY_STAT, ValueWord(Value)).value_or(0));
}

const FieldRow_T* CostValueField(CostItem Item) {
    switch (Item) {
    case CostItem::Unit:
        return &COST_UNIT;
    case CostItem::Currency:
        return &COST_CURRENCY;
    case CostItem::ReadFromLog:
        return &COST_READ_FROM_LOG;
    default:
        return nullptr;
    }
}

std::string CutByField(const FieldRow_T& Field, std::string_view Text) {
    return Cut(Text, Field.Width);
}

} // namespace qv
