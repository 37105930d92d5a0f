// Software-definition files: the syntax of every keyword form, and a whole
// definition of a made-up mailer applied to its log lines.
#include <gtest/gtest.h>

#include <string>

#include "analysis/call_events.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "config/log_types.h"
#include "foundation/run_env.h"

namespace qv {
namespace {

// Tests on this fixture share the global MailerSd, which the matching functions read when they are
// given MAILER_MSD, so the definition has to be loaded before a line can be matched.
class ZephyrDefinition : public ::testing::Test {
  protected:
    // The records are emptied first because repeated keywords add to lists with a fixed number of
    // places; leftovers would shift the indexes and counts checked below. If the file can't be
    // read, the ASSERT fails in SetUp and gtest does not run the test body.
    void SetUp() override {
        MailerSd = MailerSd_T{};
        ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
        SetMailerLogType(MAILER_MSD);
    }
    // Later tests in the same process must not match against these patterns.
    void TearDown() override { MailerSd = MailerSd_T{}; }
};

TEST_F(ZephyrDefinition, RecordsHoldEveryKeywordForm) {
    const MailerSd_T& sd = MailerSd;
    EXPECT_EQ(sd.DateInEachLine, 0);
    ASSERT_EQ(sd.IdentValidLine.Count, 2);
    // Columns count from 1: in "12:34:56" the colons stand at 3 and 6, and this is the second
    // pair.
    EXPECT_EQ(sd.IdentValidLine.Chars[1], ':');
    EXPECT_EQ(sd.IdentValidLine.Columns[1], 6);
    EXPECT_EQ(sd.IdentDateLine.Count, 4);
    EXPECT_EQ(sd.Date.Day.Marker, "Date: ");
    // An offset counts from the first character of the marker. "Date: " is six characters long, so
    // +6 is the day in "Date: 15-Dec-1997" and +9 is the month name.
    EXPECT_EQ(sd.Date.Day.Offset, 6);
    EXPECT_EQ(sd.Date.Month.Offset, 9);
    EXPECT_EQ(sd.Date.MonthLength, 3);
    EXPECT_EQ(sd.Date.YearLength, 4);
    EXPECT_EQ(sd.TimeColumn, 1);
    EXPECT_EQ(sd.TimeLength, 8);
    EXPECT_EQ(sd.MailerName.End.Marker, ", Date");
    EXPECT_EQ(sd.StartInCall.Count, 2);
    // Positive is 0 for an entry that came from a _NOT keyword: a line holding its text is refused
    // even if another entry of the list matches.
    EXPECT_EQ(sd.StartInCall.Items[1].Positive, 0);
    EXPECT_EQ(sd.StartOutCall.Text, "Dial");
    EXPECT_EQ(sd.SystemName.Start.Occurrence, 2);
    EXPECT_EQ(sd.SystemName.Start.Offset, 1);
    EXPECT_EQ(sd.SystemName.End.Occurrence, 3);
    EXPECT_EQ(sd.Sysop.Start.Offset, 16);
    EXPECT_EQ(sd.Sysop.End.Offset, SD_EOL_COLUMN);
    EXPECT_EQ(sd.Using.End.Offset, -1);
    // Occurrence 0 asks for the last match, not the first. That is how "Berlin/Mitte/Tiergarten"
    // gives "Tiergarten" in the next test.
    EXPECT_EQ(sd.Location.Start.Occurrence, 0);
    EXPECT_EQ(sd.FileOutNameSign.Items[0].Text, "Sent \"file\"");
    EXPECT_EQ(sd.FileOutName.Start.Marker, "\"");
    // The first two quotes of such a line enclose the word file, so the path begins at the third.
    EXPECT_EQ(sd.FileOutName.Start.Occurrence, 3);
    EXPECT_EQ(sd.Error.Count, 5); // the sixth line is dropped
}

TEST_F(ZephyrDefinition, LinesOfTheLog) {
    const std::string dateLine = "=== Zephyr 1.2, Date: 15-Dec-1997 ===";
    uint8_t column = 1;
    // The header has no colons at columns 3 and 6. As DateInEachLine is 0, the date comes from
    // such a header and not from the ordinary lines.
    EXPECT_FALSE(IsMailerValidLine(dateLine, MAILER_MSD, column));
    Date_T date;
    ASSERT_TRUE(ParseMailerDate(dateLine, MAILER_MSD, date, column, Date_T{5, 1, 2027}));
    // The month name becomes 12 and the four-digit year is kept as 97. The 2027 date passed in
    // does not replace a year found in the line.
    EXPECT_EQ(date, (Date_T{15, 12, 97}));
    std::string version;
    EXPECT_TRUE(ParseMailerVersion(dateLine, MAILER_MSD, version, 66, column));
    EXPECT_EQ(version, "Zephyr 1.2");

    const std::string ring = "12:34:56 Ring 0123456";
    EXPECT_TRUE(IsMailerValidLine(ring, MAILER_MSD, column));
    EXPECT_FALSE(IsMailerDateLine(ring, MAILER_MSD, column));
    EXPECT_EQ(GetLineTime(ring, MAILER_MSD).View(), "12:34:56");
    // Starts as true so that a false written by IsRingLine would show.
    bool info = true;
    EXPECT_TRUE(IsRingLine(ring, info));
    EXPECT_TRUE(info); // left alone
    // Holds the ring text too, but the _NOT entry of the list refuses it.
    EXPECT_FALSE(IsRingLine("12:34:56 Ring back to 2:2/3", info));
    bool mailing = false;
    EXPECT_TRUE(IsDialLine("12:34:56 Dial 2:2/3", mailing));
    EXPECT_FALSE(IsDialLine("12:34:56 Ring 0123456", mailing));
    // If both signs were the same, a connect line could not tell an incoming call from an outgoing
    // one.
    EXPECT_FALSE(SameSdPattern(MailerSd.ConnectInCall, MailerSd.ConnectOutCall));
    EXPECT_TRUE(MatchSdPattern("12:34:56 Connected out 9600", MailerSd.ConnectOutCall));
    EXPECT_TRUE(MatchSdPatterns("12:34:56 Connected in 9600 FAX", MailerSd.ConnectFaxCall));

    const std::string system = "12:34:56 System |2:2/3|Some BBS|Berlin|";
    EXPECT_TRUE(MatchSdPatterns(system, MailerSd.SystemNameSign));
    // The second bar is at column 23 and +1 starts the field at 24; the third bar, at column 32,
    // ends it and is not part of it.
    EXPECT_EQ(ExtractSdField(system, MailerSd.SystemName), "Some BBS");
    EXPECT_EQ(ExtractSdField("12:34:56 Address: 2:2/3@fidonet", MailerSd.Aka), "2:2/3@fidonet");
    EXPECT_EQ(ExtractSdField("12:34:56 Using ZMail 2.0 (OS/2)", MailerSd.Using), "ZMail 2.0");
    EXPECT_EQ(ExtractSdField("12:34:56 Location Berlin/Mitte/Tiergarten", MailerSd.Location),
              "Tiergarten");
    const std::string sent = "12:34:56 Sent \"file\" \"/out/a.pkt\"; 1234 bytes out, 800 cps";
    EXPECT_TRUE(MatchSdPatterns(sent, MailerSd.FileOutNameSign));
    // The quotes are at columns 15, 20, 22 and 33, so the name runs from 23 to 32, between the
    // third and the fourth.
    EXPECT_EQ(ExtractSdField(sent, MailerSd.FileOutName), "/out/a.pkt");
    EXPECT_EQ(ExtractSdField(sent, MailerSd.FileOutSize), "1234");
    EXPECT_EQ(ExtractSdField(sent, MailerSd.FileOutCps), "800");
    EXPECT_EQ(ExtractSdField("12:34:56 Rcvd a.zip; 99 bytes in, 50 cps", MailerSd.FileInName),
              "a.zip");

    std::string sysop;
    EXPECT_TRUE(ExtractSysopName("12:34:56 Sysop John Doe", sysop, 35));
    EXPECT_EQ(sysop, "John Doe");
    EXPECT_FALSE(ExtractSysopName("12:34:56 Sysop Jane Roe", sysop, 35)); // only while empty
    std::string name;
    EXPECT_TRUE(IsBbsHandoverLine("12:34:56 Human caller", MAILER_MSD, {}, name, 35));

    bool seen = false;
    EXPECT_TRUE(IsSessionEndLine("12:34:56 Hangup after 120 s", MAILER_MSD, false, column, seen));
    EXPECT_FALSE(
        IsSessionEndLine("12:34:56 Hangup, retry in 5 min", MAILER_MSD, false, column, seen));
    // The text matches the end sign, but dashes at columns 3 and 6 make it no valid line, and that
    // decides.
    EXPECT_FALSE(IsSessionEndLine("12-34-56 Hangup after 120 s", MAILER_MSD, false, column, seen));
    EXPECT_TRUE(MatchSdPatterns("12:34:56 CRC error", MailerSd.Error));
    EXPECT_FALSE(MatchSdPatterns("12:34:56 Sixth is dropped", MailerSd.Error));
}

// The second read works on the records SetUp has already filled, with no reset between. Entries
// that are there twice must neither let a wrong line through nor block a right one.
TEST_F(ZephyrDefinition, ReadingTheFileTwiceChangesNoMatch) {
    ASSERT_TRUE(ReadMailerSdFile(QV_TEST_DATA_DIR "/zephyr_mailer.sd"));
    EXPECT_TRUE(IsMailerValidLine("12:34:56 Ring", MAILER_MSD, MsgColumn));
    EXPECT_FALSE(IsMailerValidLine("12:34-56 Ring", MAILER_MSD, MsgColumn));
    EXPECT_TRUE(MatchSdPatterns("12:34:56 Hangup", MailerSd.EndOfSession));
    EXPECT_FALSE(MatchSdPatterns("12:34:56 Hangup, retry", MailerSd.EndOfSession));
}

TEST(SdFile, MissingFileIsReportedInBothLanguages) {
    const std::string missing = QV_TEST_DATA_DIR "/no_such_file.sd";
    const uint8_t german = RunEnv.German;
    // Set explicitly, so that the expected text does not depend on what an earlier test left in
    // RunEnv.
    RunEnv.German = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadMailerSdFile(missing));
    // GetCapturedStdout also ends the capture, so each message is compared on its own.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not find the SD-config-file\n" + missing + "\n");
    RunEnv.German = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadBbsSdFile(missing));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Kann das SD-Konfig-File\n" + missing + "\nnicht finden.\n");
    // MAILER MSD without a MAILER_SD line: the message names the missing line.
    RunEnv.German = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadMailerSdFile(""));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Could not find the SD-config-file\n(MAILER_SD names no file)\n");
    // The checks above are EXPECT and not ASSERT, so even after a failure control gets here and
    // the language is restored.
    RunEnv.German = german;
}

