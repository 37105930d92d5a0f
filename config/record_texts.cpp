#include "config/record_texts.h"

#include <array>
#include <span>

#include "config/config_reader_state.h"
#include "config/value_forms.h"
#include "config/value_rows.h"

namespace qv {

namespace {

std::string Switch(uint8_t On) {
    return On ? "YES" : "NO";
}

// The word of a value's choice; nullopt for a value no choice gives.
std::optional<std::string> WordOf(KeywordId Id, uint8_t Value) {
    for (const Choice_T& C : RowOf(Id).Choices)
        if (C.Value == Value) return std::string(C.Word);
    return std::nullopt;
}

} // namespace

CfgStrings_T StartCfgStrings(std::string_view ProgramTitle, std::string_view ProgramDir) {
    CfgStrings_T S;
    S.NetmailDir = "/";
    S.PktPath = "/";
    S.NewmailDir = "/";
    S.SaveFile = std::string(ProgramDir) + std::string(DEFAULT_SAVE_FILE);
    S.DateFormat = DEFAULT_DATE_FORMAT;
    S.ArcName = DEFAULT_ARC_NAME;
    S.SaverText = std::string(ProgramTitle);
    return S;
}

std::optional<std::string> RecordValueText(KeywordId Id, const Options_T& O, const CfgStrings_T& S,
                                           const TaskCfg_T& Task, const RunEnv_T& Env) {
    using K = KeywordId;
    switch (Id) {
    // Texts.
    case K::BBSNAME:
        return S.BbsName;
    case K::SYSOP:
        return S.SysopName;
    case K::EMSI_LOG:
        return S.EmsiLog;
    case K::SAVE_FILE:
        return S.SaveFile;
    case K::REPORT_TEXT:
        return S.ReportText;
    case K::STATIST_TEXT:
        return S.StatistText;
    case K::REPORT_TEMPLATE:
        return S.ReportTemplate;
    case K::STATIST_TEMPLATE:
        return S.StatistTemplate;
    case K::USER_NM_TEMPLATE:
        return S.UserNmTemplate;
    case K::MAILER_SD:
        return S.MailerSdFile;
    case K::BBS_SD:
        return S.BbsSdFile;
    case K::NETMAIL:
        return S.NetmailDir;
    case K::PKT_PATH:
        return S.PktPath;
    case K::SEMA:
        return S.SemaDir;
    case K::NEWMAIL_NM:
        return S.NewmailDir;
    case K::FAX_PATH:
        return S.FaxPath;
    case K::EDITOR:
        return S.Editor;
    case K::FAX_VIEWER:
        return S.FaxViewer;
    case K::REREAD_SEMA:
        return S.RereadSema;
    case K::TERMINATE_SEMA:
        return S.TerminateSema;
    case K::REINDEX_SEMA:
        return S.ReindexSema;
    case K::RESCAN_SEMA:
        return S.RescanSema;
    case K::TOSS_SEMA:
        return S.TossSema;
    case K::NM_AREA:
        return S.NmArea;
    case K::PKT_AREA:
        return S.PktArea;
    case K::PKT_ORIGIN:
        return S.PktOrigin;
    case K::CALLER_SUBJ:
        return S.CallerSubj;
    case K::REP_NM_SUBJ:
        return S.RepNmSubj;
    case K::REP_EM_SUBJ:
        return S.RepEmSubj;
    case K::STAT_NM_SUBJ:
        return S.StatNmSubj;
    case K::STAT_EM_SUBJ:
        return S.StatEmSubj;
    case K::ARC_PATH:
        return S.ArcPath;
    case K::ARC_NAME:
        return S.ArcName;
    case K::ARC_PACKER:
        return S.ArcPacker;
    case K::SAVER_TEXT:
        return S.SaverText;
    case K::DATE_FORMAT:
        return S.DateFormat;
    case K::FAX_SET_AKA:
        return S.FaxSetAka;
    case K::OLUSER_SET_AKA:
        return S.OluserSetAka;
    case K::QV_LOG:
        return S.OwnLogPath;
    case K::PKT_PASSWORD:
        return O.PktPassword;
    // Codes and words.
    case K::MAILER:
        return WordOf(K::MAILER, Task.MailerType);
    case K::BBS:
        return WordOf(K::BBS, Task.BbsType);
    case K::BEGIN_COUNT:
        if (O.TaskLetters) return std::string(1, static_cast<char>('A' + O.BeginCount - 1));
        return std::to_string(O.BeginCount);
    case K::MONTHLY_STAT_ON:
        if (O.MonthlyStatOn == MONTHLY_STAT_LAST) return "LAST";
        return std::to_string(O.MonthlyStatOn);
    case K::OLUSER_SHOW_LOG:
        return WordOf(K::OLUSER_SHOW_LOG, O.OnlineUserLogChoice);
    case K::NEW_MAIL_FLAG:
        if (!O.NewMailCheck) return "NO";
        return O.NewMailScanFlags ? "YES" : "L";
    case K::LINES:
        if (Env.DetectLines) return std::string(LINES_DETECT_WORD);
        return std::to_string(Env.ScreenLines);
    // Switches.
    case K::ARC_LOGS:
        return Switch(Env.ArcLogs);
    case K::APPEND:
        return Switch(!O.OverwriteOutput);
    case K::CREATE_NM_AS_PKT:
        return Switch(O.CreateNmAsPkt);
    case K::DETAILED_STAT:
        return Switch(O.DetailedStat);
    case K::EXIT_PROMPT:
        return Switch(O.ExitPrompt);
    case K::FD_SCRIPT:
        return Switch(O.FdScript);
    case K::FILTER_EXTRACT:
        return Switch(O.FilterExtract);
    case K::HIDE_SMALL_ERRORS:
        return Switch(O.HideSmallErrors);
    case K::INTRO:
        return Switch(O.Intro);
    case K::KILL_NETMAIL:
        return Switch(O.KillNetmail);
    case K::MULTI_LINE:
        return Switch(O.MultiLine);
    case K::NO_PATHS_IN_FILELIST:
        return Switch(O.NoPathsInFilelist);
    case K::NO_PATHS_IN_LOG_EXTRACT:
        return Switch(O.NoPathsInLogExtract);
    case K::REPORT_TO_SYSOP:
        return Switch(O.ReportToSysop);
    case K::SAVE_LAST:
        return Switch(O.SaveLast);
    case K::SEARCH_ALL:
        return Switch(O.SearchAll);
    case K::SHOW_EMPTY_REPORT:
        return Switch(O.ShowEmptyReport);
    case K::SHOW_EMPTY_STAT:
        return Switch(O.ShowEmptyStat);
    case K::SHOW_FAX_PRIMARILY:
        return Switch(O.ShowFaxPrimarily);
    case K::SHOW_SYSOP_IN_LIST:
        return Switch(O.ShowSysopInList);
    case K::SHOW_USER:
        return Switch(O.ShowUser);
    case K::START_AT_BOTTOM:
        return Switch(O.StartAtBottom);
    case K::START_IN_OUTBOUND:
        return Switch(O.StartInOutbound);
    case K::TIME_SLICES:
        return Switch(O.TimeSlices);
    case K::USE_INDEX:
        return Switch(O.UseIndex);
    case K::ARC_CHG_LOG_EXT:
        return Switch(O.ArcChgLogExt);
    case K::MIX_TASKS:
        return Switch(O.MixTasks);
    case K::DAILY_STAT_ALWAYS:
        return Switch(O.DailyStatAlways);
    case K::ZQ_FEATURE:
        return Switch(!O.ShowClosingBanner);
    // Numbers.
    case K::MAX_TASKS:
        return std::to_string(O.MaxTasks);
    case K::SAVER:
        return std::to_string(O.SaverMinutes);
    case K::WEEKLY_STAT_ON:
        return std::to_string(O.WeeklyStatOn);
    case K::REREAD_INT:
        return std::to_string(O.RereadInterval);
    case K::REINDEX_INT:
        return std::to_string(O.ReindexInterval);
    case K::TERMINATE_INT:
        return std::to_string(O.TerminateInterval);
    case K::NEW_MAIL_INT:
        return std::to_string(O.NewMailInterval);
    case K::CUT_DAYS:
        return std::to_string(O.CutDays);
    case K::CUT_AFTER_DAYS:
        return std::to_string(O.CutAfterDays);
    case K::CUT_SIZE_ABOVE:
        return std::to_string(O.CutSizeAbove);
    case K::CUT_TO_SIZE:
        return std::to_string(O.CutToSize);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> DefaultValueText(KeywordId Id) {
    static const std::array<std::optional<std::string>, KEYWORD_ROWS> Defaults = [] {
        std::array<std::optional<std::string>, KEYWORD_ROWS> Out;
        Options_T Start;
        Start.MaxTasks = MaxTasksGiven(Start.MaxTasks);
        const CfgStrings_T Strings = StartCfgStrings(DEFAULT_PROGRAM_TITLE, "");
        const TaskCfg_T Task{};
        RunEnv_T Env;
        ResetConfigEnv(Env);
        for (const KeywordRow_T& Row : KeywordRows())
            Out[static_cast<size_t>(Row.Id)] = RecordValueText(Row.Id, Start, Strings, Task, Env);
        // SHOW_ALL is the reader's own switch.
        const ConfigIo_T Io;
        Out[static_cast<size_t>(KeywordId::SHOW_ALL)] = Switch(cfg::ReadState_T(Io).ShowAll);
        return Out;
    }();
    return Defaults[static_cast<size_t>(Id)];
}

} // namespace qv
