/*
 * Makes the report of a day's calls from a template, for one task, for all tasks mixed, or for
 * each task in turn. RunReport settles scope and output kind, sets the task options to match and
 * calls ReportForTask, which loads the day, refuses it when calls or callers are missing, and has
 * MakeAndSend build and deliver a text per recipient. MakeAndSend calls back into BuildReportText,
 * where ReportWriter walks the template. The session tables, the file table and DayLog are shared
 * globals, so a text has to be built while its day is still loaded.
 */
#include "output/report.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "analysis/dat_file.h"
#include "analysis/day_loader.h"
#include "analysis/file_list.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "analysis/task_log_check.h"
#include "foundation/message_box.h"
#include "foundation/numbers.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "output/output_run.h"
#include "output/template_file.h"
#include "output/template_vars.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv {

namespace {

constexpr std::string_view DESC = "@DESC@";
constexpr std::string_view INBOUND = "@INBOUND@";
constexpr std::string_view OUTBOUND = "@OUTBOUND@";
constexpr std::string_view FILE_LIST = "@FILE_LIST@";
// Keeps at least 46 - 40 = 6 columns for the file name; an indent above 46 would wrap the unsigned
// subtraction in WriteFileList.
constexpr size_t MAX_FILE_LIST_INDENT = 40;

// Right-aligned in Width columns; a longer number is written whole.
std::string RightAligned(int64_t Value, size_t Width) {
    const std::string Text = std::to_string(Value);
    // The size is compared first because Width - Text.size() is unsigned and would wrap for a
    // longer number.
    return Text.size() >= Width ? Text : std::string(Width - Text.size(), ' ') + Text;
}

// Walks the template once with the cursor At_, which only moves forward. Sessions count from 1:
// the inbound ones are 1 to InboundCount, the outbound ones follow up to SessionCount. An object
// serves for one Build, which moves the text out.
class ReportWriter {
  public:
    ReportWriter(const std::vector<std::string>& Lines, TemplateContext_T Ctx)
        : L_(Lines), Ctx_(Ctx) {}

    // The template is read as description, inbound block, description, outbound block,
    // description. A template without inbound lines works too: the first WriteBlock then stops at
    // the @OUTBOUND@ line at once and leaves it for the second.
    std::string Build() {
        // Null on a day without sessions; description lines are then expanded with no session.
        const Session_T* First = SessionCount >= 1 ? SessionTable[1].get() : nullptr;
        Ctx_.Session = First;
        WriteDescLines();
        WriteBlock(INBOUND, OUTBOUND, 1, InboundCount);
        // WriteBlock leaves the last connected session in the context. Without this reset the
        // description lines after a block would be expanded with that call instead of the first
        // one.
        Ctx_.Session = First;
        if (WriteDescLines()) {
            WriteBlock(OUTBOUND, INBOUND, InboundCount + 1, SessionCount);
            Ctx_.Session = First;
            WriteDescLines();
        }
        return std::move(Out_);
    }

  private:
    bool AtBlockMarker() const {
        return At_ < L_.size() &&
               (StartsWithMarker(L_[At_], INBOUND) || StartsWithMarker(L_[At_], OUTBOUND));
    }

    // The @DESC@ lines from the current line on; true when they end at a
    // block line, false at the end of the template.
    bool WriteDescLines() {
        // Lines that carry none of the markers are passed over and not written. At a block line
        // the cursor stays put, so WriteBlock starts there.
        for (; At_ < L_.size(); ++At_) {
            if (AtBlockMarker()) return true;
            if (StartsWithMarker(L_[At_], DESC))
                AddLine(Out_,
                        ExpandTemplateLine(std::string_view(L_[At_]).substr(DESC.size()), Ctx_));
        }
        return false;
    }

