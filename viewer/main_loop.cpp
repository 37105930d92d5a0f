#include "viewer/main_loop.h"

#include <string>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/log_cutting.h"
#include "output/report.h"
#include "output/statistics.h"
#include "platform/end_request.h"
#include "viewer/date_dialog.h"
#include "viewer/day_task_dialogs.h"
#include "viewer/detail_views.h"
#include "viewer/log_archive.h"
#include "viewer/log_viewer.h"
#include "viewer/main_window.h"
#include "viewer/rebuild_indexes.h"
#include "viewer/report_dialogs.h"
#include "viewer/saved_settings.h"
#include "viewer/session_list.h"
#include "viewer/session_search.h"
#include "viewer/viewer_state.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

ListPosition_T OtherSide{1, 1};

ListPosition_T SideStart() {
    return ListPosition_T{ListSide == SIDE_INBOUND ? 1 : static_cast<int32_t>(InboundCount + 1), 1};
}

int ServeSessionList();

// The list's quit and the terminate semaphore: with SAVE_LAST the position
// is kept for the next start. Ended by the semaphore nobody is there to
// answer a box: a failure to save goes to the program log.
void SaveOnOrderlyEnd() {
    if (!Options.SaveLast) return;
    if (!TerminateRequested) {
        SaveSettings();
        return;
    }
    if (const std::string Problem = SaveSettingsProblem(); !Problem.empty())
        WriteProgramLog(Problem, LOG_ERROR);
}

bool ReloadThroughIndex() {
    return Options.MixTasks || Options.MailerLogPerMonth;
}

void DayMoved(ReloadFlags_T& Flags) {
    Flags.DayChanged = true;
    if (ReloadThroughIndex()) Flags.FullReload = true;
}

bool Load(const ReloadFlags_T& Flags) {
    // Cleared as the load starts: a request raised while it runs must survive
    // until the list acts on it.
    RereadRequested = false;
    ReindexRequested = false;
    LoadResult_T Result;
    if (Options.MixTasks)
        Result = LoadDay(NO_TASK);
    else if (Flags.FullReload)
        Result = LoadDay(Options.CurrentTask);
    else
        Result = ReloadDay(Options.CurrentTask);
    return Result != LoadResult_T::Fatal;
}

} // namespace

bool RunListCommand(int32_t Code, ReloadFlags_T& Flags) {
    switch (Code) {
    case CMD_SWITCH_SIDE:
        ListSide = ListSide == SIDE_INBOUND ? SIDE_OUTBOUND : SIDE_INBOUND;
        if (OtherSide == ListPosition_T{1, 1}) {
            OtherSide = ListPos;
            ListPos = SideStart();
        } else {
            std::swap(OtherSide, ListPos);
        }
        break;
    case CMD_TASK_DIALOG: {
        uint8_t Task = Options.CurrentTask;
        if (TaskDialog(Task) == 2) Flags.FullReload = true;
        Options.CurrentTask = Task;
        break;
    }
    case CMD_DATE_DIALOG:
        if (DateDialog(ViewDate.Day, ViewDate.Month, ViewDate.Year)) DayMoved(Flags);
        break;
    case CMD_REREAD:
        if (IsYesterday(ViewDate.Day, ViewDate.Month, ViewDate.Year)) ViewDate = GetToday();
        Flags.FullReload = true;
        break;
    case CMD_VIEW_LOG: {
        LogChooserTop = LogChooserCursor = 1;
        // Each chosen log is shown, and the chooser comes back, until it is
        // left without a choice.
        for (;;) {
            std::string Path;
            ChooseLogFile(Path);
            if (Path.empty()) break;
            RunLogViewer(Path, Path, 0, VIEW_LOG_FILE, LOG_TYPE_DETECT);
        }
        break;
    }
    case CMD_REINDEX_TASK:
        ReindexTask(Options.CurrentTask);
        Flags.FullReload = true;
        break;
    case CMD_NEXT_DAY:
        if (!IsToday(ViewDate.Day, ViewDate.Month, ViewDate.Year)) {
            IncDate(ViewDate);
            DayMoved(Flags);
        }
        break;
    case CMD_PREV_DAY:
        DecDate(ViewDate);
        DayMoved(Flags);
        break;
    case CMD_NEXT_TASK:
        if (Options.MultiLine && Options.CurrentTask < Options.BeginCount + Options.MaxTasks - 1) {
            ++Options.CurrentTask;
            Flags.FullReload = true;
            TaskSearchUp = true;
        }
        break;
    case CMD_PREV_TASK:
        if (Options.MultiLine && Options.CurrentTask > Options.BeginCount) {
            --Options.CurrentTask;
            Flags.FullReload = true;
            TaskSearchDown = true;
        }
        break;
    case CMD_MIX_TASKS:
        Flags.FullReload = true;
        Options.CurrentTask = Options.BeginCount;
        break;
    case CMD_TODAY:
        ViewDate = GetToday();
        DayMoved(Flags);
        break;
    case CMD_SEARCH:
        SearchCommand();
        break;
    case CMD_CLEAR_FILTER:
        ClearSearchFilter();
        break;
    case CMD_SESSION_KIND:
        NextSessionKind();
        break;
    case CMD_LIST_KIND:
        ToggleListKind();
        ListPos = SideStart();
        ApplySearch(false);
        break;
    case CMD_REBUILD_ALL: {
        const uint8_t Task = Options.CurrentTask;
        const RebuildResult_T Done = RebuildAllIndexes();
        Options.CurrentTask = Task;
        Flags.FullReload = true;
        if (Done == RebuildResult_T::Fatal) return false;
        break;
    }
    case CMD_RELOAD:
        Flags.FullReload = true;
        break;
    case CMD_REPORT:
        // The run loads other days and tasks; the list's own day comes back.
        if (RunReport(MakeOutputEnv()).Reload) Flags.FullReload = true;
        break;
    case CMD_STATISTICS:
        if (RunStatistics(STAT_ONE_DAY, MakeOutputEnv()).Reload) Flags.FullReload = true;
        break;
    default:
        break;
    }
    return true;
}

