// The valid-line, date-line, date, time and column rules of every log kind,
// as tables of real lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "foundation/dates.h"

namespace qv {
namespace {

// "Today" for every table: 5 January 2027. Lines without a year from before
// it are this year's; from later in the year, last year's.
const Date_T Today{5, 1, 2027};

struct MailerCase {
    const char* Line;
    bool Valid;
    std::optional<Date_T> Date; // nothing: no date line
    uint8_t ColumnAfter;        // the message column after the line
    const char* Time;           // GetLineTime at the column after the line
};

void CheckMailerKind(uint8_t Type, const std::vector<MailerCase>& Cases) {
    for (const MailerCase& c : Cases) {
        SCOPED_TRACE(c.Line);
        uint8_t column = MailerTypeColumn(Type);
        EXPECT_EQ(IsMailerValidLine(c.Line, Type, column), c.Valid);
        uint8_t dateColumn = MailerTypeColumn(Type);
        Date_T date{99, 99, 99};
        EXPECT_EQ(ParseMailerDate(c.Line, Type, date, dateColumn, Today), c.Date.has_value());
        if (c.Date) {
            EXPECT_EQ(date, *c.Date);
        }
        uint8_t anyColumn = MailerTypeColumn(Type);
        EXPECT_EQ(IsMailerDateLine(c.Line, Type, anyColumn), c.Date.has_value());
        EXPECT_EQ(column, c.ColumnAfter);
        EXPECT_EQ(GetLineTime(c.Line, Type, column).View(), c.Time);
    }
}

TEST(MailerLogLines, MainDoorAndFrontDoor) {
    const std::vector<MailerCase> cases = {
        {"+ 12:34:56  CONNECT 28800/ARQ", true, std::nullopt, 13, "12:34:56"},
        {"  23:59:59  Calling 2:2/3.0", true, std::nullopt, 13, "23:59:59"},
        {"$ 10.11.12  end of session", true, std::nullopt, 13, "10.11.12"},
        // Shorter than the message column: nothing, whatever it holds.
        {"+ 12:34:56", false, std::nullopt, 13, "12:34:56"},
        {"+ 12-34-56  no separators", false, std::nullopt, 13, "12-34-56"},
        // Two-digit year followed by ',', four-digit year, a line that ends at the year.
        {"----------  Mon 15 Dec 97, FrontDoor 2.32.mL", false, Date_T{15, 12, 97}, 13, "--------"},
        {"----------  Mon 15 Dec 1997, FrontDoor 2.33", false, Date_T{15, 12, 97}, 13, "--------"},
        {"----------  Fri 03 Jan 27", false, Date_T{3, 1, 27}, 13, "--------"},
        // German month names.
        {"----------  Mo  03 M\x84r 98, FrontDoor", false, Date_T{3, 3, 98}, 13, "--------"},
        {"----------  Mo  03 Dez 98, FrontDoor", false, Date_T{3, 12, 98}, 13, "--------"},
        // A year that is no number is a missing year: the year rule applies.
        {"----------  Mon 15 Dec xx, FrontDoor", false, Date_T{15, 12, 26}, 13, "--------"},
        // A day or month that is no number or out of range is no date.
        {"----------  Mon xx Dec 97, FrontDoor", false, std::nullopt, 13, "--------"},
        {"----------  Mon 32 Dec 97, FrontDoor", false, std::nullopt, 13, "--------"},
        {"----------  Mon 30 Feb 97, FrontDoor", false, std::nullopt, 13, "--------"},
        {"----------  Mon 00 Dec 97, FrontDoor", false, std::nullopt, 13, "--------"},
        {"----------  Mon 15 DEC 97, FrontDoor", false, std::nullopt, 13, "--------"},
        {"----------  Mon 15 Dec-97, FrontDoor", false, std::nullopt, 13, "--------"},
    };
    CheckMailerKind(MAILER_MD, cases);
    CheckMailerKind(MAILER_FD, cases);
    CheckMailerKind(MAILER_IM, cases);
}

TEST(MailerLogLines, BinkleyMovesTheColumnWithItsLayout) {
    CheckMailerKind(
        MAILER_BINK,
        {
            {"+ 15 Dec 12:34:56 BINK begin, BinkleyTerm 2.60", true, Date_T{15, 12, 26}, 24,
             "12:34:56"},
            {"> 03 Jan 00:00:01 BINK Dialing 2:2/3", true, Date_T{3, 1, 27}, 24, "00:00:01"},
            {": 05 Jan 23:59:59 BINK today", true, Date_T{5, 1, 27}, 24, "23:59:59"},
            {": 06 Jan 00:00:00 BINK tomorrow is last year", true, Date_T{6, 1, 26}, 24,
             "00:00:00"},
            {"  15 Dec 12:34.56 BINK dot time", true, Date_T{15, 12, 26}, 24, "12:34.56"},
            // 'B' in column 22: the second layout, message at 27.
            {"+ 15 Dec 12:34:56 T1 BINK CONNECT 9600", true, Date_T{15, 12, 26}, 27, "12:34:56"},
            {"+ 15 Dec 12:34:56 BINK", false, std::nullopt, 24, "12:34:56"},
            {"+ 15 Dec 12-34-56 BINK no time", false, std::nullopt, 24, "12-34-56"},
            {"+ 45 Dec 12:34:56 BINK bad day", true, std::nullopt, 24, "12:34:56"},
        });

    // The column stays where a line moved it until another line moves it back.
    uint8_t column = MailerTypeColumn(MAILER_BINK);
    EXPECT_TRUE(IsMailerValidLine("+ 15 Dec 12:34:56 T1 BINK CONNECT 9600", MAILER_BINK, column));
    EXPECT_EQ(column, 27);
    EXPECT_TRUE(
        IsMailerValidLine("  15 Dec 12:34:57 neither B  at 19 nor 22", MAILER_BINK, column));
    EXPECT_EQ(column, 27);
    EXPECT_FALSE(IsMailerValidLine("+ 15 Dec 12:34:58 BINK", MAILER_BINK, column));
    EXPECT_TRUE(IsMailerValidLine("+ 15 Dec 12:34:59 BINK back at 24", MAILER_BINK, column));
    EXPECT_EQ(column, 24);
}

TEST(MailerLogLines, CantaloupAndXenia) {
    CheckMailerKind(
        MAILER_CL,
        {
            {"+ 15 Dec 12:34:56 CANT begin, Cantaloup 1.0", true, Date_T{15, 12, 26}, 24,
             "12:34:56"},
            {"+ 15 Dec 12:34.56 CANT dot is no time", false, std::nullopt, 24, "12:34.56"},
            {"+ 15 Dec 12:34:56 BINK is not CL", false, std::nullopt, 24, "12:34:56"},
        });
    CheckMailerKind(
        MAILER_XM,
        {
            {"+ 02 Jan 08:00:00 XM   Xenia Mailer 1.98", true, Date_T{2, 1, 27}, 24, "08:00:00"},
            {"+ 02 Jan 08:00:00 CANT not Xenia", false, std::nullopt, 24, "08:00:00"},
        });
}

TEST(MailerLogLines, TMailAroundNewYear) {
    CheckMailerKind(
        MAILER_TM,
        {
            {"31/12 23:59:59 \xFE Incoming call: 2:2/3", true, Date_T{31, 12, 26}, 16, "23:59:59"},
            {"04/01 00:00:10 Calling 2:2/3", true, Date_T{4, 1, 27}, 16, "00:00:10"},
            {"05/01 10:00:00 T-Mail 2608, started", true, Date_T{5, 1, 27}, 16, "10:00:00"},
            {"13/31 10:00:00 month 31", true, std::nullopt, 16, "10:00:00"},
            {"31-12 23:59:59 no slash", false, std::nullopt, 16, "23:59:59"},
            {"31/12 23:59:59", false, std::nullopt, 16, "23:59:59"},
        });
}

TEST(MailerLogLines, McMailBothLayouts) {
    CheckMailerKind(MAILER_MM, {
                                   {"# 12:34:56 McMail 1.00 coming up., 15 Dec 1997", true,
                                    Date_T{15, 12, 97}, 12, "12:34:56"},
                                   // First layout without "coming up.": valid, no date, column 12.
                                   {"# 12:34:56 Hang up", true, std::nullopt, 12, "12:34:56"},
                                   {"+ 15 Dec 12:34:56 MCM  Serial: CONNECT 28800", true,
                                    Date_T{15, 12, 26}, 24, "12:34:56"},
                                   {"McMail 1.00 coming up., 15 Dec 1997 in no layout", false,
                                    std::nullopt, 12, "Mail 1.0"},
                               });
    // The first layout sets the column even when the line carries no date.
    uint8_t column = 24;
    Date_T date;
    EXPECT_FALSE(
        ParseMailerDate("# 12:34:56 Hang up after 300 seconds", MAILER_MM, date, column, Today));
    EXPECT_EQ(column, 12);
}

TEST(MailerLogLines, FxUucicoArgusUupc) {
    CheckMailerKind(MAILER_UU, {
                                   {"12:34:56 FX UUCICO/2 1.0 abc - Mon Dec 15 12:34:56 1997", true,
                                    Date_T{15, 12, 97}, 10, "12:34:56"},
                                   {"12:34:56 Calling uunet", true, std::nullopt, 10, "12:34:56"},
                                   {"12:34:56 FX UUCICO/2 1.0 abc   Mon Dec 15 no dash", true,
                                    std::nullopt, 10, "12:34:56"},
                                   {"12-34-56 Calling", false, std::nullopt, 10, "12-34-56"},
                               });
    CheckMailerKind(
        MAILER_ARG,
        {
            {"+ 15-Dec-97 12:34:56  Calling 2:2/3", true, Date_T{15, 12, 97}, 22, "12:34:56"},
            {"+ 15-Dec-1997 12:34:56  Calling 2:2/3", true, Date_T{15, 12, 97}, 24, "12:34:56"},
            {"+ 15 Dec 97 12:34:56  no dashes", false, std::nullopt, 22, "12:34:56"},
        });
    CheckMailerKind(MAILER_UUPC,
                    {
                        {"12/15-12:34 uucico: UUPC/extended 1.12 (OS/2)", true, Date_T{15, 12, 26},
                         13, "12:34:59"},
                        {"12/15 12:34 uucico: no dash", false, std::nullopt, 13, "12:34:59"},
                    });
}

TEST(MailerLogLines, UnknownKindHasNoLines) {
    CheckMailerKind(MAILER_TYPE_COUNT,
                    {{"+ 15 Dec 12:34:56 BINK begin, BinkleyTerm", false, std::nullopt, 1, ""}});
}

TEST(MailerLogLines, YearRuleAroundNewYear) {
    struct Case {
        Date_T Today;
        const char* Line;
        Date_T Expected;
    };
    const Case cases[] = {
        {{5, 1, 2027}, "31/12 23:59:59 x", {31, 12, 26}},
        {{5, 1, 2027}, "05/01 00:00:00 x", {5, 1, 27}},
        {{5, 1, 2027}, "06/01 00:00:00 x", {6, 1, 26}},
        {{31, 12, 2026}, "31/12 23:59:59 x", {31, 12, 26}},
        {{31, 12, 2026}, "01/01 00:00:00 x", {1, 1, 26}},
        {{1, 1, 2000}, "31/12 23:59:59 x", {31, 12, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        uint8_t column = 16;
        Date_T date;
        ASSERT_TRUE(ParseMailerDate(c.Line, MAILER_TM, date, column, c.Today));
        EXPECT_EQ(date, c.Expected);
    }
    // Without a given day the clock's is used.
    ScopedClockOverride clock(Date_T{5, 1, 2027});
    uint8_t column = 16;
    Date_T date;
    ASSERT_TRUE(ParseMailerDate("31/12 23:59:59 x", MAILER_TM, date, column));
    EXPECT_EQ(date, (Date_T{31, 12, 26}));
}

TEST(MailerLogLines, MailerVersion) {
    struct Case {
        uint8_t Type;
        const char* Line;
        const char* Version; // nullptr: no start line
    };
    const Case cases[] = {
        {MAILER_FD, "----------  Mon 15 Dec 97, FrontDoor 2.32.mL; registered",
         "FrontDoor 2.32.mL"},
        {MAILER_MD, "----------  Mon 15 Dec 97, MainDoor 1.07", "MainDoor 1.07"},
        {MAILER_MD, "+ 12:34:56  MainDoor 1.07", nullptr},
        {MAILER_IM, "----------  Mon 15 Dec 97, whatever", "InterMail"},
        {MAILER_BINK, "+ 15 Dec 12:34:56 BINK begin, BinkleyTerm 2.60; XE", "BinkleyTerm 2.60"},
        {MAILER_BINK, "+ 15 Dec 12:34:56 BINK starte BinkleyTerm 2.60", "BinkleyTerm 2.60"},
        {MAILER_CL, "+ 15 Dec 12:34:56 CANT begin, Cantaloup 1.0", "Cantaloup 1.0"},
        {MAILER_XM, "+ 02 Jan 08:00:00 XM   Xenia Mailer 1.98; OS/2", "Xenia Mailer 1.98"},
        {MAILER_TM, "05/01 10:00:00 T-Mail 2608, started", "T-Mail 2608"},
        {MAILER_MM, "# 12:34:56 McMail 1.00 coming up., 15 Dec 1997", "McMail 1.00"},
        {MAILER_MM, "# 12:34:56 coming up., 15 Dec 1997", ""},
        {MAILER_UU, "12:34:56 FX UUCICO/2 1.0 abc - Mon Dec 15 12:34:56 1997",
         "FX UUCICO/2 1.0 abc"},
        {MAILER_ARG, "+ 15-Dec-97 12:34:56  anything", "Argus"},
        {MAILER_UUPC, "12/15-12:34 UUcico: UUPC/extended 1.12 (OS/2)", "UUPC/extended 1.12"},
        {MAILER_UUPC, "12/15-12:34 uupoll: no", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        uint8_t column = MailerTypeColumn(c.Type);
        if (c.Type == MAILER_MM) column = 12;
        std::string version = "unchanged";
        EXPECT_EQ(ParseMailerVersion(c.Line, c.Type, version, 66, column), c.Version != nullptr);
        EXPECT_EQ(version, c.Version ? c.Version : "unchanged");
    }
    uint8_t column = 13;
    std::string version;
    ParseMailerVersion("----------  Mon 15 Dec 97, FrontDoor 2.32.mL", MAILER_FD, version, 9,
                       column);
    EXPECT_EQ(version, "FrontDoor");
}

struct BbsCase {
    const char* Line;
    bool Valid;
    std::optional<Date_T> Date;
    uint8_t ColumnAfter; // after the valid-line test
    const char* Time;    // GetBbsLineTime with "!!!!!!!!" as the default
};

void CheckBbsKind(uint8_t Type, uint8_t StartColumn, const std::vector<BbsCase>& Cases) {
    for (const BbsCase& c : Cases) {
        SCOPED_TRACE(c.Line);
        uint8_t column = StartColumn;
        EXPECT_EQ(IsBbsValidLine(c.Line, Type, column), c.Valid);
        EXPECT_EQ(column, c.ColumnAfter);
        uint8_t dateColumn = StartColumn;
        Date_T date{99, 99, 99};
        EXPECT_EQ(ParseBbsDate(c.Line, Type, date, dateColumn, Today), c.Date.has_value());
        if (c.Date) {
            EXPECT_EQ(date, *c.Date);
        }
        uint8_t timeColumn = StartColumn;
        EXPECT_EQ(GetBbsLineTime(c.Line, Type, LineTime_T::Of("!!!!!!!!"), timeColumn).View(),
                  c.Time);
    }
}

TEST(BbsLogLines, RemoteAccessAndEle) {
    CheckBbsKind(BBS_RA, 13,
                 {
                     {"> 12:34:56  User off-line", true, std::nullopt, 13, "12:34:56"},
                     {"> 15-Dec 12:34:56 second layout", true, Date_T{15, 12, 26}, 24, "12:34:56"},
                     {"----------  Mon 15 Dec 97, RemoteAccess 2.50", false, Date_T{15, 12, 97}, 13,
                      "!!!!!!!!"},
                     {"+ 12:34:56  not RA", false, std::nullopt, 13, "!!!!!!!!"},
                     {"> 12:34:5", false, std::nullopt, 13, "!!!!!!!!"}, // 9 characters or fewer
                 });
    CheckBbsKind(BBS_ELE, 1,
                 {
                     {"  12:34:56  User off-line", true, std::nullopt, 13, "12:34:56"},
                     {"  15-Dec 12:34:56 second layout", true, Date_T{15, 12, 26}, 24, "12:34:56"},
                     {"  no time at all here", true, std::nullopt, 1, "!!!!!!!!"},
                 });
}

TEST(BbsLogLines, OtherKinds) {
    CheckBbsKind(BBS_PRO, 20,
                 {{"15-Dec-97 12:34:56  User logged off", true, Date_T{15, 12, 97}, 20, "12:34:56"},
                  {"15 Dec 97 12:34:56  no dashes", false, std::nullopt, 20, "!!!!!!!!"}});
    CheckBbsKind(BBS_MAX, 24,
                 {{"+ 15 Dec 12:34:56 MAX  Ende, 5 mins", true, Date_T{15, 12, 26}, 24, "12:34:56"},
                  {"+ 15 Dec 12:34:56 MAXIMUS Ende", true, Date_T{15, 12, 26}, 24, "12:34:56"},
                  {"+ 15 Dec 12:34:56 M  no max here", true, Date_T{15, 12, 26}, 24, "12:34:56"},
                  {"  MAX in an invalid line", false, std::nullopt, 8, "!!!!!!!!"}});
    CheckBbsKind(BBS_SB, 18,
                 {{"15-Dec-97 12:34  User offline", true, Date_T{15, 12, 97}, 18, "12:34:59"}});
    CheckBbsKind(
        BBS_CC, 13,
        {{"# 12:34:56 User offline", true, std::nullopt, 13, "12:34:56"},
         {"----------  Mon 15 Dec 97, Concord", false, Date_T{15, 12, 97}, 13, "!!!!!!!!"}});
    CheckBbsKind(BBS_PCB, 7,
                 {{"12-15-97 (12:34) Caller logged on", true, Date_T{15, 12, 97}, 7, "12:34:59"},
                  {"15-12-97 (12:34) month 15", true, std::nullopt, 7, "12:34:59"}});
    CheckBbsKind(BBS_TYPE_COUNT, 1,
                 {{"15-Dec-97 12:34:56  anything", false, std::nullopt, 1, "!!!!!!!!"}});
}

TEST(BbsLogLines, ShotgunTwelveHourTimesAndStartLine) {
    CheckBbsKind(BBS_SG, 10,
                 {
                     {"12:30pm  John Doe logged off", true, std::nullopt, 10, "12:30:59"},
                     {"01:15pm  afternoon", true, std::nullopt, 10, "13:15:59"},
                     {"11:59pm  late", true, std::nullopt, 10, "23:59:59"},
                     {"12:05am  just after midnight", true, std::nullopt, 10, "00:05:59"},
                     {"09:00am  morning", true, std::nullopt, 10, "09:00:59"},
                     {"-------  Shotgun starting up: Monday December 15 1997", false,
                      Date_T{15, 12, 97}, 10, "!!!!!!!!"},
                     {"-------  Shotgun starting up: Monday Dezember 15 1997", false, std::nullopt,
                      10, "!!!!!!!!"},
                 });
}

TEST(FaxLogLines, BgfaxAndTMail) {
    struct Case {
        FaxLog_T Kind;
        const char* Line;
        bool Valid;
        std::optional<Date_T> Date;
        const char* Time;
        bool Received;
    };
    const Case cases[] = {
        {FaxLog_T::bgfax, "12:34:56  Fax saved to /fax/a.fax", true, std::nullopt, "12:34:56",
         true},
        {FaxLog_T::bgfax, "--------  12-15-97 BGFAX", false, Date_T{15, 12, 97}, "", false},
        {FaxLog_T::bgfax, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  12-15-97 BGFAX", false,
         Date_T{15, 12, 97}, "", false},
        {FaxLog_T::bgfax, "--------  15-12-97 BGFAX", false, std::nullopt, "", false},
        {FaxLog_T::bgfax, "--------", false, std::nullopt, "", false},
        {FaxLog_T::tm, "15/12 12:34:56 Fax document received", true, Date_T{15, 12, YEAR_UNKNOWN},
         "12:34:56", true},
        {FaxLog_T::tm, "15/12 12:34:56 Page sent", true, Date_T{15, 12, YEAR_UNKNOWN}, "12:34:56",
         false},
        {FaxLog_T::zfax, "15/12 12:34:56 Fax document received", false, std::nullopt, "", false},
        {FaxLog_T::internal, "12:34:56  Fax saved", false, std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(IsFaxValidLine(c.Line, c.Kind), c.Valid);
        Date_T date;
        EXPECT_EQ(ParseFaxDate(c.Line, c.Kind, date), c.Date.has_value());
        EXPECT_EQ(IsFaxDateLine(c.Line, c.Kind), c.Date.has_value());
        if (c.Date) {
            EXPECT_EQ(date, *c.Date);
        }
        EXPECT_EQ(GetFaxLineTime(c.Line, c.Kind).View(), c.Time);
        EXPECT_EQ(IsFaxReceivedLine(c.Kind, c.Line, 16), c.Received);
    }
}

TEST(AnyLogLine, ParseLineDateByTypeCode) {
    SetMailerLogType(MAILER_FD);
    SetBbsLogType(BBS_RA);
    const uint8_t mailerColumn = MsgColumn;
    const uint8_t bbsColumn = BbsColumn;
    Date_T date;
    EXPECT_TRUE(ParseLineDate("----------  Mon 15 Dec 97, FrontDoor", MAILER_FD, date, Today));
    EXPECT_EQ(date, (Date_T{15, 12, 97}));
    // A BINK line would move the column; ParseLineDate never does.
    EXPECT_TRUE(ParseLineDate("+ 15 Dec 12:34:56 T1 BINK  x", MAILER_BINK, date, Today));
    EXPECT_EQ(MsgColumn, mailerColumn);
    EXPECT_TRUE(ParseLineDate("> 15-Dec 12:34:56 second layout", 50 + BBS_RA, date, Today));
    EXPECT_EQ(date, (Date_T{15, 12, 26}));
    EXPECT_EQ(BbsColumn, bbsColumn);
    EXPECT_TRUE(ParseLineDate("--------  12-15-97 BGFAX", 101, date, Today));
    EXPECT_EQ(date, (Date_T{15, 12, 97}));
    for (uint8_t code : {0, 1, 3, 11, 49, 50, 51, 99, 100, 101, 102, 255})
        EXPECT_FALSE(ParseLineDate("", code, date, Today)) << int(code);
    EXPECT_FALSE(ParseLineDate("----------  Mon 15 Dec 97, FrontDoor", 100, date, Today));
    EXPECT_FALSE(ParseLineDate("----------  Mon 15 Dec 97, FrontDoor", 12, date, Today));
}

TEST(AnyLogLine, SetLogTypeColumns) {
    const std::pair<uint8_t, uint8_t> mailer[] = {
        {MAILER_MSD, 1},  {MAILER_MD, 13},   {MAILER_FD, 13}, {MAILER_BINK, 24}, {MAILER_TM, 16},
        {MAILER_MM, 12},  {MAILER_IM, 13},   {MAILER_XM, 24}, {MAILER_CL, 24},   {MAILER_UU, 10},
        {MAILER_ARG, 22}, {MAILER_UUPC, 13}, {12, 1},         {255, 1}};
    for (auto [type, column] : mailer) {
        SetMailerLogType(type);
        EXPECT_EQ(CurMailerType, type);
        EXPECT_EQ(MsgColumn, column) << int(type);
    }
    BbsColumn = 77;
    SetBbsLogType(BBS_PCB);
    EXPECT_EQ(BbsColumn, 77); // PCB keeps the column it had
    const std::pair<uint8_t, uint8_t> bbs[] = {{BBS_BSD, 1},  {BBS_RA, 13}, {BBS_PRO, 20},
                                               {BBS_MAX, 24}, {BBS_SB, 18}, {BBS_CC, 13},
                                               {BBS_SG, 10},  {BBS_ELE, 1}, {9, 1}};
    for (auto [type, column] : bbs) {
        SetBbsLogType(type);
        EXPECT_EQ(CurBbsType, type);
        EXPECT_EQ(BbsColumn, column) << int(type);
    }
}

} // namespace
} // namespace qv