    // The lines of Own are written for every connected session First..Last;
    // the block ends at a @DESC@ line or a line of Other.
    void WriteBlock(std::string_view Own, std::string_view Other, size_t First, size_t Last) {
        // The template has no lines for this direction here; the cursor is left alone for the next
        // step.
        if (At_ >= L_.size() || StartsWithMarker(L_[At_], Other)) return;
        const size_t Start = At_;
        // With 3 inbound calls of 5, the inbound block runs over 1 to 3 and the outbound one over
        // 4 to 5. Without inbound calls 1 to 0 runs no round, and only the skipping below happens.
        for (size_t I = First; I <= Last; ++I) {
            const Session_T& S = *SessionTable[I];
            if (!S.Connected) continue;
            Ctx_.Session = &S;
            // The whole block is repeated for each call, so two template lines and three connected
            // calls give six lines. Lines without a marker are skipped but do not end the block.
            for (size_t J = Start; J < L_.size(); ++J) {
                const std::string& Line = L_[J];
                if (StartsWithMarker(Line, DESC) || StartsWithMarker(Line, Other)) break;
                if (!StartsWithMarker(Line, Own)) continue;
                const std::string_view Rest = std::string_view(Line).substr(Own.size());
                // Upper-casing ASCII keeps the length, so the position found in the copy also fits
                // Rest. A line with @FILE_LIST@ is replaced by the list: text in front of the
                // marker is not written.
                const size_t ListAt = UpCaseAscii(Rest).find(FILE_LIST);
                if (ListAt != std::string::npos)
                    WriteFileList(S, Rest.substr(ListAt + FILE_LIST.size()));
                else
                    AddLine(Out_, ExpandTemplateLine(Rest, Ctx_));
            }
        }
        // The cursor moves past the block only now, after all calls have read it, and does so even
        // when no call was connected.
        while (At_ < L_.size() && !StartsWithMarker(L_[At_], DESC) &&
               !StartsWithMarker(L_[At_], Other))
            ++At_;
    }

    // The session's files, received first; After is what follows @FILE_LIST@
    // (",n" sets the indent).
    void WriteFileList(const Session_T& S, std::string_view After) {
        size_t Indent = 1;
        if (!After.empty() && After.front() == ',') {
            // ",5" gives an indent of 5 and ",60" is held at 40; 0 or an unset value keeps 1.
            const uint8_t N = StrToByte(After.substr(1));
            if (N != NOT_SET_BYTE && N >= 1) Indent = std::min<size_t>(N, MAX_FILE_LIST_INDENT);
        }
        LogReader* Log = TaskLog(S.Task);
        // A log that does not open or a list that cannot be built costs the report only these file
        // lines; the rest is still written.
        if (!Log || RebuildSessionFileList(S, *Log) != FileListResult_T::Built) {
            ClearFileList();
            return;
        }
        // A deeper indent is taken from the name: Indent - 1 spaces, 8 columns of label and 46 -
        // Indent of name make 53 for every indent, so size and speed stay in line.
        const size_t NameWidth = 46 - Indent;
        for (const transferdir_t Dir : {recv, sent}) {
            const char* Label =
                Dir == recv ? Lang("Recvd.: ", "Empfn.: ") : Lang("Sent  : ", "Gesnd.: ");
            // Entry 0 is not used and FileCount is one past the last entry. The outer loop passes
            // over the table twice to put received files before sent ones.
            for (uint16_t I = 1; I < FileCount && I < FileTable.size(); ++I) {
                const FileEntry_T& F = *FileTable[I];
                if (F.Direction != Dir) continue;
                AddLine(Out_, std::string(Indent - 1, ' ') + Label +
                                  FitToWidthKeepEnd(F.Name, NameWidth) + " " +
                                  RightAligned(F.Size, 10) + "b " + RightAligned(F.Cps, 5) +
                                  " cps");
            }
        }
        ClearFileList();
    }

    // Each task's log is opened once for all the file lists of a report; a
    // day of thousands of calls would otherwise open it thousands of times.
    LogReader* TaskLog(uint8_t Task) {
        std::unique_ptr<LogReader>& Log = Logs_[Task % MAX_TASK_SLOTS];
        if (!Log) {
            Log = std::make_unique<LogReader>();
            // A reader that failed to open stays in its slot, closed. Later calls find it there
            // and get null without trying the same log again.
            if (!OpenTaskMailerLog(*Log, Task % MAX_TASK_SLOTS, ViewDate.Month)) Log->Close();
        }
        return Log->IsOpen() ? Log.get() : nullptr;
    }

    // Refers to the caller's lines, which must outlive the writer.
    const std::vector<std::string>& L_;
    TemplateContext_T Ctx_;
    size_t At_ = 0;
    std::string Out_;
    std::array<std::unique_ptr<LogReader>, MAX_TASK_SLOTS> Logs_;
};

bool HasConnectedSession() {
    for (uint32_t I = 1; I <= SessionCount; ++I)
        if (SessionTable[I]->Connected) return true;
    return false;
}

} // namespace

