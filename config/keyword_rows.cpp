/*
 * Holds the table that describes each configuration keyword and the functions that take a value
 * apart by it. A caller gets a row by KeywordId or by name; SplitRowFields cuts the value at the
 * row's separator, and RowValue_T reads each piece by the width or range of the field at the same
 * index. Keywords of a single number go through NumberByRow instead, which also puts in the row's
 * substitutes for missing or out-of-range numbers. The tables are constant, so rows, fields and
 * spans handed out stay valid for the whole run.
 */
#include "config/keyword_rows.h"

#include <algorithm>
#include <array>

#include "config/cfg_text.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/software_codes.h"
#include "config/tariffs.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"

namespace qv {

namespace {

using K = FieldKind;

// Limits NumberByRow to the value's first word.
std::string_view ValueWordOf(std::string_view Value) {
    std::string_view Rest = Value;
    return TakeWord(Rest);
}

// A column a log line reaches; 0 (or none) is anywhere in the line.
constexpr FieldRow_T RULE_TEXT{"text", K::Text, RULE_TEXT_LEN};
// The top is 254 because a rule keeps its column in a uint8_t whose 255 is RULE_ANYWHERE; 255 and
// above therefore read as OutOfRange.
constexpr FieldRow_T RULE_POS{"pos", K::Number, 0, 0, 254};
constexpr FieldRow_T FG{"foreground", K::Colour};
constexpr FieldRow_T BG{"background", K::Colour};
constexpr FieldRow_T CASE{"case", K::Switch};
constexpr FieldRow_T LOG_PATH{"path", K::Path, CFG_PATH_LEN};
constexpr FieldRow_T LOG_TITLE{"title", K::Text, CFG_TEXT_LEN};
constexpr FieldRow_T ARC{.Name = "archive", .Kind = K::Choice, .Choices = ARC_CHOICES};
// For this and the next three fields just the low end can fail: -1 passes, -2 is OutOfRange, and
// no int32_t exceeds the upper limit.
constexpr FieldRow_T SIZE_ABOVE{"size above", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T TO_SIZE{"to size", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T AFTER_DAYS{"after days", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T DAYS{"days", K::Number, 0, -1, INT32_MAX};
constexpr FieldRow_T TASK{"task", K::Number, 0, 0, LAST_TASK};

// Fields stand in the order the value writes them, since they are found by index. The cut style
// must also stay ahead of the archive field: ChoicesOf returns the first field that has choices.
constexpr FieldRow_T LogFields[] = {
    LOG_PATH,   LOG_TITLE,  {.Name = "cut style", .Kind = K::Choice, .Choices = CUT_STYLES},
    ARC,        SIZE_ABOVE, TO_SIZE,
    AFTER_DAYS, DAYS};
constexpr FieldRow_T TaskLogFields[] = {LOG_PATH, LOG_TITLE,  ARC, SIZE_ABOVE,
                                        TO_SIZE,  AFTER_DAYS, DAYS};
// The last field stands for any further ones too: in "name,address,a,b" both "a" and "b" are read
// by the third row, through the clamp in RowField.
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
constexpr FieldRow_T FaxLogFields[] = {
    {.Name = "kind", .Kind = K::Choice, .Choices = FAX_LOG_KINDS}, LOG_PATH, LOG_TITLE};
// The three numbers after the range take effect through NumberByRow: no number or a negative one
// gives 60, and 70000 gives 65535. RowValue_T::Number reports the status and leaves the substitute
// to its caller.
constexpr FieldRow_T SuspendFields[] = {
    {"sleep semaphore", K::Path, CFG_PATH_LEN},
    {"wake semaphore", K::Path, CFG_PATH_LEN},
    {"seconds or DEL_SLEPT_SEMA", K::Number, 0, 0, 65535, 60, 60, 65535}};
constexpr FieldRow_T AkaFields[] = {{"address", K::Address, CFG_ADDRESS_LEN}};
constexpr FieldRow_T CostNodeFields[] = {{"pattern", K::Address, CFG_ADDRESS_LEN},
                                         {"zone", K::Number, 0, 0, 254}};
// The fractions have no Min and Max, which ReadNumberField would take as no range check.
constexpr FieldRow_T CostZoneFields[] = {
    {"zone", K::Number, 0, 0, 254}, {"from", K::Time, 5},   {"to", K::Time, 5},
    {"unit seconds", K::Fraction},  {"days", K::Choice, 7}, {"price", K::Fraction}};
constexpr FieldRow_T CostHolidayFields[] = {{"DDMM", K::Text, 4}};

// Watcher intervals in seconds; not a number gives 255 as it always did.
constexpr FieldRow_T INTERVAL{"seconds", K::Number, 0, 0, 65535, 255, 1, 65535};
constexpr FieldRow_T MaxTasksField[] = {
    {"tasks", K::Number, 0, 0, MAX_TASK_SLOTS, CFG_NOT_SET_BYTE, 0, MAX_TASK_SLOTS}};
// 75 minutes become 59; a value without a number gives 0.
constexpr FieldRow_T SaverField[] = {{"minutes", K::Number, 0, 0, 59, 0, 0, 59}};
// 10 becomes 25 and 100 becomes 75. A value that begins with no number has no effect by this row.
constexpr FieldRow_T LinesField[] = {{"lines", K::Number, 0, 25, 75, NO_EFFECT, 25, 75}};
constexpr FieldRow_T IntervalField[] = {INTERVAL};
// Out of range is not clamped to the nearest end here: 8 gives 0, not 7.
constexpr FieldRow_T WeekdayField[] = {{"weekday", K::Number, 0, 0, 7, CFG_NOT_SET_BYTE, 0, 0}};
// The global cut values take any number as it is written; -1 (as any value
// below 0) is "do not cut", and no number leaves the value not set, which
// cuts nothing either.
constexpr FieldRow_T CutField[] = {
    {"cut value", K::Number, 0, -1, 999999999, NOT_SET_LONG, AS_GIVEN, AS_GIVEN}};

using F = ValueForm;
using Id = KeywordId;

constexpr size_t TEXT = CFG_TEXT_LEN;
constexpr size_t PATH = CFG_PATH_LEN;

// Each row stands at the index of its KeywordId, so a new keyword needs its enum value and its row
// at the same place. Columns are positional: a row with choices but no fields spells out ' ', {}
// and false to reach the last column. Width 0 means the row itself sets no cut, as for lists,
// whose fields carry their own widths.
constexpr KeywordRow_T Rows[] = {
    {"BBSNAME", Id::BBSNAME, F::Quoted, TEXT, LineRule::Last},
    {"SYSOP", Id::SYSOP, F::Quoted, TEXT, LineRule::Last},
    {"AKA", Id::AKA, F::List, 0, LineRule::Every, ' ', AkaFields},
    {"MULTI_LINE", Id::MULTI_LINE, F::Switch, 0, LineRule::Last},
    {"MAX_TASKS", Id::MAX_TASKS, F::Number, 0, LineRule::Last, ' ', MaxTasksField},
    {"MAILER", Id::MAILER, F::Code, 4, LineRule::Last, ' ', {}, false, MAILER_CODES},
    {"MAILER_SD", Id::MAILER_SD, F::Path, PATH, LineRule::Last},
    {"BBS_SD", Id::BBS_SD, F::Path, PATH, LineRule::Last},
    {"BBS", Id::BBS, F::Code, 4, LineRule::Last, ' ', {}, false, BBS_CODES},
    {"SEMA", Id::SEMA, F::WordPath, PATH, LineRule::Last},
    {"MAILER_LOG", Id::MAILER_LOG, F::Fields, 0, LineRule::Last, ',', TaskLogFields},
    {"BBS_LOG", Id::BBS_LOG, F::Fields, 0, LineRule::Last, ',', TaskLogFields},
    {"FAX_LOG", Id::FAX_LOG, F::Fields, 0, LineRule::Last, ',', FaxLogFields},
    {"FAX_PATH", Id::FAX_PATH, F::WordPath, PATH, LineRule::Last},
    {"NETMAIL", Id::NETMAIL, F::WordPath, PATH, LineRule::Last},
    {"NEWMAIL_NM", Id::NEWMAIL_NM, F::WordPath, PATH, LineRule::Last},
    {"REPORT_TEXT", Id::REPORT_TEXT, F::WordPath, PATH, LineRule::Last},
    {"STATIST_TEXT", Id::STATIST_TEXT, F::WordPath, PATH, LineRule::Last},
    {"SAVE_FILE", Id::SAVE_FILE, F::WordPath, PATH, LineRule::Last},
    {"APPEND", Id::APPEND, F::Switch, 0, LineRule::Last},
    {"KILL_NETMAIL", Id::KILL_NETMAIL, F::Switch, 0, LineRule::Last},
    {"REPORT_TO_SYSOP", Id::REPORT_TO_SYSOP, F::Switch, 0, LineRule::Last},
    {"REPORT_TO", Id::REPORT_TO, F::List, 0, LineRule::Every, ',', ReportToFields},
    {"REP_NM_SUBJ", Id::REP_NM_SUBJ, F::Quoted, TEXT, LineRule::Last},
    {"REP_EM_SUBJ", Id::REP_EM_SUBJ, F::Quoted, TEXT, LineRule::Last},
    {"STAT_NM_SUBJ", Id::STAT_NM_SUBJ, F::Quoted, TEXT, LineRule::Last},
    {"STAT_EM_SUBJ", Id::STAT_EM_SUBJ, F::Quoted, TEXT, LineRule::Last},
    {"CALLER_SUBJ", Id::CALLER_SUBJ, F::Quoted, TEXT, LineRule::Last},
    {"TIME_SLICES", Id::TIME_SLICES, F::Switch, 0, LineRule::Last},
    {"USE_INDEX", Id::USE_INDEX, F::Switch, 0, LineRule::Last},
    {"USE_P2K", Id::USE_P2K, F::Switch, 0, LineRule::Last},
    {"RESCAN_SEMA", Id::RESCAN_SEMA, F::Path, PATH, LineRule::Last},
    {"TOSS_SEMA", Id::TOSS_SEMA, F::Path, PATH, LineRule::Last},
    {"LANGUAGE", Id::LANGUAGE, F::Language, 0, LineRule::Last, ' ', {}, false, LANGUAGES},
    {"FAX_CALLER", Id::FAX_CALLER, F::List, 0, LineRule::Every, ',', FaxCallerFields, true},
    {"REPLACE_IN_FAXNR", Id::REPLACE_IN_FAXNR, F::List, 0, LineRule::Every, ',', ReplaceFields,
     true},
    {"LOG", Id::LOG, F::List, 0, LineRule::Every, ',', LogFields},
    {"SHOW_ALL", Id::SHOW_ALL, F::Switch, 0, LineRule::Last},
    {"FD_SCRIPT", Id::FD_SCRIPT, F::Switch, 0, LineRule::Last},
    {"HIGHLIGHT", Id::HIGHLIGHT, F::List, 0, LineRule::Every, ',', HighlightFields},
    {"HIGHLIGHT_IF", Id::HIGHLIGHT_IF, F::List, 0, LineRule::Every, ',', HighlightFields},
    {"HIGHLIGHT_LINE", Id::HIGHLIGHT_LINE, F::List, 0, LineRule::Every, ',', HighlightLineFields},
    {"HIDE_LINE", Id::HIDE_LINE, F::List, 0, LineRule::Every, ',', HideFields},
    {"REPORT_TEMPLATE", Id::REPORT_TEMPLATE, F::Path, PATH, LineRule::Last},
    {"STATIST_TEMPLATE", Id::STATIST_TEMPLATE, F::Path, PATH, LineRule::Last},
    {"USER_NM_TEMPLATE", Id::USER_NM_TEMPLATE, F::Path, PATH, LineRule::Last},
    // A task up to 49, or one letter.
    {"BEGIN_COUNT", Id::BEGIN_COUNT, F::BeginCount, 2, LineRule::Last},
    {"SHOW_USER", Id::SHOW_USER, F::Switch, 0, LineRule::Last},
    {"INCLUDE", Id::INCLUDE, F::Own, 0, LineRule::Last},
    {"COLOR", Id::COLOR, F::Own, 0, LineRule::Last},
    {"SEARCH_ALL", Id::SEARCH_ALL, F::Switch, 0, LineRule::Last},
    {"EDITOR", Id::EDITOR, F::Command, PATH, LineRule::First},
    // The OS/2 build's own commands: this build keeps them as written.
    {"EDITOR/2", Id::EDITOR_OS2, F::Command, PATH, LineRule::Last},
    {"FAX_VIEWER", Id::FAX_VIEWER, F::Command, PATH, LineRule::First},
    {"FAX_VIEWER/2", Id::FAX_VIEWER_OS2, F::Command, PATH, LineRule::Last},
    {"START_APP", Id::START_APP, F::Letters, 0, LineRule::Last, ' ', {}, false, START_APP_MODES},
    {"FILTER_EXTRACT", Id::FILTER_EXTRACT, F::Switch, 0, LineRule::Last},
    {"INTRO", Id::INTRO, F::Switch, 0, LineRule::Last},
    {"ZQ_FEATURE", Id::ZQ_FEATURE, F::Switch, 0, LineRule::Last},
    {"COST", Id::COST, F::Own, 0, LineRule::Last},
    {"LINES", Id::LINES, F::Lines, 0, LineRule::Last, ' ', LinesField},
    {"DATE_FORMAT", Id::DATE_FORMAT, F::Text, TEXT, LineRule::Last},
    {"ARC_LOGS", Id::ARC_LOGS, F::Switch, 0, LineRule::Last},
    {"ARC_PATH", Id::ARC_PATH, F::Path, PATH, LineRule::Last},
    {"ARC_NAME", Id::ARC_NAME, F::Text, TEXT, LineRule::Last},
    {"ARC_PACKER", Id::ARC_PACKER, F::Command, PATH, LineRule::Last},
    {"ARC_CHG_LOG_EXT", Id::ARC_CHG_LOG_EXT, F::Switch, 0, LineRule::Last},
    {"SAVE_LAST", Id::SAVE_LAST, F::Switch, 0, LineRule::Last},
    {"SAVER", Id::SAVER, F::Number, 0, LineRule::Last, ' ', SaverField},
    {"SAVER_TEXT", Id::SAVER_TEXT, F::Quoted, TEXT, LineRule::Last},
    {"REREAD_SEMA", Id::REREAD_SEMA, F::Path, PATH, LineRule::Last},
    {"REREAD_INT", Id::REREAD_INT, F::Number, 0, LineRule::Last, ' ', IntervalField},
    {"REINDEX_SEMA", Id::REINDEX_SEMA, F::Path, PATH, LineRule::Last},
    {"REINDEX_INT", Id::REINDEX_INT, F::Number, 0, LineRule::Last, ' ', IntervalField},
    {"TERMINATE_SEMA", Id::TERMINATE_SEMA, F::Path, PATH, LineRule::Last},
    {"TERMINATE_INT", Id::TERMINATE_INT, F::Number, 0, LineRule::Last, ' ', IntervalField},
    {"SUSPEND_MAILER", Id::SUSPEND_MAILER, F::List, 0, LineRule::Every, ',', SuspendFields},
    {"HIDE_SMALL_ERRORS", Id::HIDE_SMALL_ERRORS, F::Switch, 0, LineRule::Last},
    {"EMSI_LOG", Id::EMSI_LOG, F::Path, PATH, LineRule::Last},
    {"NO_PATHS_IN_FILELIST", Id::NO_PATHS_IN_FILELIST, F::Switch, 0, LineRule::Last},
    {"NO_PATHS_IN_LOG_EXTRACT", Id::NO_PATHS_IN_LOG_EXTRACT, F::Switch, 0, LineRule::Last},
    {"SHOW_FAX_PRIMARILY", Id::SHOW_FAX_PRIMARILY, F::Switch, 0, LineRule::Last},
    {"EXIT_PROMPT", Id::EXIT_PROMPT, F::Switch, 0, LineRule::Last},
    {"CREATE_NM_AS_PKT", Id::CREATE_NM_AS_PKT, F::Switch, 0, LineRule::Last},
    {"PKT_AREA", Id::PKT_AREA, F::Text, TEXT, LineRule::Last},
    {"NM_AREA", Id::NM_AREA, F::Text, TEXT, LineRule::Last},
    {"PKT_PATH", Id::PKT_PATH, F::Path, PATH, LineRule::Last},
    {"PKT_ORIGIN", Id::PKT_ORIGIN, F::Text, TEXT, LineRule::Last},
    {"PKT_AKA", Id::PKT_AKA, F::Word, CFG_ADDRESS_LEN, LineRule::Last},
    // Blanks at the password's end go into the packet header as written.
    {"PKT_PASSWORD", Id::PKT_PASSWORD, F::Raw, CFG_PKT_PASSWORD_LEN, LineRule::Last},
    {"QV_LOG", Id::QV_LOG, F::Path, PATH, LineRule::Last},
    {"WEEKLY_STAT_ON", Id::WEEKLY_STAT_ON, F::Number, 0, LineRule::Last, ' ', WeekdayField},
    // A day, or LAST.
    {"MONTHLY_STAT_ON", Id::MONTHLY_STAT_ON, F::MonthlyStat, 4, LineRule::Last},
    {"DAILY_STAT_ALWAYS", Id::DAILY_STAT_ALWAYS, F::Switch, 0, LineRule::Last},
    {"FAX_SET_AKA", Id::FAX_SET_AKA, F::Text, TEXT, LineRule::Last},
    {"OLUSER_SET_AKA", Id::OLUSER_SET_AKA, F::Text, TEXT, LineRule::Last},
    {"MINUTES_ONLINE", Id::MINUTES_ONLINE, F::Own, 0, LineRule::Last},
    {"BBS_SUBST", Id::BBS_SUBST, F::List, 0, LineRule::Every, ' ', SubstFields},
    {"SHOW_SYSOP_IN_LIST", Id::SHOW_SYSOP_IN_LIST, F::Switch, 0, LineRule::Last},
    {"NEW_MAIL_FLAG", Id::NEW_MAIL_FLAG, F::NewMailFlag, 0, LineRule::Last},
    {"NEW_MAIL_INT", Id::NEW_MAIL_INT, F::Number, 0, LineRule::Last, ' ', IntervalField},
    {"MIX_TASKS", Id::MIX_TASKS, F::Switch, 0, LineRule::Last},
    {"DETAILED_STAT", Id::DETAILED_STAT, F::Switch, 0, LineRule::Last},
    {"SHOW_EMPTY_STAT", Id::SHOW_EMPTY_STAT, F::Switch, 0, LineRule::Last},
    {"SHOW_EMPTY_REPORT", Id::SHOW_EMPTY_REPORT, F::Switch, 0, LineRule::Last},
    {"START_IN_OUTBOUND", Id::START_IN_OUTBOUND, F::Switch, 0, LineRule::Last},
    {"START_AT_BOTTOM", Id::START_AT_BOTTOM, F::Switch, 0, LineRule::Last},
    {"EXT_MAILER", Id::EXT_MAILER, F::Raw, 30, LineRule::Every},
    {"OLUSER_SHOW_LOG",
     Id::OLUSER_SHOW_LOG,
     F::Letters,
     0,
     LineRule::Last,
     ' ',
     {},
     false,
     ONLINE_USER_LOGS},
    {"CUT_DAYS", Id::CUT_DAYS, F::Number, 0, LineRule::Last, ' ', CutField},
    {"CUT_AFTER_DAYS", Id::CUT_AFTER_DAYS, F::Number, 0, LineRule::Last, ' ', CutField},
    {"CUT_SIZE_ABOVE", Id::CUT_SIZE_ABOVE, F::Number, 0, LineRule::Last, ' ', CutField},
    {"CUT_TO_SIZE", Id::CUT_TO_SIZE, F::Number, 0, LineRule::Last, ' ', CutField},
    {"CUT_LOGS", Id::CUT_LOGS, F::Letters, 3, LineRule::Last},
};
// RowOf indexes the table without a search, so a missing, extra or misplaced row has to stop the
// build here rather than give a keyword another one's form.
static_assert(InIdOrder(Rows));

// The items of COST made of fields.
constexpr KeywordRow_T CostItems[] = {
    {"COST NODES", Id::COST, F::List, 0, LineRule::Every, ' ', CostNodeFields},
    {"COST ZONE", Id::COST, F::List, 0, LineRule::Every, ' ', CostZoneFields},
    {"COST HOLIDAY", Id::COST, F::List, 0, LineRule::Every, ' ', CostHolidayFields},
};

} // namespace

std::span<const KeywordRow_T> KeywordRows() {
    return Rows;
}

// Id must be a real keyword: COUNT, the default in KeywordRow_T, is one past the last row.
const KeywordRow_T& RowOf(KeywordId Id) {
    return Rows[static_cast<size_t>(Id)];
}

// Compares whole names and their case, so "EDITOR/2" never finds EDITOR and the caller must
// upper-case first. COST items are not in this table; FindKeywordRow knows them.
const KeywordRow_T* FindRow(std::string_view Keyword) {
    for (const KeywordRow_T& Row : Rows)
        if (Row.Keyword == Keyword) return &Row;
    return nullptr;
}

// MAILER_LOG, BBS_LOG and FAX_LOG count as one value although they have several fields, because a
// later line replaces the whole. EXT_MAILER counts too, although its lines add up.
bool OfOneValue(const KeywordRow_T& Row) {
    return Row.Form != ValueForm::List && Row.Form != ValueForm::Own;
}

// COST items are tried first, as Rows holds just the plain COST, which has no fields and so gives
// nullptr. Any row with fields is returned, even one with a single number such as SAVER.
const KeywordRow_T* FindKeywordRow(std::string_view Keyword) {
    for (const KeywordRow_T& Row : CostItems)
        if (Row.Keyword == Keyword) return &Row;
    const KeywordRow_T* Row = FindRow(Keyword);
    return Row != nullptr && !Row->Fields.empty() ? Row : nullptr;
}

std::span<const Choice_T> ChoicesOf(KeywordId Id) {
    const KeywordRow_T& Row = RowOf(Id);
    if (!Row.Choices.empty()) return Row.Choices;
    for (const FieldRow_T& Field : Row.Fields)
        if (!Field.Choices.empty()) return Field.Choices;
    return {};
}

// The row must have at least one field, or the subtraction wraps around. For REPORT_TO with three
// fields, index 4 is clamped to 2.
const FieldRow_T& RowField(const KeywordRow_T& Row, size_t Index) {
    return Row.Fields[std::min(Index, Row.Fields.size() - 1)];
}

// The pieces are views into Value, so its text must outlive them. An empty value gives no fields,
// and the result may hold fewer or more pieces than the row names.
std::vector<std::string_view> SplitRowFields(const KeywordRow_T& Row, std::string_view Value) {
    std::vector<std::string_view> Fields;
    std::string_view Rest = Value;
    while (!Rest.empty()) {
        // Tested before each cut so that the last field keeps its separators: for FAX_CALLER,
        // "4711,Office, second floor" gives "4711" and "Office, second floor". TakeField is not
        // called for this piece, hence the trimming here.
        if (Row.LastTakesRest && Fields.size() + 1 == Row.Fields.size()) {
            Fields.push_back(TrimLeadingBlanksView(Rest));
            break;
        }
        Fields.push_back(TakeField(Rest, Row.Separator));
    }
    return Fields;
}

// Writes fields as they are, without quoting. One that contains the separator is split again on
// reading, unless it is the last field of a LastTakesRest row.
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
    // NOT_SET_LONG is the reader's mark for "no number"; the empty result carries NotGiven and 0.
    if (Number == NOT_SET_LONG) return {};
    // Min equal to Max, as in the defaults, means no range. The number is returned with OutOfRange
    // because NumberByRow needs it to tell below from above.
    if (Field.Min < Field.Max && (Number < Field.Min || Number > Field.Max))
        return {NumberRead::OutOfRange, Number};
    return {NumberRead::Ok, Number};
}

// A single field is not enough: AKA has one too, but an address, and gives nullptr.
const FieldRow_T* NumberField(const KeywordRow_T& Row) {
    if (Row.Fields.size() != 1 || Row.Fields[0].Kind != K::Number) return nullptr;
    return &Row.Fields[0];
}

const FieldRow_T* NumberRow(std::string_view Keyword) {
    const KeywordRow_T* Row = FindRow(Keyword);
    return Row != nullptr ? NumberField(*Row) : nullptr;
}

// Both ends are measured because the sign can make Min the longer one. The range 25 to 75 gives 2,
// and -1 to 999999999 gives 9.
size_t FieldDigits(const FieldRow_T& Field) {
    return std::max(std::to_string(Field.Min).size(), std::to_string(Field.Max).size());
}

// Picks the number itself or the row's substitute, then resolves the two markers. For an interval,
// "70000" is OutOfRange and not below 0, so Above gives 65535. For a CUT value, "-7" lies below
// -1, where Below is AS_GIVEN, so -7 comes back unchanged.
std::optional<int32_t> NumberByRow(const FieldRow_T& Field, std::string_view Text) {
    const NumberField_T N = ReadNumberField(Field, ValueWordOf(Text));
    const int32_t Used = N.Status == NumberRead::Ok         ? N.Value
                         : N.Status == NumberRead::NotGiven ? Field.NotGiven
                         : N.Value < Field.Min              ? Field.Below
                                                            : Field.Above;
    // Both markers sit at the very bottom of int32_t, far below the Min of any number row here, so
    // a number within its range cannot be taken for one.
    if (Used == NO_EFFECT) return std::nullopt;
    if (Used == AS_GIVEN) return N.Value;
    return Used;
}

// Trims before it cuts, so a cut can leave a blank at the end: width 3 turns "ab cd" into "ab ".
// Width 0 keeps the whole trimmed text.
std::string ReadTextField(const FieldRow_T& Field, std::string_view Text) {
    const std::string_view Kept = TrimTrailingBlanksView(Text);
    return std::string(Field.Width == 0 ? Kept : Kept.substr(0, Field.Width));
}

// Row is declared before Fields and so is set when the split uses it. The object owns neither the
// row nor the value's text; both must outlive it. Text, Cut and Number also need a row that has
// fields.
RowValue_T::RowValue_T(const KeywordRow_T& TheRow, std::string_view Value)
    : Row(TheRow), Fields(SplitRowFields(Row, Value)) {}

RowValue_T::RowValue_T(KeywordId Id, std::string_view Value) : RowValue_T(RowOf(Id), Value) {}

// Any name FindKeywordRow knows will do, not just a COST item; the result is used without a test
// for nullptr.
RowValue_T::RowValue_T(std::string_view CostItem, std::string_view Value)
    : RowValue_T(*FindKeywordRow(CostItem), Value) {}

// Lets callers ask for fields that a short value leaves out: Text and Cut then give an empty
// string.
std::string_view RowValue_T::At(size_t Index) const {
    return Index < Fields.size() ? Fields[Index] : std::string_view();
}

std::string RowValue_T::Text(size_t Index) const {
    return ReadTextField(RowField(Row, Index), At(Index));
}

// Unlike Text it trims nothing, so "ab  " keeps both blanks if the width allows.
std::string RowValue_T::Cut(size_t Index) const {
    const size_t Width = RowField(Row, Index).Width;
    return std::string(Width == 0 ? At(Index) : At(Index).substr(0, Width));
}

// Gives the status and the number as read; NotGiven, Below and Above of the row are not applied. A
// rule position of 300 comes back as OutOfRange with 300, and the caller decides what that means.
NumberField_T RowValue_T::Number(size_t Index) const {
    return ReadNumberField(RowField(Row, Index), At(Index));
}

} // namespace qv
