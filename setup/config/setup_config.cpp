/*
 * Builds the tables and value sets that a configuration record is filled from, and turns some of
 * its texts into menu positions. The colour names, areas and default attributes are worked out at
 * compile time from COLOR_ELEMENTS. Both default functions replace the whole record and carry over
 * at most its language: SetDefaults writes a literal sample set, SetViewerDefaults runs the
 * default text of single-value keywords through the line parser and then corrects a few fields.
 * The choice functions only read a record, so they can be called again after each change to it.
 */
#include "setup/config/setup_config.h"

#include "config/config_reader.h"
#include "config/log_types.h"
#include "config/record_texts.h"
#include "config/value_forms.h"
#include "foundation/strings.h"
#include "setup/config/config_fields.h"
#include "setup/config/config_parse.h"
#include "setup/config/keyword_table.h"
#include "setup/config/setting_rules.h"

namespace qv::setup {

namespace {

// The names get an array of their own because ColorArea_T holds a span of string views, which
// needs them side by side. It has static storage, so the spans cut from it stay valid for the
// whole run.
constexpr std::array<std::string_view, COLOR_VALUES> ElementNames = [] {
    std::array<std::string_view, COLOR_VALUES> Names{};
    for (size_t I = 0; I < COLOR_VALUES; ++I)
        Names[I] = COLOR_ELEMENTS[I].Name;
    return Names;
}();

// Each area's elements stand together in COLOR_ELEMENTS.
constexpr std::array<ColorArea_T, COLOR_AREAS> Areas = [] {
    std::array<ColorArea_T, COLOR_AREAS> Out{};
    size_t First = 0;
    for (size_t A = 0; A < COLOR_AREAS; ++A) {
        size_t End = First;
        // Areas count from 1 in COLOR_ELEMENTS and from 0 here. The scan stops at the first
        // element of another area, and the next area starts there.
        while (End < COLOR_VALUES && COLOR_ELEMENTS[End].Area == A + 1)
            ++End;
        Out[A] = {COLOR_AREA_NAMES[A], static_cast<uint8_t>(First),
                  std::span<const std::string_view>(ElementNames).subspan(First, End - First)};
        First = End;
    }
    return Out;
}();
// An element out of its area's order stops the scan for good, so the last area would end short of
// COLOR_VALUES. With areas 1, 1, 2, 1, 3 the scan ends at 3 instead of 5 and the build fails.
static_assert(Areas.back().First + Areas.back().Elements.size() == COLOR_VALUES,
              "the elements of an area stand together, areas in their order");

constexpr std::array<uint8_t, COLOR_VALUES> DefaultColors = [] {
    std::array<uint8_t, COLOR_VALUES> Colours{};
    for (size_t I = 0; I < COLOR_VALUES; ++I)
        Colours[I] = DefaultColorAttr(COLOR_ELEMENTS[I]);
    return Colours;
}();

// Plain pointers and numbers let the table be constexpr; SetDefaults copies each row into a
// SetupCostZone_T with its own strings. Zone must be 1 to 10, since Zone - 1 indexes ZoneNames.
struct ZoneRow {
    uint8_t Zone;
    const char* From;
    const char* To;
    uint16_t Seconds;
    uint8_t Days;
};

// Rows of one zone must stay together: SetDefaults marks a name line whenever the zone number
// changes, so a zone split in two would get its name twice.
constexpr ZoneRow DefaultZones[] = {
    {1, "00:00", "05:00", 240, 128}, {1, "05:00", "21:00", 150, 128},
    {1, "21:00", "24:00", 240, 128}, {1, "00:00", "05:00", 240, 127},
    {1, "05:00", "09:00", 150, 127}, {1, "09:00", "18:00", 90, 31},
    {1, "09:00", "18:00", 150, 96},  {1, "18:00", "21:00", 150, 127},
    {1, "21:00", "24:00", 240, 127}, {2, "00:00", "05:00", 60, 128},
    {2, "05:00", "21:00", 45, 128},  {2, "21:00", "24:00", 60, 128},
    {2, "00:00", "02:00", 60, 127},  {2, "02:00", "05:00", 120, 31},
    {2, "02:00", "05:00", 60, 96},   {2, "05:00", "09:00", 45, 31},
    {2, "09:00", "12:00", 26, 31},   {2, "12:00", "18:00", 30, 31},
    {2, "18:00", "21:00", 45, 31},   {2, "05:00", "21:00", 45, 96},
    {2, "21:00", "24:00", 60, 127},  {3, "00:00", "24:00", 36, 128},
    {3, "00:00", "02:00", 36, 127},  {3, "02:00", "05:00", 120, 31},
    {3, "02:00", "05:00", 36, 96},   {3, "05:00", "09:00", 21, 31},
    {3, "09:00", "12:00", 13, 31},   {3, "12:00", "18:00", 14, 31},
    {3, "18:00", "21:00", 22, 31},   {3, "05:00", "21:00", 22, 96},
    {3, "21:00", "24:00", 36, 127},  {4, "00:00", "05:00", 36, 128},
    {4, "00:00", "02:00", 30, 127},  {4, "02:00", "05:00", 120, 31},
    {4, "02:00", "05:00", 30, 96},   {4, "05:00", "09:00", 21, 31},
    {4, "09:00", "12:00", 12, 31},   {4, "12:00", "18:00", 13, 31},
    {4, "18:00", "21:00", 21, 31},   {4, "05:00", "21:00", 21, 96},
    {4, "21:00", "24:00", 30, 127},  {5, "00:00", "24:00", 9, 128},
    {5, "00:00", "08:00", 9, 127},   {5, "08:00", "18:00", 7, 31},
    {5, "08:00", "18:00", 9, 96},    {5, "18:00", "24:00", 9, 127},
    {6, "00:00", "24:00", 5, 127},   {7, "00:00", "24:00", 5, 127},
    {8, "00:00", "24:00", 3, 127},   {9, "00:00", "24:00", 2, 127},
    {10, "00:00", "24:00", 2, 127},
};
static_assert(std::size(DefaultZones) == 51);

constexpr const char* ZoneNames[] = {"City",  "R50",   "R200",  "Fern",  "Euro1",
                                     "Euro2", "Welt1", "Welt2", "Welt3", "Welt4"};

// Serves as both PktAka and the first AKA entry, so the sample packet address is also one of the
// listed addresses.
constexpr const char* SAMPLE_AKA = "2:2448/4000";

// A mailer or BBS log line of a path and a title alone: the viewer cuts it
// by the global CUT_* values.
SetupLog_T TaskLog(const char* Path, const char* Title) {
    SetupLog_T L;
    L.Path = Path;
    L.Title = Title;
    // Set by hand because a new SetupLog_T starts as CUT_NONE. The archive word stays ARC_DEFAULT
    // and the four numbers stay empty, which is what hands the choice to the global values.
    L.CutStyle = CUT_FD;
    return L;
}

SetupLog_T Log(const char* Path, const char* Title, uint8_t CutStyle) {
    SetupLog_T L;
    L.Path = Path;
    L.Title = Title;
    L.CutStyle = CutStyle;
    // A log that is not cut has no archive word nor numbers in its line; one
    // that is cut gives them all, -1 for "do not cut".
    if (CutStyle == CUT_NONE) return L;
    L.ArcMode = ARC_NO;
    // Left empty, these would take the global values, such as the 200000 of CutSizeAbove, instead
    // of switching the cut off.
    L.Cut1 = L.Cut2 = L.Cut3 = L.Cut4 = -1;
    return L;
}

} // namespace

const std::array<ColorArea_T, COLOR_AREAS>& ColorAreas() {
    return Areas;
}

void SetDefaults(SetupConfig_T& Config, bool WithLanguage) {
    // Saved first, as the assignment below wipes the whole record.
    std::string Language = std::move(Config.Language);
    // Starting from a fresh record drops old list entries and task lines. Fields not named below
    // keep their member initialisers, for example 25 for Lines and 3 for MaxTasks.
    Config = SetupConfig_T{};
    Config.Language = WithLanguage ? UpCaseAscii(ENGLISH_WORD) : std::move(Language);
    Config.BeginCount = "1";
    Config.CutLogs = "BML";
    Config.Bbs = "RA";
    Config.CostCurrency = "DM";
    Config.MonthlyStatOn = "30";
    Config.Mailer = "MD";
    Config.OluserShowLog = ChoicesOf(KeywordId::OLUSER_SHOW_LOG)[0].Word;
    Config.CostUnit = "0.12";
    Config.ReindexSema = "REINDEX.QV";
    Config.RereadSema = "REREAD.QV";
    Config.RescanSema = "MDRESCAN.NOW";
    Config.DateFormat = DEFAULT_DATE_FORMAT;
    Config.TerminateSema = "EXIT.QV";
    Config.PktAka = SAMPLE_AKA;
    Config.PktPassword = "plomby";
    Config.ArcName = "@days@@month@year2@";
    Config.ArcPacker = "rar m -ep @archive@ @files@";
    Config.ArcPath = "E:\\LOGS\\ARCHIVE";
    Config.BbsName = "Die Box";
    Config.CallerSubj = "Your Call";
    Config.Editor = "C:\\DOS\\EDIT.COM";
    Config.Editor2 = "C:\\TEDIT.EXE";
    Config.FaxPath = "E:\\FAXE\\";
    Config.FaxViewer = "C:\\BGFAX\\VIEW.EXE";
    Config.FaxViewer2 = "C:\\BGFAX2\\VIEW2.EXE";
    Config.Netmail = "C:\\FD\\NETMAIL\\";
    Config.NmArea = "NETMAIL";
    Config.PktArea = "STATISTICS.LOCAL";
    Config.PktOrigin = "Quorvel - the ultimate log tool";
    Config.PktPath = "C:\\FE\\LOCIN\\";
    Config.ReportTemplate = "QUORV.TPL";
    Config.ReportText = "E:\\ALOG\\REP$TASK$.TXT";
    Config.RepEmSubj = "BBS statistics";
    Config.RepNmSubj = "Report: Line $TASK$ vom $DATE$";
    Config.SaverText = "Quorvel - simply the best!";
    Config.SaveFile = "SAVE.$TASK$";
    Config.Sema = "E:\\MDOOR\\FLAGS\\";
    Config.StatistTemplate = "statist.tpl";
    Config.StatistText = "STAT.QV";
    Config.StatEmSubj = "BBS statistics";
    Config.OluserSetAka = "Online-User";
    Config.StatNmSubj = "BBS stats";
    Config.Sysop = "Joe Sysop";
    Config.ExtMailers = {"PPP"};
    Config.FaxSetAka = "Fax-Call";
    Config.UserNmTemplate = "USERNM.TPL";
    Config.QvLog = "QV.LOG";
    Config.EmsiLog = "E:\\LOG\\EMSI.LOG";
    Config.BbsLog = TaskLog("E:\\ALOG\\RA$TASK$.LOG", "");
    Config.MailerLog = TaskLog("E:\\ALOG\\MD$TASK$.LOG", "Mailer log of task $TASK$");
    Config.FaxLogKind = 1;
    Config.FaxLogPath = "E:\\FAXE\\BGFAX.LOG";
    Config.FaxLogTitle = "Bgfax-logfile";
    Config.Colors = DefaultColors;
    Config.Aka = {SAMPLE_AKA, "123:987/1"};
    Config.CostHoliday = {"2412", "2512", "2612", "3112", "0101"};
    Config.Log = {Log("E:\\ALOG\\OT.LOG", "O/T-Track Logfile", CUT_BINK),
                  Log("E:\\ALOG\\FE.LOG", "FastEcho Logfile", CUT_FD),
                  Log("E:\\WHAT\\EVER.TXT", "", CUT_NONE)};
    Config.FaxCaller = {{"012345", "Joe Fax"}};
    Config.ReplaceInFaxNr = {{"+49", "0"}, {"0421", ""}};
    Config.ReportTo = {{.Name = "Erika Mustermann", .Address = "2:2448/4000.1", .Hold = 1},
                       {.Name = "Max Mustermann",
                        .Address = "2:2448/4000.2",
                        .Hold = 1,
                        .Direct = 1,
                        .Template = "ERIKA.TPL"}};
    Config.HideLine = {{"*", 1}};
    // After the text come Pos, Attr and Plus; Keep stays 0, so the rule sets both colours. Attr
    // 0x4A, used for "ERROR" below, is background 4 and foreground 10: 4 * 16 + 10 = 74.
    Config.HighlightLine = {{"+", 1, 0x0A, 0}, {"=", 1, 0x04, 0}, {"CONNECT", 0, 0x0A, 0}};
    Config.HighlightIf = {{"Terminate", 1, 0x1F, 0}};
    Config.Highlight = {{"CONNECT", 1, 0x0C, 0}, {"ERROR", 1, 0x4A, 0}};
    Config.CostNodes = {{"2:2448/*", 3}, {"2:2446/*", 2}, {"2:2449/*", 3},
                        {"2:24*", 4},    {"2:*", 4},      {"2:2448/4000", 1}};
    // No row has zone 0, so the very first row counts as a change of zone and gets its name line.
    uint8_t NamedZone = 0;
    for (const ZoneRow& Row : DefaultZones) {
        SetupCostZone_T Zone;
        Zone.Zone = Row.Zone;
        Zone.From = Row.From;
        Zone.To = Row.To;
        Zone.UnitSeconds = Row.Seconds;
        Zone.Days = Row.Days;
        Zone.Name = ZoneNames[Row.Zone - 1];
        // Every window carries the zone's name, but only the first of each zone has NameLine set.
        // Zone 1 has nine rows: the first is marked, the next mark falls on the tenth, where zone
        // 2 begins.
        if (Row.Zone != NamedZone) {
            Zone.NameLine = 1;
            NamedZone = Row.Zone;
        }
        Config.CostZone.push_back(std::move(Zone));
    }
}

void SetViewerDefaults(SetupConfig_T& Config, bool WithLanguage) {
    std::string Language = std::move(Config.Language);
    Config = SetupConfig_T{};
    Config.Language = WithLanguage ? UpCaseAscii(ENGLISH_WORD) : std::move(Language);
    // Every keyword of one value holds the viewer's default, read as a line
    // giving it would be.
    ListFirstSeen_T Lists;
    for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
        if (SimpleField(static_cast<int>(I)) == nullptr) continue;
        // A keyword with no default text, or an empty one, is not parsed and keeps what the fresh
        // record holds. The fixed assignments after the loop must stay behind it, or a parsed
        // default could overwrite them.
        const std::optional<std::string> Text = DefaultValueText(KeywordTable()[I].Id);
        if (Text && !Text->empty()) ParseKeywordValue(Config, static_cast<int>(I), *Text, Lists);
    }
    // The viewer's "/" for NEWMAIL_NM is no new-mail directory, which the
    // setup holds empty (and writes as a comment).
    Config.NewmailNm.clear();
    // Without a START_APP line the setup writes none.
    Config.StartApp = 0;
    // Without CUT_LOGS, -K cuts every kind of log.
    const CutLogKinds_T Every;
    // CutLogsValue gives nullopt when all three switches are off, so the dereference relies on
    // CutLogKinds_T starting with at least one on. All three on give "MBL".
    Config.CutLogs = *CutLogsValue(Every.Mailer, Every.Bbs, Every.Other);
    // A mailer or BBS log typed into an empty record is cut as the viewer
    // cuts one whose line has no cut fields.
    Config.MailerLog.CutStyle = Config.BbsLog.CutStyle = CUT_FD;
    Config.FaxLogKind = static_cast<uint8_t>(Options_T{}.FaxLogType);
    Config.Colors = DefaultColors;
}

