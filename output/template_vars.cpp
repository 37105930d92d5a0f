/*
 * Supplies the values behind the variable names of report, statistics and netmail templates. A
 * common table is joined with the table of each kind into a lookup map; a line goes to the field
 * expander, which asks back here for the names it meets, and the row's function builds the value
 * from the context or from globals such as TotalStats, ViewDate and CfgStrings. Those globals must
 * therefore be filled before a line is expanded. User netmails use a list of their own instead of
 * the maps. The remaining functions put task and date into file names and pick an own address by
 * zone.
 */
#include "output/template_vars.h"

#include <algorithm>
#include <limits>
#include <span>
#include <unordered_map>

#include "analysis/day_loader.h"
#include "foundation/date_format.h"
#include "foundation/dates.h"
#include "foundation/hms.h"
#include "foundation/money.h"
#include "foundation/numbers.h"
#include "foundation/path_macros.h"
#include "foundation/run_env.h"
#include "foundation/strings.h"
#include "foundation/wide_int.h"
#include "output/template_fields.h"

namespace qv {

// Read by the statistics variables when a context brings no Stats of its own, so it has to be
// filled before such a line is expanded.
StatValues_T StatValues;

namespace {

using Ctx_T = TemplateContext_T;
using ValueFn = std::string (*)(const Ctx_T&);

// Text (names, addresses, dates) is cut to a field's width; a figure never
// is (output/template_fields.h).
enum class Shown_T : uint8_t { Figure, Text };
constexpr Shown_T TEXT = Shown_T::Text;

// One row of a variable table. Value is a plain function pointer, so the lambdas in the tables
// must capture nothing and take what they need from the context argument or from globals.
struct Variable_T {
    std::string_view Name;
    ValueFn Value;
    // A row without a third entry is a figure, which a narrow field does not cut; a new text
    // variable has to say TEXT.
    Shown_T Shown = Shown_T::Figure;
};

// A context without a session gets a default-made one, so session variables still expand instead
// of going through a null pointer. The object is static because a reference to it is returned.
const Session_T& Sess(const Ctx_T& C) {
    static const Session_T Empty{};
    return C.Session ? *C.Session : Empty;
}
const StatValues_T& Stats(const Ctx_T& C) {
    return C.Stats ? *C.Stats : StatValues;
}
// The recipient variables go through C.Recipient without testing it again, so the null test
// belongs here. A recipient set for an output other than netmail is ignored.
bool ToRecipient(const Ctx_T& C) {
    return C.Output == Outp_NM && C.Recipient != nullptr;
}

// Sums of counters are made wide (foundation/wide_int.h): a figure is
// written whole, never held at a limit.
using Wide = WideInt;
int64_t Held(Wide V) {
    return HeldInt64(V);
}
std::string Num(Wide V) {
    // The range test comes before the narrowing cast, so the cast cannot lose digits; a sum beyond
    // 64 bits takes the wide path.
    if (V >= std::numeric_limits<int64_t>::min() && V <= std::numeric_limits<int64_t>::max())
        return std::to_string(static_cast<int64_t>(V));
    return WideToString(V);
}
Wide Rate(Wide Bytes, Wide Seconds) {
    return BytesPerSecond(Bytes, Seconds);
}
// Kilobytes, rounded to the nearest (of 64-bit counters, or the sum of two:
// never past 64 bits).
int64_t Kilobytes(Wide Bytes) {
    // Half a kilobyte is added before the division, which cuts towards zero: 1535 bytes give 2047
    // / 1024 = 1, 1536 give 2048 / 1024 = 2. Negative values are negated first so that they round
    // the same way: -1536 gives -2.
    return Held(Bytes >= 0 ? (Bytes + 512) / 1024 : -((-Bytes + 512) / 1024));
}
// A count with thousands separators: "." in German, "," in English.
std::string Grouped(int64_t V) {
    std::string Text = CompToStrSep(V);
    if (!RunEnv.German) std::replace(Text.begin(), Text.end(), '.', ',');
    return Text;
}
std::string Money2(double V) {
    return FormatMoneyWhole(V, 1, 2);
}
std::string FirstWord(std::string_view S) {
    S = TrimLeadingBlanksView(S);
    return std::string(S.substr(0, S.find(' ')));
}
// Counterpart of FirstWord: "  One Two Three" is split into "One" and "Two Three". A single word
// leaves nothing here, while FirstWord returns it whole.
std::string AfterFirstWord(std::string_view S) {
    S = TrimLeadingBlanksView(S);
    const size_t Blank = S.find(' ');
    if (Blank == std::string_view::npos) return {};
    return std::string(TrimLeadingBlanksView(S.substr(Blank)));
}
std::string NowTime() {
    return PackedTimeToStr(GetPackedNow());
}
std::string NowDate() {
    return FormatPackedDate(GetPackedNow(), CfgStrings.DateFormat, RunEnv.German);
}
// The day being viewed, in the configured format; NowDate takes the clock instead.
std::string ViewDay() {
    return FormatDate(ViewDate, CfgStrings.DateFormat, RunEnv.German);
}
std::string SessionCost(const Session_T& S) {
    const std::string Text = Money2(S.Cost);
    // The test is on the formatted text, so a cost that merely rounds to -1.00 is shown as n/a
    // too. "Free" needs exactly 0; a tiny cost above it is still written as an amount.
    if (Text == "-1.00") return " n/a";
    if (S.Cost == 0) return "Free";
    return Text;
}

// The totals of the report set come from this global and not from the context, so they are the
// same whichever session or task the context names.
const TaskStat_T& T() {
    return TotalStats;
}

// ---- The common set ---------------------------------------------------------

constexpr Variable_T CommonSet[] = {
    {"FRNAME",
     [](const Ctx_T& C) -> std::string {
         if (ToRecipient(C)) return FirstWord(C.Recipient->Name);
         if (C.Output == Outp_EM) return Lang("All", "Alle");
         // An empty value still counts as known: the field disappears, or leaves blanks if it has
         // a width, instead of staying in the line as text.
         return {};
     },
     TEXT},
    {"LRNAME",
     [](const Ctx_T& C) { return ToRecipient(C) ? AfterFirstWord(C.Recipient->Name) : ""; }, TEXT},
    {"RNAME", [](const Ctx_T& C) { return ToRecipient(C) ? C.Recipient->Name : ""; }, TEXT},
    {"RAKA", [](const Ctx_T& C) { return ToRecipient(C) ? C.Recipient->Address : ""; }, TEXT},
    {"FSNAME", [](const Ctx_T&) { return FirstWord(CfgStrings.SysopName); }, TEXT},
    {"LSNAME", [](const Ctx_T&) { return AfterFirstWord(CfgStrings.SysopName); }, TEXT},
    {"SNAME", [](const Ctx_T&) { return CfgStrings.SysopName; }, TEXT},
    {"SAKA", [](const Ctx_T&) { return AkaTable[0]; }, TEXT},
    {"PID", [](const Ctx_T& C) { return std::string(C.Pid); }, TEXT},
    {"TIME", [](const Ctx_T&) { return NowTime(); }, TEXT},
    {"DATE", [](const Ctx_T&) { return NowDate(); }, TEXT},
};

// ---- The report set -----------------------------------------------------------

constexpr Variable_T ReportSet[] = {
    {"BBS", [](const Ctx_T&) { return CfgStrings.BbsName; }, TEXT},
    {"TASK",
     [](const Ctx_T& C) {
         // With mixed tasks the range is shown even if the context names one task. Digits are
         // asked for here, while file names may use letters (see ExpandTaskInName).
         if (Options.MixTasks || C.Task == NO_TASK) return TaskRangeText(false);
         return Num(C.Task);
     },
     TEXT},
    {"REDATE", [](const Ctx_T&) { return ViewDay(); }, TEXT},
    {"LOCATION", [](const Ctx_T& C) { return TrimSpaces(Sess(C).Location); }, TEXT},
    {"USING", [](const Ctx_T& C) { return TrimSpaces(Sess(C).RemoteMailer); }, TEXT},
    {"SESNAME", [](const Ctx_T& C) { return TrimSpaces(Sess(C).SysopName); }, TEXT},
    {"SESTIME", [](const Ctx_T& C) { return (Sess(C).ErrorFlag ? "!" : " ") + Sess(C).StartTime; },
     TEXT},
    {"SESAKA", [](const Ctx_T& C) { return TrimSpaces(Sess(C).Address); }, TEXT},
    {"SESTASK", [](const Ctx_T& C) { return Num(Sess(C).Task); }},
    {"SYSTEM", [](const Ctx_T& C) { return TrimSpaces(Sess(C).SystemName); }, TEXT},
    {"ONLINE", [](const Ctx_T& C) { return Sess(C).OnlineTime; }},
    {"MAILER", [](const Ctx_T&) { return MailerName; }, TEXT},
    {"ICOUNT", [](const Ctx_T&) { return Num(T().CallsIn); }},
    {"OCOUNT", [](const Ctx_T&) { return Num(T().CallsOut); }},
    {"IERROR", [](const Ctx_T&) { return Num(T().ErrorsIn); }},
    {"OERROR", [](const Ctx_T&) { return Num(T().ErrorsOut); }},
    {"COST", [](const Ctx_T& C) { return SessionCost(Sess(C)); }},
    {"PWPROT",
     [](const Ctx_T& C) {
         return std::string(Sess(C).PasswordProtected ? Lang("Yes", "Ja") : Lang("No", "Nein"));
     },
     TEXT},
    {"IFILES", [](const Ctx_T& C) { return Num(Sess(C).FilesReceived); }},
    {"OFILES", [](const Ctx_T& C) { return Num(Sess(C).FilesSent); }},
    {"IFILES_SIZE", [](const Ctx_T& C) { return Num(Sess(C).BytesReceived); }},
    {"OFILES_SIZE", [](const Ctx_T& C) { return Num(Sess(C).BytesSent); }},
    {"IFILES_CPS",
     [](const Ctx_T& C) { return Num(Rate(Sess(C).BytesReceived, Sess(C).SecondsReceiving)); }},
    {"OFILES_CPS",
     [](const Ctx_T& C) { return Num(Rate(Sess(C).BytesSent, Sess(C).SecondsSending)); }},
    {"FILES_CPS",
     [](const Ctx_T& C) {
         // The rate of both directions is total bytes over total seconds, not the mean of two
         // rates: 1000 bytes in 10 s and 9000 bytes in 30 s give 10000 / 40 = 250, not 200.
         const Session_T& S = Sess(C);
         // Widening the first operand makes the whole addition wide; otherwise two large counters
         // could overflow before Rate sees them. The combined totals further down rely on the same
         // step.
         return Num(Rate(Wide{S.BytesReceived} + S.BytesSent,
                         Wide{S.SecondsReceiving} + S.SecondsSending));
     }},
    {"TOTCOSTIN", [](const Ctx_T&) { return Money2(T().CostIn); }},
    {"TOTCOSTOUT", [](const Ctx_T&) { return Money2(T().CostOut); }},
    {"TOT_IFILES", [](const Ctx_T&) { return Num(T().FilesRecv); }},
    {"TOT_IFILES_I", [](const Ctx_T&) { return Num(T().FilesRecvIn); }},
    {"TOT_IFILES_O", [](const Ctx_T&) { return Num(T().FilesRecvOut); }},
    {"TOT_OFILES", [](const Ctx_T&) { return Num(T().FilesSent); }},
    {"TOT_OFILES_I", [](const Ctx_T&) { return Num(T().FilesSentIn); }},
    {"TOT_OFILES_O", [](const Ctx_T&) { return Num(T().FilesSentOut); }},
    {"TOT_FILES_I", [](const Ctx_T&) { return Num(int64_t{T().FilesRecvIn} + T().FilesSentIn); }},
    {"TOT_FILES_O", [](const Ctx_T&) { return Num(int64_t{T().FilesRecvOut} + T().FilesSentOut); }},
    {"TOT_IFILES_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesRecv)); }},
    {"TOT_IFILES_I_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesRecvIn)); }},
    {"TOT_IFILES_O_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesRecvOut)); }},
    {"TOT_OFILES_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesSent)); }},
    {"TOT_OFILES_I_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesSentIn)); }},
    {"TOT_OFILES_O_SIZE", [](const Ctx_T&) { return Num(Kilobytes(T().BytesSentOut)); }},
    {"TOT_FILES_I_SIZE",
     [](const Ctx_T&) { return Num(Kilobytes(Wide{T().BytesRecvIn} + T().BytesSentIn)); }},
    {"TOT_FILES_O_SIZE",
     [](const Ctx_T&) { return Num(Kilobytes(Wide{T().BytesRecvOut} + T().BytesSentOut)); }},
    {"TOT_ONLINE",
     [](const Ctx_T&) {
         return LongSecondsToHms(Wide{T().OnlineSecondsIn} + T().OnlineSecondsOut);
     }},
    {"TOT_IONLINE", [](const Ctx_T&) { return LongSecondsToHms(T().OnlineSecondsIn); }},
    {"TOT_OONLINE", [](const Ctx_T&) { return LongSecondsToHms(T().OnlineSecondsOut); }},
    {"TOT_FILES_CPS",
     [](const Ctx_T&) {
         return Num(
             Rate(Wide{T().BytesRecv} + T().BytesSent, Wide{T().RecvSeconds} + T().SendSeconds));
     }},
    {"TOT_IFILES_CPS", [](const Ctx_T&) { return Num(Rate(T().BytesRecv, T().RecvSeconds)); }},
    {"TOT_IFILES_I_CPS",
     [](const Ctx_T&) { return Num(Rate(T().BytesRecvIn, T().RecvSecondsIn)); }},
    {"TOT_IFILES_O_CPS",
     [](const Ctx_T&) { return Num(Rate(T().BytesRecvOut, T().RecvSecondsOut)); }},
    {"TOT_OFILES_CPS", [](const Ctx_T&) { return Num(Rate(T().BytesSent, T().SendSeconds)); }},
    {"TOT_OFILES_I_CPS",
     [](const Ctx_T&) { return Num(Rate(T().BytesSentIn, T().SendSecondsIn)); }},
    {"TOT_OFILES_O_CPS",
     [](const Ctx_T&) { return Num(Rate(T().BytesSentOut, T().SendSecondsOut)); }},
    {"TOT_FILES_I_CPS",
     [](const Ctx_T&) {
         return Num(Rate(Wide{T().BytesRecvIn} + T().BytesSentIn,
                         Wide{T().RecvSecondsIn} + T().SendSecondsIn));
     }},
    {"TOT_FILES_O_CPS",
     [](const Ctx_T&) {
         return Num(Rate(Wide{T().BytesRecvOut} + T().BytesSentOut,
                         Wide{T().RecvSecondsOut} + T().SendSecondsOut));
     }},
};

// ---- The statistics set -------------------------------------------------------

constexpr Variable_T StatisticsSet[] = {
    {"COUNT_I", [](const Ctx_T& C) { return Num(Stats(C).CountIn); }},
    {"COUNT_O", [](const Ctx_T& C) { return Num(Stats(C).CountOut); }},
    {"COUNT_U", [](const Ctx_T& C) { return Num(Stats(C).CountUser); }},
    {"TIME_I", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).TimeIn); }},
    {"TIME_O", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).TimeOut); }},
    {"TIME_U", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).TimeUser); }},
    {"AVTIME_I", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).AvTimeIn); }},
    {"AVTIME_O", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).AvTimeOut); }},
    {"AVTIME_U", [](const Ctx_T& C) { return LongSecondsToHms(Stats(C).AvTimeUser); }},
    {"UOC_I", [](const Ctx_T& C) { return Stats(C).UocIn; }},
    {"UOC_O", [](const Ctx_T& C) { return Stats(C).UocOut; }},
    {"UOC_U", [](const Ctx_T& C) { return Stats(C).UocUser; }},
    {"PART_U", [](const Ctx_T& C) { return FormatMoneyWhole(Stats(C).PartUser, 1, 1); }},
    {"COST_I", [](const Ctx_T& C) { return Money2(Stats(C).CostIn); }},
    {"COST_O", [](const Ctx_T& C) { return Money2(Stats(C).CostOut); }},
    {"ERR_I", [](const Ctx_T& C) { return Num(Stats(C).ErrIn); }},
    {"ERR_O", [](const Ctx_T& C) { return Num(Stats(C).ErrOut); }},
    {"NOERR_I", [](const Ctx_T& C) { return Num(Wide{Stats(C).CountIn} - Stats(C).ErrIn); }},
    {"NOERR_O", [](const Ctx_T& C) { return Num(Wide{Stats(C).CountOut} - Stats(C).ErrOut); }},
    {"ERR%_I", [](const Ctx_T& C) { return Stats(C).ErrPctIn; }},
    {"ERR%_O", [](const Ctx_T& C) { return Stats(C).ErrPctOut; }},
    {"FCOUNT_I", [](const Ctx_T& C) { return Num(Stats(C).FCountIn); }},
    {"FCOUNT_O", [](const Ctx_T& C) { return Num(Stats(C).FCountOut); }},
    {"FFSIZE_I", [](const Ctx_T& C) { return Grouped(Stats(C).FSizeIn); }},
    {"FFSIZE_O", [](const Ctx_T& C) { return Grouped(Stats(C).FSizeOut); }},
    {"FSIZE_I", [](const Ctx_T& C) { return CompToStr(Stats(C).FSizeIn); }},
    {"FSIZE_O", [](const Ctx_T& C) { return CompToStr(Stats(C).FSizeOut); }},
    {"FFKB_I", [](const Ctx_T& C) { return Grouped(Kilobytes(Stats(C).FSizeIn)); }},
    {"FFKB_O", [](const Ctx_T& C) { return Grouped(Kilobytes(Stats(C).FSizeOut)); }},
    {"FKB_I", [](const Ctx_T& C) { return CompToStr(Kilobytes(Stats(C).FSizeIn)); }},
    {"FKB_O", [](const Ctx_T& C) { return CompToStr(Kilobytes(Stats(C).FSizeOut)); }},
    {"FCPS_I", [](const Ctx_T& C) { return Num(Stats(C).FCpsIn); }},
    {"FCPS_O", [](const Ctx_T& C) { return Num(Stats(C).FCpsOut); }},
    {"STATDATE", [](const Ctx_T& C) { return Stats(C).StatDate; }, TEXT},
    {"TASK", [](const Ctx_T& C) { return Stats(C).StatTask; }, TEXT},
};

