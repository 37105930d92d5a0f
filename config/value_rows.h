#pragma once
// How the value of a keyword of one value is read by its row (a text, a
// path, a word, a command, a switch, a number read by its number field, or
// a form of its own). The viewer's handlers and the setup program both read
// such a value through its row, so the setup holds and shows what the
// viewer takes from a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/cost_fields.h"
#include "config/keyword_rows.h"

namespace qv {

// A keyword of one value is read through its row of KeywordRows().
using ValueRow_T = KeywordRow_T;

// The row of a keyword of one value (upper-cased keyword); nullptr for a
// keyword of which every line adds an entry to a list, and for INCLUDE,
// COLOR, COST and MINUTES_ONLINE, whose values have forms of their own.
const ValueRow_T* FindValueRow(std::string_view Keyword);
bool IsSwitchForm(ValueForm Form);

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
// The number of tasks the viewer uses from FirstTask on: the tasks never
// reach past the last task (MAX_TASKS 50 from task 49 is one task).
uint8_t TasksUsed(uint8_t FirstTask, uint8_t MaxTasks);
// MAX_TASKS left not set (no line, 0, or no number) is one task.
uint8_t MaxTasksGiven(uint8_t MaxTasks);

// MONTHLY_STAT_ON: L... is the last day of the month (MONTHLY_STAT_LAST);
// otherwise the day by the row of MonthlyStatField (0 is off, a day out of
// range is off, no number leaves it not set: CFG_NOT_SET_BYTE).
inline constexpr uint8_t MONTHLY_STAT_LAST = 100;
const FieldRow_T& MonthlyStatField();
uint8_t MonthlyStatValue(std::string_view Value);

// COST UNIT (a price, by its first word), COST CURRENCY (cut to
// its width) and COST READ_FROM_LOG (a switch): the rows of the COST items
// of one value; nullptr for an item of which every line adds an entry.
const FieldRow_T* CostValueField(CostItem Item);
// A text kept by a field's width (0: whole), nothing trimmed.
std::string CutByField(const FieldRow_T& Field, std::string_view Text);

} // namespace qv
