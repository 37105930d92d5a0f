#include "output/statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/dat_file.h"
#include "analysis/day_loader.h"
#include "analysis/log_linking.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "foundation/date_format.h"
#include "foundation/dates.h"
#include "foundation/message_box.h"
#include "foundation/money.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/wide_int.h"
#include "output/output_run.h"
#include "output/template_file.h"
#include "output/template_vars.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

namespace {

constexpr std::string_view DESC = "@DESC@";
constexpr std::string_view DATA = "@DATA@";
constexpr size_t STAT_TEXT_LEN = 6;

int LastTaskOfRange() {
    return Options.BeginCount + std::max<int>(Options.MaxTasks, 1) - 1;
}

std::string OneDecimal(double Value) {
    return FormatMoney(Value, 1, 1).substr(0, STAT_TEXT_LEN);
}

std::string UseOfCapacity(int64_t Seconds, int64_t DayTasks) {
    if (Options.MinutesOnline <= 0 || DayTasks <= 0) return "0.0";
    return OneDecimal(double(Seconds) / Options.MinutesOnline / double(DayTasks));
}

std::string Percent(int64_t Part, int64_t Whole) {
    if (Whole <= 0) return "0.0";
    return OneDecimal(double(Part) * 100.0 / double(Whole));
}

// A rate of 64-bit counters over at least a second fits 64 bits.
int64_t Rate(int64_t Bytes, int64_t Seconds) {
    return HeldInt64(BytesPerSecond(Bytes, Seconds));
}

void TakeCounters(const TaskStat_T& S) {
    StatValues_T& V = StatValues;
    V.TimeIn = S.OnlineSecondsIn;
    V.TimeOut = S.OnlineSecondsOut;
    V.TimeUser = S.OnlineSecondsUser;
    V.CountIn = S.CallsIn;
    V.CountOut = S.CallsOut;
    V.CountUser = S.OnlineUsers;
    V.ErrIn = S.ErrorsIn;
    V.ErrOut = S.ErrorsOut;
    V.FCountIn = S.FilesRecv;
    V.FCountOut = S.FilesSent;
    V.FSizeIn = S.BytesRecv;
    V.FSizeOut = S.BytesSent;
    V.CostIn = S.CostIn;
    V.CostOut = S.CostOut;
}

// The figures derived from the counters, as every block shows them.
void FinishStatValues(std::string StatTask) {
    StatValues_T& V = StatValues;
    V.AvTimeIn = V.CountIn > 0 ? V.TimeIn / V.CountIn : 0;
    V.AvTimeOut = V.CountOut > 0 ? V.TimeOut / V.CountOut : 0;
    V.AvTimeUser = V.CountUser > 0 ? V.TimeUser / V.CountUser : 0;
    V.UocIn = UseOfCapacity(V.TimeIn, V.DayTasks);
    V.UocOut = UseOfCapacity(V.TimeOut, V.DayTasks);
    V.UocUser = UseOfCapacity(V.TimeUser, V.DayTasks);
    V.PartUser = V.CountIn > 0 ? double(V.CountUser) * 100.0 / double(V.CountIn) : 0.0;
    V.ErrPctIn = Percent(V.ErrIn, V.CountIn);
    V.ErrPctOut = Percent(V.ErrOut, V.CountOut);
    V.StatTask = std::move(StatTask);
}

class StatisticsWriter {
  public:
    StatisticsWriter(const std::vector<std::string>& Lines, TemplateContext_T Ctx, uint8_t Task,
                     uint16_t Days)
        : L_(Lines), Ctx_(Ctx), Task_(Task), Days_(Days) {}