using VariableMap = std::unordered_map<std::string_view, const Variable_T*>;

// The keys are views of the names and the values point into the tables, so Kind must be an array
// that outlives the map, as the constexpr tables do.
VariableMap MakeMap(std::span<const Variable_T> Kind) {
    VariableMap Map;
    for (const Variable_T& V : CommonSet)
        Map.emplace(V.Name, &V);
    // emplace leaves an existing key alone, so a name of the common set would win over the same
    // name in Kind. A new variable must not reuse one of those names.
    for (const Variable_T& V : Kind)
        Map.emplace(V.Name, &V);
    return Map;
}

// Both maps are built on the first call and kept for the rest of the run. TASK stands in both sets
// with different values, which is one reason to keep the maps apart.
const VariableMap& MapFor(RepStat_t Kind) {
    static const VariableMap Report = MakeMap(ReportSet);
    static const VariableMap Statistics = MakeMap(StatisticsSet);
    return Kind == RepStat_t::Rep ? Report : Statistics;
}

} // namespace

// Hours are not wrapped into days and grow as wide as needed: 360125 seconds give 360125 / 3600 =
// 100 hours, 6002 % 60 = 2 minutes and 5 seconds, so "100:02:05". Negative input counts as 0 and
// gives "00:00:00".
std::string LongSecondsToHms(WideInt Seconds) {
    if (Seconds < 0) Seconds = 0;
    const WideInt Hours = Seconds / 3600;
    std::string Out = Hours < 10 ? "0" + WideToString(Hours) : WideToString(Hours);
    // Makes exactly two digits and is right only for 0 to 99; the remainders of 60 passed to it
    // stay within that.
    const auto Two = [](WideInt V) {
        return std::string(1, char('0' + V / 10)) + char('0' + V % 10);
    };
    return Out + ":" + Two(Seconds / 60 % 60) + ":" + Two(Seconds % 60);
}