namespace {

enum class BatchStep_T : uint8_t { Report, Statistics, Cut };

// A batch run ended by a signal names the steps it did not do or finish (the
// report names its tasks itself), so that cron's mail tells more than the
// exit code.
void SayBatchStepsNotDone(BatchStep_T Ended) {
    const auto Say = [](const char* Text) {
        WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    };
    // The statistics under way named themselves.
    if (Options.BatchStatistics && Ended < BatchStep_T::Statistics)
        SayStatisticsNotMade(BatchStatisticsKinds(), 0, false);
    if (Options.BatchCut && Ended == BatchStep_T::Cut)
        Say(Lang("The cut of the logs was not finished: the run was ended.",
                 "Das K\x81rzen der Logs wurde nicht fertig: der Lauf wurde beendet."));
    if (Options.BatchCut && Ended < BatchStep_T::Cut)
        Say(Lang("No log was cut: the run was ended.",
                 "Kein Log wurde gek\x81rzt: der Lauf wurde beendet."));
}

} // namespace

BatchResult_T RunBatchWork() {
    BatchResult_T Result;
    if (!Options.BatchReport && !Options.BatchStatistics && !Options.BatchCut) return Result;
    Result.Ran = true;
    const OutputEnv_T Env = MakeOutputEnv();
    BatchStep_T Step = BatchStep_T::Report;
    try {
        if (Options.BatchReport && RunReport(Env).Failed) Result.Failed = true;
        Step = BatchStep_T::Statistics;
        if (Options.BatchStatistics && RunBatchStatistics(Env).Failed) Result.Failed = true;
        Step = BatchStep_T::Cut;
        if (Options.BatchCut) {
            CutHooks_T Hooks;
            Hooks.MoveLogsToArchive = MoveLogsToArchive;
            if (CutLogs(Hooks, ViewDate.Month, GetToday()).Failed) Result.Failed = true;
        }
    } catch (const platform::EndOfRun&) {
        SayBatchStepsNotDone(Step);
        throw;
    }
    // A signal after the last safe point: the work is done, the run still
    // ends with 128 + the signal (viewer/shutdown.h).
    return Result;
}

int RunInteractiveLoop() {
    try {
        return ServeSessionList();
    } catch (const platform::EndOfRun&) {
        // The terminate semaphore acted on in a dialog or a view ends the
        // loop as orderly as a quit in the list; a signal does not save.
        if (TerminateRequested) SaveOnOrderlyEnd();
        throw;
    }
}

namespace {

int ServeSessionList() {
    ReloadFlags_T Flags{true, false};
    TakePendingDayAndTask();
    if (Options.StartInOutbound) ListSide = SIDE_OUTBOUND;
    for (;;) {
        if (!Load(Flags)) return 1;
        // The task and date as loaded: no reading status was shown when the
        // task's log is missing, and a fallback may have changed the task.
        DrawStateWindow();
        Flags = ReloadFlags_T{};
        ListPos = SideStart();
        bool OpenAtEnd =
            Options.StartAtBottom && IsToday(ViewDate.Day, ViewDate.Month, ViewDate.Year);
        TaskSearchUp = TaskSearchDown = false;
        ApplySearch(false);
        // After the search: the saved position is one in the list as it was
        // shown, filtered or not.
        TakePendingPosition(ListPos);
        OtherSide = SideStart();
        for (;;) {
            ResumeListWatchers();
            const int32_t Code = ListSide == SIDE_INBOUND
                                     ? ShowSessionList(1, InboundCount, OpenAtEnd)
                                     : ShowSessionList(InboundCount + 1, SessionCount, OpenAtEnd);
            OpenAtEnd = false;
            PauseListWatchers();
            if (Code > 0) {
                OpenDetailView(static_cast<uint32_t>(Code));
                continue;
            }
            if (Code == CMD_QUIT) {
                SaveOnOrderlyEnd();
                return 0;
            }
            if (!RunListCommand(Code, Flags)) return 1;
            if (!Flags.FullReload && !Flags.DayChanged) continue;
            // Without an open log (the task's log is missing) there is nothing
            // to position: the day is loaded afresh, which shows it empty
            // instead of ending the program.
            if (!Flags.FullReload && !DayLog.Log.IsOpen()) Flags.FullReload = true;
            if (!Flags.FullReload && PositionLogAtDay(false, false) == LoadResult_T::Fatal)
                return 1;
            break;
        }
    }
}

} // namespace

} // namespace qv
