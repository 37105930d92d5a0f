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
    std::string Akas;
    for (int I = 2; I <= AkaCount && I < static_cast<int>(AkaTable.size()); ++I)
        Akas += AkaTable[I] + "|";
    V["AKA"] = Akas;
    V["APPEND"] = N(O.OverwriteOutput);
    V["ARC_CHG_LOG_EXT"] = N(O.ArcChgLogExt);
    V["ARC_LOGS"] = N(RunEnv.ArcLogs);
    V["ARC_NAME"] = S.ArcName;
    V["ARC_PACKER"] = S.ArcPacker;
    V["ARC_PATH"] = S.ArcPath;
    V["BBS"] = PerTask([](const TaskCfg_T& T) { return N(T.BbsType); });
    V["BBSNAME"] = S.BbsName;
    V["BBS_LOG"] = PerTask([](const TaskCfg_T& T) { return T.BbsLog + "," + Cut(T.BbsCut); });
    V["BBS_SUBST"] = PerTask([](const TaskCfg_T& T) { return N(T.BbsSubst); });
    V["BEGIN_COUNT"] = N(O.BeginCount) + "/" + N(O.TaskLetters);
    V["CALLER_SUBJ"] = S.CallerSubj;
    V["CREATE_NM_AS_PKT"] = N(O.CreateNmAsPkt);
    V["CUT_AFTER_DAYS"] = N(O.CutAfterDays);
    V["CUT_DAYS"] = N(O.CutDays);
    V["CUT_LOGS"] = N(O.CutMailerLogs) + N(O.CutBbsLogs) + N(O.CutOtherLogs);
    V["CUT_SIZE_ABOVE"] = N(O.CutSizeAbove);
    V["CUT_TO_SIZE"] = N(O.CutToSize);
    V["DATE_FORMAT"] = S.DateFormat;
    V["DETAILED_STAT"] = N(O.DetailedStat);
    V["EDITOR"] = S.Editor;
    V["EDITOR/2"] = "";
    V["EMSI_LOG"] = S.EmsiLog;
    V["EXIT_PROMPT"] = N(O.ExitPrompt);
    std::string Ext;
    for (const std::string& E : ExtMailers)
        Ext += E + "|";
    V["EXT_MAILER"] = Ext;
    std::string Callers;
    for (const FaxCaller_T& C : FaxCallers)
        Callers += C.Number + "," + C.Name + "|";
    V["FAX_CALLER"] = Callers;
    V["FAX_LOG"] = N(static_cast<int>(O.FaxLogType)) + "," + S.FaxLogPath;
    V["FAX_PATH"] = S.FaxPath;
    V["FAX_SET_AKA"] = S.FaxSetAka;
    V["FAX_VIEWER"] = S.FaxViewer;
    V["FAX_VIEWER/2"] = "";
    V["FD_SCRIPT"] = N(O.FdScript);
    V["FILTER_EXTRACT"] = N(O.FilterExtract);
    V["HIDE_LINE"] = Rules(HideLineRules);
    V["HIDE_SMALL_ERRORS"] = N(O.HideSmallErrors);
    V["INTRO"] = N(O.Intro);
    V["KILL_NETMAIL"] = N(O.KillNetmail);
    V["LANGUAGE"] = N(RunEnv.German);
    V["LINES"] = N(RunEnv.ScreenLines) + "/" + N(RunEnv.DetectLines);
    std::string Logs;
    for (const LogListEntry_T& L : LogList)
        Logs += L.Path + "," + L.Title + "," + N(static_cast<int>(L.CutStyle)) + "," +
                N(static_cast<int>(L.ArcMode)) + "," + N(L.CutSizeAbove) + "," + N(L.CutToSize) +
                "," + N(L.CutAfterDays) + "," + N(L.CutDays) + "|";
    V["LOG"] = Logs;
    V["MAILER"] = PerTask([](const TaskCfg_T& T) { return N(T.MailerType); });
    V["MAILER_LOG"] =
        PerTask([](const TaskCfg_T& T) { return T.MailerLog + "," + Cut(T.MailerCut); });
    V["MAX_TASKS"] = N(O.MaxTasks);
    V["MONTHLY_STAT_ON"] = N(O.MonthlyStatOn);
    V["MULTI_LINE"] = N(O.MultiLine);
    V["NETMAIL"] = S.NetmailDir;
    V["NEWMAIL_NM"] = S.NewmailDir;
    V["NEW_MAIL_FLAG"] = N(O.NewMailCheck) + N(O.NewMailScanFlags);
    V["NEW_MAIL_INT"] = N(O.NewMailInterval);
    V["NM_AREA"] = S.NmArea;
    V["NO_PATHS_IN_FILELIST"] = N(O.NoPathsInFilelist);
    V["NO_PATHS_IN_LOG_EXTRACT"] = N(O.NoPathsInLogExtract);
    V["OLUSER_SET_AKA"] = S.OluserSetAka;
    V["OLUSER_SHOW_LOG"] = N(O.OnlineUserLogChoice);
    V["PKT_AKA"] = AkaTable[1];
    V["PKT_AREA"] = S.PktArea;
    V["PKT_ORIGIN"] = S.PktOrigin;
    V["PKT_PASSWORD"] = O.PktPassword;
    V["PKT_PATH"] = S.PktPath;
    V["REINDEX_INT"] = N(O.ReindexInterval);
    V["REINDEX_SEMA"] = S.ReindexSema;
    std::string Replace;
    for (const FaxNrReplace_T& R : FaxNrReplace)
        Replace += R.From + "," + R.To + "|";
    V["REPLACE_IN_FAXNR"] = Replace;
    V["REPORT_TEMPLATE"] = S.ReportTemplate;
    V["REPORT_TEXT"] = S.ReportText;
    std::string Recipients;
    for (const ReportRecipient_T& R : ReportTo)
        Recipients += R.Name + "," + R.Address + "," + R.Text + "," + N(R.Crash) + N(R.Hold) +
                      N(R.Immediate) + N(R.Direct) + "|";
    V["REPORT_TO"] = Recipients;
    V["REPORT_TO_SYSOP"] = N(O.ReportToSysop);
    V["REP_EM_SUBJ"] = S.RepEmSubj;
    V["REP_NM_SUBJ"] = S.RepNmSubj;
    V["REREAD_INT"] = N(O.RereadInterval);
    V["REREAD_SEMA"] = S.RereadSema;
    V["RESCAN_SEMA"] = S.RescanSema;
    V["SAVER"] = N(O.SaverMinutes);
    V["SAVER_TEXT"] = S.SaverText;
    V["SAVE_FILE"] = S.SaveFile;
    V["SAVE_LAST"] = N(O.SaveLast);
    V["SEARCH_ALL"] = N(O.SearchAll);
    V["SEMA"] = S.SemaDir;
    V["SHOW_ALL"] = Logs;
    V["SHOW_EMPTY_REPORT"] = N(O.ShowEmptyReport);
    V["SHOW_EMPTY_STAT"] = N(O.ShowEmptyStat);
    V["SHOW_FAX_PRIMARILY"] = N(O.ShowFaxPrimarily);
    V["SHOW_SYSOP_IN_LIST"] = N(O.ShowSysopInList);
    V["SHOW_USER"] = N(O.ShowUser);
    V["QV_LOG"] = S.OwnLogPath;
    V["START_APP"] = N(O.StartAppWindowed);
    V["START_AT_BOTTOM"] = N(O.StartAtBottom);
    V["START_IN_OUTBOUND"] = N(O.StartInOutbound);
    V["STATIST_TEMPLATE"] = S.StatistTemplate;
    V["STATIST_TEXT"] = S.StatistText;
    V["STAT_EM_SUBJ"] = S.StatEmSubj;
    V["STAT_NM_SUBJ"] = S.StatNmSubj;
    V["SYSOP"] = S.SysopName;
    V["TERMINATE_INT"] = N(O.TerminateInterval);
    V["TERMINATE_SEMA"] = S.TerminateSema;
    V["TIME_SLICES"] = N(O.TimeSlices);
    V["USER_NM_TEMPLATE"] = S.UserNmTemplate;
    V["USE_INDEX"] = N(O.UseIndex);
    V["WEEKLY_STAT_ON"] = N(O.WeeklyStatOn);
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
    V["MAILER_SD"] = S.MailerSdFile;
    V["BBS_SD"] = S.BbsSdFile;
    V["TOSS_SEMA"] = S.TossSema;
    V["USE_P2K"] = N(static_cast<int>(O.UseP2K));
    V["MIX_TASKS"] = N(O.MixTasks);
    V["DAILY_STAT_ALWAYS"] = N(O.DailyStatAlways);
    V["ZQ_FEATURE"] = N(O.ShowClosingBanner);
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
