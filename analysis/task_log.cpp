#include "analysis/task_log.h"

#include <algorithm>
#include <cstring>

#include "analysis/log_reader.h"
#include "analysis/task_log_check.h"
#include "config/config_records.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/path_macros.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv {

std::array<uint8_t, 50> LogMissingReported{};
uint8_t PrevTask = 255;
bool TaskSearchUp = false;
bool TaskSearchDown = false;
bool StatisticsRun = false;
bool RecreatingIndexes = false;

std::string TaskMailerLogName(uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS) {
        return {};
    }
    return ExpandMonthMacro(TaskCfg[Task].MailerLog, Month);
}

std::string TaskBbsLogName(uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS) {
        return {};
    }
    return ExpandMonthMacro(TaskCfg[Task].BbsLog, Month);
}

void ReportLogNotFound(std::string_view Name, int AltXExitCode) {
    const std::string Path(Name);
    std::string quoted = "\"" + Path + "\"";
    const LogCheck_T Check = CheckLogFile(Path);
    // A log that is there but may not be read (its rights) is no missing log:
    // the sysop must look at the rights, not at the path, and is told the
    // reason the system gave.
    if (Check.Use != LogUse_T::Missing) {
        const std::string Why = Check.Errno != 0
                                    ? std::string("\r(") + std::strerror(Check.Errno) + ")"
                                    : std::string();
        if (RunEnv.German) {
            ShowMessage("Kann das Logfile\r" + quoted + "\rnicht lesen." + Why, AltXExitCode);
        } else {
            ShowMessage("Unable to read the logfile\r" + quoted + Why, AltXExitCode);
        }
        WriteProgramLog(Path + " " +
                            (Check.Use == LogUse_T::Usable
                                 ? Lang("cannot be read", "kann nicht gelesen werden")
                                 : LogCheckReason(Check)),
                        '!');
        return;
    }
    if (RunEnv.German) {
        ShowMessage("Kann das Logfile\r" + quoted + "\rnicht finden.", AltXExitCode);
    } else {
        ShowMessage("Unable to find the logfile\r" + quoted, AltXExitCode);
    }
    WriteProgramLog(Path + Lang(" not found", " nicht gefunden"), '!');
}

void ReportTaskLogProblem(uint8_t Task, uint16_t Month, bool Bbs) {
    const LogCheck_T Check = Bbs ? CheckTaskBbsLog(Task, Month) : CheckTaskMailerLog(Task, Month);
    if (Check.Use != LogUse_T::UnknownType && Check.Use != LogUse_T::UnknownBbsType) {
        ReportLogNotFound(Bbs ? TaskBbsLogName(Task, Month) : TaskMailerLogName(Task, Month));
        return;
    }
    // Read with no grammar the log would give a day without a call, or
    // callers without a name.
    const std::string Text =
        "Task " + std::to_string(Task) +
        (Bbs ? Lang(": unknown BBS code (BBS), its log is not read.",
                    ": unbekannter BBS-Code (BBS), sein Log wird nicht gelesen.")
             : Lang(": unknown mailer code (MAILER), its log is not read.",
                    ": unbekannter Mailer-Code (MAILER), sein Log wird nicht gelesen."));
    ShowMessage(Text);
    WriteProgramLog(Text, '!');
}

namespace {

bool TryOpen(LogReader& Log, uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS || TaskCfg[Task].MailerType >= MAILER_TYPE_COUNT) return false;
    std::string name = TaskMailerLogName(Task, Month);
    return !name.empty() && Log.Open(name);
}

void ReportOnce(uint8_t Task, uint16_t Month) {
    if (Task < LogMissingReported.size() && !LogMissingReported[Task]) {
        LogMissingReported[Task] = 1;
        ReportTaskLogProblem(Task, Month);
    }
}

} // namespace

bool OpenTaskMailerLog(LogReader& Log, uint8_t Task, uint16_t Month) {
    if (TryOpen(Log, Task, Month)) {
        return true;
    }
    ReportOnce(Task, Month);
    return false;
}

bool OpenTaskBbsLog(LogReader& Log, uint8_t Task, uint16_t Month) {
    if (Task >= MAX_TASK_SLOTS || TaskCfg[Task].BbsType >= BBS_TYPE_COUNT) return false;
    const std::string Name = TaskBbsLogName(Task, Month);
    return !Name.empty() && Log.Open(Name);
}

bool OpenTaskLogWithFallback(LogReader& Log, uint8_t& Task, uint16_t Month) {
    if (TryOpen(Log, Task, Month)) {
        PrevTask = Task;
        return true;
    }
    const uint8_t entry = Task;
    const int first = Options.BeginCount;
    const int last =
        std::min(int(Options.BeginCount) + int(Options.MaxTasks) - 1, MAX_TASK_SLOTS - 1);
    if (TaskSearchUp) {
        for (int t = entry; t <= last; ++t) {
            if (TryOpen(Log, uint8_t(t), Month)) {
                Task = uint8_t(t);
                PrevTask = Task;
                return true;
            }
        }
    }
    if (TaskSearchDown) {
        // Counted in int: a range that starts at task 0 must end there.
        for (int t = entry; t >= first; --t) {
            if (TryOpen(Log, uint8_t(t), Month)) {
                Task = uint8_t(t);
                PrevTask = Task;
                return true;
            }
        }
    }
    Task = entry;
    ReportOnce(Task, Month);
    if (PrevTask == 255 || RecreatingIndexes || Options.MixTasks || StatisticsRun ||
        Options.AllTasksSeparate || RunEnv.WorkMode == ModeAuto) {
        return false;
    }
    // The task shown before is tried once; when its log opens it stays the
    // one to come back to, so the next missing log falls back to it as well.
    Task = PrevTask;
    PrevTask = 255;
    if (!TryOpen(Log, Task, Month)) {
        return false;
    }
    PrevTask = Task;
    return true;
}

} // namespace qv
