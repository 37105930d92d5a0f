#include "viewer/rebuild_indexes.h"

#include <string>

#include "analysis/day_loader.h"
#include "analysis/task_log.h"
#include "analysis/task_log_check.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "viewer/main_window_text.h"
#include "viewer/startup.h"

namespace qv {

RebuildResult_T RebuildAllIndexes() {
    RecreatingIndexes = true;
    WriteProgramLog(Lang("Recreating all index files...", "Neuerstellung aller Indexdateien..."),
                    LOG_INFO);
    RebuildResult_T Result = RebuildResult_T::Done;
    const int Last = Options.BeginCount + Options.MaxTasks - 1;
    for (int Task = Options.BeginCount; Task <= Last && Task < MAX_TASK_SLOTS; ++Task) {
        // A log that is missing, unreadable or of an unknown MAILER code
        // would give an index of nothing: it is said why, and the task skipped.
        if (!CheckTaskMailerLog(static_cast<uint8_t>(Task), ViewDate.Month).Usable()) {
            if (Task < int(LogMissingReported.size()) && !LogMissingReported[size_t(Task)]) {
                LogMissingReported[size_t(Task)] = 1;
                ReportTaskLogProblem(static_cast<uint8_t>(Task), ViewDate.Month);
            }
            Result = RebuildResult_T::Incomplete;
            continue;
        }
        // An old index that could not be deleted would be used, not rebuilt.
        // Asked of the deletion itself: an index there afterwards may be a
        // fresh one that a run beside this one wrote meanwhile.
        const bool OldKept = !ReindexTask(static_cast<uint8_t>(Task));
        const LoadResult_T Load = LoadDay(static_cast<uint8_t>(Task));
        if (Load == LoadResult_T::Fatal) {
            Result = RebuildResult_T::Fatal;
            break;
        }
        // The missing or unreadable log was reported by the loader.
        if (Load == LoadResult_T::NoLog) Result = RebuildResult_T::Incomplete;
        if (Load == LoadResult_T::Loaded && Options.UseIndex &&
            (DayLog.IndexNotWritten || OldKept)) {
            // The program log may lie on the same full disk: the message
            // says it where it can be seen.
            ShowMessage(TaskIndexFileName(static_cast<uint8_t>(Task), true) + "\r" +
                        Lang("The index cannot be written (disk full, or INDEX not writable).",
                             "Der Index kann nicht geschrieben werden (Platte voll, oder INDEX "
                             "nicht beschreibbar)."));
            Result = RebuildResult_T::Incomplete;
        }
    }
    RecreatingIndexes = false;
    return Result;
}

int ReindexExitCode(RebuildResult_T Result) {
    switch (Result) {
    case RebuildResult_T::Done:
        return EXIT_OK;
    case RebuildResult_T::Incomplete:
        return EXIT_BATCH_FAILED;
    case RebuildResult_T::Fatal:
        break;
    }
    return EXIT_FATAL;
}

} // namespace qv
