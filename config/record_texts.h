#pragma once
// The value a keyword of one value has in the configuration records, written
// as the text of a line that gives it. The setup reads these texts through
// its own reader for the keywords a file leaves out, so what it shows for an
// absent keyword is the viewer's start value and not a copy of it.
#include <optional>
#include <string>
#include <string_view>

#include "config/config_records.h"
#include "config/keyword_rows.h"
#include "foundation/run_env.h"

namespace qv {

// The texts the records hold before any line is read; ResetConfigRecords
// gives the program's records these with the program's directory.
CfgStrings_T StartCfgStrings(std::string_view ProgramTitle, std::string_view ProgramDir);

// The value of Id in the records, as a line's value; nullopt for a keyword
// whose value these records do not hold as one value of their own (lists,
// logs, LANGUAGE, PKT_AKA, START_APP, SHOW_ALL, CUT_LOGS whose absence means
// every kind of log). LINES and ARC_LOGS are the run environment's.
std::optional<std::string> RecordValueText(KeywordId Id, const Options_T& Options,
                                           const CfgStrings_T& Strings, const TaskCfg_T& Task,
                                           const RunEnv_T& Env);

// A keyword's default: what the viewer uses for it when no line sets it, as
// the value of a line that gives the same, taken from the records as they
// stand before a line is read and as the completion step then makes them
// (MAX_TASKS not set is one task). Bare file names as in the program's
// directory. nullopt for a keyword whose absence no line's value says
// (lists, logs, LANGUAGE, PKT_AKA, START_APP, CUT_LOGS).
std::optional<std::string> DefaultValueText(KeywordId Id);

} // namespace qv
