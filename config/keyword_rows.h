#pragma once
// One row per keyword of the configuration, the single source the viewer's
// reader and the setup program both read: its name, the form of its value,
// the characters the viewer keeps of it, which of its lines count, and for a
// keyword made of several fields its fields in the order they are written,
// each with its kind, width and the range of a number, and the choices of a
// value or field chosen from a fixed set. A keyword is named by
// its KeywordId; its name is looked up only where a line of a file is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/choices.h"

namespace qv {

enum class FieldKind : uint8_t {
    Path,     // a file or directory, written for DOS or Unix
    Text,     // a free text
    Number,   // a whole number within Min..Max
    Switch,   // "+" or J/Y for on
    Choice,   // one word of a fixed set
    Address,  // a FidoNet address or an address mask
    Flags,    // a flag word such as -CRA (REPORT_TO)
    Colour,   // a colour name or number
    Time,     // HH:MM
    Fraction, // a number with a decimal point
};

// A number that is none leaves the value as it was (a line without effect).
inline constexpr int32_t NO_EFFECT = INT32_MIN;
// A number outside the range that the viewer uses as it is written.
inline constexpr int32_t AS_GIVEN = INT32_MIN + 1;

struct FieldRow_T {
    std::string_view Name;
    FieldKind Kind;
    size_t Width = 0; // characters kept; 0 for no cut of its own
    int32_t Min = 0, Max = 0;
    // A keyword of one number: what the viewer uses for a value that is no
    // number, below Min and above Max (NO_EFFECT: the line changes nothing;
    // AS_GIVEN: the number itself).
    int32_t NotGiven = NO_EFFECT, Below = NO_EFFECT, Above = NO_EFFECT;
    // A Choice field: the words it is chosen from.
    std::span<const Choice_T> Choices = {};
};

enum class ValueForm : uint8_t {
    Text,        // a free text without the blanks at its end, cut to Width
    Quoted,      // a text that may stand between quotes (BBSNAME, the subjects)
    Path,        // a file or directory; a longer one than Width is refused
    WordPath,    // a path up to the value's first blank
    Word,        // an address up to the value's first blank, cut to Width
    Command,     // a command as written; a longer one than Width is refused
    Raw,         // the value as it stands, blanks at its end too, cut to Width
    Code,        // MAILER, BBS: a software code, upper-cased, cut to Width
    Language,    // E... English, every other value German
    Letters,     // a word the viewer reads by its first letters (OLUSER_SHOW_LOG, CUT_LOGS)
    BeginCount,  // a task number or one letter
    MonthlyStat, // a day of the month or L... (the last day)
    Switch,      // J or Y (any case) for on
    NewMailFlag, // a switch with L for "on, by the lastread file"
    Number,      // a number read by its number row
    Lines,       // a number of lines or DETECT
    Fields,      // fields of their own, by the row's Fields
    List,        // every line adds one entry of the row's Fields
    Own,         // a form its handler reads (INCLUDE, COLOR, COST, MINUTES_ONLINE)
};

// Which of a keyword's lines the viewer reads.
enum class LineRule : uint8_t {
    Last,  // each line sets the value again: the last one counts
    First, // the first line that gives a value (EDITOR, FAX_VIEWER)
    Every, // every line adds one more (EXT_MAILER)
};

enum class KeywordId : uint8_t {
    BBSNAME,
    SYSOP,
    AKA,
    MULTI_LINE,
    MAX_TASKS,
    MAILER,
    MAILER_SD,
    BBS_SD,
    BBS,
    SEMA,
    MAILER_LOG,
    BBS_LOG,
    FAX_LOG,
    FAX_PATH,
    NETMAIL,
    NEWMAIL_NM,
    REPORT_TEXT,
    STATIST_TEXT,
    SAVE_FILE,
    APPEND,
    KILL_NETMAIL,
    REPORT_TO_SYSOP,
    REPORT_TO,
    REP_NM_SUBJ,
    REP_EM_SUBJ,
    STAT_NM_SUBJ,
    STAT_EM_SUBJ,
    CALLER_SUBJ,
    TIME_SLICES,
    USE_INDEX,
    USE_P2K,
    RESCAN_SEMA,
    TOSS_SEMA,
    LANGUAGE,
    FAX_CALLER,
    REPLACE_IN_FAXNR,
    LOG,
    SHOW_ALL,
    FD_SCRIPT,
    HIGHLIGHT,
    HIGHLIGHT_IF,
    HIGHLIGHT_LINE,
    HIDE_LINE,
    REPORT_TEMPLATE,
    STATIST_TEMPLATE,
    USER_NM_TEMPLATE,
    BEGIN_COUNT,
    SHOW_USER,
    INCLUDE,
    COLOR,
    SEARCH_ALL,
    EDITOR,
    EDITOR_OS2,
    FAX_VIEWER,
    FAX_VIEWER_OS2,
    START_APP,
    FILTER_EXTRACT,
    INTRO,
    ZQ_FEATURE,
    COST,
    LINES,
    DATE_FORMAT,
    ARC_LOGS,
    ARC_PATH,
    ARC_NAME,
    ARC_PACKER,
    ARC_CHG_LOG_EXT,
    SAVE_LAST,
    SAVER,
    SAVER_TEXT,
    REREAD_SEMA,
    REREAD_INT,
    REINDEX_SEMA,
    REINDEX_INT,
    TERMINATE_SEMA,
    TERMINATE_INT,
    SUSPEND_MAILER,
    HIDE_SMALL_ERRORS,
    EMSI_LOG,
    NO_PATHS_IN_FILELIST,
    NO_PATHS_IN_LOG_EXTRACT,
    SHOW_FAX_PRIMARILY,
    EXIT_PROMPT,
    CREATE_NM_AS_PKT,
    PKT_AREA,
    NM_AREA,
    PKT_PATH,
    PKT_ORIGIN,
    PKT_AKA,
    PKT_PASSWORD,
    QV_LOG,
    WEEKLY_STAT_ON,
    MONTHLY_STAT_ON,
    DAILY_STAT_ALWAYS,
    FAX_SET_AKA,
    OLUSER_SET_AKA,
    MINUTES_ONLINE,
    BBS_SUBST,
    SHOW_SYSOP_IN_LIST,
    NEW_MAIL_FLAG,
    NEW_MAIL_INT,
    MIX_TASKS,
    DETAILED_STAT,
    SHOW_EMPTY_STAT,
    SHOW_EMPTY_REPORT,
    START_IN_OUTBOUND,
    START_AT_BOTTOM,
    EXT_MAILER,
    OLUSER_SHOW_LOG,
    CUT_DAYS,
    CUT_AFTER_DAYS,
    CUT_SIZE_ABOVE,
    CUT_TO_SIZE,
    CUT_LOGS,
    COUNT
};
inline constexpr size_t KEYWORD_ROWS = static_cast<size_t>(KeywordId::COUNT);

struct KeywordRow_T {
    std::string_view Keyword; // "REPORT_TO", or "COST ZONE" for a COST item
    KeywordId Id = KeywordId::COUNT;
    ValueForm Form = ValueForm::Own;
    size_t Width = 0; // characters the viewer keeps of one value; 0 for no cut of its own
    LineRule Lines = LineRule::Last;
    char Separator = ' '; // between the fields: ',' or ' ' (words)
    std::span<const FieldRow_T> Fields = {};
    // The last field is the rest of the value, separators and all
    // (FAX_CALLER's name); otherwise a value with more fields than the row
    // names repeats its last field (REPORT_TO's flags and template).
    bool LastTakesRest = false;
    // A value chosen from a fixed set (MAILER, BBS, OLUSER_SHOW_LOG,
    // START_APP, LANGUAGE): the
    // words it is chosen from.
    std::span<const Choice_T> Choices = {};
};

// A table of one entry per keyword: every entry stands at its Id.
template <typename T, size_t N> constexpr bool InIdOrder(const T (&Table)[N]) {
    if (N != KEYWORD_ROWS) return false;
    for (size_t I = 0; I < N; ++I)
        if (static_cast<size_t>(Table[I].Id) != I) return false;
    return true;
}

// Every keyword in the order the viewer's reader tries them: the row of a
// KeywordId is KeywordRows()[Id].
std::span<const KeywordRow_T> KeywordRows();
const KeywordRow_T& RowOf(KeywordId Id);
// The row of a keyword as a line writes it (upper-cased); nullptr for none.
const KeywordRow_T* FindRow(std::string_view Keyword);
// A keyword of one value: neither a list, nor a value of a form of its own;
// of its lines the viewer uses one, unless every line adds one more.
bool OfOneValue(const KeywordRow_T& Row);

// The row of a keyword made of fields (upper-cased; COST items as "COST
// ZONE"); nullptr for a keyword of one value.
const KeywordRow_T* FindKeywordRow(std::string_view Keyword);
// The words a keyword's value is chosen from: its row's choices, or those
// of its first field chosen from a set (FAX_LOG's kind, LOG's cut style);
// empty for a keyword of no such value.
std::span<const Choice_T> ChoicesOf(KeywordId Id);

// The row's field at Index; past the last field, the last one.
const FieldRow_T& RowField(const KeywordRow_T& Row, size_t Index);

// The value's fields as the viewer takes them apart: leading blanks of each
// field go, trailing blanks stay; words for a row of words.
std::vector<std::string_view> SplitRowFields(const KeywordRow_T& Row, std::string_view Value);
// The fields written back between the row's separators.
std::string JoinRowFields(const KeywordRow_T& Row, const std::vector<std::string>& Fields);

// A number field as the viewer reads it: the number its text begins with.
// NotGiven when the text begins with none; OutOfRange (with the number)
// outside the field's range.
enum class NumberRead : uint8_t { Ok, NotGiven, OutOfRange };
struct NumberField_T {
    NumberRead Status = NumberRead::NotGiven;
    int32_t Value = 0;
};
NumberField_T ReadNumberField(const FieldRow_T& Field, std::string_view Text);
// A keyword of one number (SAVER, MAX_TASKS, the intervals, the CUT_*
// values): its row's only field; nullptr for any other keyword.
const FieldRow_T* NumberRow(std::string_view Keyword);
const FieldRow_T* NumberField(const KeywordRow_T& Row);
// The characters of the widest number of the field's range ("-1" counts
// two, 65535 five).
size_t FieldDigits(const FieldRow_T& Field);
// The value the viewer uses for Text by the number row: nullopt when the
// line changes nothing.
std::optional<int32_t> NumberByRow(const FieldRow_T& Field, std::string_view Text);

// A text field as the viewer keeps it: without trailing blanks, cut to the
// field's width.
std::string ReadTextField(const FieldRow_T& Field, std::string_view Text);

// A value taken apart by its keyword's row, each field read by its row.
struct RowValue_T {
    const KeywordRow_T& Row;
    std::vector<std::string_view> Fields;
    RowValue_T(const KeywordRow_T& TheRow, std::string_view Value);
    RowValue_T(KeywordId Id, std::string_view Value);
    // A COST item's ("COST ZONE"): it must have a row.
    RowValue_T(std::string_view CostItem, std::string_view Value);
    // The field as written; empty past the last.
    std::string_view At(size_t Index) const;
    // Without trailing blanks and cut to the field's width.
    std::string Text(size_t Index) const;
    // Cut to the field's width, trailing blanks kept (names the viewer
    // always kept so).
    std::string Cut(size_t Index) const;
    NumberField_T Number(size_t Index) const;
};

} // namespace qv