std::string BuildReportText(const std::vector<std::string>& Template, uint8_t Task,
                            const ReportRecipient_T* Recipient, Output_T Kind,
                            const std::string& Pid) {
    TemplateContext_T Ctx;
    Ctx.Kind = RepStat_t::Rep;
    // Recipient data reaches the template for netmail only. Each call uses a fresh writer, so
    // nothing carries over from one recipient's text to the next.
    Ctx.Recipient = Kind == Outp_NM ? Recipient : nullptr;
    Ctx.Output = Kind;
    Ctx.Task = Task;
    Ctx.Pid = Pid;
    return ReportWriter(Template, Ctx).Build();
}

// Task is a task number, or NO_TASK for the mixed report. The day is loaded once, and the texts
// for all recipients are made from it.
Delivery_T ReportForTask(uint8_t Task, Output_T Kind, const OutputEnv_T& Env) {
    const LoadResult_T Loaded = LoadDay(Task);
    if (Loaded == LoadResult_T::Fatal) return Delivery_T::Failed;
    // A report of a log that could not be read would tell of a day without
    // calls, one without its BBS log of callers without names: it is not
    // made, and not sent.
    // Nor is one of a day read short or as another mailer's log: it would
    // lack calls.
    if (Loaded == LoadResult_T::NoLog ||
        (Task != NO_TASK && (DayLog.LogsMissing > 0 || DayLog.LogsMisread > 0 ||
                             DayLog.CallsLeftOut || BbsLogsUnread > 0))) {
        // Several causes can hold at once, and the first match below is the one named. A mixed
        // report stops here only when no log could be read at all; smaller gaps are left to
        // RunReport, which names them after delivery.
        std::string Text;
        if (Task == NO_TASK) {
            Text = Lang("No report: no mailer log could be read.",
                        "Kein Report: kein Mailer-Log konnte gelesen werden.");
        } else if (DayLog.LogsMisread > 0) {
            Text = Lang("Task ", "Task ") + std::to_string(Task) +
                   Lang(": no report, not one call of its mailer log was recognised (MAILER).",
                        ": kein Report, kein Anruf seines Mailer-Logs wurde erkannt (MAILER).");
        } else if (DayLog.CallsLeftOut) {
            Text = Lang("Task ", "Task ") + std::to_string(Task) +
                   Lang(": no report, its day was not read whole.",
                        ": kein Report, sein Tag wurde nicht ganz gelesen.");
        } else if (Loaded == LoadResult_T::NoLog || DayLog.LogsMissing > 0) {
            // The log is checked again only to word the reason.
            const LogCheck_T Check = CheckTaskMailerLog(Task, ViewDate.Month);
            Text = Lang("Task ", "Task ") + std::to_string(Task) +
                   Lang(": no report, its mailer log cannot be read",
                        ": kein Report, sein Mailer-Log kann nicht gelesen werden");
            // For an unknown type the reason stands without a log name. Otherwise the log is
            // named, and one that passes this check although loading failed is simply said to be
            // unreadable.
            Text += Check.Use == LogUse_T::UnknownType
                        ? ": " + LogCheckReason(Check) + "."
                        : ": " + TaskMailerLogName(Task, ViewDate.Month) + " " +
                              (Check.Usable() ? Lang("cannot be read", "nicht lesbar")
                                              : LogCheckReason(Check)) +
                              ".";
        } else {
            Text = Lang("Task ", "Task ") + std::to_string(Task) +
                   Lang(": no report, its BBS log cannot be read.",
                        ": kein Report, sein BBS-Log kann nicht gelesen werden.");
        }
        ShowMessage(Text);
        WriteProgramLog(Text, LOG_ERROR);
        return Delivery_T::Failed;
    }
    // Cancelled rather than Failed: a quiet day is no error, and RunReport says so in its own
    // words.
    if (!Options.ShowEmptyReport && !HasConnectedSession()) {
        WriteProgramLog(Lang("No connected calls, no report", "Keine Verbindungen, kein Report"),
                        LOG_INFO);
        return Delivery_T::Cancelled;
    }
    // Send is called before SendToEachRecipient returns, so capturing by reference holds.
    // Recipient is null for everything but netmail.
    return SendToEachRecipient(Kind, [&](const ReportRecipient_T* Recipient) {
        OutputJob_T Job;
        Job.Kind = Kind;
        Job.Task = Task;
        Job.Recipient = Recipient;
        Job.NmSubject = CfgStrings.RepNmSubj;
        Job.EmSubject = CfgStrings.RepEmSubj;
        Job.TextName = CfgStrings.ReportText;
        Job.Title = "Report:";
        // A recipient may have a template of its own.
        const std::string& Template = Recipient != nullptr && !Recipient->Text.empty()
                                          ? Recipient->Text
                                          : CfgStrings.ReportTemplate;
        // Template refers to the recipient or the configuration, not to Job, so moving Job leaves
        // it valid.
        return MakeAndSend(
            Template, DAT_REPORT_TEMPLATE, std::move(Job),
            [&](const std::vector<std::string>& Lines) {
                return BuildReportText(Lines, Task, Recipient, Kind, Env.Pid);
            },
            Env);
    });
}

