#pragma once
// What the viewer took from a configuration, keyword by keyword: the value of
// every keyword the setup edits, as text, read from the viewer's records after
// its reader ran. The differential tests and the setup's fuzz target compare
// these, so that the viewer's reading is the oracle for what the setup wrote.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/colors.h"
#include "config/config_reader.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/keyword_rows.h"
#include "config/record_texts.h"
#include "config/tariffs.h"
#include "foundation/run_env.h"

namespace qv::test {

using ViewerValues = std::map<std::string, std::string, std::less<>>;

namespace viewer_values {

inline std::string N(int64_t V) {
    return std::to_string(V);
}

// A fraction in whole parts of Scale (what lies below them does not count);
// one too large for that, as a number the file can give, as its digits.
inline std::string Scaled(double V, double Scale) {
    const double Parts = V * Scale;
    if (std::isfinite(Parts) && std::fabs(Parts) < 9.0e18) return N(static_cast<int64_t>(Parts));
    char Buf[40];
    std::snprintf(Buf, sizeof Buf, "%.17g", V);
    return Buf;
}

inline std::string Cut(const CutSettings_T& C) {
    return N(static_cast<int>(C.ArcMode)) + "/" + N(C.CutSizeAbove) + "/" + N(C.CutToSize) + "/" +
           N(C.CutAfterDays) + "/" + N(C.CutDays);
}

template <typename F> std::string PerTask(F&& Value) {
    std::string Out;
    for (const TaskCfg_T& T : TaskCfg)
        Out += Value(T) + "|";
    return Out;
}

inline std::string Rules(const std::vector<HighlightRule_T>& Rules) {
    std::string Out;
    for (const HighlightRule_T& R : Rules)
        Out += R.Text + "," + N(R.Pos) + "," + N(R.Fg) + "," + N(R.Bg) + "," + N(R.CaseSensitive) +
               "|";
    return Out;
}

} // namespace viewer_values

// The keywords whose viewer value another keyword's line decides as well:
// an edit of the first may change the value of the others.
inline const std::multimap<std::string, std::string, std::less<>>& ViewerValueDependents() {
    static const std::multimap<std::string, std::string, std::less<>> Dependents = {
        // The range of tasks decides which tasks have logs and BBS logs.
        {"MULTI_LINE", "MAX_TASKS"},
        {"MULTI_LINE", "BEGIN_COUNT"},
        {"MULTI_LINE", "MAILER_LOG"},
        {"MULTI_LINE", "BBS_LOG"},
        {"MAX_TASKS", "MAILER_LOG"},
        {"MAX_TASKS", "BBS_LOG"},
        {"SEMA", "RESCAN_SEMA"},
        {"SEMA", "REREAD_SEMA"},
        {"SEMA", "REINDEX_SEMA"},
        {"SEMA", "TERMINATE_SEMA"},
        {"ARC_PACKER", "ARC_LOGS"},
        {"SYSOP", "REPORT_TO"},
        {"AKA", "REPORT_TO"},
        {"REPORT_TO_SYSOP", "REPORT_TO"},
        {"LOG", "SHOW_ALL"},
        {"SHOW_ALL", "LOG"},
        {"MULTI_LINE", "BBS_SUBST"},
        {"MAX_TASKS", "BBS_SUBST"},
        {"BEGIN_COUNT", "BBS_SUBST"},
        {"BEGIN_COUNT", "MAX_TASKS"}, // the tasks end at the last task
        {"BEGIN_COUNT", "MAILER_LOG"},
        {"BEGIN_COUNT", "BBS_LOG"},
        {"MULTI_LINE", "LOG"},
        {"MAX_TASKS", "LOG"},
        {"BEGIN_COUNT", "LOG"},
        {"MAILER_LOG", "LOG"},
        {"BBS_LOG", "LOG"},
        {"FAX_LOG", "LOG"},
        {"BBS_SUBST", "LOG"},
        {"MULTI_LINE", "SHOW_ALL"},
        {"MAX_TASKS", "SHOW_ALL"},
        {"MAILER_LOG", "SHOW_ALL"},
        {"BBS_LOG", "SHOW_ALL"},
        {"FAX_LOG", "SHOW_ALL"},
        {"BBS_SUBST", "SHOW_ALL"},
        {"BEGIN_COUNT", "SHOW_ALL"},
        {"ARC_PACKER", "LOG"},
        {"ARC_LOGS", "LOG"},
        {"CUT_DAYS", "LOG"},
        {"CUT_AFTER_DAYS", "LOG"},
        {"CUT_SIZE_ABOVE", "LOG"},
        {"CUT_TO_SIZE", "LOG"},
        {"ARC_PACKER", "MAILER_LOG"},
        {"ARC_LOGS", "MAILER_LOG"},
        {"ARC_PACKER", "BBS_LOG"},
        {"ARC_LOGS", "BBS_LOG"},
        {"CUT_DAYS", "MAILER_LOG"},
        {"CUT_AFTER_DAYS", "MAILER_LOG"},
        {"CUT_SIZE_ABOVE", "MAILER_LOG"},
        {"CUT_TO_SIZE", "MAILER_LOG"},
        {"CUT_DAYS", "BBS_LOG"},
        {"CUT_AFTER_DAYS", "BBS_LOG"},
        {"CUT_SIZE_ABOVE", "BBS_LOG"},
        {"CUT_TO_SIZE", "BBS_LOG"},
        // SHOW_ALL stands for the log list, LOG's entries with them.
        {"ARC_LOGS", "SHOW_ALL"},
        {"ARC_PACKER", "SHOW_ALL"},
        {"CUT_DAYS", "SHOW_ALL"},
        {"CUT_AFTER_DAYS", "SHOW_ALL"},
        {"CUT_SIZE_ABOVE", "SHOW_ALL"},
        {"CUT_TO_SIZE", "SHOW_ALL"},
        // Bare semaphore names lie in the SEMA directory.
        {"SEMA", "SUSPEND_MAILER"},
        {"SEMA", "TOSS_SEMA"},
        {"AKA", "MAIN_AKA"},
        {"PKT_AKA", "MAIN_AKA"},
        {"BEGIN_COUNT", "TASK_LETTERS"},
        {"MAILER_LOG", "TASK_LETTERS"},
    };
    return Dependents;
}

// The viewer's value of every keyword the setup knows, from the records as
// the viewer's reader left them. COLOR and COST stand for their whole tables.
inline ViewerValues ReadViewerValues() {
    using namespace viewer_values;
    const CfgStrings_T& S = CfgStrings;
    const Options_T& O = Options;
    ViewerValues V;
    // Every keyword of one value as its handler reads it back from the records.
    for (const KeywordRow_T& Row : KeywordRows())
        if (std::optional<std::string> Text = RecordValueText(Row.Id, {O, S, TaskCfg[0], RunEnv}))
            V[std::string(Row.Keyword)] = *Text;
    std::string Akas;
    for (int I = 2; I <= AkaCount && I < static_cast<int>(AkaTable.size()); ++I)
        Akas += AkaTable[I] + "|";
    V["AKA"] = Akas;
    V["BBS"] = PerTask([](const TaskCfg_T& T) { return N(T.BbsType); });
    V["BBS_LOG"] = PerTask([](const TaskCfg_T& T) { return T.BbsLog + "," + Cut(T.BbsCut); });
    V["BBS_SUBST"] = PerTask([](const TaskCfg_T& T) { return N(T.BbsSubst); });
    V["CUT_LOGS"] = N(O.CutMailerLogs) + N(O.CutBbsLogs) + N(O.CutOtherLogs);
    V["EDITOR/2"] = "";
    std::string Ext;
    for (const std::string& E : ExtMailers)
        Ext += E + "|";
    V["EXT_MAILER"] = Ext;
    std::string Callers;
    for (const FaxCaller_T& C : FaxCallers)
        Callers += C.Number + "," + C.Name + "|";
    V["FAX_CALLER"] = Callers;
    V["FAX_LOG"] = N(static_cast<int>(O.FaxLogType)) + "," + S.FaxLogPath;
    V["FAX_VIEWER/2"] = "";
    V["HIDE_LINE"] = Rules(HideLineRules);
    V["LANGUAGE"] = N(RunEnv.German);
    std::string Logs;
    for (const LogListEntry_T& L : LogList)
        Logs += L.Path + "," + L.Title + "," + N(static_cast<int>(L.CutStyle)) + "," +
                N(static_cast<int>(L.ArcMode)) + "," + N(L.CutSizeAbove) + "," + N(L.CutToSize) +
                "," + N(L.CutAfterDays) + "," + N(L.CutDays) + "|";
    V["LOG"] = Logs;
    V["MAILER"] = PerTask([](const TaskCfg_T& T) { return N(T.MailerType); });
    V["MAILER_LOG"] =
        PerTask([](const TaskCfg_T& T) { return T.MailerLog + "," + Cut(T.MailerCut); });
    V["PKT_AKA"] = AkaTable[1];
    std::string Replace;
    for (const FaxNrReplace_T& R : FaxNrReplace)
        Replace += R.From + "," + R.To + "|";
    V["REPLACE_IN_FAXNR"] = Replace;
    std::string Recipients;
    for (const ReportRecipient_T& R : ReportTo)
        Recipients += R.Name + "," + R.Address + "," + R.Text + "," + N(R.Crash) + N(R.Hold) +
                      N(R.Immediate) + N(R.Direct) + "|";
    V["REPORT_TO"] = Recipients;
    V["SHOW_ALL"] = Logs;
    V["START_APP"] = N(O.StartAppWindowed);
    V["HIGHLIGHT"] = Rules(HighlightRules);
    V["HIGHLIGHT_IF"] = Rules(HighlightIfRules);
    V["HIGHLIGHT_LINE"] = Rules(HighlightLineRules);
    V["COLOR"] = std::string(reinterpret_cast<const char*>(&Colors), sizeof(Colors));
    std::string Cost =
        Scaled(UnitPrice, 1000000) + "," + CostCurrency + "," + N(ReadCostFromLog) + "|";
    for (const TariffNode_T& T : TariffNodes)
        Cost += T.Pattern + "," + N(T.Zone) + ";";
    for (const TariffZone_T& Z : TariffZones)
        Cost += N(Z.Zone) + Z.From + Z.To + Scaled(Z.UnitSeconds, 1000) + Z.Days +
                Scaled(Z.Price, 1000000) + ";";
    for (const Holiday_T& H : Holidays)
        Cost += N(H.Day) + "." + N(H.Month) + ";";
    V["COST"] = Cost;
    // Values of keywords the setup has no dialog for: no edit may change them.
    std::string Suspend;
    for (const SuspendMailer_T& M : SuspendMailerList)
        Suspend += M.SleepSema + "," + M.WakeSema + "," + N(M.WaitSeconds) + "," + N(M.Mode) + "|";
    V["SUSPEND_MAILER"] = Suspend + N(O.SuspendMailer);
    V["MINUTES_ONLINE"] = N(O.MinutesOnline);
    V["USE_P2K"] = N(static_cast<int>(O.UseP2K));
    V["MAIN_AKA"] = AkaTable[0];
    V["TASK_LETTERS"] = N(O.TaskLetters) + "/" + N(O.MailerLogPerMonth);
    return V;
}

// Whether a change of Edited may change the viewer's value of Other.
inline bool ViewerValueDependsOn(std::string_view Other, std::string_view Edited) {
    if (Other == Edited) return true;
    const auto [From, To] = ViewerValueDependents().equal_range(Edited);
    for (auto It = From; It != To; ++It)
        if (It->second == Other) return true;
    return false;
}

} // namespace qv::test
