#include "viewer/rebuild_indexes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/task_log.h"
#include "analysis/task_log_check.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "platform/console.h"
#include "platform/end_request.h"
#include "viewer/main_window_text.h"
#include "viewer/startup.h"

namespace qv {

namespace {

// A run ended (a signal) before every index was rebuilt: the program log, and
// in a batch run the console, say which were not, and of one whose old index
// was deleted that it is gone - never that it was rebuilt. Task is the task
// under way; the tasks after it up to Last were not begun.
class IndexesNotRebuiltOnEnd {
  public:
    IndexesNotRebuiltOnEnd(const int& Task, int Last) : task_(Task), last_(Last) {}
    // The old index of Task was deleted: it is rebuilt once it is there again.
    void Deleted(int Task) { deleted_.push_back(Task); }
    ~IndexesNotRebuiltOnEnd() {
        // Whether the end unwound the loop or a load gave up for it.
        if (!platform::EndRequested()) return;
        RecreatingIndexes = false;
        // A task before the one under way whose load gave up (its read broken
        // off by a signal) has no index either.
        const int First = deleted_.empty() ? task_ : std::min(deleted_.front(), task_);
        for (int T = First; T <= last_ && T < MAX_TASK_SLOTS; ++T) {
            const std::string Name = TaskIndexFileName(static_cast<uint8_t>(T), true);
            const bool WasDeleted =
                std::find(deleted_.begin(), deleted_.end(), T) != deleted_.end();
            const bool Gone = WasDeleted && !FileExists(Name);
            if (T < task_ && !Gone) continue;
            if (WasDeleted && !Gone) continue;
            const std::string Text =
                "Task " + TaskLabel(static_cast<uint8_t>(T), Options.TaskLetters) + ": " + Name +
                (Gone ? Lang(" was deleted and not rebuilt, the run was ended.",
                             " wurde gel\x94scht und nicht neu erstellt, der Lauf wurde beendet.")
                      : Lang(" was not rebuilt, the run was ended.",
                             " wurde nicht neu erstellt, der Lauf wurde beendet."));
            if (RunEnv.WorkMode == ModeAuto) WriteFailureLine(Text);
            WriteProgramLog(Text, LOG_ERROR);
        }
    }
    IndexesNotRebuiltOnEnd(const IndexesNotRebuiltOnEnd&) = delete;
    IndexesNotRebuiltOnEnd& operator=(const IndexesNotRebuiltOnEnd&) = delete;

  private:
    const int& task_;
    int last_;
    std::vector<int> deleted_;
};

} // namespace

RebuildResult_T RebuildAllIndexes() {
    // Without USE_INDEX every load reads the log from its start: there is no
    // index to rebuild, and -I must not seem to have made one.
    if (!Options.UseIndex) {
        const char* Text = Lang("No index is kept (USE_INDEX is off): there is none to rebuild.",
                                "Es wird kein Index gef\x81hrt (USE_INDEX ist aus): keiner ist "
                                "neu zu erstellen.");
        if (RunEnv.WorkMode == ModeAuto) console::WriteLn(Text);
        WriteProgramLog(Text, LOG_INFO);
        return RebuildResult_T::Done;
    }
    RecreatingIndexes = true;
    WriteProgramLog(Lang("Recreating all index files...", "Neuerstellung aller Indexdateien..."),
                    LOG_INFO);
    RebuildResult_T Result = RebuildResult_T::Done;
    const int Last = Options.BeginCount + Options.MaxTasks - 1;
    int Task = Options.BeginCount;
    IndexesNotRebuiltOnEnd NameUnbuilt(Task, Last);
    for (; Task <= Last && Task < MAX_TASK_SLOTS; ++Task) {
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
        platform::ThrowIfEndRequested(); // an index is not deleted to be left unbuilt
        const bool OldKept = !ReindexTask(static_cast<uint8_t>(Task));
        NameUnbuilt.Deleted(Task);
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
