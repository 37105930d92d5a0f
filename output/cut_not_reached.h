#pragma once
// The logs a cut run ended by a quit signal left uncut: those of the kinds
// asked for (CutMailerLogs, CutBbsLogs, CutOtherLogs) that the run never
// reached, and those it had taken in hand when the signal stopped it before
// their cut began. A log whose cut had begun is cut to its end first
// (output/log_cutting.cpp), so it is not among them.
#include <cstdint>
#include <string>
#include <vector>

#include "output/log_cutting.h"

namespace qv {

// In the order the run takes the logs, each once; $MONTH$ is ViewMonth.
std::vector<std::string> LogsLeftUncut(const CutRun_T& Run, uint16_t ViewMonth);

} // namespace qv
