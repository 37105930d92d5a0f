#pragma once
// Statistics: the calls of a period of days summed per task and for all
// tasks, written through a template (see output/templates/STATIST.TPL) and
// delivered like a report. The batch run picks the weekly, monthly and daily
// statistics by the configured days.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/date.h"
#include "output/report.h"
#include "output/send_output.h"

namespace qv {

enum Stat_T : uint8_t { STAT_WEEKLY = 0, STAT_MONTHLY = 1, STAT_ONE_DAY = 2 };

// The days of a monthly statistics on the viewed day: the length of the
// month before, or the day of the month when that is larger.
uint16_t DaysOfMonthPeriod(const Date_T& Day);

// "DD.MM.YYYY" of the viewed day, or "first - last" for more than one day.
std::string StatDateText(const Date_T& Last, uint16_t Days);

// Fill StatValues from TotalStats (Task NO_TASK: all tasks of the range) or
// from one task's counters, then the derived figures.
void SetTotalStatValues(uint8_t Task, uint16_t Days);
void SetTaskStatValues(uint8_t Task, uint16_t Days);

// The statistics text of the loaded period from the template lines.
std::string BuildStatisticsText(const std::vector<std::string>& Template, uint8_t Task,
                                uint16_t Days, const ReportRecipient_T* Recipient, Output_T Kind,
                                const std::string& Pid);

Delivery_T StatisticsForTask(uint8_t Task, uint16_t Days, Output_T Kind, const OutputEnv_T& Env);

// One run for Period; batch mode takes the days and the kind from the
// options, interactive mode asks.
OutputRunResult_T RunStatistics(Stat_T Period, const OutputEnv_T& Env);

// The batch statistics of the viewed day, in the order they are made:
// weekly on WEEKLY_STAT_ON, monthly on MONTHLY_STAT_ON, daily when
// DAILY_STAT_ALWAYS or neither is due.
std::vector<Stat_T> BatchStatisticsKinds();
OutputRunResult_T RunBatchStatistics(const OutputEnv_T& Env);

// A batch run ended by a signal: "No daily statistics: the run was ended."
// for Kinds from From on (the first "... were not finished" when Begun), on
// the console (standard error too) and as "!" program-log lines.
void SayStatisticsNotMade(const std::vector<Stat_T>& Kinds, size_t From, bool Begun);

} // namespace qv