namespace {

// A batch run ended by a signal before every report was made: the reports
// not made are named as the run unwinds, so that cron's mail tells more than
// the exit code. Making is the task whose report is under way (NO_TASK: the
// mixed one); the tasks after it up to Last were not begun.
class ReportsNotMadeOnEnd {
  public:
    // Making is held by reference, so the destructor sees the task the loop has reached, not the
    // one it began with. The variable must therefore be declared before this object.
    ReportsNotMadeOnEnd(const int& Making, int Last) : making_(Making), last_(Last) {}
    ~ReportsNotMadeOnEnd() {
        // The count equals the one taken at construction when the scope is left normally; a higher
        // one means an exception is unwinding it. Nothing is said then, nor without an end
        // request, nor outside a batch run.
        if (std::uncaught_exceptions() == unwinding_ || !platform::EndRequested() ||
            RunEnv.WorkMode != ModeAuto)
            return;
        if (making_ == NO_TASK)
            Say(Lang("No report: the run was ended.", "Kein Report: der Lauf wurde beendet."));
        // Stopped at task 3 with Last 5, this names 3, 4 and 5. After a finished loop Making is
        // past Last and no task is named.
        for (int T = making_; T <= last_ && making_ != NO_TASK; ++T)
            Say(Lang("Task ", "Task ") + std::to_string(T) +
                Lang(": no report, the run was ended.", ": kein Report, der Lauf wurde beendet."));
    }
    ReportsNotMadeOnEnd(const ReportsNotMadeOnEnd&) = delete;
    ReportsNotMadeOnEnd& operator=(const ReportsNotMadeOnEnd&) = delete;

  private:
    static void Say(const std::string& Text) {
        WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    }
    const int& making_;
    int last_;
    int unwinding_ = std::uncaught_exceptions();
};

} // namespace