// Name is compared exactly, so it has to arrive in upper case, as the field expander delivers it.
// The value is computed anew at each call, from the state of the globals at that moment.
std::optional<TemplateValue_T> TemplateVariable(std::string_view Name,
                                                const TemplateContext_T& Ctx) {
    const VariableMap& Map = MapFor(Ctx.Kind);
    const auto Found = Map.find(Name);
    if (Found == Map.end()) return std::nullopt;
    const Variable_T& V = *Found->second;
    // The row's Shown_T becomes the Figure flag, by which the expander decides whether a field's
    // width may cut the value.
    return TemplateValue_T(V.Value(Ctx), V.Shown == Shown_T::Figure);
}

// The lookup holds Ctx by reference and is used only during this call. With the default options,
// CUT and the $ENV: macros are both active here, unlike in ExpandUserNetmailLine.
std::string ExpandTemplateLine(std::string_view Line, const TemplateContext_T& Ctx) {
    return ExpandTemplateFields(
        Line, [&Ctx](std::string_view Name) { return TemplateVariable(Name, Ctx); });
}

// Some names differ from the report set: SESTIME has no error mark in front, TASK is the session's
// own number even with mixed tasks, and COST is the bare amount, without "Free" or " n/a".
std::string ExpandUserNetmailLine(std::string_view Line, std::string_view Name,
                                  std::string_view Aka, const Session_T& S, std::string_view Pid) {
    const auto Lookup = [&](std::string_view Var) -> std::optional<TemplateValue_T> {
        if (Var == "FRNAME") return FirstWord(Name);
        if (Var == "LRNAME") return AfterFirstWord(Name);
        if (Var == "RNAME") return std::string(Name);
        if (Var == "RAKA") return std::string(Aka);
        if (Var == "FSNAME") return FirstWord(CfgStrings.SysopName);
        if (Var == "LSNAME") return AfterFirstWord(CfgStrings.SysopName);
        if (Var == "SNAME") return CfgStrings.SysopName;
        if (Var == "SAKA") return AkaTable[0];
        if (Var == "SESTIME") return S.StartTime;
        // The order is fixed as day.month.year, whereas DATE and the report set's REDATE follow
        // the configured format.
        if (Var == "SESDATE")
            return IntToStrZ(ViewDate.Day, 2) + "." + IntToStrZ(ViewDate.Month, 2) + "." +
                   std::to_string(ViewDate.Year);
        if (Var == "TASK") return std::to_string(S.Task);
        if (Var == "BBS") return CfgStrings.BbsName;
        if (Var == "TIME") return NowTime();
        if (Var == "DATE") return NowDate();
        if (Var == "LOCATION") return TrimSpaces(S.Location);
        if (Var == "USING") return TrimSpaces(S.RemoteMailer);
        if (Var == "SESAKA") return TrimSpaces(S.Address);
        if (Var == "SYSTEM") return TrimSpaces(S.SystemName);
        if (Var == "PID") return std::string(Pid);
        // ONLINE and COST are marked as figures by hand; the plain strings returned for the other
        // names become text, which a field's width may cut.
        if (Var == "ONLINE") return TemplateValue_T(S.OnlineTime, true);
        if (Var == "MAILER") return MailerName;
        if (Var == "COST") return TemplateValue_T(Money2(S.Cost), true);
        return std::nullopt;
    };
    // Both switches are off: $ENV: macros in the line stay as written, and @CUT,w@ is looked up
    // like any other name, is not known and stays as text.
    return ExpandTemplateFields(Line, Lookup, ExpandOptions_T{false, false});
}

