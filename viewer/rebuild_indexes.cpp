#include "viewer/rebuild_indexes.h"

#include "analysis/day_loader.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv {

bool RebuildAllIndexes() {
    RecreatingIndexes = true;
    WriteProgramLog(Lang("Recreating all index files...", "Neuerstellung aller Indexdateien..."),
                    LOG_INFO);
    const int Last = Options.BeginCount + Options.MaxTasks - 1;
    for (int Task = Options.BeginCount; Task <= Last; ++Task) {
        ReindexTask(static_cast<uint8_t>(Task));
        if (LoadDay(static_cast<uint8_t>(Task)) == LoadResult_T::Fatal) {
            RecreatingIndexes = false;
            return false;
        }
    }
    RecreatingIndexes = false;
    return true;
}

} // namespace qv
