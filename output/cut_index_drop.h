#pragma once
// A cut moves every day of a log to another offset, so the day index of the
// log (INDEX/ in the program directory) no longer describes it: the indexes
// of the logs a cut (or the finish of an interrupted one) changed are
// deleted, and the next reader builds them afresh.
#include <cstdint>
#include <string>
#include <vector>

#include "output/log_cut_file.h"

namespace qv {

// Deletes the index files (both locations) of every task whose mailer log,
// named for the month Month, is one of Logs. The names of the deleted files.
std::vector<std::string> DropDayIndexes(const std::vector<FileId_T>& Logs, uint16_t Month);

} // namespace qv