    std::string Build() {
        StatValues.StatDate = StatDateText(ViewDate, Days_);
        size_t At = 0;
        for (; At < L_.size() && !StartsWithMarker(L_[At], DATA); ++At)
            WriteIfDesc(L_[At]);
        const size_t DataStart = At;
        SetTotalStatValues(Task_, Days_);
        size_t After = WriteDataBlock(DataStart);
        if (Task_ == NO_TASK && Options.MultiLine && Options.MaxTasks > 1 && Options.DetailedStat) {
            for (int T = Options.BeginCount; T <= LastTaskOfRange() && T < MAX_TASK_SLOTS; ++T) {
                SetTaskStatValues(static_cast<uint8_t>(T), Days_);
                if (Options.ShowEmptyStat || TaskStats[T].CallsIn + TaskStats[T].CallsOut > 0)
                    WriteDataBlock(DataStart);
            }
        }
        for (; After < L_.size() && !StartsWithMarker(L_[After], DATA); ++After)
            WriteIfDesc(L_[After]);
        return std::move(Out_);
    }

  private:
    void WriteIfDesc(const std::string& Line) {
        if (StartsWithMarker(Line, DESC))
            AddLine(Out_, ExpandTemplateLine(std::string_view(Line).substr(DESC.size()), Ctx_));
    }

    // The @DATA@ lines from Start up to the next @DESC@ line; returns where
    // the block ended.
    size_t WriteDataBlock(size_t Start) {
        size_t J = Start;
        for (; J < L_.size() && !StartsWithMarker(L_[J], DESC); ++J)
            if (StartsWithMarker(L_[J], DATA))
                AddLine(Out_,
                        ExpandTemplateLine(std::string_view(L_[J]).substr(DATA.size()), Ctx_));
        return J;
    }

    const std::vector<std::string>& L_;
    TemplateContext_T Ctx_;
    uint8_t Task_;
    uint16_t Days_;
    std::string Out_;
};

} // namespace

uint16_t DaysOfMonthPeriod(const Date_T& Day) {
    static constexpr uint16_t Lengths[] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
    // Lengths[m - 1] is the length of the month before month m.
    const uint16_t Month = std::clamp<uint16_t>(Day.Month, 1, 12);
    uint16_t Before = Lengths[Month - 1];
    if (Month == 3 && Day.Year % 4 == 0) Before = 29;
    return std::max(Before, Day.Day);
}

std::string StatDateText(const Date_T& Last, uint16_t Days) {
    const std::string LastText = FormatDate(Last, CfgStrings.DateFormat, RunEnv.German);
    if (Days <= 1) return LastText;
    Date_T First = Last;
    for (uint16_t I = 1; I < Days; ++I)
        DecDate(First);
    return FormatDate(First, CfgStrings.DateFormat, RunEnv.German) + " - " + LastText;
}

void SetTotalStatValues(uint8_t Task, uint16_t Days) {
    TakeCounters(TotalStats);
    StatValues_T& V = StatValues;
    const int64_t Tasks = Task == NO_TASK ? std::max<int>(Options.MaxTasks, 1) : 1;
    V.DayTasks = Tasks * Days;
    V.FCpsIn = Rate(TotalStats.BytesRecv, TotalStats.RecvSeconds);
    V.FCpsOut = Rate(TotalStats.BytesSent, TotalStats.SendSeconds);
    FinishStatValues(Task == NO_TASK ? TaskRangeText(false) : std::to_string(Task));
}

void SetTaskStatValues(uint8_t Task, uint16_t Days) {
    const TaskStat_T& S = TaskStats[Task % MAX_TASK_SLOTS];
    TakeCounters(S);
    StatValues_T& V = StatValues;
    V.DayTasks = Days;
    // Cut as the total's and the report's rates are: the same task and day
    // show one figure wherever it is written.
    V.FCpsIn = Rate(S.BytesRecv, S.RecvSeconds);
    V.FCpsOut = Rate(S.BytesSent, S.SendSeconds);
    FinishStatValues(std::to_string(Task));
}