// One record goes through all the steps, so later counts build on the lines applied before them.
TEST(SdFile, SyntaxEdges) {
    MailerSd_T sd;
    ApplyMailerSdLine(sd, "END_OF_SESSION 0,\"Hangup\"");
    ApplyMailerSdLine(sd, "end_of_session_not 0,\"retry\"");
    for (int i = 0; i < 5; ++i)
        ApplyMailerSdLine(sd, "END_OF_SESSION 0,\"more\"");
    // Seven lines were applied, 1 + 1 + 5, and the list keeps the first five. The _NOT line,
    // written in lower case, took its place in the same list in file order.
    EXPECT_EQ(sd.EndOfSession.Count, 5);
    EXPECT_EQ(sd.EndOfSession.Items[1].Positive, 0);
    EXPECT_EQ(sd.EndOfSession.Items[1].Text, "retry");

    // Comments, blank lines, unknown keywords and a "_NOT" of a plain sign do nothing.
    ApplyMailerSdLine(sd, ";SYSOP_SIGN 1,x");
    ApplyMailerSdLine(sd, "   ");
    ApplyMailerSdLine(sd, "SYSOP_SIGN_NOT 1,x");
    EXPECT_TRUE(sd.SysopSign.Text.empty());

    // A number that is none reads as 255; a sign without comma has no text.
    ApplyMailerSdLine(sd, "SYSOP_SIGN x,Sysop");
    EXPECT_EQ(sd.SysopSign.Column, 255);
    // 300 is too large for a column and also reads as 255; it does not wrap to 300 - 256 = 44.
    ApplyMailerSdLine(sd, "USING_SIGN 300,Using");
    EXPECT_EQ(sd.UsingSign.Column, 255);
    ApplyMailerSdLine(sd, "LOCATION_SIGN 7");
    EXPECT_EQ(sd.LocationSign.Column, 7);
    EXPECT_EQ(sd.LocationSign.Text, "");
    // The outer quotes delimit the text, and the doubled quote between them stands for a single
    // one.
    ApplyMailerSdLine(sd, "ONLINE_USER 3,\"\"\"\"");
    EXPECT_EQ(sd.OnlineUser.Text, "\"");

    // Texts and markers are cut to 40 characters.
    ApplyMailerSdLine(sd, "ERROR 0," + std::string(50, 'x'));
    EXPECT_EQ(sd.Error.Items[0].Text.size(), SD_TEXT_LEN);

    // After DATE_IN_EACH_LINE Y, IDENT_DATE_LINE lines are ignored.
    ApplyMailerSdLine(sd, "IDENT_DATE_LINE 1,\"==\"");
    // Each character of the text makes one pair: "==" at column 1 gives columns 1 and 2.
    EXPECT_EQ(sd.IdentDateLine.Count, 2);
    ApplyMailerSdLine(sd, "DATE_IN_EACH_LINE yes");
    EXPECT_EQ(sd.DateInEachLine, 1);
    ApplyMailerSdLine(sd, "IDENT_DATE_LINE 5,\"==\"");
    EXPECT_EQ(sd.IdentDateLine.Count, 2);

    // A pattern stops at 40 pairs, over several lines.
    ApplyMailerSdLine(sd, "IDENT_VALID_LINE 1," + std::string(30, 'a'));
    ApplyMailerSdLine(sd, "IDENT_VALID_LINE 31," + std::string(30, 'b'));
    EXPECT_EQ(sd.IdentValidLine.Count, SD_IDENT_PAIRS);
    // The first line fills 30 pairs, columns 1 to 30. Only ten characters of the second still fit,
    // columns 31 to 40, so the last index, 39, holds column 40.
    EXPECT_EQ(sd.IdentValidLine.Columns[39], 40);

    ApplyMailerSdLine(sd, "TIME 10,5");
    EXPECT_EQ(sd.TimeColumn, 10);
    EXPECT_EQ(sd.TimeLength, 5);
    ApplyMailerSdLine(sd, "DATE MONTH 4,3");
    ApplyMailerSdLine(sd, "DATE YEAR 10,2");
    EXPECT_EQ(sd.Date.Month.Offset, 4);
    EXPECT_EQ(sd.Date.MonthLength, 3);
    EXPECT_EQ(sd.Date.Year.Offset, 10);
    EXPECT_EQ(sd.Date.YearLength, 2);
}

