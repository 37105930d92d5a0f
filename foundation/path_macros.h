#pragma once
// Placeholders in log names, titles and output file names: $TASK$ (the task
// number), $MONTH$ (a month's English abbreviation), $ENV:name$ (an
// environment variable) and $TIME$ (a time text). Placeholders are found in
// any case ($month$, $Task$); the rest of the text keeps its case.
//
// Results are not cut: a path that grew beyond MAX_TEXT_LEN is for the
// caller to refuse, never to be shortened into another valid path.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Every $TASK$ becomes Task in decimal; in LetterMode tasks 1..26 become
// 'A'..'Z' and other tasks stay numbers. Then ExpandEnvMacros.
std::string ExpandTaskMacro(std::string_view S, int Task, bool LetterMode);

// Every $MONTH$ becomes "Jan".."Dec" (English in every language). Then
// ExpandEnvMacros.
std::string ExpandMonthMacro(std::string_view S, uint16_t Month);

// Every $ENV:name$ becomes the variable's value (empty when not set); the
// name keeps its case. "$ENV:" without a closing '$' ends the expansion and
// leaves the rest as it is. A value may itself hold $ENV:..$ placeholders;
// after MAX_ENV_EXPANSIONS replacements the rest stays unexpanded, so a
// variable that names itself cannot keep the expansion going.
inline constexpr int MAX_ENV_EXPANSIONS = 64;
void ExpandEnvMacros(std::string& S);

// A directory or file keyword of the configuration (NETMAIL, NEWMAIL_NM,
// PKT_PATH, SEMA, TOSS_SEMA and the semaphore names placed in SEMA) as the
// path it names: its $ENV:name$ placeholders filled in. Every reader of such
// a keyword goes through here, so a setting names the same place wherever it
// is used; the setting itself keeps its placeholders.
std::string SettingPath(std::string_view Setting);

// Every $TIME$ becomes TimeText; no environment expansion.
std::string ExpandTimeMacro(std::string_view S, std::string_view TimeText);

} // namespace qv