std::string BuildStatisticsText(const std::vector<std::string>& Template, uint8_t Task,
                                uint16_t Days, const ReportRecipient_T* Recipient, Output_T Kind,
                                const std::string& Pid) {
    TemplateContext_T Ctx;
    Ctx.Kind = RepStat_t::Stat;
    Ctx.Recipient = Kind == Outp_NM ? Recipient : nullptr;
    Ctx.Output = Kind;
    Ctx.Task = Task;
    Ctx.Pid = Pid;
    return StatisticsWriter(Template, Ctx, Task, Days).Build();
}

Delivery_T StatisticsForTask(uint8_t Task, uint16_t Days, Output_T Kind, const OutputEnv_T& Env) {
    const LoadResult_T Loaded = LoadPeriod(Task, Days);
    if (Loaded == LoadResult_T::Fatal) return Delivery_T::Failed;
    // Statistics of no log at all would count nothing as a quiet period.
    if (Loaded == LoadResult_T::NoLog) {
        const char* Text = Lang("No statistics: no mailer log could be read.",
                                "Keine Statistik: kein Mailer-Log konnte gelesen werden.");
        ShowMessage(Text);
        WriteProgramLog(Text, LOG_ERROR);
        return Delivery_T::Failed;
    }
    return SendToEachRecipient(Kind, [&](const ReportRecipient_T* Recipient) {
        OutputJob_T Job;
        Job.Kind = Kind;
        Job.Task = Task;
        Job.Recipient = Recipient;
        Job.NmSubject = CfgStrings.StatNmSubj;
        Job.EmSubject = CfgStrings.StatEmSubj;
        Job.TextName = CfgStrings.StatistText;
        Job.Title = Lang("Statistics:", "Statistik:");
        return MakeAndSend(
            CfgStrings.StatistTemplate, DAT_STATISTICS_TEMPLATE, std::move(Job),
            [&](const std::vector<std::string>& Lines) {
                return BuildStatisticsText(Lines, Task, Days, Recipient, Kind, Env.Pid);
            },
            Env);
    });
}

OutputRunResult_T RunStatistics(Stat_T Period, const OutputEnv_T& Env) {
    OutputRunResult_T Result;
    const bool Batch = RunEnv.WorkMode == ModeAuto;
    uint16_t Days = 1;
    Output_T Kind = OutputFromCode(Options.StatOutput);
    if (Batch) {
        if (Options.StatDays != NOT_SET_INT && Options.StatDays > 0)
            Days = static_cast<uint16_t>(Options.StatDays);
        else if (Period == STAT_WEEKLY)
            Days = 7;
        else if (Period == STAT_MONTHLY)
            Days = DaysOfMonthPeriod(ViewDate);
    } else {
        Days = Env.Ui.ChooseDays ? Env.Ui.ChooseDays() : 0;
        if (Days == 0) return Result;
        if (!Env.Ui.ChooseKind || !Env.Ui.ChooseKind(Lang("statistics", "Statistik"), Kind))
            return Result;
        if (const uint8_t Code = CodeFromOutput(Kind)) Options.StatOutput = Code;
    }
    Result.Done = true;
    Result.Reload = true;
    std::string What;
    if (Batch && Period == STAT_WEEKLY && Options.StatDays == NOT_SET_INT)
        What = Lang(" last week)", " letzte Woche)");
    else if (Batch && Period == STAT_MONTHLY && Options.StatDays == NOT_SET_INT)
        What = Lang(" last month)", " letzter Monat)");
    else
        What = Lang(" last ", " die letzten ") + std::to_string(Days) + Lang(" days)", " Tage)");
    WriteProgramLog(Lang("Creating statistics (", "Erstelle Statistik (") + OutputKindWords(Kind) +
                        What,
                    LOG_INFO);

    StatisticsRun = true;
    const Delivery_T Outcome =
        StatisticsForTask(Options.MultiLine ? NO_TASK : Options.CurrentTask, Days, Kind, Env);
    StatisticsRun = false;
    const bool LogsMissing = Outcome == Delivery_T::Delivered && DayLog.LogsMissing > 0;
    const bool CallsMissing =
        Outcome == Delivery_T::Delivered && (DayLog.LogsMisread > 0 || DayLog.CallsLeftOut);
    const bool BbsMissing = Outcome == Delivery_T::Delivered && BbsLogsUnread > 0;

    Result.Failed = Outcome == Delivery_T::Failed || LogsMissing || CallsMissing || BbsMissing;
    if (Result.Failed) {
        const char* Text =
            LogsMissing
                ? Lang("The statistics lack the calls of a task whose log could not be read.",
                       "Der Statistik fehlen die Anrufe eines Tasks, dessen Log nicht "
                       "lesbar war.")
            : CallsMissing
                ? Lang("The statistics lack calls that were not recognised or not read.",
                       "Der Statistik fehlen Anrufe, die nicht erkannt oder nicht gelesen wurden.")
            : BbsMissing
                ? Lang("The statistics lack the callers of a BBS log that could not be read.",
                       "Der Statistik fehlen die Anrufer eines BBS-Logs, das nicht lesbar war.")
                : Lang("The statistics could not be created.",
                       "Die Statistik konnte nicht erstellt werden.");
        if (Batch) WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    } else if (Batch) {
        console::WriteLn(
            Lang("The statistics have been created.", "Die Statistik wurde erstellt."));
        console::WriteLn();
    }
    return Result;
}