// The keywords of logs that write several sessions at once and of calls that
// never connect.
TEST(SdFile, SessionIdAndNoConnectKeywords) {
    MailerSd_T sd;
    EXPECT_FALSE(SdFieldDefined(sd.SessionId));
    ApplyMailerSdLine(sd, "SESSION_ID \"[\"+1,\"]\"");
    // "] call to " is ten characters long, so +10 starts right behind it, and the "@" cuts off the
    // domain.
    ApplyMailerSdLine(sd, "called_aka \"] call to \"+10,\"@\"");
    ApplyMailerSdLine(sd, "NO_CONNECT_SIGN 0,\"] connection to \"");
    ApplyMailerSdLine(sd, "NO_CONNECT_SIGN_NOT 0,\"timeout\"");
    ApplyMailerSdLine(sd, "NO_CONNECT \"failed: \"+8,EOL");
    EXPECT_TRUE(SdFieldDefined(sd.SessionId));
    const std::string_view line = "? 15 Dec 10:00:20 [12345] call to 2:5020/4@fidonet";
    EXPECT_EQ(ExtractSdField(line, sd.SessionId), "12345");
    EXPECT_EQ(ExtractSdField(line, sd.CalledAka), "2:5020/4");
    EXPECT_EQ(sd.NoConnectSign.Count, 2);
    const std::string_view failed =
        "? 15 Dec 10:00:20 [12345] connection to 2:5020/4@fidonet failed: Connection refused";
    EXPECT_TRUE(MatchSdPatterns(failed, sd.NoConnectSign));
    // Column 0 lets the sign stand anywhere in the line, so the first entry matches here;
    // "timeout" then refuses the line.
    EXPECT_FALSE(MatchSdPatterns("x] connection to 1:2/3 failed: timeout", sd.NoConnectSign));
    EXPECT_EQ(ExtractSdField(failed, sd.NoConnect), "Connection refused");
    // A column alone names a field too.
    MailerSd_T columns;
    ApplyMailerSdLine(columns, "SESSION_ID 20,25");
    EXPECT_TRUE(SdFieldDefined(columns.SessionId));
}

