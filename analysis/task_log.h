#pragma once
// Opening the mailer log of a task, and what happens when it is missing: it is
// reported once per task and run, and while the user steps through the tasks
// the neighbouring tasks or the task shown before are tried.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/message_box.h"

namespace qv {

class LogReader;

// The missing log of a task was reported in this run (cleared at start-up).
extern std::array<uint8_t, 50> LogMissingReported;
// The task whose mailer log was opened last; 255 = none.
extern uint8_t PrevTask;
// Set by the next-task and previous-task commands: a missing log makes the
// search go on in that direction.
extern bool TaskSearchUp;
extern bool TaskSearchDown;
// Loads that cover many tasks or days never fall back to the task shown
// before.
extern bool StatisticsRun;
extern bool RecreatingIndexes;

// The mailer log of Task for the month of the loaded day.
std::string TaskMailerLogName(uint8_t Task, uint16_t Month);
// The BBS log named by Task's BBS_LOG line for that month.
std::string TaskBbsLogName(uint8_t Task, uint16_t Month);

// "Unable to find the logfile" with the name, and the program-log line. A
// log whose absence ends the program passes ALTX_EXIT_FATAL.
void ReportLogNotFound(std::string_view Name, int AltXExitCode = 0);

// Why Task's mailer log (Bbs: its BBS log) for Month cannot be read
// (missing, unreadable, an unknown MAILER or BBS code): a message and a "!"
// program-log line.
void ReportTaskLogProblem(uint8_t Task, uint16_t Month, bool Bbs = false);

// Opens the current task's log; reports a missing log once.
bool OpenTaskMailerLog(LogReader& Log, uint8_t Task, uint16_t Month);
// Opens the BBS log of Task's BBS_LOG line, as the mailer log is opened: a
// BBS code that names no kind this program reads leaves it unopened, since
// none of its callers could be found in it. Nothing is reported.
bool OpenTaskBbsLog(LogReader& Log, uint8_t Task, uint16_t Month);
// Opens Task's log, else searches up or down (TaskSearchUp/Down) through the
// task range, else (interactive single-task loads only) falls back to the
// task shown before. Task names the task whose log was opened, and PrevTask
// too: the next missing log falls back to it again.
bool OpenTaskLogWithFallback(LogReader& Log, uint8_t& Task, uint16_t Month);

} // namespace qv