OutputRunResult_T RunReport(const OutputEnv_T& Env) {
    OutputRunResult_T Result;
    const bool Batch = RunEnv.WorkMode == ModeAuto;
    uint8_t Scope = 1;
    Output_T Kind = OutputFromCode(Options.ReportOutput);
    if (Batch) {
        // Scope is 1 for the current task, 2 for all mixed, 3 for each separately. If both options
        // are set, mixing wins.
        Scope = Options.MixTasks ? 2 : Options.AllTasksSeparate ? 3 : 1;
    } else {
        // A missing callback counts as a cancel, like the answer 0. The result then goes back
        // before Done is set, and nothing is logged.
        Scope = Env.Ui.ChooseScope ? Env.Ui.ChooseScope() : 0;
        if (Scope == 0) return Result;
        if (!Env.Ui.ChooseKind || !Env.Ui.ChooseKind(Lang("report", "Report"), Kind)) return Result;
        if (const uint8_t Code = CodeFromOutput(Kind)) Options.ReportOutput = Code;
    }
    // Set before any report is tried: a failed run is done as well, and Failed tells the
    // difference.
    Result.Done = true;
    Result.Reload = true;
    std::string What;
    if (Scope == 1)
        What = Lang(" task ", " Task ") + std::to_string(Options.CurrentTask) + ")";
    else
        What = Scope == 2 ? Lang(" all tasks mixed)", " alle Tasks gemischt)")
                          : Lang(" all tasks separate)", " alle Tasks einzeln)");
    WriteProgramLog(Lang("Creating report (", "Erstelle Report (") + OutputKindWords(Kind) + What,
                    LOG_INFO);

    // The branches below overwrite the task options to fit the scope; the user's settings are put
    // back after them.
    const uint8_t SavedSeparate = Options.AllTasksSeparate, SavedMix = Options.MixTasks,
                  SavedTask = Options.CurrentTask;
    Delivery_T Outcome = Delivery_T::Cancelled;
    bool Delivered = false;    // at least one report went out
    bool LogsMissing = false;  // the mixed report lacks a task's log
    bool CallsMissing = false; // ... or calls of a log read short or as another mailer's
    bool BbsMissing = false;   // the mixed report lacks the callers of a BBS log
    // BeginCount 1 with MaxTasks 4 gives 4. MaxTasks 0 counts as one task, and the result never
    // passes the last slot.
    const int Last =
        std::min(Options.BeginCount + std::max<int>(Options.MaxTasks, 1) - 1, MAX_TASK_SLOTS - 1);
    int Making = Scope == 1 ? Options.CurrentTask : Scope == 2 ? NO_TASK : Options.BeginCount;
    // For a single task the range ends at that task, so no other is named if the run is ended.
    const ReportsNotMadeOnEnd NameUnmade(Making, Scope == 1 ? Making : Last);
    if (Scope == 1) {
        Options.AllTasksSeparate = 0;
        Options.MixTasks = 0;
        Outcome = ReportForTask(Options.CurrentTask, Kind, Env);
    } else if (Scope == 2) {
        Options.AllTasksSeparate = 0;
        Options.MixTasks = 1;
        Outcome = ReportForTask(NO_TASK, Kind, Env);
        // A mixed report goes out even with gaps, but the run then counts as failed. DayLog still
        // describes the load just made.
        LogsMissing = Outcome == Delivery_T::Delivered && DayLog.LogsMissing > 0;
        CallsMissing =
            Outcome == Delivery_T::Delivered && (DayLog.LogsMisread > 0 || DayLog.CallsLeftOut);
        BbsMissing = Outcome == Delivery_T::Delivered && BbsLogsUnread > 0;
    } else {
        Options.AllTasksSeparate = 1;
        Options.MixTasks = 0;
        // Every task is tried: one that fails keeps no other from its report.
        for (; Making <= Last; ++Making) {
            const Delivery_T One = ReportForTask(static_cast<uint8_t>(Making), Kind, Env);
            // Kept apart because Worse lets a failure hide a delivery. It decides between "not
            // every report" and "the report could not be created".
            Delivered = Delivered || One == Delivery_T::Delivered;
            Outcome = Worse(Outcome, One);
        }
    }
    Options.AllTasksSeparate = SavedSeparate;
    Options.MixTasks = SavedMix;
    Options.CurrentTask = SavedTask;

    Result.Failed = Outcome == Delivery_T::Failed || LogsMissing || CallsMissing || BbsMissing;
    if (Result.Failed) {
        // Only the first gap that applies is named: missing log, then missing calls, then missing
        // callers.
        const char* Text =
            LogsMissing
                ? Lang("The report lacks the calls of a task whose log could not be read.",
                       "Dem Report fehlen die Anrufe eines Tasks, dessen Log nicht lesbar war.")
            : CallsMissing
                ? Lang("The report lacks calls that were not recognised or not read.",
                       "Dem Report fehlen Anrufe, die nicht erkannt oder nicht gelesen wurden.")
            : BbsMissing
                ? Lang("The report lacks the callers of a BBS log that could not be read.",
                       "Dem Report fehlen die Anrufer eines BBS-Logs, das nicht lesbar war.")
            : Delivered ? Lang("Not every report could be created.",
                               "Nicht jeder Report konnte erstellt werden.")
                        : Lang("The report could not be created.",
                               "Der Report konnte nicht erstellt werden.");
        // The log gets the text in both modes, the failure line only in a batch run.
        if (Batch) WriteFailureLine(Text);
        WriteProgramLog(Text, LOG_ERROR);
    } else if (Batch && Outcome == Delivery_T::Cancelled) {
        console::WriteLn(Lang("No report was made: the day has no connected calls.",
                              "Kein Report erstellt: der Tag hat keine Verbindungen."));
        console::WriteLn();
    } else if (Batch) {
        console::WriteLn(Lang("The report has been created.", "Der Report wurde erstellt."));
        console::WriteLn();
    }
    return Result;
}

} // namespace qv
