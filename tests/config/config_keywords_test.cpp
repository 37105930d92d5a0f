// Every keyword of the configuration: what its line sets, and what stands
// there when the file does not name it.
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/colors.h"
#include "config/config_reader_state.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/numbers.h"
#include "tests/config/config_test_support.h"

namespace qv {
namespace {

using Check = std::function<void()>;

// One row serves two suites. KeywordTest runs Before, reads Lines and runs Expect;
// KeywordDefaultTest reads a configuration without Lines and runs Default. An empty Check is
// skipped, so a row can stop after Expect. Messages is compared exactly: a row that leaves it at 0
// also claims that the reader accepts its lines without a word.
struct KeywordCase {
    std::string Keyword;
    std::string Lines;   // "@TMP@" stands for the test's scratch directory
    Check Expect;        // after reading the lines
    Check Default = {};  // after reading a file without the keyword
    Check Before = {};   // presets (command line, work mode)
    size_t Messages = 0; // texts the reader gives for the lines
};

// The rows call this inside their checks and not while the table is built, because the table is
// built before a fixture has set anything up. For the same reason Lines can't hold the scratch
// directory and carries @TMP@ instead.
std::string Dir() {
    return RunEnv.ProgramDir;
}

// Builds the whole table anew on each call. A keyword may have several rows, one for each way its
// value can be written or go wrong. The order of the rows matters only for the test names, which
// carry the row's index.
std::vector<KeywordCase> Cases() {
    return {
        {"BBSNAME", "BBSNAME \"The Board\"", [] { EXPECT_EQ(CfgStrings.BbsName, "The Board"); },
         [] { EXPECT_EQ(CfgStrings.BbsName, ""); }},
        {"SYSOP", "SYSOP \"Joe Sysop\" ", // a blank after the closing quote
         [] {
             // The closing quote ends the name, so the blank after it is not kept.
             EXPECT_EQ(CfgStrings.SysopName, "Joe Sysop");
             // The sysop is also a recipient of the report and stands last in ReportTo, behind
             // those named by REPORT_TO lines. That is why the check looks at back() and not at a
             // fixed index.
             EXPECT_EQ(ReportTo.back().Name, "Joe Sysop");
         },
         [] { EXPECT_EQ(CfgStrings.SysopName, ""); }},
        {"AKA", "AKA 2:240/1@fidonet\nAKA 2:240/2 extra",
         [] {
             // AKA lines fill the table from index 2 on. Index 0 repeats the first address as the
             // main one, and index 1 belongs to PKT_AKA, as its own row shows.
             EXPECT_EQ(AkaTable[2], "2:240/1@fidonet");
             // The address ends at the first blank, so " extra" is dropped.
             EXPECT_EQ(AkaTable[3], "2:240/2");
             EXPECT_EQ(AkaTable[0], "2:240/1@fidonet");
             // The count is the highest index in use, not the number of addresses: two AKA lines
             // give 3.
             EXPECT_EQ(AkaCount, 3);
         },
         [] {
             // With no AKA line the count is 1 and not 0, because the two reserved places at index
             // 0 and 1 are still counted the same way.
             EXPECT_EQ(AkaCount, 1);
             EXPECT_EQ(AkaTable[0], "");
         }},
        {"AKA",
         [] {
             // The lambda is called on the spot, so the row gets the finished string and not a
             // function.
             std::string Lines;
             for (int I = 1; I <= 51; ++I)
                 Lines += "AKA 2:240/" + std::to_string(I) + "\n";
             return Lines;
         }(),
         [] {
             EXPECT_EQ(AkaCount, 51);
             EXPECT_EQ(AkaTable[51], "2:240/50");
         }},
        {"MULTI_LINE", "MULTI_LINE yes", [] { EXPECT_EQ(Options.MultiLine, 1); },
         [] { EXPECT_EQ(Options.MultiLine, 0); }},
        {"MAX_TASKS", "MULTI_LINE Y\nMAX_TASKS 5", [] { EXPECT_EQ(Options.MaxTasks, 5); },
         [] { EXPECT_EQ(Options.MaxTasks, 1); }},
        {"MAX_TASKS", "MULTI_LINE Y\nMAX_TASKS 0", [] { EXPECT_EQ(Options.MaxTasks, 1); }},
        {"MAX_TASKS", "MULTI_LINE Y\nMAX_TASKS many", [] { EXPECT_EQ(Options.MaxTasks, 1); }},
        {"MAILER", "MAILER [5] xm",
         [] {
             // The number in brackets limits the line to one task, so the neighbour at index 4
             // keeps the default. The next row has no brackets, and there the code reaches as far
             // as task 49.
             EXPECT_EQ(TaskCfg[5].MailerType, MAILER_XM);
             EXPECT_EQ(TaskCfg[4].MailerType, MAILER_MD);
         },
         [] { EXPECT_EQ(TaskCfg[17].MailerType, MAILER_MD); }},
        {"MAILER", "MAILER UUPC", [] { EXPECT_EQ(TaskCfg[49].MailerType, MAILER_UUPC); }},
        // Blanks after the code are no part of it.
        {"MAILER", "MAILER [3] fd  ", [] { EXPECT_EQ(TaskCfg[3].MailerType, MAILER_FD); }},
        {"MAILER_SD", "MAILER_SD my.sd",
         [] { EXPECT_EQ(CfgStrings.MailerSdFile, Dir() + "my.sd"); },
         [] { EXPECT_EQ(CfgStrings.MailerSdFile, ""); }},
        {"MAILER_SD", "MAILER_SD C:\\SD\\X.SD",
         [] { EXPECT_EQ(CfgStrings.MailerSdFile, "/SD/X.SD"); }},
        {"BBS_SD", "BBS_SD bbs.sd", [] { EXPECT_EQ(CfgStrings.BbsSdFile, Dir() + "bbs.sd"); },
         [] { EXPECT_EQ(CfgStrings.BbsSdFile, ""); }},
        {"BBS", "BBS pro ", [] { EXPECT_EQ(TaskCfg[9].BbsType, BBS_PRO); },
         [] { EXPECT_EQ(TaskCfg[9].BbsType, BBS_RA); }},
        {"SEMA", "SEMA C:\\SEMA extra", [] { EXPECT_EQ(CfgStrings.SemaDir, "/SEMA/"); },
         [] { EXPECT_EQ(CfgStrings.SemaDir, ""); }},
        {"MAILER_LOG", "MAILER_LOG /log/fd$TASK$.log,Mail,NO_ARC,1,2,3,4",
         [] {
             // $TASK$ is replaced by the number of each slot, starting with 0. ReadLines puts a
             // MAILER_LOG line of its own in front, so this row also shows that a later line
             // replaces an earlier one.
             EXPECT_EQ(TaskCfg[0].MailerLog, "/log/fd0.log");
             EXPECT_EQ(TaskCfg[7].MailerLog, "/log/fd7.log");
             // The line gives the two sizes first and then the two day counts, but CutSettings_T
             // begins with the days. So 1,2,3,4 in the line is compared with 3,4,1,2 in the
             // struct.
             EXPECT_EQ(TaskCfg[7].MailerCut, (CutSettings_T{3, 4, 1, 2, arc_t::noarc}));
         }},
        {"BBS_LOG", "BBS_LOG /bbs/ra$TASK$.log,RA",
         [] { EXPECT_EQ(TaskCfg[2].BbsLog, "/bbs/ra2.log"); },
         [] { EXPECT_EQ(TaskCfg[2].BbsLog, ""); }},
        {"FAX_LOG", "FAX_LOG T-MAIL,C:\\TM\\FAX.LOG,Fax",
         [] {
             // T-MAIL in the line selects the type tm; the SHOW_ALL row further down writes the
             // same type as TM.
             EXPECT_EQ(Options.FaxLogType, FaxLog_T::tm);
             // DOS paths are converted: the drive letter goes and backslashes become slashes.
             // C:\TM\FAX.LOG turns into /TM/FAX.LOG with its upper case kept.
             EXPECT_EQ(CfgStrings.FaxLogPath, "/TM/FAX.LOG");
         },
         [] {
             EXPECT_EQ(Options.FaxLogType, FaxLog_T::internal);
             EXPECT_EQ(CfgStrings.FaxLogPath, "");
         }},
        {"FAX_LOG", "FAX_LOG BGFAXLOG,/fax/bgfax.log",
         [] { EXPECT_EQ(Options.FaxLogType, FaxLog_T::bgfax); }},
        {"FAX_LOG", "FAX_LOG zfax,/fax/zfax.log",
         [] { EXPECT_EQ(Options.FaxLogType, FaxLog_T::zfax); }},
        {"FAX_LOG", "FAX_LOG internal,/x",
         [] { EXPECT_EQ(Options.FaxLogType, FaxLog_T::internal); }},
        {"FAX_PATH", "FAX_PATH \\fax", [] { EXPECT_EQ(CfgStrings.FaxPath, "/fax/"); },
         [] { EXPECT_EQ(CfgStrings.FaxPath, ""); }},
        {"NETMAIL", "NETMAIL d:\\mail\\net", [] { EXPECT_EQ(CfgStrings.NetmailDir, "/mail/net/"); },
         [] { EXPECT_EQ(CfgStrings.NetmailDir, "/"); }},
        {"NEWMAIL_NM", "NEWMAIL_NM /mail/new/",
         [] { EXPECT_EQ(CfgStrings.NewmailDir, "/mail/new/"); },
         [] { EXPECT_EQ(CfgStrings.NewmailDir, "/"); }},
        {"REPORT_TEXT", "REPORT_TEXT rep.txt more",
         [] { EXPECT_EQ(CfgStrings.ReportText, "rep.txt"); },
         [] { EXPECT_EQ(CfgStrings.ReportText, "REPORT.TXT"); }},
        {"REPORT_TEXT",
         "REPORT_TEXT rep.txt",
         [] { EXPECT_EQ(CfgStrings.ReportText, "cl.txt"); },
         {},
         [] {
             // Stands for a name given on the command line.
             CfgStrings.ReportText = "cl.txt";
             // This mark, not the text itself, makes the reader leave the value alone. REPORT_TEXT
             // has a default, so the reader could not tell a preset from the text alone.
             Options.CmdReportText = 1;
         }},
        {"STATIST_TEXT", "STATIST_TEXT C:\\OUT\\STAT.TXT",
         [] { EXPECT_EQ(CfgStrings.StatistText, "/OUT/STAT.TXT"); },
         [] { EXPECT_EQ(CfgStrings.StatistText, "STATIST.TXT"); }},
        {"STATIST_TEXT",
         "STATIST_TEXT s.txt",
         [] { EXPECT_EQ(CfgStrings.StatistText, "cl.txt"); },
         {},
         [] {
             CfgStrings.StatistText = "cl.txt";
             // As with CmdReportText: the command line wins over the file's s.txt.
             Options.CmdStatistText = 1;
         }},
        {"SAVE_FILE", "SAVE_FILE out$TASK$.txt",
         [] { EXPECT_EQ(CfgStrings.SaveFile, Dir() + "out$TASK$.txt"); },
         [] { EXPECT_EQ(CfgStrings.SaveFile, Dir() + "save$TASK$.log"); }},
        {"APPEND", "APPEND N", [] { EXPECT_EQ(Options.OverwriteOutput, 1); },
         [] { EXPECT_EQ(Options.OverwriteOutput, 0); }},
        {"APPEND", "APPEND ja", [] { EXPECT_EQ(Options.OverwriteOutput, 0); }},
        {"KILL_NETMAIL", "KILL_NETMAIL Y", [] { EXPECT_EQ(Options.KillNetmail, 1); },
         [] { EXPECT_EQ(Options.KillNetmail, 0); }},
        {"REPORT_TO_SYSOP", "REPORT_TO_SYSOP N", [] { EXPECT_TRUE(ReportTo.empty()); },
         [] {
             // The sysop gets the report unless told otherwise, so the list has one entry even in
             // a file that names nobody. REPORT_TO_SYSOP N is what empties it.
             EXPECT_EQ(Options.ReportToSysop, 1);
             EXPECT_EQ(ReportTo.size(), 1u);
         }},
        {"REPORT_TO", "AKA 2:240/9\nREPORT_TO Joe Sysop,123:987/1,-CRA,-HLD,Text",
         [] {
             // One entry for Joe Sysop and one for the sysop that is added by default. ASSERT
             // stops here if the size is wrong, before the indexes below are used.
             ASSERT_EQ(ReportTo.size(), 2u);
             const ReportRecipient_T& R = ReportTo[0];
             EXPECT_EQ(R.Name, "Joe Sysop");
             EXPECT_EQ(R.Address, "123:987/1");
             // The flags are independent of each other: -CRA and -HLD set two fields and leave
             // Immediate and Direct at 0.
             EXPECT_EQ(R.Crash, 1);
             EXPECT_EQ(R.Hold, 1);
             EXPECT_EQ(R.Immediate, 0);
             EXPECT_EQ(R.Direct, 0);
             // The field that is no flag word is taken as the text.
             EXPECT_EQ(R.Text, "Text");
             EXPECT_EQ(ReportTo[1].Address, "2:240/9"); // the sysop, at the main address
         },
         [] { EXPECT_EQ(ReportTo.size(), 1u); }},
        {"REPORT_TO", "REPORT_TO Ann,1:2/3,/home/ann/report.tpl,-imm,-Direct",
         [] {
             const ReportRecipient_T& R = ReportTo[0];
             EXPECT_EQ(R.Text, "/home/ann/report.tpl"); // a path, not a flag
             // The sum is 0 only if neither flag is set, so the path in front of the flags has not
             // been read as one of them.
             EXPECT_EQ(R.Crash + R.Hold, 0);
             // Flags may follow the text as well as precede it, and neither their case nor the
             // longer spelling -Direct matters.
             EXPECT_EQ(R.Immediate, 1);
             EXPECT_EQ(R.Direct, 1);
         }},
        // Written under DOS: '/' marks the flags; a field that is more than
        // a flag word after '/' is still a template path.
        {"REPORT_TO", "REPORT_TO Sysop,2:240/1,/CRA,/imm,/Hld,/dir,/CRASH.TPL",
         [] {
             // Upper, lower and mixed case are in one line, and the last field, /CRASH.TPL, begins
             // with the same letters as the first flag.
             const ReportRecipient_T& R = ReportTo[0];
             EXPECT_EQ(R.Crash, 1);
             EXPECT_EQ(R.Hold, 1);
             EXPECT_EQ(R.Immediate, 1);
             EXPECT_EQ(R.Direct, 1);
             EXPECT_EQ(R.Text, "/CRASH.TPL");
         }},
        {"REPORT_TO", "REPORT_TO Sysop,2:240/1,/cra/report.tpl",
         [] {
             const ReportRecipient_T& R = ReportTo[0];
             // The path begins with /cra, so comparing only the first letters would set Crash and
             // lose the template.
             EXPECT_EQ(R.Crash, 0);
             EXPECT_EQ(R.Text, "/cra/report.tpl");
         }},
        {"REPORT_TO",
         [] {
             std::string Lines;
             // Twelve lines against room for ten: the last two must disappear.
             for (int I = 1; I <= 12; ++I)
                 Lines += "REPORT_TO R" + std::to_string(I) + ",1:1/1\n";
             return Lines;
         }(),
         [] {
             // Ten recipients are kept and the sysop is added after them, which makes 11. The
             // limit on REPORT_TO lines therefore does not push the sysop out.
             ASSERT_EQ(ReportTo.size(), 11u);
             EXPECT_EQ(ReportTo[9].Name, "R10");
             // The sysop's entry has no name because these lines contain no SYSOP.
             EXPECT_EQ(ReportTo[10].Name, "");
         }},
        {"REP_NM_SUBJ", "REP_NM_SUBJ \"Daily report\"",
         [] { EXPECT_EQ(CfgStrings.RepNmSubj, "Daily report"); },
         [] { EXPECT_EQ(CfgStrings.RepNmSubj, ""); }},
        {"REP_EM_SUBJ", "REP_EM_SUBJ Report", [] { EXPECT_EQ(CfgStrings.RepEmSubj, "Report"); },
         [] { EXPECT_EQ(CfgStrings.RepEmSubj, ""); }},
        {"STAT_NM_SUBJ", "STAT_NM_SUBJ \"Stats\"",
         [] { EXPECT_EQ(CfgStrings.StatNmSubj, "Stats"); },
         [] { EXPECT_EQ(CfgStrings.StatNmSubj, ""); }},
        {"STAT_EM_SUBJ", "STAT_EM_SUBJ \"Stats\"",
         [] { EXPECT_EQ(CfgStrings.StatEmSubj, "Stats"); },
         [] { EXPECT_EQ(CfgStrings.StatEmSubj, ""); }},
        {"CALLER_SUBJ", "CALLER_SUBJ \"" + std::string(70, 'c') + "\"",
         [] { EXPECT_EQ(CfgStrings.CallerSubj, std::string(66, 'c')); },
         [] { EXPECT_EQ(CfgStrings.CallerSubj, ""); }},
        {"TIME_SLICES", "TIME_SLICES Y", [] { EXPECT_EQ(Options.TimeSlices, 1); },
         [] { EXPECT_EQ(Options.TimeSlices, 0); }},
        {"USE_INDEX", "USE_INDEX Y", [] { EXPECT_EQ(Options.UseIndex, 1); },
         [] { EXPECT_EQ(Options.UseIndex, 0); }},
        {"USE_P2K", "USE_P2K Y\nUSE_P2K N", [] { EXPECT_EQ(Options.UseP2K, PKT_T::P2K); },
         [] { EXPECT_EQ(Options.UseP2K, PKT_T::PKT); }},
        {"RESCAN_SEMA", "SEMA /sema\nRESCAN_SEMA rescan.now",
         [] { EXPECT_EQ(CfgStrings.RescanSema, "/sema/rescan.now"); },
         [] { EXPECT_EQ(CfgStrings.RescanSema, ""); }},
        {"TOSS_SEMA", "SEMA /sema\nTOSS_SEMA C:\\FD\\TOSS.NOW",
         [] { EXPECT_EQ(CfgStrings.TossSema, "/FD/TOSS.NOW"); },
         [] { EXPECT_EQ(CfgStrings.TossSema, ""); }},
        {"LANGUAGE", "LANGUAGE GERMAN", [] { EXPECT_EQ(RunEnv.German, 1); },
         [] { EXPECT_EQ(RunEnv.German, 0); }},
        {"LANGUAGE", "LANGUAGE german\nLANGUAGE english", [] { EXPECT_EQ(RunEnv.German, 0); }},
        {"FAX_CALLER", "FAX_CALLER 0049301234 ,Berlin office, with comma",
         [] {
             // The list must hold the entry before FaxCallers[0] is used below; ASSERT ends the
             // check otherwise.
             ASSERT_EQ(FaxCallers.size(), 1u);
             // The blank between the number and the comma is cut off. Left in place, it would
             // become part of the number.
             EXPECT_EQ(FaxCallers[0].Number, "0049301234");
             // Only the first comma separates number and name. Later ones belong to the name, so
             // names with commas need no quotes.
             EXPECT_EQ(FaxCallers[0].Name, "Berlin office, with comma");
         },
         [] { EXPECT_TRUE(FaxCallers.empty()); }},
        {"FAX_CALLER",
         [] {
             std::string Lines;
             // The loop must write more lines than MAX_FAX_CALLERS for this row to reach the
             // limit. Raise it together with the constant.
             for (int I = 1; I <= 51; ++I)
                 Lines += "FAX_CALLER " + std::to_string(I) + ",x\n";
             return Lines;
         }(),
         [] { EXPECT_EQ(FaxCallers.size(), MAX_FAX_CALLERS); }},
        {"REPLACE_IN_FAXNR",
         "REPLACE_IN_FAXNR +49,0\nREPLACE_IN_FAXNR a,b\nREPLACE_IN_FAXNR "
         "c,d\nREPLACE_IN_FAXNR e,f",
         [] {
             // Four lines are given and three are kept; e,f is dropped without a message.
             ASSERT_EQ(FaxNrReplace.size(), 3u);
             EXPECT_EQ(FaxNrReplace[0].From, "+49");
             EXPECT_EQ(FaxNrReplace[0].To, "0");
         },
         [] { EXPECT_TRUE(FaxNrReplace.empty()); }},
        {"LOG", "LOG @TMP@other.log,\"Other log\",FD,ARC,1,2,3,4\nLOG @TMP@missing.log,Missing",
         [] {
             // LOG lists only files that exist. ReadLines creates other.log but not missing.log,
             // so the second line adds no entry and gives no message.
             ASSERT_EQ(LogList.size(), 1u);
             const LogListEntry_T& E = LogList[0];
             EXPECT_EQ(E.Title, "Other log");
             EXPECT_EQ(E.CutStyle, cutstyle_t::fdstyle);
             EXPECT_EQ(E.ArcMode, arc_t::arc);
             // The four numbers differ from each other, so two values stored in each other's place
             // would show up here.
             EXPECT_EQ(E.CutSizeAbove, 1);
             EXPECT_EQ(E.CutToSize, 2);
             EXPECT_EQ(E.CutAfterDays, 3);
             EXPECT_EQ(E.CutDays, 4);
         },
         [] { EXPECT_TRUE(LogList.empty()); }},
        {"LOG", "CUT_DAYS 9\nLOG @TMP@$MONTH$.log,Log of $month$,SIZE_ONLY",
         [] {
             // Only the monthly files that exist, each with the line's settings.
             ASSERT_EQ(LogList.size(), 2u);
             // The placeholder is found in either case: $MONTH$ in the path and $month$ in the
             // title both become Jan. ReadLines creates Jan.log and Mar.log and no other month.
             EXPECT_EQ(LogList[0].Title, "Log of Jan");
             EXPECT_EQ(LogList[1].Title, "Log of Mar");
             // A line that stops after the style still gets its remaining settings, from the
             // global values checked below.
             EXPECT_EQ(LogList[1].CutStyle, cutstyle_t::sizeonly);
             EXPECT_EQ(LogList[1].CutDays, 9);            // the global value
             EXPECT_EQ(LogList[1].ArcMode, arc_t::noarc); // ARC_LOGS is off
         }},
        {"LOG",
         "LOG @TMP@task$TASK$.log,Task $TASK$\nMULTI_LINE Y\nMAX_TASKS 3\nLOG "
         "@TMP@task$TASK$.log,Task $TASK$",
         [] {
             // Without MULTI_LINE and MAX_TASKS before it, a $TASK$ line adds nothing.
             ASSERT_EQ(LogList.size(), 1u);
             // The second LOG line covers tasks 1 to 3, and of their files only task2.log exists.
             // If the first line had counted as well, the same log would be listed twice.
             EXPECT_EQ(LogList[0].Title, "Task 2");
         }},
        {"SHOW_ALL",
         "MULTI_LINE Y\nMAX_TASKS 2\nMAILER_LOG @TMP@task$TASK$.log,Mailer "
         "$TASK$\nBBS_LOG @TMP@other.log,BBS $TASK$\nFAX_LOG TM,@TMP@$MONTH$.log,Fax "
         "$MONTH$\nSHOW_ALL Y",
         [] {
             // The BBS log both tasks share is offered once.
             ASSERT_EQ(LogList.size(), 4u);
             // The entries come in the order mailer logs, BBS logs, fax logs, whatever their
             // names.
             EXPECT_EQ(LogList[0].Title, "Mailer 2"); // task 1 has no file
             // Both tasks lead to other.log, and the title is taken from the first of them. So
             // $TASK$ becomes 1 although task 2 uses the same file.
             EXPECT_EQ(LogList[1].Title, "BBS 1");
             EXPECT_EQ(LogList[2].Title, "Fax Jan");
             EXPECT_EQ(LogList[3].Title, "Fax Mar");
             // Logs added by SHOW_ALL carry no cut settings: the style says no cutting and the day
             // count is marked as not set, unlike a LOG line, which falls back to the global
             // value.
             EXPECT_EQ(LogList[0].CutStyle, cutstyle_t::nocut);
             EXPECT_EQ(LogList[0].CutDays, NOT_SET_LONG);
         },
         [] { EXPECT_TRUE(LogList.empty()); }},
        {"FD_SCRIPT", "FD_SCRIPT Y", [] { EXPECT_EQ(Options.FdScript, 1); },
         [] { EXPECT_EQ(Options.FdScript, 0); }},
        {"HIGHLIGHT", "HIGHLIGHT CPS,WHITE", [] { EXPECT_EQ(HighlightRules.size(), 1u); },
         [] { EXPECT_TRUE(HighlightRules.empty()); }},
        {"HIGHLIGHT_IF", "HIGHLIGHT_IF password,LRED", [] { EXPECT_EQ(GetHighlightIfCount(), 1); },
         [] { EXPECT_EQ(GetHighlightIfCount(), 0); }},
        {"HIGHLIGHT_LINE", "HIGHLIGHT_LINE Session,0,YELLOW",
         [] { EXPECT_EQ(HighlightLineRules.size(), 1u); },
         [] { EXPECT_TRUE(HighlightLineRules.empty()); }},
        {"HIDE_LINE", "HIDE_LINE Rescan,1", [] { EXPECT_EQ(GetHideLineCount(), 1); },
         [] { EXPECT_EQ(GetHideLineCount(), 0); }},
        {"REPORT_TEMPLATE", "REPORT_TEMPLATE report.tpl",
         [] { EXPECT_EQ(CfgStrings.ReportTemplate, Dir() + "report.tpl"); },
         [] { EXPECT_EQ(CfgStrings.ReportTemplate, ""); }},
        {"STATIST_TEMPLATE", "STATIST_TEMPLATE \\tpl\\stat.tpl",
         [] { EXPECT_EQ(CfgStrings.StatistTemplate, "/tpl/stat.tpl"); },
         [] { EXPECT_EQ(CfgStrings.StatistTemplate, ""); }},
        {"USER_NM_TEMPLATE", "USER_NM_TEMPLATE user.tpl",
         [] { EXPECT_EQ(CfgStrings.UserNmTemplate, Dir() + "user.tpl"); },
         [] { EXPECT_EQ(CfgStrings.UserNmTemplate, ""); }},
        {"BEGIN_COUNT", "MULTI_LINE Y\nBEGIN_COUNT C",
         [] {
             // A single letter counts from A, so C is 3. A number such as 5 is taken as it is,
             // while two letters, CD, leave the usual start at 1.
             EXPECT_EQ(Options.BeginCount, 3);
             // Remembers that the start was written as a letter; the number alone would not show
             // it.
             EXPECT_EQ(Options.TaskLetters, 1);
         },
         [] {
             EXPECT_EQ(Options.BeginCount, 0); // without MULTI_LINE: task 0 only
             EXPECT_EQ(Options.TaskLetters, 0);
         }},
        {"BEGIN_COUNT", "MULTI_LINE Y\nBEGIN_COUNT CD", [] { EXPECT_EQ(Options.BeginCount, 1); }},
        {"BEGIN_COUNT", "MULTI_LINE Y\nBEGIN_COUNT 5", [] { EXPECT_EQ(Options.BeginCount, 5); }},
        {"BEGIN_COUNT",
         "MULTI_LINE Y\nMAX_TASKS 1\nBEGIN_COUNT 99",
         [] { EXPECT_EQ(Options.BeginCount, 49); },
         {},
         {},
         1},
        {"BEGIN_COUNT", "MULTI_LINE Y", [] { EXPECT_EQ(Options.BeginCount, 1); }},
        {"SHOW_USER", "SHOW_USER N", [] { EXPECT_EQ(Options.ShowUser, 0); },
         [] { EXPECT_EQ(Options.ShowUser, 1); }},
        {"INCLUDE",
         "INCLUDE include_colors.cfg",
         [] {
             // These values come from include_colors.cfg and not from the row. That file must go
             // on setting yellow text on blue for LOG TEXT and the sysop name below, and reading
             // it must give exactly one message.
             EXPECT_EQ(Colors.LogText, 0x1E);
             EXPECT_EQ(CfgStrings.SysopName, "Included");
         },
         {},
         {},
         1},
        {"COLOR", "COLOR MAIN BAR YELLOW BLUE", [] { EXPECT_EQ(Colors.MainBar, 0x1E); },
         [] { EXPECT_EQ(Colors, ColorTable_T{}); }},
        {"SEARCH_ALL", "SEARCH_ALL Y", [] { EXPECT_EQ(Options.SearchAll, 1); },
         [] { EXPECT_EQ(Options.SearchAll, 0); }},
        {"EDITOR", "EDITOR vi @file\nEDITOR nano", [] { EXPECT_EQ(CfgStrings.Editor, "vi @file"); },
         [] { EXPECT_EQ(CfgStrings.Editor, ""); }},
        {"EDITOR/2", "EDITOR/2 e.exe\nEDITOR joe", [] { EXPECT_EQ(CfgStrings.Editor, "joe"); }},
        {"FAX_VIEWER", "FAX_VIEWER feh @file\nFAX_VIEWER xv",
         [] { EXPECT_EQ(CfgStrings.FaxViewer, "feh @file"); },
         [] { EXPECT_EQ(CfgStrings.FaxViewer, ""); }},
        {"FAX_VIEWER/2", "FAX_VIEWER/2 pmview.exe", [] { EXPECT_EQ(CfgStrings.FaxViewer, ""); }},
        {"START_APP", "START_APP window", [] { EXPECT_EQ(Options.StartAppWindowed, 1); },
         [] { EXPECT_EQ(Options.StartAppWindowed, 0); }},
        {"START_APP", "START_APP FULLSCREEN", [] { EXPECT_EQ(Options.StartAppWindowed, 0); }},
        {"FILTER_EXTRACT", "FILTER_EXTRACT N", [] { EXPECT_EQ(Options.FilterExtract, 0); },
         [] { EXPECT_EQ(Options.FilterExtract, 1); }},
        {"INTRO", "INTRO no", [] { EXPECT_EQ(Options.Intro, 0); },
         [] { EXPECT_EQ(Options.Intro, 1); }},
        {"ZQ_FEATURE", "ZQ_FEATURE Y", [] { EXPECT_EQ(Options.ShowClosingBanner, 0); },
         [] { EXPECT_EQ(Options.ShowClosingBanner, 1); }},
        // The unit price is read as a zone's price; the currency keeps 4 characters.
        {"COST", "COST UNIT 0.25\nCOST CURRENCY EURO2",
         [] {
             // 0.25 has an exact binary value, so plain equality will do. The rows below read the
             // same price with a comma for the point, and 0.12 with a blank or a remark behind it.
             EXPECT_EQ(GetUnitPrice(), 0.25);
             EXPECT_EQ(GetCurrency(), "EURO");
         }},
        {"COST", "COST UNIT 0,25", [] { EXPECT_EQ(GetUnitPrice(), 0.25); }},
        {"COST", "COST UNIT 0.12 ", [] { EXPECT_EQ(GetUnitPrice(), 0.12); }},
        {"COST", "COST UNIT 0.12 ; per unit", [] { EXPECT_EQ(GetUnitPrice(), 0.12); }},
        {"COST", "COST NODES 1:1/* 1\nCOST CURRENCY EUR",
         [] {
             // The node list and the currency come from different COST lines, and the second must
             // not disturb what the first has stored.
             EXPECT_EQ(TariffNodes.size(), 1u);
             EXPECT_EQ(GetCurrency(), "EUR");
         },
         [] {
             EXPECT_TRUE(TariffNodes.empty());
             // Without COST lines the switch for taking costs from the log is on.
             EXPECT_EQ(ReadCostFromLog, 1);
         }},
        {"LINES", "LINES 50",
         [] {
             // A number is held between 25 and 75, and the rows below expect one message when it
             // had to be changed: 80 gives 75 and 10 gives 25. 300 is 44 when cut to a byte, which
             // lies inside the range, so the limits must be applied before the number is narrowed.
             EXPECT_EQ(RunEnv.ScreenLines, 50);
             // Naming a number switches detection off. A later "lines detect" switches it on
             // again, as a row below shows.
             EXPECT_EQ(RunEnv.DetectLines, 0);
         },
         [] {
             EXPECT_EQ(RunEnv.ScreenLines, 25);
             EXPECT_EQ(RunEnv.DetectLines, 1);
         }},
        {"LINES", "LINES 80", [] { EXPECT_EQ(RunEnv.ScreenLines, 75); }, {}, {}, 1},
        {"LINES", "LINES 300", [] { EXPECT_EQ(RunEnv.ScreenLines, 75); }, {}, {}, 1},
        {"LINES", "LINES 10", [] { EXPECT_EQ(RunEnv.ScreenLines, 25); }, {}, {}, 1},
        {"LINES", "LINES 50\nlines detect", [] { EXPECT_EQ(RunEnv.DetectLines, 1); }},
        {"LINES",
         "LINES 50",
         [] {
             // In ModeAuto the line has no effect: both values stay as they are without the
             // keyword. The preset sets WorkMode before the reader runs.
             EXPECT_EQ(RunEnv.DetectLines, 1);
             EXPECT_EQ(RunEnv.ScreenLines, 25);
         },
         {},
         [] { RunEnv.WorkMode = ModeAuto; }},
        {"DATE_FORMAT", "DATE_FORMAT YYYY-MM-DD",
         [] { EXPECT_EQ(CfgStrings.DateFormat, "YYYY-MM-DD"); },
         [] { EXPECT_EQ(CfgStrings.DateFormat, "DD.MM.YYYY"); }},
        {"ARC_LOGS", "ARC_LOGS Y\nARC_PACKER zip", [] { EXPECT_EQ(RunEnv.ArcLogs, 1); },
         [] { EXPECT_EQ(RunEnv.ArcLogs, 0); }},
        {"ARC_LOGS", "ARC_LOGS Y", [] { EXPECT_EQ(RunEnv.ArcLogs, 0); }}, // no packer
        {"ARC_PATH", "ARC_PATH C:\\ARC", [] { EXPECT_EQ(CfgStrings.ArcPath, "/ARC/"); },
         [] { EXPECT_EQ(CfgStrings.ArcPath, ""); }},
        {"ARC_NAME", "ARC_NAME LOG@day@", [] { EXPECT_EQ(CfgStrings.ArcName, "LOG@day@"); },
         [] { EXPECT_EQ(CfgStrings.ArcName, "@day@@month@@year@"); }},
        {"ARC_PACKER", "ARC_PACKER zip -9 @arc C:\\x @file",
         [] { EXPECT_EQ(CfgStrings.ArcPacker, "zip -9 @arc C:\\x @file"); },
         [] { EXPECT_EQ(CfgStrings.ArcPacker, ""); }},
        {"ARC_CHG_LOG_EXT", "ARC_CHG_LOG_EXT Y", [] { EXPECT_EQ(Options.ArcChgLogExt, 1); },
         [] { EXPECT_EQ(Options.ArcChgLogExt, 0); }},
        {"SAVE_LAST", "SAVE_LAST Y", [] { EXPECT_EQ(Options.SaveLast, 1); },
         [] { EXPECT_EQ(Options.SaveLast, 0); }},
        {"SAVER", "SAVER 10", [] { EXPECT_EQ(Options.SaverMinutes, 10); },
         [] { EXPECT_EQ(Options.SaverMinutes, 0); }},
        {"SAVER", "SAVER 300", [] { EXPECT_EQ(Options.SaverMinutes, 59); }, {}, {}, 1},
        {"SAVER",
         "SAVER 300",
         [] { EXPECT_EQ(Options.SaverMinutes, 59); },
         {},
         [] { RunEnv.WorkMode = ModeAuto; },
         0},
        {"SAVER", "SAVER never", [] { EXPECT_EQ(Options.SaverMinutes, 0); }},
        {"SAVER_TEXT", "SAVER_TEXT \"ab\"", [] { EXPECT_EQ(CfgStrings.SaverText, "   ab   "); },
         [] { EXPECT_EQ(CfgStrings.SaverText, "Quorvel v1.40a6"); }},
        {"REREAD_SEMA", "REREAD_SEMA reread.now",
         [] { EXPECT_EQ(CfgStrings.RereadSema, "reread.now"); },
         [] { EXPECT_EQ(CfgStrings.RereadSema, ""); }},
        {"REREAD_INT", "REREAD_INT 300", [] { EXPECT_EQ(Options.RereadInterval, 300); },
         [] { EXPECT_EQ(Options.RereadInterval, 1); }},
        {"REREAD_INT", "REREAD_INT soon", [] { EXPECT_EQ(Options.RereadInterval, 255); }},
        {"REREAD_INT",
         "REREAD_INT 70000",
         [] { EXPECT_EQ(Options.RereadInterval, 65535); },
         {},
         {},
         1},
        {"REREAD_INT", "REREAD_INT -5", [] { EXPECT_EQ(Options.RereadInterval, 1); }, {}, {}, 1},
        {"REINDEX_SEMA", "SEMA /s\nREINDEX_SEMA reindex.now",
         [] { EXPECT_EQ(CfgStrings.ReindexSema, "/s/reindex.now"); },
         [] { EXPECT_EQ(CfgStrings.ReindexSema, ""); }},
        {"REINDEX_INT", "REINDEX_INT 1000", [] { EXPECT_EQ(Options.ReindexInterval, 1000); },
         [] { EXPECT_EQ(Options.ReindexInterval, 1); }},
        {"TERMINATE_SEMA", "TERMINATE_SEMA /s/end.now",
         [] { EXPECT_EQ(CfgStrings.TerminateSema, "/s/end.now"); },
         [] { EXPECT_EQ(CfgStrings.TerminateSema, ""); }},
        {"TERMINATE_INT", "TERMINATE_INT 2", [] { EXPECT_EQ(Options.TerminateInterval, 2); },
         [] { EXPECT_EQ(Options.TerminateInterval, 1); }},
        {"SUSPEND_MAILER", "SEMA /s\nSUSPEND_MAILER sleep.now,/w/wake.now,30,del_slept_sema",
         [] {
             // Checked first because the lines below take a reference into the list.
             ASSERT_EQ(SuspendMailerList.size(), 1u);
             const SuspendMailer_T& S = SuspendMailerList[0];
             // A bare file name is put into the SEMA directory, while a name with a path of its
             // own, such as /w/wake.now, stays as written.
             EXPECT_EQ(S.SleepSema, "/s/sleep.now");
             EXPECT_EQ(S.WakeSema, "/w/wake.now");
             EXPECT_EQ(S.WaitSeconds, 30);
             // The word del_slept_sema selects mode 2; without a fourth field the mode is 1.
             EXPECT_EQ(S.Mode, 2);
             // A SUSPEND_MAILER line both adds its entry and turns the option on; no other keyword
             // is needed.
             EXPECT_EQ(Options.SuspendMailer, 1);
         },
         [] {
             EXPECT_TRUE(SuspendMailerList.empty());
             EXPECT_EQ(Options.SuspendMailer, 0);
         }},
        {"SUSPEND_MAILER", "SUSPEND_MAILER a,b",
         [] {
             // With only the two names given, the wait is 60 seconds. There is no SEMA line here
             // either, which leaves the names unchecked in this row.
             EXPECT_EQ(SuspendMailerList[0].WaitSeconds, 60);
             EXPECT_EQ(SuspendMailerList[0].Mode, 1);
         }},
        {"HIDE_SMALL_ERRORS", "HIDE_SMALL_ERRORS N", [] { EXPECT_EQ(Options.HideSmallErrors, 0); },
         [] { EXPECT_EQ(Options.HideSmallErrors, 1); }},
        {"EMSI_LOG", "EMSI_LOG emsi.log", [] { EXPECT_EQ(CfgStrings.EmsiLog, Dir() + "emsi.log"); },
         [] { EXPECT_EQ(CfgStrings.EmsiLog, ""); }},
        {"NO_PATHS_IN_FILELIST", "NO_PATHS_IN_FILELIST Y",
         [] { EXPECT_EQ(Options.NoPathsInFilelist, 1); },
         [] { EXPECT_EQ(Options.NoPathsInFilelist, 0); }},
        {"NO_PATHS_IN_LOG_EXTRACT", "NO_PATHS_IN_LOG_EXTRACT Y",
         [] { EXPECT_EQ(Options.NoPathsInLogExtract, 1); },
         [] { EXPECT_EQ(Options.NoPathsInLogExtract, 0); }},
        {"SHOW_FAX_PRIMARILY", "SHOW_FAX_PRIMARILY N",
         [] { EXPECT_EQ(Options.ShowFaxPrimarily, 0); },
         [] { EXPECT_EQ(Options.ShowFaxPrimarily, 1); }},
        {"EXIT_PROMPT", "EXIT_PROMPT Y", [] { EXPECT_EQ(Options.ExitPrompt, 1); },
         [] { EXPECT_EQ(Options.ExitPrompt, 0); }},
        {"CREATE_NM_AS_PKT", "CREATE_NM_AS_PKT Y", [] { EXPECT_EQ(Options.CreateNmAsPkt, 1); },
         [] { EXPECT_EQ(Options.CreateNmAsPkt, 0); }},
        {"PKT_AREA", "PKT_AREA FIDO.SYSOP", [] { EXPECT_EQ(CfgStrings.PktArea, "FIDO.SYSOP"); },
         [] { EXPECT_EQ(CfgStrings.PktArea, ""); }},
        {"PKT_AREA",
         "PKT_AREA FIDO.SYSOP",
         [] { EXPECT_EQ(CfgStrings.PktArea, "CL.AREA"); },
         {},
         [] {
             CfgStrings.PktArea = "CL.AREA";
             // Marks the area as given on the command line, so the PKT_AREA line in the file is
             // read but not stored.
             Options.CmdPktArea = 1;
         }},
        {"NM_AREA", "NM_AREA NETMAIL  ", [] { EXPECT_EQ(CfgStrings.NmArea, "NETMAIL"); },
         [] { EXPECT_EQ(CfgStrings.NmArea, ""); }},
        {"PKT_PATH", "PKT_PATH C:\\OUT", [] { EXPECT_EQ(CfgStrings.PktPath, "/OUT/"); },
         [] { EXPECT_EQ(CfgStrings.PktPath, "/"); }},
        {"PKT_ORIGIN", "PKT_ORIGIN The Board, Berlin",
         [] { EXPECT_EQ(CfgStrings.PktOrigin, "The Board, Berlin"); },
         [] { EXPECT_EQ(CfgStrings.PktOrigin, ""); }},
        {"PKT_AKA", "PKT_AKA 2:240/5 x", [] { EXPECT_EQ(AkaTable[1], "2:240/5"); },
         [] { EXPECT_EQ(AkaTable[1], ""); }},
        {"PKT_PASSWORD", "PKT_PASSWORD SECRET123",
         [] { EXPECT_EQ(Options.PktPassword, "SECRET12"); },
         [] { EXPECT_EQ(Options.PktPassword, ""); }},
        {"QV_LOG", "QV_LOG @TMP@qv.log",
         [] {
             // The scratch directory differs from run to run, so only the end of the path is
             // compared.
             EXPECT_TRUE(CfgStrings.OwnLogPath.ends_with("/qv.log"));
             // The stored path is absolute, so it does not depend on the current directory.
             EXPECT_EQ(CfgStrings.OwnLogPath.front(), '/');
         },
         [] { EXPECT_EQ(CfgStrings.OwnLogPath, ""); }},
        {"WEEKLY_STAT_ON", "WEEKLY_STAT_ON 5", [] { EXPECT_EQ(Options.WeeklyStatOn, 5); },
         [] { EXPECT_EQ(Options.WeeklyStatOn, 0); }},
        {"WEEKLY_STAT_ON",
         "WEEKLY_STAT_ON 9",
         [] { EXPECT_EQ(Options.WeeklyStatOn, 0); },
         {},
         {},
         1},
        {"MONTHLY_STAT_ON", "MONTHLY_STAT_ON last", [] { EXPECT_EQ(Options.MonthlyStatOn, 100); },
         [] { EXPECT_EQ(Options.MonthlyStatOn, 0); }},
        {"MONTHLY_STAT_ON", "MONTHLY_STAT_ON 15", [] { EXPECT_EQ(Options.MonthlyStatOn, 15); }},
        {"MONTHLY_STAT_ON", "MONTHLY_STAT_ON 5\nMONTHLY_STAT_ON 0",
         [] { EXPECT_EQ(Options.MonthlyStatOn, 0); }},
        {"MONTHLY_STAT_ON", "MONTHLY_STAT_ON x",
         [] { EXPECT_EQ(Options.MonthlyStatOn, CFG_NOT_SET_BYTE); }},
        {"MONTHLY_STAT_ON",
         "MONTHLY_STAT_ON 40",
         [] { EXPECT_EQ(Options.MonthlyStatOn, 0); },
         {},
         {},
         1},
        {"DAILY_STAT_ALWAYS", "DAILY_STAT_ALWAYS N", [] { EXPECT_EQ(Options.DailyStatAlways, 0); },
         [] { EXPECT_EQ(Options.DailyStatAlways, 1); }},
        {"FAX_SET_AKA", "FAX_SET_AKA 2:240/99", [] { EXPECT_EQ(CfgStrings.FaxSetAka, "2:240/99"); },
         [] { EXPECT_EQ(CfgStrings.FaxSetAka, ""); }},
        {"OLUSER_SET_AKA", "OLUSER_SET_AKA 2:240/98",
         [] { EXPECT_EQ(CfgStrings.OluserSetAka, "2:240/98"); },
         [] { EXPECT_EQ(CfgStrings.OluserSetAka, ""); }},
        {"MINUTES_ONLINE", "MINUTES_ONLINE 600", [] { EXPECT_EQ(Options.MinutesOnline, 360); },
         [] { EXPECT_EQ(Options.MinutesOnline, 864); }},
        {"MINUTES_ONLINE", "MINUTES_ONLINE 600\nMINUTES_ONLINE 0",
         [] { EXPECT_EQ(Options.MinutesOnline, 360); }},
        {"MINUTES_ONLINE", "MINUTES_ONLINE 2000000000",
         [] { EXPECT_EQ(Options.MinutesOnline, 1200000000); }},
        {"BBS_SUBST",
         "MULTI_LINE Y\nMAX_TASKS 5\nBBS_SUBST 2 1\nBBS_SUBST 3 NO\nBBS_SUBST 4 "
         "60\nBBS_SUBST 55 1\nBBS_SUBST x 1",
         [] {
             // BBS_SUBST 2 1 lets task 2 stand on task 1.
             EXPECT_EQ(TaskCfg[2].BbsSubst, 1);
             // NO is stored as the marker NO_TASK, which differs from the default: without a line
             // a task points to itself.
             EXPECT_EQ(TaskCfg[3].BbsSubst, NO_TASK);
             // 60 is no usable task, so task 4 keeps its own number. This and the two lines with a
             // bad first field, 55 and x, give one message between them, not three.
             EXPECT_EQ(TaskCfg[4].BbsSubst, 4);
         },
         [] {
             // By default each slot holds its own index, here 0 and 20, so a value equal to the
             // index means that nothing is substituted.
             EXPECT_EQ(TaskCfg[0].BbsSubst, 0);
             EXPECT_EQ(TaskCfg[20].BbsSubst, 20);
         },
         {},
         1},
        {"SHOW_SYSOP_IN_LIST", "SHOW_SYSOP_IN_LIST Y",
         [] { EXPECT_EQ(Options.ShowSysopInList, 1); },
         [] { EXPECT_EQ(Options.ShowSysopInList, 0); }},
        {"NEW_MAIL_FLAG", "NEW_MAIL_FLAG L",
         [] {
             // L switches the check on, as yes does.
             EXPECT_EQ(Options.NewMailCheck, 1);
             // This is where L and yes part: L leaves the scan of the flags off, and yes, in the
             // next row, turns it on.
             EXPECT_EQ(Options.NewMailScanFlags, 0);
         },
         [] { EXPECT_EQ(Options.NewMailCheck, 0); }},
        {"NEW_MAIL_FLAG", "NEW_MAIL_FLAG yes",
         [] {
             EXPECT_EQ(Options.NewMailCheck, 1);
             EXPECT_EQ(Options.NewMailScanFlags, 1);
         }},
        {"NEW_MAIL_FLAG", "NEW_MAIL_FLAG Y\nNEW_MAIL_FLAG N",
         [] { EXPECT_EQ(Options.NewMailCheck, 0); }},
        {"NEW_MAIL_INT", "NEW_MAIL_INT 120", [] { EXPECT_EQ(Options.NewMailInterval, 120); },
         [] { EXPECT_EQ(Options.NewMailInterval, 1); }},
        {"MIX_TASKS", "MIX_TASKS Y", [] { EXPECT_EQ(Options.MixTasks, 1); },
         [] { EXPECT_EQ(Options.MixTasks, 0); }},
        {"MIX_TASKS",
         "MIX_TASKS N",
         [] { EXPECT_EQ(Options.MixTasks, 1); },
         {},
         [] { Options.MixTasks = 1; }}, // -T:M stays
        {"DETAILED_STAT", "DETAILED_STAT N", [] { EXPECT_EQ(Options.DetailedStat, 0); },
         [] { EXPECT_EQ(Options.DetailedStat, 1); }},
        {"SHOW_EMPTY_STAT", "SHOW_EMPTY_STAT N", [] { EXPECT_EQ(Options.ShowEmptyStat, 0); },
         [] { EXPECT_EQ(Options.ShowEmptyStat, 1); }},
        {"SHOW_EMPTY_REPORT", "SHOW_EMPTY_REPORT N", [] { EXPECT_EQ(Options.ShowEmptyReport, 0); },
         [] { EXPECT_EQ(Options.ShowEmptyReport, 1); }},
        {"START_IN_OUTBOUND", "START_IN_OUTBOUND Y", [] { EXPECT_EQ(Options.StartInOutbound, 1); },
         [] { EXPECT_EQ(Options.StartInOutbound, 0); }},
        {"START_AT_BOTTOM", "START_AT_BOTTOM Y", [] { EXPECT_EQ(Options.StartAtBottom, 1); },
         [] { EXPECT_EQ(Options.StartAtBottom, 0); }},
        {"EXT_MAILER",
         [] {
             // The first name is 40 characters long to reach the length limit, and the loop adds
             // 20 more names to reach the limit on their number. One row covers both.
             std::string Lines = "EXT_MAILER " + std::string(40, 'm') + "\n";
             for (int I = 2; I <= 21; ++I)
                 Lines += "EXT_MAILER M" + std::to_string(I) + "\n";
             return Lines;
         }(),
         [] {
             // Also guards the fixed index 19 used below, which is valid only if the list is full.
             ASSERT_EQ(ExtMailers.size(), MAX_EXT_MAILERS);
             // A name that is too long is cut to 30 characters and kept, not refused.
             EXPECT_EQ(ExtMailers[0], std::string(30, 'm'));
             // Of the 21 names the last, M21, is dropped without a message.
             EXPECT_EQ(ExtMailers[19], "M20");
         },
         [] { EXPECT_TRUE(ExtMailers.empty()); }},
        {"OLUSER_SHOW_LOG", "OLUSER_SHOW_LOG M", [] { EXPECT_EQ(Options.OnlineUserLogChoice, 2); },
         [] { EXPECT_EQ(Options.OnlineUserLogChoice, 1); }},
        {"OLUSER_SHOW_LOG", "OLUSER_SHOW_LOG ask",
         [] { EXPECT_EQ(Options.OnlineUserLogChoice, 3); }},
        {"OLUSER_SHOW_LOG", "OLUSER_SHOW_LOG M\nOLUSER_SHOW_LOG bbs",
         [] { EXPECT_EQ(Options.OnlineUserLogChoice, 1); }},
        {"CUT_DAYS", "CUT_DAYS 14 days", [] { EXPECT_EQ(Options.CutDays, 14); },
         [] { EXPECT_EQ(Options.CutDays, -1); }},
        {"CUT_DAYS",
         "CUT_DAYS 14",
         [] { EXPECT_EQ(Options.CutDays, 30); },
         {},
         [] {
             // 30 differs from the 14 in the file and from the default -1, so the check can tell
             // all three apart.
             Options.CutDays = 30;
             // Without this mark the value in the file would replace the 30.
             Options.CmdCutDays = 1;
         }},
        // Any number as written, without a message; no number is not set.
        {"CUT_DAYS", "CUT_DAYS -5", [] { EXPECT_EQ(Options.CutDays, -5); }},
        {"CUT_SIZE_ABOVE", "CUT_SIZE_ABOVE 2000000000",
         [] { EXPECT_EQ(Options.CutSizeAbove, 2000000000); }},
        {"CUT_TO_SIZE", "CUT_TO_SIZE 5\nCUT_TO_SIZE half",
         [] { EXPECT_EQ(Options.CutToSize, CFG_NOT_SET_LONG); }},
        {"CUT_AFTER_DAYS", "CUT_AFTER_DAYS 3", [] { EXPECT_EQ(Options.CutAfterDays, 3); },
         [] { EXPECT_EQ(Options.CutAfterDays, 0); }},
        {"CUT_SIZE_ABOVE", "CUT_SIZE_ABOVE 100000", [] { EXPECT_EQ(Options.CutSizeAbove, 100000); },
         [] { EXPECT_EQ(Options.CutSizeAbove, 0); }},
        {"CUT_TO_SIZE", "CUT_TO_SIZE 50000", [] { EXPECT_EQ(Options.CutToSize, 50000); },
         [] { EXPECT_EQ(Options.CutToSize, -1); }},
        {"CUT_LOGS", "CUT_LOGS MB",
         [] {
             // Each letter stands for one kind of log: M for the mailer, B for the BBS. The kind
             // that is not named stays off.
             EXPECT_EQ(Options.CutMailerLogs, 1);
             EXPECT_EQ(Options.CutBbsLogs, 1);
             EXPECT_EQ(Options.CutOtherLogs, 0);
         },
         [] { EXPECT_EQ(Options.CutMailerLogs + Options.CutBbsLogs + Options.CutOtherLogs, 0); }},
        {"CUT_LOGS", "CUT_LOGS X",
         [] { EXPECT_EQ(Options.CutMailerLogs + Options.CutBbsLogs + Options.CutOtherLogs, 3); }},
        {"CUT_LOGS",
         "CUT_LOGS L",
         [] { EXPECT_EQ(Options.CutMailerLogs + Options.CutBbsLogs, 2); },
         {},
         [] {
             // The line names neither M nor B, yet both stay at 1, because CmdCutLogs marks them
             // as chosen on the command line.
             Options.CutMailerLogs = Options.CutBbsLogs = 1;
             Options.CmdCutLogs = 1;
         }},
    };
}

// Joins the configuration fixture with the row under test. ReadLines is shared by both suites, so
// a row's lines and the empty default run are read in the same surroundings.
class KeywordTest : public test::ConfigTest, public ::testing::WithParamInterface<KeywordCase> {
  protected:
    // The lines after a mailer log, with the scratch directory filled in and
    // CR LF line ends; a few existing logs to find.
    ConfigStatus ReadLines(const std::string& Lines) {
        // The LOG and SHOW_ALL rows count on exactly these files. Adding Feb.log or task1.log
        // would give them more entries than they expect.
        for (const char* Name : {"other.log", "Jan.log", "Mar.log", "task2.log"})
            Temp.write(Name, "log\r\n");
        // This line stands in front of everything, in the default run too. A MAILER_LOG is
        // therefore present in every configuration read here, which is why that keyword is left
        // out of the check for defaults.
        std::string Text = "MAILER_LOG /log/mail.log\r\n";
        for (char C : Lines)
            Text += C == '\n' ? std::string("\r\n") : std::string(1, C);
        // Searches again from the start after each replacement until no @TMP@ is left, since a row
        // may use it several times. 5 is the length of the placeholder. The loop ends only because
        // the directory's name does not contain @TMP@ itself.
        for (size_t At; (At = Text.find("@TMP@")) != std::string::npos;)
            Text.replace(At, 5, Temp.dir());
        // Ends the last line, which most rows leave open. Rows that already end in \n get an empty
        // line, which is harmless to them.
        return ReadText(Text + "\r\n");
    }
};

// Test names must be unique and may not contain characters such as the slash in EDITOR/2, which
// becomes EDITOR_2 here. The index keeps several rows of one keyword apart. It counts within its
// suite, so the same row can have different numbers in the two suites.
std::string CaseName(const ::testing::TestParamInfo<KeywordCase>& Info) {
    std::string Name = Info.param.Keyword + "_" + std::to_string(Info.index);
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
    return Name;
}

// The order is fixed: the fixture sets up first, then Before places its presets, and only then is
// the text read. Presets made after reading could not show whether the file overrules them.
TEST_P(KeywordTest, SetsItsValue) {
    const KeywordCase& Case = GetParam();
    if (Case.Before) Case.Before();
    // ASSERT, because the values mean nothing if the reader gave up.
    ASSERT_EQ(ReadLines(Case.Lines), ConfigStatus::Ok);
    Case.Expect();
    // Checks the number of texts and not their wording. If the number is wrong, the first message
    // is printed as a hint.
    EXPECT_EQ(Messages.size(), Case.Messages) << (Messages.empty() ? "" : Messages[0]);
}

INSTANTIATE_TEST_SUITE_P(Keywords, KeywordTest, ::testing::ValuesIn(Cases()), CaseName);

// Keeps only the rows with a Default, so the second suite never calls an empty function. The rows
// come from a fresh copy of the table and can be moved out of it.
std::vector<KeywordCase> DefaultCases() {
    std::vector<KeywordCase> WithDefault;
    for (KeywordCase& Case : Cases())
        if (Case.Default) WithDefault.push_back(std::move(Case));
    return WithDefault;
}

// A class of its own, because tests of KeywordTest run for all rows. Here a row without a Default
// would call an empty std::function, which throws.
class KeywordDefaultTest : public KeywordTest {};

// Nothing is given but the mailer log, so what Default sees is the value the reader leaves when
// the keyword is absent. Before is not run, and the message count is not compared.
TEST_P(KeywordDefaultTest, WithoutTheKeyword) {
    ASSERT_EQ(ReadLines(""), ConfigStatus::Ok);
    GetParam().Default();
}

INSTANTIATE_TEST_SUITE_P(Keywords, KeywordDefaultTest, ::testing::ValuesIn(DefaultCases()),
                         CaseName);

// Compares the rows with the reader's own keyword list, so a keyword added there without a row
// fails here by name. It reads no configuration and needs no fixture.
TEST(KeywordTable, EveryKeywordHasARowAndADefault) {
    // Sets, because a keyword can have several rows and it is enough if one of them has a Default.
    std::set<std::string> WithRow, WithDefault;
    for (const KeywordCase& Case : Cases()) {
        WithRow.insert(Case.Keyword);
        if (Case.Default) WithDefault.insert(Case.Keyword);
    }
    // Keywords whose absence has no value of its own to check.
    const std::set<std::string> NoDefault = {"MAILER_LOG", "INCLUDE", "EDITOR/2", "FAX_VIEWER/2"};
    for (const cfg::Keyword_T& K : cfg::ConfigKeywords()) {
        // A std::string is made for the lookups in the sets and for the failure text.
        const std::string Name(K.Name);
        EXPECT_TRUE(WithRow.count(Name)) << Name;
        if (!NoDefault.count(Name)) {
            EXPECT_TRUE(WithDefault.count(Name)) << Name;
        }
    }
    // A fixed number, so a keyword that vanishes from the list is noticed too; the loop above
    // would simply pass over it. Change it whenever a keyword is added or removed.
    EXPECT_EQ(cfg::ConfigKeywords().size(), 114u);
}

} // namespace
} // namespace qv
