#include "config/keyword_rows.h"

#include <algorithm>
#include <array>

#include "config/cfg_text.h"
#include "config/config_records.h"
#include "config/tariffs.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"

namespace qv {

namespace {

using K = FieldKind;

std::string_view ValueWordOf(std::string_view Value) {
    std::string_view Rest = Value;
    return TakeWord(Rest);
}

// A column a log line reaches; 0 (or none) is anywhere in the line.
constexpr FieldRow_T RULE_TEXT{"text", K::Text, 80};
constexpr FieldRow_T RULE_POS{"pos", K::Number, 0, 0, 254};
constexpr FieldRow_T FG{"foreground", K::Colour};
constexpr FieldRow_T BG{"background", K::Colour};
constexpr FieldRow_T CASE{"case", K::Switch};
constexpr FieldRow_T LOG_PATH{"path", K::Path, CFG_PATH_LEN};
constexpr FieldRow_T LOG_TITLE{"title", K::Text, CFG_TEXT_LEN};
constexpr FieldRow_T ARC{"archive", K::Choice};
constexpr FieldRow_T SIZE_ABOVE{"size above", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T TO_SIZE{"to size", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T AFTER_DAYS{"after days", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T DAYS{"days", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T TASK{"task", K::Number, 0, 0, LAST_TASK};

constexpr FieldRow_T LogFields[] = {
    LOG_PATH, LOG_TITLE, {"cut style", K::Choice}, ARC, SIZE_ABOVE, TO_SIZE, AFTER_DAYS, DAYS};
constexpr FieldRow_T TaskLogFields[] = {LOG_PATH, LOG_TITLE,  ARC, SIZE_ABOVE,
                                        TO_SIZE,  AFTER_DAYS, DAYS};
constexpr FieldRow_T ReportToFields[] = {{"name", K::Text, CFG_REPORT_NAME_LEN},
                                         {"address", K::Address, CFG_ADDRESS_LEN},
                                         {"flag or template", K::Flags, CFG_PATH_LEN}};
constexpr FieldRow_T FaxCallerFields[] = {{"number", K::Text, CFG_FAX_CALLER_NUMBER_LEN},
                                          {"name", K::Text, CFG_FAX_CALLER_NAME_LEN}};
constexpr FieldRow_T ReplaceFields[] = {{"from", K::Text, CFG_FAX_NR_PART_LEN},
                                        {"to", K::Text, CFG_FAX_NR_PART_LEN}};
constexpr FieldRow_T HideFields[] = {RULE_TEXT, RULE_POS, CASE};
constexpr FieldRow_T HighlightFields[] = {RULE_TEXT, FG, BG, CASE};
constexpr FieldRow_T HighlightLineFields[] = {RULE_TEXT, RULE_POS, FG, BG, CASE};
constexpr FieldRow_T SubstFields[] = {TASK, {"substitute", K::Number, 0, 0, LAST_TASK}};
constexpr FieldRow_T FaxLogFields[] = {{"kind", K::Choice}, LOG_PATH, LOG_TITLE};
constexpr FieldRow_T SuspendFields[] = {
    {"sleep semaphore", K::Path, CFG_PATH_LEN},
    {"wake semaphore", K::Path, CFG_PATH_LEN},
    {"seconds or DEL_SLEPT_SEMA", K::Number, 0, 0, 65535, 60, 60, 65535}};
constexpr FieldRow_T AkaFields[] = {{"address", K::Address, CFG_ADDRESS_LEN}};
constexpr FieldRow_T CostNodeFields[] = {{"pattern", K::Address, CFG_ADDRESS_LEN},
                                         {"zone", K::Number, 0, 0, 254}};
constexpr FieldRow_T CostZoneFields[] = {
    {"zone", K::Number, 0, 0, 254}, {"from", K::Time, 5},   {"to", K::Time, 5},
    {"unit seconds", K::Fraction},  {"days", K::Choice, 7}, {"price", K::Fraction}};
constexpr FieldRow_T CostHolidayFields[] = {{"DDMM", K::Text, 4}};

// Watcher intervals in seconds; not a number gives 255 as it always did.
constexpr FieldRow_T INTERVAL{"seconds", K::Number, 0, 0, 65535, 255, 1, 65535};
constexpr FieldRow_T MaxTasksField[] = {
    {"tasks", K::Number, 0, 0, MAX_TASK_SLOTS, CFG_NOT_SET_BYTE, 0, MAX_TASK_SLOTS}};
constexpr FieldRow_T SaverField[] = {{"minutes", K::Number, 0, 0, 59, 0, 0, 59}};
constexpr FieldRow_T LinesField[] = {{"lines", K::Number, 0, 25, 75, NO_EFFECT, 25, 75}};
constexpr FieldRow_T IntervalField[] = {INTERVAL};
constexpr FieldRow_T WeekdayField[] = {{"weekday", K::Number, 0, 0, 7, CFG_NOT_SET_BYTE, 0, 0}};
// The global cut values take any number as it is written; -1 (as any value
// below 0) is "do not cut", and no number leaves the value not set, which
// cuts nothing either.
constexpr FieldRow_T CutField[] = {
    {"cut value", K::Number, 0, -1, 999999999, NOT_SET_LONG, AS_GIVEN, AS_GIVEN}};

constexpr KeywordRow_T Rows[] = {
    {"MAX_TASKS", ' ', MaxTasksField},
    {"SAVER", ' ', SaverField},
    {"LINES", ' ', LinesField},
    {"REREAD_INT", ' ', IntervalField},
    {"REINDEX_INT", ' ', IntervalField},
    {"TERMINATE_INT", ' ', IntervalField},
    {"NEW_MAIL_INT", ' ', IntervalField},
    {"WEEKLY_STAT_ON", ' ', WeekdayField},
    {"CUT_DAYS", ' ', CutField},
    {"CUT_AFTER_DAYS", ' ', CutField},
    {"CUT_SIZE_ABOVE", ' ', CutField},
    {"CUT_TO_SIZE", ' ', CutField},
    {"LOG", ',', LogFields},
    {"MAILER_LOG", ',', TaskLogFields},
    {"BBS_LOG", ',', TaskLogFields},
    {"REPORT_TO", ',', ReportToFields},
    {"FAX_CALLER", ',', FaxCallerFields, true},
    {"REPLACE_IN_FAXNR", ',', ReplaceFields, true},
    {"HIDE_LINE", ',', HideFields},
    {"HIGHLIGHT", ',', HighlightFields},
    {"HIGHLIGHT_IF", ',', HighlightFields},
    {"HIGHLIGHT_LINE", ',', HighlightLineFields},
    {"BBS_SUBST", ' ', SubstFields},
    {"FAX_LOG", ',', FaxLogFields},
    {"SUSPEND_MAILER", ',', SuspendFields},
    {"AKA", ' ', AkaFields},
    {"COST NODES", ' ', CostNodeFields},
    {"COST ZONE", ' ', CostZoneFields},
    {"COST HOLIDAY", ' ', CostHolidayFields},
};

} // namespace

const KeywordRow_T* FindKeywordRow(std::string_view Keyword) {
    for (const KeywordRow_T& Row : Rows)
        if (Row.Keyword == Keyword) return &Row;
    return nullptr;
}

const FieldRow_T& RowField(const KeywordRow_T& Row, size_t Index) {
    return Row.Fields[std::min(Index, Row.Fields.size() - 1)];
}

std::vector<std::string_view> SplitRowFields(const KeywordRow_T& Row, std::string_view Value) {
    std::vector<std::string_view> Fields;
    std::string_view Rest = Value;
    while (!Rest.empty()) {
        if (Row.LastTakesRest && Fields.size() + 1 == Row.Fields.size()) {
            Fields.push_back(TrimLeadingBlanksView(Rest));
            break;
        }
        Fields.push_back(TakeField(Rest, Row.Separator));
    }
    return Fields;
}

std::string JoinRowFields(const KeywordRow_T& Row, const std::vector<std::string>& Fields) {
    std::string Out;
    for (size_t I = 0; I < Fields.size(); ++I) {
        if (I > 0) Out += Row.Separator;
        Out += Fields[I];
    }
    return Out;
}

NumberField_T ReadNumberField(const FieldRow_T& Field, std::string_view Text) {
    const int32_t Number = StrToLong(Text);
    if (Number == NOT_SET_LONG) return {};
    if (Field.Min < Field.Max && (Number < Field.Min || Number > Field.Max))
        return {NumberRead::OutOfRange, Number};
    return {NumberRead::Ok, Number};
}

const FieldRow_T* NumberRow(std::string_view Keyword) {
    const KeywordRow_T* Row = FindKeywordRow(Keyword);
    if (Row == nullptr || Row->Fields.size() != 1 || Row->Fields[0].Kind != K::Number)
        return nullptr;
    return &Row->Fields[0];
}

std::optional<int32_t> NumberByRow(const FieldRow_T& Field, std::string_view Text) {
    const NumberField_T N = ReadNumberField(Field, ValueWordOf(Text));
    const int32_t Used = N.Status == NumberRead::Ok         ? N.Value
                         : N.Status == NumberRead::NotGiven ? Field.NotGiven
                         : N.Value < Field.Min              ? Field.Below
                                                            : Field.Above;
    if (Used == NO_EFFECT) return std::nullopt;
    if (Used == AS_GIVEN) return N.Value;
    return Used;
}

std::string ReadTextField(const FieldRow_T& Field, std::string_view Text) {
    const std::string_view Kept = TrimTrailingBlanksView(Text);
    return std::string(Field.Width == 0 ? Kept : Kept.substr(0, Field.Width));
}

RowValue_T::RowValue_T(std::string_view Keyword, std::string_view Value)
    : Row(*FindKeywordRow(Keyword)), Fields(SplitRowFields(Row, Value)) {}

std::string_view RowValue_T::At(size_t Index) const {
    return Index < Fields.size() ? Fields[Index] : std::string_view();
}

std::string RowValue_T::Text(size_t Index) const {
    return ReadTextField(RowField(Row, Index), At(Index));
}

std::string RowValue_T::Cut(size_t Index) const {
    const size_t Width = RowField(Row, Index).Width;
    return std::string(Width == 0 ? At(Index) : At(Index).substr(0, Width));
}

NumberField_T RowValue_T::Number(size_t Index) const {
    return ReadNumberField(RowField(Row, Index), At(Index));
}

std::string FieldRangeMessage(const FieldRow_T& Field, std::string_view Text) {
    return std::string(Field.Name) + " " + std::string(TrimTrailingBlanksView(Text)) +
           Lang(": out of range (", ": au\xE1"
                                    "erhalb des Bereichs (") +
           std::to_string(Field.Min) + ".." + std::to_string(Field.Max) + ")";
}

} // namespace qv