// BeginCount 1 and MaxTasks 3 give Last = 1 + 3 - 1 = 3, so "1-3", or "A-C" with Letters. A
// MaxTasks of 0 counts as 1 and gives a single task without a dash.
std::string TaskRangeText(bool Letters) {
    const int First = Options.BeginCount;
    const int Last = Options.BeginCount + std::max<int>(Options.MaxTasks, 1) - 1;
    const auto One = [Letters](int Task) {
        // 64 + 1 is 'A'. Letters end at task 26, so a range from 25 to 27 is written "Y-27".
        if (Letters && Task >= 1 && Task <= 26) return std::string(1, char(64 + Task));
        return std::to_string(Task);
    };
    if (Last <= First) return One(First);
    return One(First) + "-" + One(Last);
}

// With letters on, "rep$task$.txt" becomes "repC.txt" for task 3 (64 + 3 = 'C'). Mixed tasks take
// precedence over a given task and put the whole range into the name, such as "repA-C.txt".
std::string ExpandTaskInName(std::string_view Name, uint8_t Task) {
    std::string Out(Name);
    std::string Value;
    if (Options.MixTasks || Task == NO_TASK)
        Value = TaskRangeText(Options.TaskLetters != 0);
    else if (Options.TaskLetters && Task >= 1 && Task <= 26)
        Value = std::string(1, char(64 + Task));
    else
        Value = std::to_string(Task);
    // The search runs on an upper-case copy so that the macro is found in any case while the rest
    // of the name keeps its own. It resumes behind the inserted value, so that value is not
    // searched again; 6 is the length of "$TASK$".
    for (size_t Pos = UpCaseAscii(Out).find("$TASK$"); Pos != std::string::npos;
         Pos = UpCaseAscii(Out).find("$TASK$", Pos + Value.size()))
        Out.replace(Pos, 6, Value);
    // Environment macros come last, so a "$TASK$" brought in by an environment value is not
    // replaced.
    ExpandEnvMacros(Out);
    return Out;
}

