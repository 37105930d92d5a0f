#pragma once
// The value a keyword of one value has in the configuration records, written
// as the text of a line that gives it, and each keyword's default. The setup
// reads the defaults through its own reader for the keywords a file leaves
// out, so what it shows for an absent keyword is the viewer's start value
// and not a copy of it.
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

// The records a keyword's value is read back from.
struct RecordView_T {
    const Options_T& Options;
    const CfgStrings_T& Strings;
    const TaskCfg_T& Task; // MAILER's and BBS's
    const RunEnv_T& Env;   // LINES's and ARC_LOGS's
};

// The value of Id in the records, as a line's value: a column of the
// keyword's handler, beside what it reads. nullopt for a keyword whose value
// these records do not hold as one value of its own (lists, logs, LANGUAGE,
// PKT_AKA, START_APP, SHOW_ALL, CUT_LOGS whose absence means every kind of
// log).
std::optional<std::string> RecordValueText(KeywordId Id, const RecordView_T& Records);

// A keyword's default: what the viewer uses for it when no line sets it, as
// the value of a line that gives the same, taken from the records as they
// stand before a line is read and as the completion step then makes them
// (MAX_TASKS not set is one task). Bare file names as in the program's
// directory. nullopt for a keyword whose absence no line's value says
// (lists, logs, LANGUAGE, PKT_AKA, START_APP, CUT_LOGS).
std::optional<std::string> DefaultValueText(KeywordId Id);

} // namespace qv
