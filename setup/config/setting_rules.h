#pragma once
// The rules the setting dialogs apply to a value before they store it,
// kept apart from the screens so that every dialog and its tests share them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/config/setup_config.h"

namespace qv::setup {

// The cut numbers of a log entry come in two pairs: the size above which a
// log is cut and the size it is cut to, the days after which it is cut and
// the days it keeps. After an edit of one number its pair is made to fit:
// -1 ("do not cut") or an empty field (the global CUT_* values) in either
// number of a pair is given to both; otherwise the larger of two numbers
// never falls below the smaller.
enum class CutField : uint8_t { SizeAbove, ToSize, AfterDays, Days };
void ApplyCutPairRule(SetupLog_T& Log, CutField Edited);

// The task numbers a BBS_SUBST entry may name: BEGIN_COUNT up to
// BEGIN_COUNT + MAX_TASKS - 1, never beyond the last task 49.
struct TaskRange_T {
    int First = 1;
    int Last = 1;
};
TaskRange_T BbsSubstRange(const SetupConfig_T& Config);

// CUT_LOGS from its three switches, "M", "B", "L" in this order. All three
// off is refused (nullopt): the viewer would read the empty value as "cut
// every kind of log".
std::optional<std::string> CutLogsValue(bool Mailer, bool Bbs, bool Other);

// A field that is written between commas (rule texts, log titles, names,
// REPORT_TO fields, fax numbers) may hold neither "," nor ";": either would
// split the line differently when it is read again.
bool FitsCommaField(std::string_view Text);

// BEGIN_COUNT as typed: a leading digit keeps only the digits (at most 3),
// a leading letter is kept alone, the one letter the viewer reads as a task.
std::string CleanBeginCount(std::string_view Typed);

// MONTHLY_STAT_ON as the viewer accepts it: a day 1..31, 0 (off) or a word
// beginning with L (the last day); anything else is refused.
bool MonthlyStatAccepted(std::string_view Typed);

// Choice positions the dialogs show: OLUSER_SHOW_LOG by its first letter as
// the viewer reads it (B 1, M 2, any other 3); START_APP 2 (W) is the
// second choice, every other value the first.
int OluserShowLogChoice(std::string_view Value);
int StartAppChoice(uint8_t Value);

} // namespace qv::setup
