/*
 * Checks how the lines of a mailer's log become sessions, files and totals, mostly by writing a
 * small log, loading its day and reading back what the load left in the globals. Tests of single
 * steps instead make one empty session record by hand and pass it transfer lines or files, or call
 * the log search, the file list rebuild or the opening of a task's log directly. Sessions,
 * options, task settings and statistics are shared global state, so the order of set-up, load and
 * check matters within each test. Sessions are counted from 1, and so are the entries of the file
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/day_loader.h"
#include "analysis/file_list.h"
#include "analysis/index_file.h"
#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/session_builder.h"
#include "analysis/task_log.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "config/highlight_rules.h"
#include "config/tariffs.h"
#include "foundation/dates.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "tests/analysis/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Every line gets its CR LF, the last one too, so a log built here never ends in a half-written
// line.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) {
        out.append(l);
        out += "\r\n";
    }
    return out;
}

// Runs each test with the index off and small errors shown, on top of what the engine fixture sets
// up. A test that needs the index turns it on itself before its first load. The file list is
// cleared on the way out, because a test may have rebuilt it from its own sessions.
class BuilderTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // The base goes first, so that the two options below hold whatever it sets.
        EngineTest::SetUp();
        Options.UseIndex = 0;
        Options.HideSmallErrors = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        ClearFileList();
    }
    // Writes the bytes as the task's log and loads the day from it. A load that fails is only
    // noted, not fatal, so the checks after it still run and show what is missing. The path is
    // returned for tests that look for files derived from it.
    std::string Load(uint8_t task, uint8_t type, const std::string& bytes,
                     std::string_view name = "M.LOG") {
        std::string path = UseLog(task, type, name, bytes);
        EXPECT_EQ(LoadDay(task), LoadResult_T::Loaded);
        return path;
    }
};

// The FrontDoor lines below carry a time but no date, so this header gives them their day. A log
// without it would leave its calls on no known date.
const char* FD_DAY = "----------  Wed 15 Dec 1999, FrontDoor 2.26";

// With the script option on, a "Calling" line alone does not make a session. The first attempt
// ends in BUSY and must vanish, the second connects and is kept.
TEST_F(BuilderTest, FrontDoorScriptCallsAreProvisionalUntilConnectOrBusy) {
    Options.FdScript = 1;
    Load(1, MAILER_FD,
         Lines({FD_DAY, "  10:00:00  Calling 2:240/5, 030-1", "  10:00:20  BUSY",
                "  10:05:00  Calling 2:240/6, 030-2", "  10:05:20  CONNECT 33600",
                "+ 10:05:25  Six, 2:240/6", "$ 10:06:00  End"}));
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Six");
    // The start is the CONNECT line's time, not that of the "Calling" line twenty seconds before
    // it.
    EXPECT_EQ(At(1).StartTime, "10:05:20");
    EXPECT_EQ(TaskStats[1].CallsOut, 1u);
    // The busy attempt is not counted as a failed call either.
    EXPECT_EQ(TaskStats[1].NoConnectOut, 0u);
}

// Two RING lines of the same second count as one call. The call at 10:00 connects but is then
// rejected, so it must leave neither a session nor a count, although its ring and connect were
// already read.
TEST_F(BuilderTest, RepeatedRingIsOneCallAndRejectedCallsLeaveNothing) {
    Load(1, MAILER_FD,
         Lines({FD_DAY, "  09:00:00  RING", "  09:00:00  RING", "  09:00:05  CONNECT 9600",
                "+ 09:00:09  One, 2:240/1", "$ 09:00:30  End", "  10:00:00  RING",
                "  10:00:05  CONNECT 9600", "+ 10:00:09  Rejecting incoming call",
                "  11:00:00  RING"}));
    // The ring at 11:00 never connected: recorded by the final flush.
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(At(1).SystemName, "One");
    EXPECT_FALSE(At(2).Connected);
    EXPECT_EQ(At(2).StartTime, "11:00:00");
    // Connected and unconnected calls are counted apart: the one at 09:00 here, the ring at 11:00
    // below.
    EXPECT_EQ(TaskStats[1].CallsIn, 1u);
    EXPECT_EQ(TaskStats[1].NoConnectIn, 1u);
}

// The session runs from 14:00:05 to 14:01:40, which is 95 seconds by the clock. The step from
// 14:00:10 to the synchronization line at 14:00:40 is taken for the clock being moved, so its 30
// seconds are subtracted and 65 remain.
TEST_F(BuilderTest, TMailClockSetForwardShortensTheSession) {
    const std::string end = "15/12 14:01:40 \xFE End of session";
    Load(1, MAILER_TM,
         Lines({"15/12 14:00:00 RING detected", "15/12 14:00:05 \xFE Incoming call: 33600",
                "15/12 14:00:10 Handshaking", "15/12 14:00:40 System clock synchronized", end}));
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).OnlineTime, "00:01:05");
}

// The fee in the log is in hundredths: 150 becomes a cost of 1.5, in the session and in the
// inbound total alike.
TEST_F(BuilderTest, LoggedCostIsKept) {
    ReadCostFromLog = 1;
    Load(1, MAILER_BINK,
         Lines({"  15 Dec 14:40:00 BINK RING", "  15 Dec 14:40:05 BINK CONNECT 33600",
                "* 15 Dec 14:40:10 BINK System: Bink Point (2:240/5555.1)",
                "+ 15 Dec 14:41:00 BINK Seconds: 55  Fee: 150"}));
    // Reset before the checks, because a failing ASSERT leaves the test at once and would skip a
    // reset placed after it.
    ReadCostFromLog = 0;
    ASSERT_EQ(SessionCount, 1);
    EXPECT_DOUBLE_EQ(At(1).Cost, 1.5);
    EXPECT_DOUBLE_EQ(TotalStats.CostIn, 1.5);
}

// The log has its calls out of order on purpose, with inbound and outbound mixed. The inbound ones
// must come first, as sessions 1 to InboundCount, and the outbound ones after them, so 08:00:10
// stands behind 13:00:05.
TEST_F(BuilderTest, SortsInboundThenOutboundEachByStartTime) {
    Load(
        1, MAILER_FD,
        Lines({FD_DAY, "  12:00:00  Calling 2:240/5, 030-1", "  12:00:10  CONNECT 9600",
               "$ 12:01:00  End", "  09:00:00  RING", "  09:00:05  CONNECT 9600", "$ 09:01:00  End",
               "  08:00:00  Calling 2:240/6, 1", "  08:00:10  CONNECT 9600", "$ 08:01:00  End",
               "  13:00:00  RING", "  13:00:05  CONNECT 9600", "$ 13:01:00  End",
               "  07:00:00  RING", "  07:00:05  CONNECT 9600", "$ 07:01:00  End"}));
    ASSERT_EQ(SessionCount, 5);
    EXPECT_EQ(InboundCount, 3);
    std::vector<std::string> order;
    for (int i = 1; i <= 5; ++i) {
        // The times compared are those of the CONNECT lines, ten seconds after dialling and five
        // after the ring.
        order.push_back(At(i).StartTime);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"07:00:05", "09:00:05", "13:00:05", "08:00:10",
                                               "12:00:10"}));
}

// The ring stands under the header of 14 December and its connect under that of the 15th. Loading
// the 15th must still find the ring, also when the index leads to the day, and must leave out the
// ring of the 16th.
TEST_F(BuilderTest, ConnectAfterMidnightLooksBackForItsRing) {
    Options.UseIndex = 1;
    std::string log =
        Lines({"----------  Tue 14 Dec 1999, FrontDoor 2.26", "  23:59:50  RING",
               "----------  Wed 15 Dec 1999, FrontDoor 2.26", "  00:00:05  CONNECT 9600",
               "+ 00:00:09  Night Owl, 2:240/8", "$ 00:01:00  End",
               "----------  Thu 16 Dec 1999, FrontDoor 2.26", "  08:00:00  RING"});
    Load(1, MAILER_FD, log); // builds the index
    Load(1, MAILER_FD, log); // through it
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Night Owl");
    // The session's offset is that of the RING line, before the start of its own day, so whoever
    // reads the session again from the log begins with the whole call.
    EXPECT_EQ(At(1).LogOffset, int64_t(log.find("  23:59:50  RING")));
    EXPECT_EQ(TaskStats[1].CallsIn, 1u);
}

TEST_F(BuilderTest, TransferTotalsKeepLargeSizesAndRates) {
    FreeAllSessions();
    ASSERT_TRUE(NewSessionRecord());
    // A takes a tenth of a second and B has a rate of zero, by which nothing can be divided.
    // Together they must come to one second, while both count as files.
    AddReceivedFile(FileEntry_T{"A", 100, 1000, recv});
    AddReceivedFile(FileEntry_T{"B", 5000, 0, recv});
    // The cast comes before the shift, since 3 << 31 does not fit an int. The size is 6442450944
    // bytes, more than 32 bits hold, and at 100000 a second it takes 64424.5 seconds, expected as
    // 64425.
    AddSentFile(FileEntry_T{"C", int64_t(3) << 31, 100000, sent});
    const Session_T& s = CurrentSession();
    EXPECT_EQ(s.SecondsReceiving, 1);
    EXPECT_EQ(s.FilesReceived, 2u);
    EXPECT_EQ(s.BytesSent, int64_t(3) << 31);
    EXPECT_EQ(s.SecondsSending, 64425);
}

// Sizes as large as a line can write add up to the int64_t limit, never past
// it into negative totals.
TEST_F(BuilderTest, TransferSizesNearTheLimitHoldTheTotalsAtIt) {
    Load(1, MAILER_FD,
         Lines({FD_DAY, "  09:00:00  RING", "  09:00:05  CONNECT 9600", "+ 09:00:09  Big, 2:240/1",
                "  09:10:00  Rcvd X; 9000000000000000000b, 1 CPS",
                "  09:10:01  Rcvd Y; 9000000000000000000b, 1 CPS",
                "  09:10:02  Sent Z; 9223372036854775807b, 1 CPS", "$ 09:30:00  End",
                "  10:00:00  RING", "  10:00:05  CONNECT 9600",
                "  10:10:00  Rcvd W; 9000000000000000000b, 0 CPS", "$ 10:30:00  End"}));
    // The limit is tested at two levels. Within the first session twice 9000000000000000000 passes
    // INT64_MAX, about 9.22 times 10 to the 18th; in the task's totals the second session is then
    // added to a sum that already stands at the limit.
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(At(1).BytesReceived, INT64_MAX);
    // The time is derived from the size, so a sum that overflowed would show here as a negative
    // number of seconds.
    EXPECT_GT(At(1).SecondsReceiving, 0);
    EXPECT_GT(At(1).BytesSent, int64_t(9000000000000000000));
    EXPECT_EQ(TaskStats[1].BytesRecv, INT64_MAX);
    EXPECT_EQ(TaskStats[1].BytesRecvIn, INT64_MAX);
    EXPECT_GT(TaskStats[1].RecvSeconds, 0);
}

// A FrontDoor transfer line read for the totals alone adds what the full
// parse adds: sizes of every length (eighteen digits and more, past the
// int64_t limit), signs, blanks, and lines without a size, a rate or a ';'.
TEST_F(BuilderTest, FrontDoorTransferTotalsEqualTheFullParse) {
    struct Case {
        std::string Line;
        int64_t Bytes; // what the line adds
    };
    // Sizes beyond the int64_t range stick at INT64_MAX, a negative size adds nothing, and a size
    // not preceded by ';' is not read. "Sending" announces a file and is no transfer line, so it
    // adds nothing although a size follows.
    const Case cases[] = {
        {"  09:10:00  Rcvd A.PKT; 180162b, 3477 CPS", 180162},
        {"  09:10:00  Sent A.PKT; 180162b, 3477 CPS", 180162},
        {"  09:10:00  Rcvd A.PKT;   42b,   7 CPS", 42},
        {"  09:10:00  Rcvd A.PKT; 123456789012345678b, 1 CPS", 123456789012345678},
        {"  09:10:00  Rcvd A.PKT; 1234567890123456789b, 1 CPS", 1234567890123456789},
        {"  09:10:00  Rcvd A.PKT; 99999999999999999999b, 1 CPS", INT64_MAX},
        {"  09:10:00  Rcvd A.PKT; +77b, 2 CPS", 77},
        {"  09:10:00  Rcvd A.PKT; -77b, 2 CPS", 0},
        {"  09:10:00  Rcvd A.PKT; 0b, 2 CPS", 0},
        {"  09:10:00  Rcvd A.PKT; 500b", 500},
        {"  09:10:00  Rcvd A.PKT; 500b, 99999999999999999999 CPS", 500},
        {"  09:10:00  Rcvd A.PKT 500b, 2 CPS", 0},
        {"  09:10:00  Rcvd A.PKT;", 0},
        {"  09:10:00  Rcvd", 0},
        {"  09:10:00  Sent ; b, CPS", 0},
        {"  09:10:00  Sending A.PKT; 500b, 2 CPS", 0},
    };
    SetMailerLogType(MAILER_FD);
    // Never opened: a FrontDoor transfer stands complete on one line, so the parse has nothing
    // more to read from the log.
    LogReader log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        FreeAllSessions();
        ASSERT_TRUE(NewSessionRecord());
        FileEntry_T e;
        const bool full = ParseTransferLine(c.Line, e, log, true);
        // A copy, not a reference, because the records are freed on the next line to give the
        // second way an empty session of its own.
        const Session_T fullSession = CurrentSession();
        FreeAllSessions();
        ASSERT_TRUE(NewSessionRecord());
        // The return value must agree as well, not just the sums, so that both ways recognize the
        // same lines as transfers.
        EXPECT_EQ(AddDashDatedTransfer(c.Line), full);
        const Session_T& s = CurrentSession();
        // Received and sent are added up here so that a case need not state its direction; the
        // comparisons below check that each way put the bytes on the same side.
        EXPECT_EQ(s.BytesReceived + s.BytesSent, c.Bytes);
        EXPECT_EQ(s.BytesReceived, fullSession.BytesReceived);
        EXPECT_EQ(s.BytesSent, fullSession.BytesSent);
        EXPECT_EQ(s.FilesReceived, fullSession.FilesReceived);
        EXPECT_EQ(s.FilesSent, fullSession.FilesSent);
        EXPECT_EQ(s.SecondsReceiving, fullSession.SecondsReceiving);
        EXPECT_EQ(s.SecondsSending, fullSession.SecondsSending);
    }
}

// Cantaloup writes rate and size on one line and the file's name on the next. The second size
// takes the sum past the int64_t limit, where it must stay.
TEST_F(BuilderTest, CantaloupTransferOfAHugeSizeSaturates) {
    FreeAllSessions();
    ASSERT_TRUE(NewSessionRecord());
    SetMailerLogType(MAILER_CL);
    LogReader log;
    ASSERT_TRUE(log.Open(
        dir.write("cl.log", Lines({"+ 15 Dec 14:40:20 CANT CPS: 1 (9223372036854775807 bytes)",
                                   "+ 15 Dec 14:40:20 CANT Received: file BIG.ZIP",
                                   "+ 15 Dec 14:40:30 CANT CPS: 1 (9000000000000000000 bytes)",
                                   "+ 15 Dec 14:40:30 CANT Received: file MORE.ZIP"}))));
    // Two rounds read four lines: ReadLine takes the CPS line, and the parse itself reads on to
    // the "Received" line after it. If the parse left that line unread, the second round would
    // start on it.
    for (int i = 0; i < 2; ++i) {
        std::string_view v;
        ASSERT_TRUE(log.ReadLine(v));
        // Copied, since the parse reads further from the same log and the view need not outlive
        // that.
        std::string line(v);
        FileEntry_T e;
        EXPECT_TRUE(ParseTransferLine(line, e, log, true));
        // One bound serves both sizes, the limit itself and exactly 9000000000000000000.
        EXPECT_GT(e.Size, int64_t(9000000000000000000) - 1);
    }
    EXPECT_EQ(CurrentSession().FilesReceived, 2u);
    EXPECT_EQ(CurrentSession().BytesReceived, INT64_MAX);
    EXPECT_GT(CurrentSession().SecondsReceiving, 0);
}

// Each case gives the first line of its log to the parser, which reads a second one where the
// format spreads a file over two lines. When no file results, size and rate stay 0 and the session
// counts nothing.
TEST_F(BuilderTest, TransferLinesOfOtherMailers) {
    struct Case {
        uint8_t type;
        std::string log;
        bool complete;
        int64_t size;
        uint32_t cps;
        std::string name;
        transferdir_t dir = recv;
    };
    // Where no rate is logged, it is worked out from the times: Xenia's 61440 bytes between
    // 14:00:00 and 14:00:30 give 2048 a second.
    const std::vector<Case> cases = {
        // Binkley's CPS line as the last line of the log gives no file.
        {MAILER_BINK, Lines({"  15 Dec 14:40:20 BINK CPS: 1500 (30000 bytes)"}), false, 0, 0, ""},
        // Xenia: no CPS line, the file took 30 seconds.
        {MAILER_XM,
         Lines({"  15 Dec 14:00:00 XMAI +Receiving FILE.PKT (61440 b), 1 min.",
                "  15 Dec 14:00:30 XMAI Rcvd-FILE.PKT"}),
         true, 61440, 2048, "FILE.PKT "},
        // UUPC counts a received file as one byte.
        {MAILER_UUPC, Lines({"12/15-14:00 Receiving \"a\" as \"D.in\""}), true, 1, 0, "D.in"},
        // Sending names the file in the first pair of quotes.
        {MAILER_UUPC, Lines({"12/15-14:01 Sending \"out.txt\" as \"D.out\""}), true, 1, 0,
         "out.txt", sent},
        // An unclosed quote gives an empty name; the file still counts.
        {MAILER_UUPC, Lines({"12/15-14:02 Receiving \"a\" as \"D.in"}), true, 1, 0, "D.in"},
        {MAILER_UUPC, Lines({"12/15-14:03 Receiving \"a"}), true, 1, 0, ""},
        {MAILER_FD, Lines({"  14:02:50  Rcvd BIG.ZIP; 3000000000b, 250000 CPS"}), true,
         3000000000LL, 250000, "BIG.ZIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // A fresh session for each case, so that the counts checked at the end are those of this
        // one line.
        FreeAllSessions();
        ASSERT_TRUE(NewSessionRecord());
        SetMailerLogType(c.type);
        LogReader log;
        ASSERT_TRUE(log.Open(dir.write("t.log", c.log)));
        std::string_view v;
        ASSERT_TRUE(log.ReadLine(v));
        uint8_t column = MsgColumn;
        IsMailerValidLine(v, c.type, column);
        std::string line(v);
        FileEntry_T e;
        EXPECT_EQ(ParseTransferLine(line, e, log, true), c.complete);
        EXPECT_EQ(e.Size, c.size);
        EXPECT_EQ(e.Cps, c.cps);
        EXPECT_EQ(e.Name, c.name);
        // Without a complete file the direction is compared with itself, which leaves it open.
        EXPECT_EQ(e.Direction, c.complete ? c.dir : e.Direction);
        EXPECT_EQ(CurrentSession().FilesReceived, c.complete && c.dir == recv ? 1u : 0u);
        EXPECT_EQ(CurrentSession().FilesSent, c.complete && c.dir == sent ? 1u : 0u);
    }
}

// The first session holds 2500 files, more than the list takes. The second has one file before the
// next ring, and the file after that ring must not be listed for it.
TEST_F(BuilderTest, FileListStopsAtTheLimitAndAtTheNextCall) {
    std::vector<std::string> l = {FD_DAY, "  09:00:00  RING", "  09:00:05  CONNECT 9600",
                                  "+ 09:00:09  Many, 2:240/1"};
    for (int i = 0; i < 2500; ++i) {
        l.push_back("  09:10:00  Rcvd F" + std::to_string(i) + ".PKT; 100b, 100 CPS");
    }
    l.push_back("$ 09:30:00  End");
    l.push_back("  10:00:00  RING");
    l.push_back("  10:00:05  CONNECT 9600");
    l.push_back("  10:00:10  Rcvd TWO.PKT; 100b, 100 CPS");
    l.push_back("  10:00:20  RING");
    l.push_back("  10:00:21  Rcvd NOTMINE.PKT; 100b, 100 CPS");
    std::string log;
    for (const std::string& x : l) {
        log += x + "\r\n";
    }
    Load(1, MAILER_FD, log);
    // The ring at 10:00:20 is the third session, although it never connects.
    ASSERT_EQ(SessionCount, 3);
    ASSERT_EQ(RebuildSessionFileList(At(1)), FileListResult_T::Built);
    // Entries 1..FileCount-1 are the files, as in every other list: all 2000
    // of them, the last one too.
    EXPECT_EQ(FileCount - 1, MAX_SESSION_FILES);
    EXPECT_EQ(FileTable[1]->Name, "F0.PKT");
    // Names count from 0 and entries from 1, so entry 2000 is F1999.PKT; the 500 files after it
    // are dropped.
    EXPECT_EQ(FileTable[2000]->Name, "F1999.PKT");
    ASSERT_EQ(RebuildSessionFileList(At(2)), FileListResult_T::Built);
    EXPECT_EQ(FileCount, 2); // one file, then the empty entry
    EXPECT_EQ(FileTable[1]->Name, "TWO.PKT");
    EXPECT_EQ(FileTable[2]->Direction, none);
}

TEST_F(BuilderTest, BbsWindowIsThreeMinutesAndFaxWindowThirtySeconds) {
    SetBbsLogType(BBS_RA);
    std::string ra = dir.write(
        "ra.log",
        Lines({"----------  Wed 15 Dec 99  RA 2.50", "> 10:02:59  In window on-line at 2400",
               "----------  Wed 15 Dec 99  RA 2.50", "> 11:03:01  Too late on-line at 2400"}));
    Session_T s;
    LogReader log;
    std::string line;
    s.StartTime = "10:00:00";
    // The log is opened again before each search, because a search reads on from where the log
    // stands and would otherwise miss the lines already passed.
    ASSERT_TRUE(log.Open(ra));
    EXPECT_TRUE(FindSessionInLog(log, line, s, SEARCH_BBS_LOG, BBS_RA, ViewDate));
    // The search leaves the line it found in the caller's string.
    EXPECT_EQ(line, "> 10:02:59  In window on-line at 2400");
    s.StartTime = "11:00:00";
    ASSERT_TRUE(log.Open(ra));
    EXPECT_FALSE(FindSessionInLog(log, line, s, SEARCH_BBS_LOG, BBS_RA, ViewDate));
    s.StartTime = "10:02:59"; // a session on another day finds nothing
    ASSERT_TRUE(log.Open(ra));
    EXPECT_FALSE(FindSessionInLog(log, line, s, SEARCH_BBS_LOG, BBS_RA, Date_T{16, 12, 1999}));
    std::string fax =
        dir.write("fax.log", Lines({"--------  12-15-99", "10:00:31  Remote Identity [1]"}));
    s.StartTime = "10:00:00";
    ASSERT_TRUE(log.Open(fax));
    EXPECT_FALSE(
        FindSessionInLog(log, line, s, SEARCH_FAX_LOG, uint8_t(FaxLog_T::bgfax), ViewDate));
    // The same fax line at 10:00:31 is now exactly 30 seconds away, which still counts.
    s.StartTime = "10:00:01";
    ASSERT_TRUE(log.Open(fax));
    EXPECT_TRUE(FindSessionInLog(log, line, s, SEARCH_FAX_LOG, uint8_t(FaxLog_T::bgfax), ViewDate));
}

TEST_F(BuilderTest, FaxLinesOfFrontDoorLikeMailers) {
    struct Case {
        std::string from;
        std::string rcvd;
        std::string caller;
        std::string file;
    };
    // The file's name starts at a fixed place, one character past the colon. In the second case
    // there is no blank there, so the name loses its F. A caller left empty is shown as "n/a".
    const std::vector<Case> cases = {
        {"  14:20:12  From  : +49 40 5559876", "  14:20:55  Rcvd  : FAX/FAX00001.FAX",
         "+49 40 5559876", "FAX/FAX00001.FAX"},
        // The caller's blanks around the number are dropped; the file is taken as it stands.
        {"  14:20:12  From  :   Fax Station 7  ", "  14:20:55  Rcvd  :FAX/F2.FAX", "Fax Station 7",
         "AX/F2.FAX"},
        {"  14:20:12  From  :", "  14:20:55  Rcvd  : X", "n/a", "X"},
    };
    for (uint8_t type : {MAILER_MD, MAILER_FD, MAILER_IM}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(int(type));
            SCOPED_TRACE(c.from);
            // Each round writes the log anew and loads it, so the session checked is always that
            // of the current type and case.
            Load(1, type,
                 Lines({FD_DAY, "  14:20:01  RING", "  14:20:09  CONNECT 9600/FAX", c.from, c.rcvd,
                        "  14:21:02  FAX transfer completed"}));
            ASSERT_EQ(SessionCount, 1);
            EXPECT_TRUE(At(1).FaxCall);
            EXPECT_EQ(At(1).SysopName, c.caller);
            if (type == MAILER_IM) {
                continue; // InterMail's session ends at its "From " line
            }
            EXPECT_EQ(At(1).FaxFile, c.file);
            EXPECT_EQ(At(1).FilesReceived, 1u);
        }
    }
}

// The caller of task 1 is looked up in the BBS logs of both tasks. Its own log has only a user at
// 08:00:00, hours too early, while that of task 2 has Jane at 14:10:30, 25 seconds after the
// connect. The session still belongs to task 1, and only BbsTask names the log where she was
// found.
TEST_F(BuilderTest, CallerInAnotherTasksBbsLogKeepsItsTask) {
    Options.MaxTasks = 2;
    Options.SearchAll = 1;
    Options.ShowUser = 1;
    TaskCfg[1].BbsSubst = 1;
    TaskCfg[2].BbsSubst = 2;
    TaskCfg[1].BbsType = TaskCfg[2].BbsType = BBS_RA;
    TaskCfg[1].BbsLog = dir.write(
        "ra1.log", Lines({"----------  Wed 15 Dec 99  RA 2.50", "> 08:00:00  Other on-line at 1"}));
    TaskCfg[2].BbsLog =
        dir.write("ra2.log", Lines({"----------  Wed 15 Dec 99  RA 2.50",
                                    "> 14:10:30  Jane on-line at 1", "> 14:20:00  User off-line"}));
    Load(1, MAILER_FD,
         Lines({FD_DAY, "  14:10:00  RING", "  14:10:05  CONNECT 2400",
                "  14:10:20  Exiting with errorlevel 50"}));
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "O: Jane");
    EXPECT_EQ(At(1).Task, 1);
    EXPECT_EQ(At(1).BbsTask, 2);
}

// The range covers tasks 3 to 5, of which only 5 has a log. Without a search direction a missing
// log is just reported; with the upward search, task 4 is passed over and the caller's task number
// is changed to 5. An empty log is good enough, since it only has to open.
TEST_F(BuilderTest, MissingLogReportedOnceAndNextTaskTriedUpwards) {
    Options.BeginCount = 3;
    Options.MaxTasks = 3;
    TaskCfg[3].MailerLog = dir.file("NONE3.LOG");
    TaskCfg[4].MailerLog = dir.file("NONE4.LOG");
    TaskCfg[5].MailerLog = dir.write("FIVE.LOG", "");
    LogReader log;
    uint8_t task = 3;
    EXPECT_FALSE(OpenTaskLogWithFallback(log, task, 12));
    EXPECT_EQ(LogMissingReported[3], 1);
    TaskSearchUp = true;
    EXPECT_TRUE(OpenTaskLogWithFallback(log, task, 12));
    EXPECT_EQ(task, 5);
    TaskSearchUp = false;
    // A range that starts at task 0 ends there when searching downwards.
    Options.BeginCount = 0;
    // Task 0 is the lowest number there is. The search must end there, as one step further down
    // would wrap the unsigned number round to 255.
    TaskCfg[0].MailerLog = dir.file("NONE0.LOG");
    TaskSearchDown = true;
    task = 0;
    EXPECT_FALSE(OpenTaskLogWithFallback(log, task, 12));
    TaskSearchDown = false;
}

TEST_F(BuilderTest, ReindexDeletesTheIndexFile) {
    Options.UseIndex = 1;
    std::string path = Load(1, MAILER_FD, Lines({FD_DAY, "  09:00:00  RING"}));
    std::string index = MakeIndexFileName(path, dir.dir(), true, 1);
    ASSERT_TRUE(std::filesystem::exists(index));
    // Cleared by hand, so that finding it set afterwards proves that ReindexTask asked for the
    // rebuild.
    CreatingIndex = false;
    std::string own = dir.file("QV.LOG");
    InitProgramLogUnit();
    ASSERT_TRUE(OpenProgramLog(own));
    ReindexTask(1);
    // Closed before the file is read back, so that nothing written is still held in a buffer.
    CloseProgramLog();
    EXPECT_FALSE(std::filesystem::exists(index));
    EXPECT_TRUE(CreatingIndex);
    // The rebuild is told in the program's own log.
    const std::string logged = test::ReadFileBytes(own);
    EXPECT_EQ(logged.substr(0, 2), ": ");
    EXPECT_NE(logged.find("Reindex: " + index + "\r\n"), std::string::npos) << logged;
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// Here the format of the lines is not built in but comes from a definition file, which is read
// into the global MailerSd before the load and used by it to recognize each line.
TEST_F(BuilderTest, MailerDescribedByASoftwareDefinition) {
    ASSERT_TRUE(ReadMailerSdFile(std::string(QV_TEST_DATA_DIR) + "/zephyr_mailer.sd"));
    Load(1, MAILER_MSD,
         Lines({"=== Zephyr 1.2, Date: 15-Dec-1999 ===", "12:34:56 Ring 0123456",
                "12:35:00 Connected in 28800", "12:35:01 System |2:2/3|Some BBS|Berlin|",
                "12:35:01 System |9:9/9|Later Name|x|",
                "12:35:02 Rcvd FILE.PKT; 2048 bytes in, 1024 cps in", "12:35:03 CRC Error",
                "12:37:00 Hangup after 120 s"}));
    // The definition and the flags go back to their empty state before the checks, since a failing
    // ASSERT would end the test and leave them for the tests that follow.
    MailerSd = MailerSd_T{};
    ResetFileSignFlags();
    ASSERT_EQ(SessionCount, 1);
    const Session_T& s = At(1);
    // The connect's time, not that of the ring four seconds earlier.
    EXPECT_EQ(s.StartTime, "12:35:00");
    EXPECT_EQ(s.SystemName, "Some BBS"); // the first one found stays
    EXPECT_EQ(s.OnlineTime, "00:02:00");
    EXPECT_EQ(s.FilesReceived, 1u);
    EXPECT_EQ(s.BytesReceived, 2048);
    // 2048 bytes at 1024 a second.
    EXPECT_EQ(s.SecondsReceiving, 2);
    EXPECT_TRUE(s.ErrorFlag);
    EXPECT_EQ(TaskStats[1].ErrorsIn, 1u);
}

// "FFAX" and "FFFCO" need a search that tries again at the very next character after an F that led
// nowhere. "FA", "F" and "ends in F" stop in the middle of a word, where the search must not look
// past the end of the view. "FCX FAO" mixes the two words and is neither.
TEST(FaxWord, AnyOfTheFourSpellingsAnywhereInTheLine) {
    struct Case {
        std::string_view Line;
        bool Fax;
    };
    const Case cases[] = {
        {"CONNECT 9600 FAX", true},
        {"Incoming Fco call", true},
        {"Fax", true},
        {"xxFcoxx", true},
        {"FFAX", true},
        {"FFFCO", true},
        {"fax", false},
        {"FaX", false},
        {"FA", false},
        {"F", false},
        {"", false},
        {"FCX FAO", false},
        {"ends in F", false},
        {"F AX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasFaxWord(c.Line), c.Fax) << c.Line;
    }
}

} // namespace
} // namespace qv