// Only the first letter counts, in either case: "german" and "Deutsch" both give 'D', "French"
// gives 0. The empty check must come first, as front() needs a character.
char MessageLanguage(const SetupConfig_T& Config) {
    if (Config.Language.empty()) return 0;
    const char First = UpCaseAsciiChar(Config.Language.front());
    if (First == 'D' || First == 'G') return 'D';
    if (First == 'E') return 'E';
    return 0;
}

int LanguageChoice(const SetupConfig_T& Config) {
    // The 0 for an unknown or empty language lands on English here, so a caller that must tell
    // "none" from English has to ask MessageLanguage.
    return MessageLanguage(Config) == 'D' ? 0 : 1;
}

int MailerChoice(const SetupConfig_T& Config) {
    const std::span<const Choice_T> Codes = ChoicesOf(KeywordId::MAILER);
    // The last choice is left out of the comparison because it is the catch-all entry. With five
    // choices, indexes 0 to 3 give 1 to 4 and everything else gives 5. Writing I + 1 on the left
    // also avoids wrapping below zero on an empty list.
    for (size_t I = 0; I + 1 < Codes.size(); ++I)
        if (Config.Mailer == Codes[I].Word) return static_cast<int>(I) + 1;
    return MAILER_CHOICE_OTHER;
}

int BbsChoice(const SetupConfig_T& Config) {
    const uint8_t Type = BbsTypeByName(Config.Bbs);
    const std::span<const Choice_T> Codes = ChoicesOf(KeywordId::BBS);
    // Compared by type rather than by word, so any spelling BbsTypeByName resolves to the same
    // type finds the same entry. The test for UNKNOWN_LOG_TYPE keeps an unknown code from matching
    // a choice that carries that very value.
    for (size_t I = 0; I < Codes.size(); ++I)
        if (Type != UNKNOWN_LOG_TYPE && Codes[I].Value == Type) return static_cast<int>(I) + 1;
    // Unlike the mailer menu, the catch-all lies one past the list: with five choices it is 6.
    return static_cast<int>(Codes.size()) + 1;
}

} // namespace qv::setup
