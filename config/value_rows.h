#pragma once
// What the value of a keyword of one value is: one row per keyword with the
// form of its value (a text, a path, a word, a command, a switch, a number
// read by its number row, or a form of its own), the characters the viewer
// keeps of it and which of its lines the viewer reads. The viewer's handlers
// and the setup program both read such a value through its row, so the setup
// holds and shows what the viewer takes from a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/keyword_rows.h"

namespace qv {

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
    Fields,      // fields of their own, by the keyword's row in keyword_rows.h
};

// Which of a keyword's lines the viewer reads.
enum class LineRule : uint8_t {
    Last,  // each line sets the value again: the last one counts
    First, // the first line that gives a value (EDITOR, FAX_VIEWER)
    Every, // every line adds one more (EXT_MAILER)
};

struct ValueRow_T {
    std::string_view Keyword;
    ValueForm Form;
    size_t Width = 0; // characters the viewer keeps; 0 for no cut of its own
    LineRule Lines = LineRule::Last;
};

// Every keyword of one value, and the row of one (upper-cased keyword);
// nullptr for a keyword of which every line adds an entry to a list.
std::span<const ValueRow_T> ValueRows();
const ValueRow_T* FindValueRow(std::string_view Keyword);
bool IsSwitchForm(ValueForm Form);
bool IsNumberForm(ValueForm Form);

// The text the viewer takes from a line's Value by the keyword's row, as
// the setup holds it: the word, the quotes, the cut; MAILER and BBS codes
// upper-cased; LANGUAGE as "English" or "Deutsch"; BEGIN_COUNT and
// MONTHLY_STAT_ON as the number the viewer uses. nullopt for a value the
// viewer refuses (a path longer than a path may be): the line changes
// nothing.
std::optional<std::string> TextByRow(const ValueRow_T& Row, std::string_view Value);

// A switch by its row: 0 off, 1 on; NEW_MAIL_FLAG L gives
// NEW_MAIL_BY_LASTREAD.
inline constexpr uint8_t NEW_MAIL_BY_LASTREAD = 2;
uint8_t SwitchByRow(const ValueRow_T& Row, std::string_view Value);

// A number by its row, as the viewer uses it: nullopt when the line changes
// nothing; LINES DETECT gives LINES_BY_TERMINAL.
inline constexpr int32_t LINES_BY_TERMINAL = 0;
std::optional<int32_t> NumberByValueRow(const ValueRow_T& Row, std::string_view Value);

// BEGIN_COUNT: a number is the first task (by the row of BeginCountField:
// below its range 1, above it the last task); one letter A..Z alone is task
// 1..26 with the tasks named by letters; anything else leaves the first task
// not set (CFG_NOT_SET_BYTE), which the completion step makes 1.
struct BeginCount_T {
    uint8_t Task = 255;
    bool Letters = false;
};
const FieldRow_T& BeginCountField();
BeginCount_T BeginCountValue(std::string_view Value);

// MONTHLY_STAT_ON: L... is the last day of the month (MONTHLY_STAT_LAST);
// otherwise the day by the row of MonthlyStatField (0 is off, a day out of
// range is off, no number leaves it not set: CFG_NOT_SET_BYTE).
inline constexpr uint8_t MONTHLY_STAT_LAST = 100;
const FieldRow_T& MonthlyStatField();
uint8_t MonthlyStatValue(std::string_view Value);

// COST UNIT (a price that must be the whole text), COST CURRENCY (cut to
// its width) and COST READ_FROM_LOG (a switch): the rows of the COST items
// of one value; nullptr for an item of which every line adds an entry.
const FieldRow_T* CostValueField(std::string_view Item);
// A text kept by a field's width (0: whole), nothing trimmed.
std::string CutByField(const FieldRow_T& Field, std::string_view Text);

} // namespace qv