TEST(SdFile, Positions) {
    struct Case {
        const char* Text;
        const char* Marker;
        int16_t Offset;
        uint8_t Occurrence;
    };
    // Without "*" the first occurrence counts, and "*x" falls back to it. A plain number has no
    // marker, so its offset is the column itself.
    const Case cases[] = {
        {"\"Name: \"+6", "Name: ", 6, 1}, {"\"|\"*2+1", "|", 1, 2},
        {"\"|\"*3", "|", 0, 3},           {"\"|\"*0", "|", 0, 0},
        {"\"|\"*x", "|", 0, 1},           {"\"(\"-1", "(", -1, 1},
        {"\"(\"*2-3", "(", -3, 2},        {"\"a\"\"b\"", "a\"b", 0, 1},
        {"\"a,b\"+3", "a,b", 3, 1},       {"17", "", 17, 1},
        {"eol", "", SD_EOL_COLUMN, 1},    {"  EOL  ", "", SD_EOL_COLUMN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Needs a fresh position for each case, because parts a text does not give keep their old
        // value.
        SdPosition_T p;
        ParseSdPosition(p, c.Text);
        EXPECT_EQ(p.Marker, c.Marker);
        EXPECT_EQ(p.Offset, c.Offset);
        EXPECT_EQ(p.Occurrence, c.Occurrence);
    }
    // Anything else keeps marker and offset.
    SdPosition_T p{5, "x", 3};
    ParseSdPosition(p, "nonsense");
    EXPECT_EQ(p.Marker, "x");
    EXPECT_EQ(p.Offset, 5);
    // A quoted marker without an offset keeps the offset it had.
    ParseSdPosition(p, "\"y\"");
    EXPECT_EQ(p.Marker, "y");
    EXPECT_EQ(p.Offset, 5);
}

TEST(SdFile, Tokens) {
    std::string_view value = "\"a, \"\"b\"\"\"+2,EOL";
    // The comma inside the quotes does not split. The token keeps its quotes and offset for
    // ParseSdPosition, and the view moves on past the separating comma.
    EXPECT_EQ(TakeSdToken(value), "\"a, \"\"b\"\"\"+2");
    EXPECT_EQ(value, "EOL");
    value = "12,34";
    EXPECT_EQ(TakeSdToken(value), "12");
    EXPECT_EQ(value, "34");
    value = "no comma";
    EXPECT_EQ(TakeSdToken(value), "no comma");
    EXPECT_EQ(value, "");
}

TEST(SdFile, BbsDefinition) {
    BbsSd_T sd;
    ApplyBbsSdLine(sd, "IDENT_VALID_LINE 3,:");
    ApplyBbsSdLine(sd, "USER_NAME_SIGN 10,\"Login\"");
    ApplyBbsSdLine(sd, "USER_NAME \"Login \"+6,EOL");
    ApplyBbsSdLine(sd, "USER_LEVEL_SIGN 0,\"level\"");
    ApplyBbsSdLine(sd, "USER_LEVEL \"|\"*2+1,\"|\"*3");
    ApplyBbsSdLine(sd, "USER_LOCATION_SIGN 0,\"from\"");
    ApplyBbsSdLine(sd, "USER_LOCATION \"from \"+5,EOL");
    ApplyBbsSdLine(sd, "END_OF_SESSION 10,\"Logoff\"");
    ApplyBbsSdLine(sd, "MAILER_NAME_SIGN 1,x"); // not a BBS keyword
    EXPECT_TRUE(MatchSdPattern("12:34:56 Login John Doe", sd.UserNameSign));
    EXPECT_EQ(ExtractSdField("12:34:56 Login John Doe", sd.UserName), "John Doe");
    EXPECT_EQ(ExtractSdField("12:34:56 level |a|100|b|", sd.UserLevel), "100");
    EXPECT_EQ(ExtractSdField("12:34:56 from Berlin", sd.UserLocation), "Berlin");
    EXPECT_EQ(sd.EndOfSession.Count, 1);
    // IsBbsLogoffLine is given only the log type and reads the patterns from the global BbsSd, so
    // the local record is copied there for the two calls and cleared afterwards.
    BbsSd = sd;
    bool separator = false, ended = false;
    EXPECT_TRUE(IsBbsLogoffLine(BBS_BSD, "12:34:56 Logoff John Doe", 1, separator, ended));
    EXPECT_FALSE(IsBbsLogoffLine(BBS_BSD, "12:34:56 Login John Doe", 1, separator, ended));
    BbsSd = BbsSd_T{};

    // A marker of six characters and +6 up to EOL reads to column 127.
    const std::string longLine = "12:34:56 Login " + std::string(150, 'n');
    // "Login " starts at column 10, so the name starts at 16. EOL stops at column 127, which
    // leaves 112 of the 150 letters.
    EXPECT_EQ(ExtractSdField(longLine, sd.UserName).size(), 127u - 16u + 1u); // columns 16..127
}

} // namespace
} // namespace qv
