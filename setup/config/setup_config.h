#pragma once
// The setup program's copy of the whole configuration set (QUORV.CFG with
// COLOR.CFG and COST.CFG) in one record, its complete default set, and the
// choice positions the main menu derives from LANGUAGE, MAILER and BBS.
//
// Lists are vectors; their size is the entry count, capped by the capacity
// constants below (the larger of the setup's and the viewer's limits, so a
// list line the viewer reads is never lost). Texts hold CP437 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/colors.h"
#include "config/config_records.h"
#include "config/cost_fields.h"
#include "config/highlight_rules.h"
#include "config/list_fields.h"
#include "config/tariffs.h"
#include "config/value_rows.h"

namespace qv::setup {

// Widths the reader cuts values to. Paths, commands and free texts keep the
// viewer's path width, so a value the viewer reads whole stays whole here.
inline constexpr size_t SETUP_TEXT_LEN = CFG_PATH_LEN;
inline constexpr size_t SETUP_ADDR_LEN = CFG_ADDRESS_LEN;
inline constexpr size_t SETUP_RULE_TEXT_LEN = RULE_TEXT_LEN;

// The lists hold as many entries as the viewer keeps.
inline constexpr size_t MAX_SETUP_AKAS = MAX_AKA_LINES;
// BBS_SUBST: the viewer holds one substitute per task.
inline constexpr size_t MAX_SETUP_BBS_SUBST = MAX_TASK_SLOTS;
inline constexpr size_t MAX_SETUP_LOGS = MAX_LOG_LIST;
inline constexpr size_t MAX_SETUP_FAX_CALLERS = MAX_FAX_CALLERS;
inline constexpr size_t MAX_SETUP_FAX_REPLACE = MAX_FAX_NR_REPLACE;
inline constexpr size_t MAX_SETUP_RECIPIENTS = MAX_REPORT_TO_LINES;
inline constexpr size_t MAX_SETUP_RULES = MAX_HIGHLIGHT_RULES;
inline constexpr size_t MAX_SETUP_COST_NODES = MAX_TARIFF_NODES;
inline constexpr size_t MAX_SETUP_HOLIDAYS = MAX_HOLIDAYS;
inline constexpr size_t MAX_SETUP_ZONES = MAX_TARIFF_ZONES;

inline constexpr uint8_t SUBST_NONE = NO_TASK; // BBS_SUBST "NO"
// A zone's days as the viewer reads them (ZoneDaysOf).
inline constexpr uint8_t DAYS_HOLIDAY = ZONE_HOLIDAY;
inline constexpr uint8_t DAYS_EVERY_DAY = ZONE_EVERY_DAY;

// A log's cut style, numbered as the viewer's (cutstyle_t).
enum SetupCutStyle : uint8_t {
    CUT_NONE = static_cast<uint8_t>(cutstyle_t::nocut),
    CUT_FD = static_cast<uint8_t>(cutstyle_t::fdstyle),
    CUT_BINK = static_cast<uint8_t>(cutstyle_t::binkstyle),
    CUT_SIZE_ONLY = static_cast<uint8_t>(cutstyle_t::sizeonly)
};
// The archive choice of a log line: NO_ARC, ARC, or no word at all, which
// leaves the choice to ARC_LOGS.
enum SetupArcMode : uint8_t { ARC_NO = 0, ARC_YES = 1, ARC_DEFAULT = 2 };
// NEW_MAIL_FLAG L: the check is on and compares with the lastread file.
inline constexpr uint8_t NEW_MAIL_LASTREAD = NEW_MAIL_BY_LASTREAD;
// LINES DETECT: the terminal's own number of lines.
inline constexpr uint8_t LINES_DETECT = LINES_BY_TERMINAL;

// A cut number of a log line as the viewer reads it: a number (-1, or any
// number below 0, means "do not cut"), or an empty field (nullopt), which
// takes the global CUT_* value.
using CutNumber_T = std::optional<int32_t>;

// One log of LOG, MAILER_LOG or BBS_LOG. The four cut numbers in the order
// they are written: size above, to size, after days, days. A new entry
// holds what a line with a path and a title alone gives.
struct SetupLog_T {
    std::string Path;
    std::string Title;
    uint8_t CutStyle = CUT_NONE;
    uint8_t ArcMode = ARC_DEFAULT; // SetupArcMode
    CutNumber_T Cut1;
    CutNumber_T Cut2;
    CutNumber_T Cut3;
    CutNumber_T Cut4;
    friend bool operator==(const SetupLog_T&, const SetupLog_T&) = default;
};

// A REPORT_TO line as the viewer's reader takes it apart, the template as
// written (empty = REPORT_TEMPLATE).
using SetupRecipient_T = ReportToFields_T;

// A zone's name: the comment above its first band, as much as is kept.
inline constexpr size_t ZONE_NAME_LEN = 10;

// One COST ZONE window. Days: DAYS_HOLIDAY, else bit 6 = first character of
// the weekday mask (Monday) down to bit 0 = seventh.
struct SetupCostZone_T {
    uint8_t Zone = 0;
    std::string From;
    std::string To;
    double UnitSeconds = 0; // may hold a fraction ("22.5")
    uint8_t Days = DAYS_EVERY_DAY;
    std::string Price; // empty = COST UNIT
    uint8_t NameLine = 0;
    std::string Name;
    friend bool operator==(const SetupCostZone_T&, const SetupCostZone_T&) = default;
};

// A per-task line ("MAILER [2] FD", "MAILER_LOG [1] path,title,..."): the
// value of that task alone, over the general line's.
struct TaskCode_T {
    uint8_t Task = 0;
    std::string Code;
    friend bool operator==(const TaskCode_T&, const TaskCode_T&) = default;
};
struct TaskLog_T {
    uint8_t Task = 0;
    SetupLog_T Log;
    friend bool operator==(const TaskLog_T&, const TaskLog_T&) = default;
};

struct BbsSubst_T {
    uint8_t From = 1;
    uint8_t To = SUBST_NONE;
    friend bool operator==(const BbsSubst_T&, const BbsSubst_T&) = default;
};

// The viewer's own records of a FAX_CALLER and a REPLACE_IN_FAXNR line.
using FaxCallerEntry_T = FaxCaller_T;
using FaxReplaceEntry_T = FaxNrReplace_T;

struct HideLineEntry_T {
    std::string Text;
    uint8_t Pos = 1;
    uint8_t Plus = 0; // ",+": the text is matched in its case
    friend bool operator==(const HideLineEntry_T&, const HideLineEntry_T&) = default;
};

// HIGHLIGHT_LINE (with Pos), HIGHLIGHT_IF and HIGHLIGHT (Pos unused).
// Attr = background * 16 + foreground. Keep: the colours the rule leaves as
// they are (a line without them), KEEP_FG and KEEP_BG.
inline constexpr uint8_t KEEP_FG = 1, KEEP_BG = 2;
struct HighlightEntry_T {
    std::string Text;
    uint8_t Pos = 1;
    uint8_t Attr = 0;
    uint8_t Plus = 0;
    uint8_t Keep = 0;
    friend bool operator==(const HighlightEntry_T&, const HighlightEntry_T&) = default;
};

// The viewer's own record of a COST NODES line.
using CostNode_T = TariffNode_T;

// The colour table holds every element of the COLOR lines, the viewer's
// and the setup's own (COLOR_ELEMENTS), in the order of that table.
inline constexpr size_t COLOR_AREAS = COLOR_AREA_NAMES.size();
inline constexpr size_t COLOR_VALUES = std::size(COLOR_ELEMENTS);

struct SetupConfig_T {
    // Switches, 0 or 1.
    uint8_t Append = 1, ArcLogs = 1, CreateNmAsPkt = 0, DetailedStat = 1, ExitPrompt = 0;
    uint8_t FdScript = 0, FilterExtract = 1, HideSmallErrors = 0, Intro = 1, KillNetmail = 1;
    uint8_t MultiLine = 1, NoPathsInFilelist = 0, NoPathsInLogExtract = 0;
    uint8_t ReportToSysop = 1, SaveLast = 1, SearchAll = 0, ShowAll = 1, ShowEmptyReport = 0;
    uint8_t ShowEmptyStat = 0, ShowFaxPrimarily = 0, ShowSysopInList = 1, ShowUser = 1;
    uint8_t StartAtBottom = 1, StartInOutbound = 0, TimeSlices = 1, ArcChgLogExt = 0;
    uint8_t CostReadFromLog = 1, UseIndex = 1;
    uint8_t NewMailFlag = 1; // 0, 1, or NEW_MAIL_LASTREAD
    // Numbers.
    uint8_t Lines = 25, MaxTasks = 3, Saver = 10;
    uint8_t StartApp = 1; // 0 none, 1 F, 2 W
    uint8_t WeeklyStatOn = 7;
    uint16_t RereadInt = 1, ReindexInt = 1, TerminateInt = 1, NewMailInt = 1;
    int32_t CutDays = 30, CutAfterDays = 50;
    int32_t CutSizeAbove = 200000, CutToSize = 100000;
    // Texts.
    std::string BeginCount, CutLogs, Bbs, CostCurrency, MonthlyStatOn, Mailer, OluserShowLog;
    std::string Language, CostUnit, ReindexSema, RereadSema, RescanSema, DateFormat;
    std::string TerminateSema, PktAka, PktPassword, ArcName, ArcPacker, ArcPath, BbsName;
    std::string CallerSubj, Editor, Editor2, FaxPath, FaxViewer, FaxViewer2, Netmail;
    std::string NewmailNm, NmArea, PktArea, PktOrigin, PktPath, ReportTemplate, ReportText;
    std::string RepEmSubj, RepNmSubj, SaverText, SaveFile, Sema, StatistTemplate, StatistText;
    std::string StatEmSubj, OluserSetAka, StatNmSubj, Sysop, FaxSetAka;
    std::string UserNmTemplate, QvLog, EmsiLog;
    std::string MailerSd, BbsSd; // the definition files of MAILER MSD and BBS BSD
    SetupLog_T BbsLog, MailerLog;
    // The "[n]" lines of MAILER, BBS, MAILER_LOG and BBS_LOG, one per task.
    std::vector<TaskCode_T> MailerTasks, BbsTasks;
    std::vector<TaskLog_T> MailerLogTasks, BbsLogTasks;
    uint8_t FaxLogKind = 1; // 0 internal, 1 BGFAX, 2 T-Mail, 3 ZFAX (FaxLog_T)
    std::string FaxLogPath, FaxLogTitle;
    std::array<uint8_t, COLOR_VALUES> Colors{};
    // Lists.
    std::vector<std::string> Aka;
    std::vector<std::string> ExtMailers;  // every EXT_MAILER line names one more
    std::vector<std::string> CostHoliday; // DDMM
    std::vector<BbsSubst_T> BbsSubst;
    std::vector<SetupLog_T> Log;
    std::vector<FaxCallerEntry_T> FaxCaller;
    std::vector<FaxReplaceEntry_T> ReplaceInFaxNr;
    std::vector<SetupRecipient_T> ReportTo;
    std::vector<HideLineEntry_T> HideLine;
    std::vector<HighlightEntry_T> HighlightLine;
    std::vector<HighlightEntry_T> HighlightIf;
    std::vector<HighlightEntry_T> Highlight;
    std::vector<CostNode_T> CostNodes;
    std::vector<SetupCostZone_T> CostZone;
};

// Every value of the default set, the sample configuration a new set made
// from nothing gets; LANGUAGE becomes "ENGLISH" only with WithLanguage,
// else it keeps its value.
void SetDefaults(SetupConfig_T& Config, bool WithLanguage);
// What the viewer uses for a keyword that no line sets: the values a file
// that exists is read over. Lists are empty. LANGUAGE as in SetDefaults.
void SetViewerDefaults(SetupConfig_T& Config, bool WithLanguage);

// Position in the main menu's language list: 0 German (D or G first), 1
// English; any other first letter counts as English.
int LanguageChoice(const SetupConfig_T& Config);
// The mailer menu's entries are MAILER's choices in their order: the entry
// (1-based) of the code as written (exact), every other value (MSD, a code
// the viewer does not know) the last: the entry for a mailer described by a
// definition file.
int MailerChoice(const SetupConfig_T& Config);
inline const int MAILER_CHOICE_OTHER = static_cast<int>(ChoicesOf(KeywordId::MAILER).size());
// The BBS menu's entries are BBS's choices in their order: the entry (1-based)
// the viewer reads the BBS code as; a code the viewer does not know gives
// the entry after the last.
int BbsChoice(const SetupConfig_T& Config);

// The language of the setup's own messages: 'D' German, 'E' English, 0 none
// (by the first letter of LANGUAGE, as the messages are chosen).
char MessageLanguage(const SetupConfig_T& Config);

// The colour table's areas and their element words, in the table's order.
struct ColorArea_T {
    std::string_view Name;
    uint8_t First; // index of its first value in Colors
    std::span<const std::string_view> Elements;
};
const std::array<ColorArea_T, COLOR_AREAS>& ColorAreas();

} // namespace qv::setup
