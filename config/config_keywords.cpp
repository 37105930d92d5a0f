// The keywords of the configuration file, in the order the reader tries
// them, and what each does with its value.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "config/cfg_text.h"
#include "config/colors.h"
#include "config/config_reader_state.h"
#include "config/highlight_rules.h"
#include "config/keyword_rows.h"
#include "config/list_fields.h"
#include "config/record_texts.h"
#include "config/tariffs.h"
#include "config/value_forms.h"
#include "config/value_rows.h"
#include "foundation/file_utils.h"
#include "foundation/numbers.h"
#include "foundation/path_macros.h"
#include "foundation/paths.h"
#include "foundation/run_env.h"

namespace qv::cfg {

namespace {

using State_T = ReadState_T;
using Id = KeywordId;

// ---- Value forms --------------------------------------------------------------

std::string_view Word(std::string_view Value) {
    return ValueWord(Value);
}

// A text by its keyword's row. Blanks at a line's end cannot be seen: they
// do not become part of an area tag or an address, nor keep a closing quote
// from being found.
void SetText(const State_T& State, std::string& Field, std::string_view Value) {
    if (std::optional<std::string> Text = TextByRow(*State.Row, Value)) Field = std::move(*Text);
}

void SetSwitch(uint8_t& Field, std::string_view Value) {
    Field = SwitchValue(Value);
}

// A value longer than a path may be is refused, never cut into another path.
bool FitsPath(const State_T& State, std::string_view Value) {
    if (Value.size() <= CFG_PATH_LEN) return true;
    State.MessageAtLine(State.Keyword +
                        Lang(": the value is longer than 255 characters and was ignored.",
                             ": der Wert ist l\x84nger als 255 Zeichen und wurde ignoriert."));
    return false;
}

// Paths written for DOS: '\' is '/', a drive letter is dropped, case kept.
bool ConvertPath(const State_T& State, std::string_view Value, std::string& Path) {
    std::string Converted = PathFromConfig(TrimTrailingBlanksView(Value));
    if (!FitsPath(State, Converted)) return false;
    Path = std::move(Converted);
    return true;
}

void SetPath(State_T& State, std::string& Field, std::string_view Value) {
    ConvertPath(State, Value, Field);
}

// Commands are split into words when they are run; kept as written.
void SetCommand(State_T& State, std::string& Field, std::string_view Value) {
    if (FitsPath(State, Value)) Field = std::string(Value);
}

void OutOfRange(const State_T& State, std::string_view Value, int64_t Low, int64_t High,
                int64_t Used) {
    if (!State.Interactive()) return;
    State.MessageAtLine(State.Keyword + " " + std::string(Value) +
                        Lang(": out of range (", ": au\xE1"
                                                 "erhalb des Bereichs (") +
                        std::to_string(Low) + ".." + std::to_string(High) +
                        Lang("), using ", "), verwendet wird ") + std::to_string(Used) + ".");
}

bool SplitTask(std::string_view& Value, int& Task) {
    return SplitTaskValue(Value, Task);
}

// The field of a keyword's row: its width and range.
const FieldRow_T& RowFieldOf(KeywordId Keyword, size_t Index) {
    return RowField(RowOf(Keyword), Index);
}

// A number read by its row: its range and what a value out of it or no
// number gives.
int64_t ByRow(const State_T& State, const FieldRow_T& F, std::string_view Value,
              int64_t Unchanged) {
    const std::string_view Given = Word(Value);
    const int32_t Number = StrToLong(Given);
    const std::optional<int32_t> Used = NumberByRow(F, Given);
    if (Number != NOT_SET_LONG && (Number < F.Min || Number > F.Max))
        OutOfRange(State, Given, F.Min, F.Max, Used.value_or(Unchanged));
    return Used.value_or(Unchanged);
}

// The keyword of the line, of one number, read by its row.
int64_t ByRow(const State_T& State, std::string_view Value, int64_t Unchanged) {
    return ByRow(State, RowField(*State.Row, 0), Value, Unchanged);
}

// ---- Handlers -----------------------------------------------------------------

#define TEXT(Name, Field)                                                                          \
    void Name(State_T& State, std::string_view Value) {                                            \
        SetText(State, CfgStrings.Field, Value);                                                   \
    }
#define QUOTED(Name, Field) TEXT(Name, Field)
#define PATH(Name, Field)                                                                          \
    void Name(State_T& State, std::string_view Value) {                                            \
        SetPath(State, CfgStrings.Field, Value);                                                   \
    }
#define WORD_PATH(Name, Field)                                                                     \
    void Name(State_T& State, std::string_view Value) {                                            \
        SetPath(State, CfgStrings.Field, Word(Value));                                             \
    }
#define SWITCH(Name, Field)                                                                        \
    void Name(State_T&, std::string_view Value) {                                                  \
        SetSwitch(Options.Field, Value);                                                           \
    }

QUOTED(BbsName, BbsName)
QUOTED(Sysop, SysopName)

void Aka(State_T&, std::string_view Value) {
    if (AkaCount > MAX_AKA_LINES) return;
    AkaTable[AkaCount + 1] = ReadTextField(RowFieldOf(KeywordId::AKA, 0), Word(Value));
    ++AkaCount;
}

SWITCH(MultiLine, MultiLine)

void MaxTasks(State_T& State, std::string_view Value) {
    // 0 and not a number stay "not set" for the completion step.
    Options.MaxTasks = static_cast<uint8_t>(ByRow(State, Value, Options.MaxTasks));
}

void ForTasks(int Task, auto&& Set) {
    if (Task >= 0) {
        Set(TaskCfg[Task]);
        return;
    }
    for (TaskCfg_T& Cfg : TaskCfg)
        Set(Cfg);
}

// MAILER and BBS: "code" for every task or "[n] code" for task n alone.
void TaskType(State_T& State, std::string_view Value, uint8_t (*TypeByCode)(std::string_view),
              uint8_t TaskCfg_T::*Field, std::string_view Unknown) {
    int Task;
    if (!SplitTask(Value, Task)) return;
    Value = TrimTrailingBlanksView(Value);
    const uint8_t Type = TypeByCode(Value);
    if (Type == UNKNOWN_LOG_TYPE)
        State.Message(std::string(Unknown) + *TextByRow(*State.Row, Value));
    ForTasks(Task, [&](TaskCfg_T& Cfg) { Cfg.*Field = Type; });
}

void Mailer(State_T& State, std::string_view Value) {
    TaskType(State, Value, MailerTypeByName, &TaskCfg_T::MailerType,
             Lang("Unknown mailer: ", "Unbekannter Mailer: "));
}

PATH(MailerSd, MailerSdFile)
PATH(BbsSd, BbsSdFile)

void Bbs(State_T& State, std::string_view Value) {
    TaskType(State, Value, BbsTypeByName, &TaskCfg_T::BbsType,
             Lang("Unknown BBS software: ", "Unbekannte BBS-Software: "));
}

WORD_PATH(Sema, SemaDir)

// MAILER_LOG and BBS_LOG: "path, title[, cut fields]" for every task (with
// $TASK$ filled in per task) or "[n] path, title[, ...]" for task n alone.
void TaskLog(State_T& State, std::string_view Value, std::string TaskCfg_T::*Log,
             CutSettings_T TaskCfg_T::*Cut, std::array<std::string, MAX_TASK_SLOTS>& Titles) {
    int Task;
    if (!SplitTask(Value, Task)) return;
    const LogLineFields_T Fields = ReadLogLineFields(State.Row->Id, Value);
    std::string Path;
    if (!ConvertPath(State, Fields.Path, Path)) return;
    const std::string_view LogTitle = Fields.Title;
    CutSettings_T Settings;
    ParseCutSettings(Fields.CutFields, Settings);
    if (Task >= 0) {
        TaskCfg[Task].*Log = Path;
        TaskCfg[Task].*Cut = Settings;
        // The log chooser shows the title a line gives, in either form; a
        // line without one leaves the title of the general line.
        const std::string Title = CutTo(TrimTrailingBlanksView(LogTitle), CFG_TEXT_LEN);
        if (!Title.empty()) Titles[static_cast<size_t>(Task)] = Title;
        return;
    }
    // $ENV:name$ may make a name longer than a path can be: then no task gets it.
    std::array<std::string, MAX_TASK_SLOTS> Names;
    for (int I = 0; I < MAX_TASK_SLOTS; ++I) {
        Names[I] = ExpandTaskMacro(Path, I, Options.TaskLetters);
        if (!FitsPath(State, Names[I])) return;
    }
    Titles.fill(CutTo(TrimTrailingBlanksView(LogTitle), CFG_TEXT_LEN));
    for (int I = 0; I < MAX_TASK_SLOTS; ++I) {
        TaskCfg[I].*Log = std::move(Names[I]);
        TaskCfg[I].*Cut = Settings;
    }
}

void MailerLog(State_T& State, std::string_view Value) {
    TaskLog(State, Value, &TaskCfg_T::MailerLog, &TaskCfg_T::MailerCut, State.MailerLogTitles);
}

void BbsLog(State_T& State, std::string_view Value) {
    TaskLog(State, Value, &TaskCfg_T::BbsLog, &TaskCfg_T::BbsCut, State.BbsLogTitles);
}

void FaxLog(State_T& State, std::string_view Value) {
    FaxLogFields_T Fields = ReadFaxLogFields(Value);
    if (Fields.Kind) Options.FaxLogType = *Fields.Kind;
    if (!ConvertPath(State, Fields.Path, CfgStrings.FaxLogPath)) return;
    State.FaxLogTitle = std::move(Fields.Title);
}

WORD_PATH(FaxPath, FaxPath)
WORD_PATH(Netmail, NetmailDir)
WORD_PATH(NewmailNm, NewmailDir)

void ReportText(State_T& State, std::string_view Value) {
    if (!Options.CmdReportText) SetPath(State, CfgStrings.ReportText, Word(Value));
}

void StatistText(State_T& State, std::string_view Value) {
    if (!Options.CmdStatistText) SetPath(State, CfgStrings.StatistText, Word(Value));
}

WORD_PATH(SaveFile, SaveFile)

void Append(State_T&, std::string_view Value) {
    Options.OverwriteOutput = !SwitchValue(Value);
}

SWITCH(KillNetmail, KillNetmail)
SWITCH(ReportToSysop, ReportToSysop)

void ReportToLine(State_T& State, std::string_view Value) {
    if (ReportTo.size() >= MAX_REPORT_TO_LINES) return;
    ReportToFields_T Fields = ReadReportToFields(Value);
    ReportRecipient_T R;
    R.Name = std::move(Fields.Name);
    R.Address = std::move(Fields.Address);
    R.Crash = Fields.Crash;
    R.Hold = Fields.Hold;
    R.Immediate = Fields.Immediate;
    R.Direct = Fields.Direct;
    if (!Fields.Template.empty()) ConvertPath(State, Fields.Template, R.Text);
    ReportTo.push_back(std::move(R));
}

QUOTED(RepNmSubj, RepNmSubj)
QUOTED(RepEmSubj, RepEmSubj)
QUOTED(StatNmSubj, StatNmSubj)
QUOTED(StatEmSubj, StatEmSubj)
QUOTED(CallerSubj, CallerSubj)
SWITCH(TimeSlices, TimeSlices)
SWITCH(UseIndex, UseIndex)

void UseP2K(State_T&, std::string_view Value) {
    if (SwitchValue(Value)) Options.UseP2K = PKT_T::P2K;
}

PATH(RescanSema, RescanSema)
PATH(TossSema, TossSema)

void Language(State_T& State, std::string_view Value) {
    RunEnv.German = TextByRow(*State.Row, Value) != ENGLISH_WORD;
}

void FaxCaller(State_T&, std::string_view Value) {
    if (FaxCallers.size() < MAX_FAX_CALLERS) FaxCallers.push_back(ReadFaxCallerFields(Value));
}

void ReplaceInFaxNr(State_T&, std::string_view Value) {
    if (FaxNrReplace.size() < MAX_FAX_NR_REPLACE)
        FaxNrReplace.push_back(ReadFaxNrReplaceFields(Value));
}

// The files a LOG line names: per task for $TASK$, per month for $MONTH$.
using LogCandidates = std::vector<std::pair<std::string, std::string>>;

void AddMonths(LogCandidates& Candidates, const std::string& Path, const std::string& Title) {
    if (UpCaseAscii(Path).find("$MONTH$") == std::string::npos) {
        Candidates.emplace_back(Path, Title);
        return;
    }
    for (uint16_t Month = 1; Month <= 12; ++Month)
        Candidates.emplace_back(ExpandMonthMacro(Path, Month), ExpandMonthMacro(Title, Month));
}

// LOG: "path, title[, cut style, archive choice, four cut values]"; adds the
// files that exist, per task for $TASK$ and per month for $MONTH$.
void Log(State_T& State, std::string_view Value) {
    const LogLineFields_T Fields = ReadLogLineFields(Id::LOG, Value);
    std::string Path;
    if (!ConvertPath(State, Fields.Path, Path)) return;
    std::string Title(Fields.Title);
    LogListEntry_T Settings;
    ParseLogCutSettings(Fields.CutFields, Settings);
    LogCandidates Candidates;
    if (UpCaseAscii(Path).find("$TASK$") == std::string::npos) {
        // $ENV:name$ is filled in whether or not the line holds another macro.
        ExpandEnvMacros(Path);
        ExpandEnvMacros(Title);
        AddMonths(Candidates, Path, Title);
    } else if (Options.MultiLine && Options.MaxTasks != 0 && Options.MaxTasks != CFG_NOT_SET_BYTE) {
        const int Last = std::min(Options.BeginCount + Options.MaxTasks - 1, LAST_TASK);
        for (int Task = Options.BeginCount; Task <= Last; ++Task)
            AddMonths(Candidates, ExpandTaskMacro(Path, Task, Options.TaskLetters),
                      ExpandTaskMacro(Title, Task, Options.TaskLetters));
    }
    bool Refused = false;
    for (const auto& [File, FileTitle] : Candidates) {
        if (File.size() > CFG_PATH_LEN) {
            if (!Refused) FitsPath(State, File);
            Refused = true;
            continue;
        }
        AddLogListEntry(File, FileTitle, Settings, false);
    }
}

void ShowAll(State_T& State, std::string_view Value) {
    State.ShowAll = SwitchValue(Value);
}

SWITCH(FdScript, FdScript)

void Highlight(State_T&, std::string_view Value) {
    ParseHighlightRule(Value);
}
void HighlightIf(State_T&, std::string_view Value) {
    ParseHighlightIfRule(Value);
}
void HighlightLine(State_T&, std::string_view Value) {
    ParseHighlightLineRule(Value);
}
void HideLine(State_T&, std::string_view Value) {
    ParseHideLineRule(Value);
}

PATH(ReportTemplate, ReportTemplate)
PATH(StatistTemplate, StatistTemplate)
PATH(UserNmTemplate, UserNmTemplate)

void BeginCount(State_T& State, std::string_view Value) {
    // Not set, the completion step makes it 1.
    const BeginCount_T Begin = BeginCountValue(Value);
    if (Begin.Letters) Options.TaskLetters = 1;
    if (!Begin.Letters && Begin.Task != CFG_NOT_SET_BYTE)
        ByRow(State, BeginCountField(), TrimTrailingBlanksView(Value), Begin.Task);
    Options.BeginCount = Begin.Task;
}

SWITCH(ShowUser, ShowUser)

void Include(State_T& State, std::string_view Value) {
    ReadIncludeFile(State, Value);
}
void Color(State_T&, std::string_view Value) {
    ParseColorLine(Value);
}

SWITCH(SearchAll, SearchAll)

void Editor(State_T& State, std::string_view Value) {
    if (CfgStrings.Editor.empty()) SetCommand(State, CfgStrings.Editor, Value);
}

// The OS/2 build's own commands: accepted and left alone here.
void Os2Only(State_T&, std::string_view) {}

void FaxViewer(State_T& State, std::string_view Value) {
    if (CfgStrings.FaxViewer.empty()) SetCommand(State, CfgStrings.FaxViewer, Value);
}

void StartApp(State_T&, std::string_view Value) {
    Options.StartAppWindowed = StartAppWindowedValue(Value);
}

SWITCH(FilterExtract, FilterExtract)
SWITCH(Intro, Intro)

void ZqFeature(State_T&, std::string_view Value) {
    Options.ShowClosingBanner = !SwitchValue(Value);
}

void Cost(State_T&, std::string_view Value) {
    ParseCostLine(Value);
}

void Lines(State_T& State, std::string_view Value) {
    if (DetectLinesValue(Value) || RunEnv.WorkMode == ModeAuto) {
        // The terminal's own line count is taken when the screen is opened.
        RunEnv.DetectLines = 1;
        return;
    }
    const std::string_view Given = Word(Value);
    const FieldRow_T& F = RowField(*State.Row, 0);
    if (StrToLong(Given) == NOT_SET_LONG) {
        OutOfRange(State, Given, F.Min, F.Max, RunEnv.ScreenLines);
        return;
    }
    RunEnv.ScreenLines = static_cast<uint8_t>(ByRow(State, Value, RunEnv.ScreenLines));
    RunEnv.DetectLines = 0;
}

TEXT(DateFormat, DateFormat)

void ArcLogs(State_T&, std::string_view Value) {
    RunEnv.ArcLogs = SwitchValue(Value);
}

PATH(ArcPath, ArcPath)
TEXT(ArcName, ArcName)

void ArcPacker(State_T& State, std::string_view Value) {
    SetCommand(State, CfgStrings.ArcPacker, Value);
}

SWITCH(ArcChgLogExt, ArcChgLogExt)
SWITCH(SaveLast, SaveLast)

void Saver(State_T& State, std::string_view Value) {
    Options.SaverMinutes = static_cast<uint8_t>(ByRow(State, Value, Options.SaverMinutes));
}

QUOTED(SaverText, SaverText)

// Watcher intervals in seconds.
uint16_t Interval(const State_T& State, std::string_view Value) {
    return static_cast<uint16_t>(ByRow(State, Value, 255));
}

PATH(RereadSema, RereadSema)
void RereadInt(State_T& State, std::string_view Value) {
    Options.RereadInterval = Interval(State, Value);
}
PATH(ReindexSema, ReindexSema)
void ReindexInt(State_T& State, std::string_view Value) {
    Options.ReindexInterval = Interval(State, Value);
}
PATH(TerminateSema, TerminateSema)
void TerminateInt(State_T& State, std::string_view Value) {
    Options.TerminateInterval = Interval(State, Value);
}

// SUSPEND_MAILER: "sleep semaphore, wake semaphore[, seconds][, DEL_SLEPT_SEMA]".
void SuspendMailer(State_T& State, std::string_view Value) {
    SuspendMailer_T Item;
    if (!ConvertPath(State, TakeField(Value, ','), Item.SleepSema)) return;
    if (!ConvertPath(State, TakeField(Value, ','), Item.WakeSema)) return;
    while (!Value.empty()) {
        const std::string_view Field = TrimTrailingBlanksView(TakeField(Value, ','));
        if (UpCaseAscii(Field) == "DEL_SLEPT_SEMA")
            Item.Mode = 2;
        else if (StrToLong(Field) != NOT_SET_LONG)
            Item.WaitSeconds = static_cast<uint16_t>(
                ByRow(State, RowFieldOf(KeywordId::SUSPEND_MAILER, 2), Field, Item.WaitSeconds));
    }
    SuspendMailerList.push_back(std::move(Item));
    Options.SuspendMailer = 1;
}

SWITCH(HideSmallErrors, HideSmallErrors)
PATH(EmsiLog, EmsiLog)
SWITCH(NoPathsInFilelist, NoPathsInFilelist)
SWITCH(NoPathsInLogExtract, NoPathsInLogExtract)
SWITCH(ShowFaxPrimarily, ShowFaxPrimarily)
SWITCH(ExitPrompt, ExitPrompt)
SWITCH(CreateNmAsPkt, CreateNmAsPkt)

void PktArea(State_T& State, std::string_view Value) {
    if (!Options.CmdPktArea) SetText(State, CfgStrings.PktArea, Value);
}

TEXT(NmArea, NmArea)
PATH(PktPath, PktPath)
TEXT(PktOrigin, PktOrigin)

void PktAka(State_T& State, std::string_view Value) {
    SetText(State, AkaTable[1], Value);
}
void PktPassword(State_T& State, std::string_view Value) {
    SetText(State, Options.PktPassword, Value);
}

PATH(QvLog, OwnLogPath)

void WeeklyStatOn(State_T& State, std::string_view Value) {
    Options.WeeklyStatOn = static_cast<uint8_t>(ByRow(State, Value, Options.WeeklyStatOn));
}

void MonthlyStatOn(State_T& State, std::string_view Value) {
    Options.MonthlyStatOn = MonthlyStatValue(Value);
    if (Options.MonthlyStatOn != MONTHLY_STAT_LAST)
        ByRow(State, MonthlyStatField(), Value, Options.MonthlyStatOn);
}

SWITCH(DailyStatAlways, DailyStatAlways)
TEXT(FaxSetAka, FaxSetAka)
TEXT(OluserSetAka, OluserSetAka)

void MinutesOnline(State_T& State, std::string_view Value) {
    const int32_t Minutes = NumberValue(Value);
    if (Minutes == NOT_SET_LONG || Minutes == 0) return;
    if (Minutes < 0) {
        OutOfRange(State, Word(Value), 1, NOT_SET_LONG - 1, Options.MinutesOnline * 5 / 3);
        return;
    }
    Options.MinutesOnline = static_cast<int32_t>(int64_t{Minutes} * 3 / 5);
}

// BBS_SUBST "task substitute": the substitute's BBS log belongs to the task;
// a substitute that is no number (the setup writes NO) means no BBS log.
void BbsSubst(State_T& State, std::string_view Value) {
    const int32_t Task = StrToLong(TakeWord(Value));
    if (Task == NOT_SET_LONG || Task < 0 || Task > LAST_TASK) return;
    const std::string_view Given = Word(Value);
    const int32_t Substitute = StrToLong(Given);
    if (Substitute == NOT_SET_LONG || Substitute == NO_TASK) {
        TaskCfg[Task].BbsSubst = NO_TASK;
    } else if (Substitute >= 0 && Substitute <= LAST_TASK) {
        TaskCfg[Task].BbsSubst = static_cast<uint8_t>(Substitute);
    } else if (State.Interactive()) {
        State.MessageAtLine(State.Keyword + " " + std::string(Given) +
                            Lang(": no such task, the line is ignored.",
                                 ": diesen Task gibt es nicht, die Zeile wird ignoriert."));
    }
}

SWITCH(ShowSysopInList, ShowSysopInList)

void NewMailFlag(State_T&, std::string_view Value) {
    const NewMailMode_T Mode = NewMailFlagMode(Value);
    Options.NewMailCheck = Mode.Check;
    Options.NewMailScanFlags = Mode.ScanFlags;
}

void NewMailInt(State_T& State, std::string_view Value) {
    Options.NewMailInterval = Interval(State, Value);
}

// The command line's -T:M is not switched off again by the file.
void MixTasks(State_T&, std::string_view Value) {
    if (SwitchValue(Value)) Options.MixTasks = 1;
}

SWITCH(DetailedStat, DetailedStat)
SWITCH(ShowEmptyStat, ShowEmptyStat)
SWITCH(ShowEmptyReport, ShowEmptyReport)
SWITCH(StartInOutbound, StartInOutbound)
SWITCH(StartAtBottom, StartAtBottom)

void ExtMailer(State_T& State, std::string_view Value) {
    if (ExtMailers.size() < MAX_EXT_MAILERS) ExtMailers.push_back(*TextByRow(*State.Row, Value));
}

void OluserShowLog(State_T&, std::string_view Value) {
    Options.OnlineUserLogChoice = OnlineUserLogValue(Value);
}

// The global cut values by their row: any number as written, no number not
// set (the completion step then leaves every log it reaches uncut).
int32_t CutValue(const State_T& State, std::string_view Value) {
    return *NumberByRow(RowField(*State.Row, 0), Value);
}

void CutDays(State_T& State, std::string_view Value) {
    if (!Options.CmdCutDays) Options.CutDays = CutValue(State, Value);
}
void CutAfterDays(State_T& State, std::string_view Value) {
    Options.CutAfterDays = CutValue(State, Value);
}
void CutSizeAbove(State_T& State, std::string_view Value) {
    Options.CutSizeAbove = CutValue(State, Value);
}
void CutToSize(State_T& State, std::string_view Value) {
    Options.CutToSize = CutValue(State, Value);
}

void CutLogs(State_T&, std::string_view Value) {
    if (Options.CmdCutLogs) return;
    const CutLogKinds_T Kinds = CutLogKindsValue(Value);
    Options.CutBbsLogs = Kinds.Bbs;
    Options.CutMailerLogs = Kinds.Mailer;
    Options.CutOtherLogs = Kinds.Other;
}

#undef TEXT
#undef QUOTED
#undef PATH
#undef WORD_PATH
#undef SWITCH

// ---- The value each handler leaves in the records --------------------------

// A keyword's value in the records, as the value of a line that gives it.
using RecordText = std::optional<std::string> (*)(const RecordView_T& R);

std::string SwitchWord(bool On) {
    return On ? "YES" : "NO";
}
template <auto Member> std::optional<std::string> StringOf(const RecordView_T& R) {
    return R.Strings.*Member;
}
template <auto Member> std::optional<std::string> OptionOf(const RecordView_T& R) {
    return R.Options.*Member;
}
template <auto Member> std::optional<std::string> SwitchOf(const RecordView_T& R) {
    return SwitchWord(R.Options.*Member);
}
template <auto Member> std::optional<std::string> NumberOf(const RecordView_T& R) {
    return std::to_string(R.Options.*Member);
}
// The word of a value's choice; nullopt for a value no choice gives.
std::optional<std::string> ChoiceWord(KeywordId Keyword, uint8_t Value) {
    for (const Choice_T& C : ChoicesOf(Keyword))
        if (C.Value == Value) return std::string(C.Word);
    return std::nullopt;
}
std::optional<std::string> MailerRecord(const RecordView_T& R) {
    return ChoiceWord(Id::MAILER, R.Task.MailerType);
}
std::optional<std::string> BbsRecord(const RecordView_T& R) {
    return ChoiceWord(Id::BBS, R.Task.BbsType);
}
std::optional<std::string> OnlineUserLogRecord(const RecordView_T& R) {
    return ChoiceWord(Id::OLUSER_SHOW_LOG, R.Options.OnlineUserLogChoice);
}
std::optional<std::string> BeginCountRecord(const RecordView_T& R) {
    if (R.Options.TaskLetters)
        return std::string(1, static_cast<char>('A' + R.Options.BeginCount - 1));
    return std::to_string(R.Options.BeginCount);
}
std::optional<std::string> MonthlyStatRecord(const RecordView_T& R) {
    if (R.Options.MonthlyStatOn == MONTHLY_STAT_LAST) return "LAST";
    return std::to_string(R.Options.MonthlyStatOn);
}
std::optional<std::string> NewMailFlagRecord(const RecordView_T& R) {
    if (!R.Options.NewMailCheck) return "NO";
    return R.Options.NewMailScanFlags ? "YES" : "L";
}
std::optional<std::string> LinesRecord(const RecordView_T& R) {
    if (R.Env.DetectLines) return std::string(LINES_DETECT_WORD);
    return std::to_string(R.Env.ScreenLines);
}
std::optional<std::string> ArcLogsRecord(const RecordView_T& R) {
    return SwitchWord(R.Env.ArcLogs);
}
std::optional<std::string> AppendRecord(const RecordView_T& R) {
    return SwitchWord(!R.Options.OverwriteOutput);
}
std::optional<std::string> ZqFeatureRecord(const RecordView_T& R) {
    return SwitchWord(!R.Options.ShowClosingBanner);
}

// The handler of each keyword, in the order of the rows, and for a keyword
// of one value of its own in the records, how that value reads as a line's.
struct Handler_T {
    KeywordId Id;
    KeywordHandler Handler;
    RecordText Record = nullptr;
};
constexpr Handler_T Handlers[] = {
    {Id::BBSNAME, BbsName, StringOf<&CfgStrings_T::BbsName>},
    {Id::SYSOP, Sysop, StringOf<&CfgStrings_T::SysopName>},
    {Id::AKA, Aka},
    {Id::MULTI_LINE, MultiLine, SwitchOf<&Options_T::MultiLine>},
    {Id::MAX_TASKS, MaxTasks, NumberOf<&Options_T::MaxTasks>},
    {Id::MAILER, Mailer, MailerRecord},
    {Id::MAILER_SD, MailerSd, StringOf<&CfgStrings_T::MailerSdFile>},
    {Id::BBS_SD, BbsSd, StringOf<&CfgStrings_T::BbsSdFile>},
    {Id::BBS, Bbs, BbsRecord},
    {Id::SEMA, Sema, StringOf<&CfgStrings_T::SemaDir>},
    {Id::MAILER_LOG, MailerLog},
    {Id::BBS_LOG, BbsLog},
    {Id::FAX_LOG, FaxLog},
    {Id::FAX_PATH, FaxPath, StringOf<&CfgStrings_T::FaxPath>},
    {Id::NETMAIL, Netmail, StringOf<&CfgStrings_T::NetmailDir>},
    {Id::NEWMAIL_NM, NewmailNm, StringOf<&CfgStrings_T::NewmailDir>},
    {Id::REPORT_TEXT, ReportText, StringOf<&CfgStrings_T::ReportText>},
    {Id::STATIST_TEXT, StatistText, StringOf<&CfgStrings_T::StatistText>},
    {Id::SAVE_FILE, SaveFile, StringOf<&CfgStrings_T::SaveFile>},
    {Id::APPEND, Append, AppendRecord},
    {Id::KILL_NETMAIL, KillNetmail, SwitchOf<&Options_T::KillNetmail>},
    {Id::REPORT_TO_SYSOP, ReportToSysop, SwitchOf<&Options_T::ReportToSysop>},
    {Id::REPORT_TO, ReportToLine},
    {Id::REP_NM_SUBJ, RepNmSubj, StringOf<&CfgStrings_T::RepNmSubj>},
    {Id::REP_EM_SUBJ, RepEmSubj, StringOf<&CfgStrings_T::RepEmSubj>},
    {Id::STAT_NM_SUBJ, StatNmSubj, StringOf<&CfgStrings_T::StatNmSubj>},
    {Id::STAT_EM_SUBJ, StatEmSubj, StringOf<&CfgStrings_T::StatEmSubj>},
    {Id::CALLER_SUBJ, CallerSubj, StringOf<&CfgStrings_T::CallerSubj>},
    {Id::TIME_SLICES, TimeSlices, SwitchOf<&Options_T::TimeSlices>},
    {Id::USE_INDEX, UseIndex, SwitchOf<&Options_T::UseIndex>},
    {Id::USE_P2K, UseP2K},
    {Id::RESCAN_SEMA, RescanSema, StringOf<&CfgStrings_T::RescanSema>},
    {Id::TOSS_SEMA, TossSema, StringOf<&CfgStrings_T::TossSema>},
    {Id::LANGUAGE, Language},
    {Id::FAX_CALLER, FaxCaller},
    {Id::REPLACE_IN_FAXNR, ReplaceInFaxNr},
    {Id::LOG, Log},
    {Id::SHOW_ALL, ShowAll},
    {Id::FD_SCRIPT, FdScript, SwitchOf<&Options_T::FdScript>},
    {Id::HIGHLIGHT, Highlight},
    {Id::HIGHLIGHT_IF, HighlightIf},
    {Id::HIGHLIGHT_LINE, HighlightLine},
    {Id::HIDE_LINE, HideLine},
    {Id::REPORT_TEMPLATE, ReportTemplate, StringOf<&CfgStrings_T::ReportTemplate>},
    {Id::STATIST_TEMPLATE, StatistTemplate, StringOf<&CfgStrings_T::StatistTemplate>},
    {Id::USER_NM_TEMPLATE, UserNmTemplate, StringOf<&CfgStrings_T::UserNmTemplate>},
    {Id::BEGIN_COUNT, BeginCount, BeginCountRecord},
    {Id::SHOW_USER, ShowUser, SwitchOf<&Options_T::ShowUser>},
    {Id::INCLUDE, Include},
    {Id::COLOR, Color},
    {Id::SEARCH_ALL, SearchAll, SwitchOf<&Options_T::SearchAll>},
    {Id::EDITOR, Editor, StringOf<&CfgStrings_T::Editor>},
    {Id::EDITOR_OS2, Os2Only},
    {Id::FAX_VIEWER, FaxViewer, StringOf<&CfgStrings_T::FaxViewer>},
    {Id::FAX_VIEWER_OS2, Os2Only},
    {Id::START_APP, StartApp},
    {Id::FILTER_EXTRACT, FilterExtract, SwitchOf<&Options_T::FilterExtract>},
    {Id::INTRO, Intro, SwitchOf<&Options_T::Intro>},
    {Id::ZQ_FEATURE, ZqFeature, ZqFeatureRecord},
    {Id::COST, Cost},
    {Id::LINES, Lines, LinesRecord},
    {Id::DATE_FORMAT, DateFormat, StringOf<&CfgStrings_T::DateFormat>},
    {Id::ARC_LOGS, ArcLogs, ArcLogsRecord},
    {Id::ARC_PATH, ArcPath, StringOf<&CfgStrings_T::ArcPath>},
    {Id::ARC_NAME, ArcName, StringOf<&CfgStrings_T::ArcName>},
    {Id::ARC_PACKER, ArcPacker, StringOf<&CfgStrings_T::ArcPacker>},
    {Id::ARC_CHG_LOG_EXT, ArcChgLogExt, SwitchOf<&Options_T::ArcChgLogExt>},
    {Id::SAVE_LAST, SaveLast, SwitchOf<&Options_T::SaveLast>},
    {Id::SAVER, Saver, NumberOf<&Options_T::SaverMinutes>},
    {Id::SAVER_TEXT, SaverText, StringOf<&CfgStrings_T::SaverText>},
    {Id::REREAD_SEMA, RereadSema, StringOf<&CfgStrings_T::RereadSema>},
    {Id::REREAD_INT, RereadInt, NumberOf<&Options_T::RereadInterval>},
    {Id::REINDEX_SEMA, ReindexSema, StringOf<&CfgStrings_T::ReindexSema>},
    {Id::REINDEX_INT, ReindexInt, NumberOf<&Options_T::ReindexInterval>},
    {Id::TERMINATE_SEMA, TerminateSema, StringOf<&CfgStrings_T::TerminateSema>},
    {Id::TERMINATE_INT, TerminateInt, NumberOf<&Options_T::TerminateInterval>},
    {Id::SUSPEND_MAILER, SuspendMailer},
    {Id::HIDE_SMALL_ERRORS, HideSmallErrors, SwitchOf<&Options_T::HideSmallErrors>},
    {Id::EMSI_LOG, EmsiLog, StringOf<&CfgStrings_T::EmsiLog>},
    {Id::NO_PATHS_IN_FILELIST, NoPathsInFilelist, SwitchOf<&Options_T::NoPathsInFilelist>},
    {Id::NO_PATHS_IN_LOG_EXTRACT, NoPathsInLogExtract, SwitchOf<&Options_T::NoPathsInLogExtract>},
    {Id::SHOW_FAX_PRIMARILY, ShowFaxPrimarily, SwitchOf<&Options_T::ShowFaxPrimarily>},
    {Id::EXIT_PROMPT, ExitPrompt, SwitchOf<&Options_T::ExitPrompt>},
    {Id::CREATE_NM_AS_PKT, CreateNmAsPkt, SwitchOf<&Options_T::CreateNmAsPkt>},
    {Id::PKT_AREA, PktArea, StringOf<&CfgStrings_T::PktArea>},
    {Id::NM_AREA, NmArea, StringOf<&CfgStrings_T::NmArea>},
    {Id::PKT_PATH, PktPath, StringOf<&CfgStrings_T::PktPath>},
    {Id::PKT_ORIGIN, PktOrigin, StringOf<&CfgStrings_T::PktOrigin>},
    {Id::PKT_AKA, PktAka},
    {Id::PKT_PASSWORD, PktPassword, OptionOf<&Options_T::PktPassword>},
    {Id::QV_LOG, QvLog, StringOf<&CfgStrings_T::OwnLogPath>},
    {Id::WEEKLY_STAT_ON, WeeklyStatOn, NumberOf<&Options_T::WeeklyStatOn>},
    {Id::MONTHLY_STAT_ON, MonthlyStatOn, MonthlyStatRecord},
    {Id::DAILY_STAT_ALWAYS, DailyStatAlways, SwitchOf<&Options_T::DailyStatAlways>},
    {Id::FAX_SET_AKA, FaxSetAka, StringOf<&CfgStrings_T::FaxSetAka>},
    {Id::OLUSER_SET_AKA, OluserSetAka, StringOf<&CfgStrings_T::OluserSetAka>},
    {Id::MINUTES_ONLINE, MinutesOnline},
    {Id::BBS_SUBST, BbsSubst},
    {Id::SHOW_SYSOP_IN_LIST, ShowSysopInList, SwitchOf<&Options_T::ShowSysopInList>},
    {Id::NEW_MAIL_FLAG, NewMailFlag, NewMailFlagRecord},
    {Id::NEW_MAIL_INT, NewMailInt, NumberOf<&Options_T::NewMailInterval>},
    {Id::MIX_TASKS, MixTasks, SwitchOf<&Options_T::MixTasks>},
    {Id::DETAILED_STAT, DetailedStat, SwitchOf<&Options_T::DetailedStat>},
    {Id::SHOW_EMPTY_STAT, ShowEmptyStat, SwitchOf<&Options_T::ShowEmptyStat>},
    {Id::SHOW_EMPTY_REPORT, ShowEmptyReport, SwitchOf<&Options_T::ShowEmptyReport>},
    {Id::START_IN_OUTBOUND, StartInOutbound, SwitchOf<&Options_T::StartInOutbound>},
    {Id::START_AT_BOTTOM, StartAtBottom, SwitchOf<&Options_T::StartAtBottom>},
    {Id::EXT_MAILER, ExtMailer},
    {Id::OLUSER_SHOW_LOG, OluserShowLog, OnlineUserLogRecord},
    {Id::CUT_DAYS, CutDays, NumberOf<&Options_T::CutDays>},
    {Id::CUT_AFTER_DAYS, CutAfterDays, NumberOf<&Options_T::CutAfterDays>},
    {Id::CUT_SIZE_ABOVE, CutSizeAbove, NumberOf<&Options_T::CutSizeAbove>},
    {Id::CUT_TO_SIZE, CutToSize, NumberOf<&Options_T::CutToSize>},
    {Id::CUT_LOGS, CutLogs},
};
static_assert(InIdOrder(Handlers));

// Each handler with its row's name.
const std::array<Keyword_T, KEYWORD_ROWS>& Keywords() {
    static const std::array<Keyword_T, KEYWORD_ROWS> Table = [] {
        std::array<Keyword_T, KEYWORD_ROWS> Out{};
        for (size_t I = 0; I < KEYWORD_ROWS; ++I)
            Out[I] = {KeywordRows()[I].Keyword, Handlers[I].Handler};
        return Out;
    }();
    return Table;
}

} // namespace

void AddLogListEntry(const std::string& Path, std::string_view Title,
                     const LogListEntry_T& Settings, bool Unique) {
    if (LogList.size() >= MAX_LOG_LIST || Path.empty() || Path.size() > CFG_PATH_LEN) return;
    if (Unique && std::any_of(LogList.begin(), LogList.end(),
                              [&](const LogListEntry_T& E) { return E.Path == Path; }))
        return;
    if (!FileExists(Path)) return;
    LogListEntry_T Entry = Settings;
    Entry.Path = Path;
    Entry.Title = CutTo(Title, CFG_TEXT_LEN);
    LogList.push_back(std::move(Entry));
}

std::span<const Keyword_T> ConfigKeywords() {
    return Keywords();
}

const Keyword_T* FindKeyword(std::string_view UpperName) {
    const KeywordRow_T* Row = FindRow(UpperName);
    return Row != nullptr ? &Keywords()[static_cast<size_t>(Row->Id)] : nullptr;
}

} // namespace qv::cfg

namespace qv {

std::optional<std::string> RecordValueText(KeywordId Id, const RecordView_T& Records) {
    const cfg::RecordText Record = cfg::Handlers[static_cast<size_t>(Id)].Record;
    if (Record == nullptr) return std::nullopt;
    return Record(Records);
}

} // namespace qv