std::vector<Stat_T> BatchStatisticsKinds() {
    std::vector<Stat_T> Kinds;
    if (Options.WeeklyStatOn != 0 &&
        GetWeekday(ViewDate.Day, ViewDate.Month, ViewDate.Year) == Options.WeeklyStatOn)
        Kinds.push_back(STAT_WEEKLY);
    if ((Options.MonthlyStatOn != 0 && Options.MonthlyStatOn == ViewDate.Day) ||
        (Options.MonthlyStatOn == 100 &&
         IsLastDayOfMonth(ViewDate.Day, ViewDate.Month, ViewDate.Year)))
        Kinds.push_back(STAT_MONTHLY);
    if (Options.DailyStatAlways || Kinds.empty()) Kinds.push_back(STAT_ONE_DAY);
    return Kinds;
}

void SayStatisticsNotMade(const std::vector<Stat_T>& Kinds, size_t From, bool Begun) {
    for (size_t I = From; I < Kinds.size(); ++I) {
        const char* English = Kinds[I] == STAT_WEEKLY    ? "weekly"
                              : Kinds[I] == STAT_MONTHLY ? "monthly"
                                                         : "daily";
        const char* German = Kinds[I] == STAT_WEEKLY    ? "Wochenstatistik"
                             : Kinds[I] == STAT_MONTHLY ? "Monatsstatistik"
                                                        : "Tagesstatistik";
        const bool Unfinished = I == From && Begun;
        const std::string Text =
            RunEnv.German
                ? (Unfinished ? "Die " + std::string(German) +
                                    " wurde nicht fertig: der Lauf wurde beendet."
                              : "Keine " + std::string(German) + ": der Lauf wurde beendet.")
                : (Unfinished ? "The " + std::string(English) +
                                    " statistics were not finished: the run was ended."
                              : "No " + std::string(English) + " statistics: the run was ended.");
        WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    }
}

OutputRunResult_T RunBatchStatistics(const OutputEnv_T& Env) {
    OutputRunResult_T All;
    const std::vector<Stat_T> Kinds = BatchStatisticsKinds();
    size_t Making = 0;
    try {
        for (; Making < Kinds.size(); ++Making) {
            const OutputRunResult_T One = RunStatistics(Kinds[Making], Env);
            All.Done = All.Done || One.Done;
            All.Failed = All.Failed || One.Failed;
        }
    } catch (const platform::EndOfRun&) {
        // Ended by a signal: the one under way and those after it are named,
        // so that cron's mail tells which statistics are missing.
        SayStatisticsNotMade(Kinds, Making, true);
        throw;
    }
    return All;
}

} // namespace qv
