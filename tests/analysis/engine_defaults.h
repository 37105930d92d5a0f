#pragma once
// The program-wide records the day loader reads, at the defaults the tests and
// fuzz targets that load days start from: one task, automatic mode, the program
// directory given, 15 Dec 1999 on view. Their own settings follow the call.
#include <string>

#include "analysis/day_loader.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"

namespace qv::test {

inline void ResetEngineRecords(const std::string& ProgramDir) {
    ResetConfigRecords();
    ResetHighlightRules();
    ResetTariffTables();
    RunEnv.ProgramDir = ProgramDir;
    RunEnv.WorkMode = ModeAuto;
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    Options.MultiLine = 1;
    LogMissingReported = {};
    PrevTask = 255;
    TaskSearchUp = TaskSearchDown = false;
    InitDayLoaderUnit();
    ViewDate = Date_T{15, 12, 1999};
}

} // namespace qv::test
