#pragma once
// The program-wide configuration records. Start-up gives them their start
// values (ResetConfigRecords), the configuration reader fills them once, and
// everything else only reads them - except the fields that the command line
// and the dialogs change (CurrentTask, MixTasks, the batch fields).
//
// Texts hold CP437 bytes. Free texts are cut to CFG_TEXT_LEN characters;
// paths keep up to CFG_PATH_LEN characters, use '/' and end in '/' where they
// name a directory.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/log_types.h"

namespace qv {

// The texts the viewer uses where no line gives one (SAVE_FILE's lies in the
// program directory).
inline constexpr std::string_view DEFAULT_DATE_FORMAT = "DD.MM.YYYY";
inline constexpr std::string_view DEFAULT_ARC_NAME = "@day@@month@@year@";
inline constexpr std::string_view DEFAULT_SAVE_FILE = "save$TASK$.log";
inline constexpr size_t CFG_TEXT_LEN = 66;  // free texts of the configuration
inline constexpr size_t CFG_PATH_LEN = 255; // paths, file names and commands

// The not-set value of a 32-bit number (same value as the number readers').
inline constexpr int32_t CFG_NOT_SET_LONG = 0x7FFF7FFF;
inline constexpr uint8_t CFG_NOT_SET_BYTE = 255;

inline constexpr uint8_t NO_TASK = 255; // CurrentTask not set, BbsSubst none
inline constexpr int LAST_TASK = MAX_TASK_SLOTS - 1;

inline constexpr size_t MAX_AKA_LINES = 50;         // AKA lines kept
inline constexpr size_t AKA_TABLE_SIZE = 52;        // [0] main, [1] packet, [2..51] AKA lines
inline constexpr size_t MAX_REPORT_TO_LINES = 10;   // REPORT_TO lines kept
inline constexpr size_t MAX_REPORT_RECIPIENTS = 11; // ...plus the sysop
inline constexpr size_t MAX_FAX_CALLERS = 50;
inline constexpr size_t MAX_FAX_NR_REPLACE = 3;
inline constexpr size_t MAX_EXT_MAILERS = 20;
inline constexpr size_t MAX_LOG_LIST = 70;

// What the reader keeps of these values (the setup refuses longer ones).
inline constexpr size_t CFG_REPORT_NAME_LEN = 40;       // REPORT_TO name
inline constexpr size_t CFG_FAX_CALLER_NUMBER_LEN = 20; // FAX_CALLER number
inline constexpr size_t CFG_FAX_CALLER_NAME_LEN = 35;   // FAX_CALLER name
inline constexpr size_t CFG_FAX_NR_PART_LEN = 10;       // either side of REPLACE_IN_FAXNR
inline constexpr size_t CFG_PKT_PASSWORD_LEN = 8;       // PKT_PASSWORD
inline constexpr size_t CFG_ADDRESS_LEN = 23;           // an address or address mask

// Packet format for echomail and netmail-as-packet.
enum class PKT_T : uint8_t { PKT = 0, P2K = 1 };

enum class arc_t : uint8_t { default_ = 0, arc = 1, noarc = 2 };
enum class cutstyle_t : uint8_t { nocut = 0, fdstyle = 1, binkstyle = 2, sizeonly = 3 };

// How one log is cut; a value of CFG_NOT_SET_LONG takes the global CUT_* value.
struct CutSettings_T {
    int32_t CutAfterDays = CFG_NOT_SET_LONG;
    int32_t CutDays = CFG_NOT_SET_LONG;
    int32_t CutSizeAbove = CFG_NOT_SET_LONG;
    int32_t CutToSize = CFG_NOT_SET_LONG;
    arc_t ArcMode = arc_t::default_;
    friend bool operator==(const CutSettings_T&, const CutSettings_T&) = default;
};

struct CfgStrings_T {
    std::string BbsName;         // BBSNAME
    std::string SysopName;       // SYSOP
    std::string EmsiLog;         // EMSI_LOG (path)
    std::string FaxLogPath;      // FAX_LOG, the path field
    std::string SaveFile;        // SAVE_FILE (path)
    std::string ReportText;      // REPORT_TEXT (path)
    std::string StatistText;     // STATIST_TEXT (path)
    std::string ReportTemplate;  // REPORT_TEMPLATE (path)
    std::string StatistTemplate; // STATIST_TEMPLATE (path)
    std::string UserNmTemplate;  // USER_NM_TEMPLATE (path)
    std::string MailerSdFile;    // MAILER_SD (path)
    std::string BbsSdFile;       // BBS_SD (path)
    std::string NetmailDir;      // NETMAIL (directory)
    std::string PktPath;         // PKT_PATH (directory)
    std::string SemaDir;         // SEMA (directory)
    std::string NewmailDir;      // NEWMAIL_NM (directory)
    std::string FaxPath;         // FAX_PATH (directory)
    std::string Editor;          // EDITOR (command)
    std::string FaxViewer;       // FAX_VIEWER (command)
    std::string RereadSema;      // REREAD_SEMA (path)
    std::string TerminateSema;   // TERMINATE_SEMA (path)
    std::string ReindexSema;     // REINDEX_SEMA (path)
    std::string RescanSema;      // RESCAN_SEMA (path)
    std::string TossSema;        // TOSS_SEMA (path)
    std::string NmArea;          // NM_AREA
    std::string PktArea;         // PKT_AREA
    std::string PktOrigin;       // PKT_ORIGIN
    std::string CallerSubj;      // CALLER_SUBJ
    std::string RepNmSubj;       // REP_NM_SUBJ
    std::string RepEmSubj;       // REP_EM_SUBJ
    std::string StatNmSubj;      // STAT_NM_SUBJ
    std::string StatEmSubj;      // STAT_EM_SUBJ
    std::string ArcPath;         // ARC_PATH (directory)
    std::string ArcName;         // ARC_NAME
    std::string ArcPacker;       // ARC_PACKER (command)
    std::string SaverText;       // SAVER_TEXT
    std::string DateFormat;      // DATE_FORMAT
    std::string FaxSetAka;       // FAX_SET_AKA
    std::string OluserSetAka;    // OLUSER_SET_AKA
    std::string OwnLogPath;      // QV_LOG (path)
};

struct TaskCfg_T {
    std::string MailerLog; // may hold $MONTH$ and $ENV:name$
    std::string BbsLog;
    uint8_t MailerType = MAILER_MD; // UNKNOWN_LOG_TYPE for an unknown code
    uint8_t BbsType = BBS_RA;
    CutSettings_T MailerCut;
    CutSettings_T BbsCut;
    uint8_t BbsSubst = NO_TASK; // task whose BBS log belongs to this one; NO_TASK = none
};

struct LogListEntry_T {
    std::string Path;
    std::string Title;
    arc_t ArcMode = arc_t::default_;
    cutstyle_t CutStyle = cutstyle_t::nocut;
    int32_t CutAfterDays = CFG_NOT_SET_LONG;
    int32_t CutDays = CFG_NOT_SET_LONG;
    int32_t CutSizeAbove = CFG_NOT_SET_LONG;
    int32_t CutToSize = CFG_NOT_SET_LONG;
};

struct ReportRecipient_T {
    std::string Name;    // at most 40
    std::string Address; // at most 23, a FidoNet address
    std::string Text;    // own report template; empty = REPORT_TEMPLATE
    uint8_t Crash = 0;
    uint8_t Hold = 0;
    uint8_t Immediate = 0;
    uint8_t Direct = 0;
};

struct FaxCaller_T {
    std::string Number; // at most 20
    std::string Name;   // at most 35
    friend bool operator==(const FaxCaller_T&, const FaxCaller_T&) = default;
};

struct FaxNrReplace_T {
    std::string From; // at most 10
    std::string To;   // at most 10
    friend bool operator==(const FaxNrReplace_T&, const FaxNrReplace_T&) = default;
};

struct SuspendMailer_T {
    std::string SleepSema;
    std::string WakeSema;
    uint16_t WaitSeconds = 60;
    uint16_t Mode = 1; // 2 = delete the sleep semaphore after the mailer slept
};

struct Options_T {
    std::string PktPassword; // at most 8
    uint8_t BatchCut = 0;
    uint8_t BatchStatistics = 0;
    uint8_t BatchReport = 0;
    uint8_t BatchReindex = 0;
    uint8_t BeginCount = 1;   // first task number
    uint8_t MaxTasks = 0;     // 0 = not set (the completion makes it 1)
    uint8_t ReportOutput = 0; // 1 text, 2 netmail, 3 echomail
    uint8_t StatOutput = 0;
    uint8_t WeeklyStatOn = 0;  // weekday 1..7, 0 = off
    uint8_t MonthlyStatOn = 0; // day 1..31, 100 = last day of the month, 0 = off
    uint8_t SaverMinutes = 0;
    uint8_t OnlineUserLogChoice = 1; // 1 BBS log, 2 mailer log, 3 ask
    FaxLog_T FaxLogType = FaxLog_T::internal;
    uint8_t CurrentTask = NO_TASK;
    uint16_t ReindexInterval = 1; // seconds
    uint16_t RereadInterval = 1;
    uint16_t TerminateInterval = 1;
    uint16_t NewMailInterval = 1;
    int16_t StatDays = 32767; // not given
    uint8_t TimeSlices = 0;
    uint8_t MultiLine = 0;
    uint8_t OverwriteOutput = 0; // 0 = text output is appended
    uint8_t ReportToSysop = 1;
    uint8_t KillNetmail = 0;
    uint8_t UseIndex = 0;
    uint8_t AllTasksSeparate = 0;
    uint8_t Yesterday = 0;
    uint8_t FdScript = 0;
    uint8_t ShowUser = 1;
    uint8_t CutBbsLogs = 0;
    uint8_t CutOtherLogs = 0;
    uint8_t CutMailerLogs = 0;
    uint8_t SearchAll = 0;
    uint8_t MixTasks = 0;
    uint8_t FilterExtract = 1;
    uint8_t Intro = 1;
    uint8_t DetailedStat = 1;
    uint8_t SaveLast = 0;
    uint8_t ShowSysopInList = 0;
    uint8_t HideSmallErrors = 1;
    uint8_t NewMailCheck = 0;
    uint8_t NewMailScanFlags = 1; // 0 = compare with the lastread file instead
    uint8_t ShowEmptyStat = 1;
    uint8_t StartInOutbound = 0;
    uint8_t ShowEmptyReport = 1;
    uint8_t TaskLetters = 0; // tasks shown as letters (BEGIN_COUNT given as a letter)
    uint8_t NoPathsInFilelist = 0;
    uint8_t ExitPrompt = 0;
    uint8_t NoPathsInLogExtract = 0;
    uint8_t StartAtBottom = 0;
    uint8_t CreateNmAsPkt = 0;
    uint8_t MailerLogPerMonth = 0;
    uint8_t StartAppWindowed = 0; // kept only; no effect on this platform
    uint8_t ShowClosingBanner = 1;
    uint8_t ShowFaxPrimarily = 1;
    uint8_t ArcChgLogExt = 0;
    uint8_t SuspendMailer = 0;
    uint8_t DailyStatAlways = 1;
    // The command line gave the value; the configuration leaves it alone.
    uint8_t CmdReportText = 0;
    uint8_t CmdPktArea = 0;
    uint8_t CmdStatistText = 0;
    uint8_t CmdCutDays = 0;
    uint8_t CmdCutLogs = 0;
    uint8_t CmdStatDays = 0;
    int32_t CutToSize = -1;
    int32_t CutSizeAbove = 0;
    int32_t CutDays = -1;
    int32_t CutAfterDays = 0;
    int32_t MinutesOnline = 864; // seconds per percent of a day's online time
    PKT_T UseP2K = PKT_T::PKT;
};

extern Options_T Options;
extern CfgStrings_T CfgStrings;
extern std::array<TaskCfg_T, MAX_TASK_SLOTS> TaskCfg;

// AkaTable[0] the main address, [1] the packet address (PKT_AKA), [2..] the
// AKA lines in file order; AkaCount = 1 + the number of AKA lines read.
extern std::array<std::string, AKA_TABLE_SIZE> AkaTable;
extern uint8_t AkaCount;

// The lists hold their entries in file order; size() is the count.
extern std::vector<LogListEntry_T> LogList;      // at most MAX_LOG_LIST
extern std::vector<ReportRecipient_T> ReportTo;  // at most MAX_REPORT_RECIPIENTS
extern std::vector<FaxCaller_T> FaxCallers;      // at most MAX_FAX_CALLERS
extern std::vector<FaxNrReplace_T> FaxNrReplace; // at most MAX_FAX_NR_REPLACE
extern std::vector<std::string> ExtMailers;      // at most MAX_EXT_MAILERS, 30 characters each
extern std::vector<SuspendMailer_T> SuspendMailerList;

// The title the screen saver shows unless SAVER_TEXT names another.
inline constexpr std::string_view DEFAULT_PROGRAM_TITLE = "Quorvel v1.40a6";

// Gives every record above its start value (before the command line and the
// configuration are read); RunEnv's language, screen-line and archive fields
// included. SAVE_FILE's default uses RunEnv.ProgramDir as it stands.
void ResetConfigRecords(std::string_view ProgramTitle = DEFAULT_PROGRAM_TITLE);

// The fields of a run environment that the configuration sets (language,
// screen lines, archiving), as before the file is read.
struct RunEnv_T;
void ResetConfigEnv(RunEnv_T& Env);

// ResetConfigRecords plus the colour table, the highlight rules and the
// tariff tables: the whole configuration as before the file is read.
void ResetConfiguration(std::string_view ProgramTitle = DEFAULT_PROGRAM_TITLE);

// Start-up's hooks around the run: the lists are vectors, so allocation is
// only clearing; kept so start-up and the exit procedure read as designed.
void AllocConfigLists();
void FreeConfigLists();

} // namespace qv