// Inserts the viewed day, not today, so output made later for an older day carries that day in its
// name. Search and order of steps are those of ExpandTaskInName.
std::string ExpandDateInName(std::string_view Name) {
    std::string Out(Name);
    const std::string Value = ViewDay();
    for (size_t Pos = UpCaseAscii(Out).find("$DATE$"); Pos != std::string::npos;
         Pos = UpCaseAscii(Out).find("$DATE$", Pos + Value.size()))
        Out.replace(Pos, 6, Value);
    ExpandEnvMacros(Out);
    return Out;
}

// The zone is what stands before the ':', so "2:240/5" looks for an own address in zone "2". An
// address without ':' is compared as a whole. The first match in table order wins; without one,
// entry 0 is the answer.
std::string PickAkaForZone(std::string_view Address) {
    const std::string_view Trimmed = TrimLeadingBlanksView(Address);
    const std::string_view Zone = Trimmed.substr(0, Trimmed.find(':'));
    // Compares entries 2 up to and including AkaCount, and stays inside the table even if the
    // count is larger. With an AkaCount below 2 the loop does not run and the fallback is
    // returned.
    for (size_t I = 2; I < AkaTable.size() && I < size_t{AkaCount} + 1; ++I) {
        const std::string_view Aka = TrimLeadingBlanksView(AkaTable[I]);
        if (!Aka.empty() && Aka.substr(0, Aka.find(':')) == Zone) return AkaTable[I];
    }
    return AkaTable[0];
}

} // namespace qv
