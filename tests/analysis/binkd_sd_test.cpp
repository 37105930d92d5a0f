// The shipped definition file of binkd's log (examples/BINKD.SD) on a fixed
// log in binkd 1.1's wording, so that it is tested where binkd itself is not
// installed too (binkd_peer_test.cpp runs the real one), and the reference's
// worked example quotes the file as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "analysis/day_loader.h"
#include "analysis/file_list.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "tests/analysis/engine_fixture.h"

namespace qv {
namespace {

std::string ReadSource(const std::string& Path) {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/" + Path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BinkdSdTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Options.UseIndex = 0;
        MailerSd = MailerSd_T{};
        ASSERT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD"));
        ResetFileSignFlags();
    }
    void TearDown() override {
        MailerSd = MailerSd_T{};
        ResetFileSignFlags();
        EngineTest::TearDown();
    }
};

// binkd's own lines (the year is not logged: with the test clock in January
// 2000, 15 December is 1999's, the day on view).
const char* const BINKD_LOG =
    "\n"
    "  14 Dec 23:59:00 [90] BEGIN, binkd/1.1a-115/Linux -s /etc/binkd/binkd.conf\n"
    "+ 14 Dec 23:59:10 [91] call to 2:5020/9@fidonet\n"
    "? 14 Dec 23:59:10 [91] connection to 2:5020/9@fidonet failed: Connection refused\n"
    "  15 Dec 00:00:01 [100] BEGIN, binkd/1.1a-115/Linux -s /etc/binkd/binkd.conf\n"
    "  15 Dec 00:00:01 [100] servmgr started\n"
    "+ 15 Dec 10:00:00 [101] call to 2:5020/2@fidonet\n"
    "  15 Dec 10:00:00 [101] trying 127.0.0.1 [127.0.0.1]:24554...\n"
    "+ 15 Dec 10:00:01 [101] outgoing session with 127.0.0.1:24554\n"
    "- 15 Dec 10:00:01 [101] SYS Beta Point\n"
    "- 15 Dec 10:00:01 [101] ZYZ Bert Beta\n"
    "- 15 Dec 10:00:01 [101] LOC Bonn, Germany\n"
    "- 15 Dec 10:00:01 [101] VER binkd/1.1a-115/Linux binkp/1.1\n"
    "+ 15 Dec 10:00:01 [101] addr: 2:5020/2@fidonet\n"
    "+ 15 Dec 10:00:01 [101] addr: 2:5020/22@fidonet\n"
    "+ 15 Dec 10:00:02 [101] rcvd: back.txt (777, 777.00 CPS, 2:5020/2@fidonet)\n"
    "+ 15 Dec 10:00:03 [101] sent: /var/spool/ftn/outb/a (b).zip (12345, 6172.50 CPS, "
    "2:5020/2@fidonet)\n"
    "+ 15 Dec 10:00:03 [101] sent: /var/spool/ftn/outb/00000001.pkt (0, 0.00 CPS, "
    "2:5020/2@fidonet)\n"
    "+ 15 Dec 10:01:05 [101] done (to 2:5020/2@fidonet, OK, S/R: 2/1 (12345/777 bytes))\n"
    "- 15 Dec 11:00:00 [100] incoming from 127.0.0.1 (40000)\n"
    "+ 15 Dec 11:00:00 [102] incoming session with 127.0.0.1\n"
    "- 15 Dec 11:00:00 [102] SYS Alpha Station\n"
    "- 15 Dec 11:00:00 [102] ZYZ Anna Alpha\n"
    "- 15 Dec 11:00:00 [102] LOC Kiel, Germany\n"
    "+ 15 Dec 11:00:00 [102] addr: 2:5020/1@fidonet\n"
    "? 15 Dec 11:00:00 [102] `CRAM-MD5-f736d3cf': incorrect password\n"
    "+ 15 Dec 11:00:01 [102] done (from 2:5020/1@fidonet, failed, S/R: 0/0 (0/0 bytes))\n"
    "+ 15 Dec 12:00:00 [103] incoming session with 192.0.2.7\n"
    "? 15 Dec 12:00:00 [103] recv: connection closed by foreign host\n"
    "+ 15 Dec 12:00:00 [103] done (?, failed, S/R: 0/0 (0/0 bytes))\n"
    "+ 15 Dec 13:00:00 [104] call to 2:5020/3@fidonet\n"
    "? 15 Dec 13:00:00 [104] connection to 2:5020/3@fidonet failed: Connection refused\n"
    "  15 Dec 13:00:00 [100] rc(104)=0\n";

TEST_F(BinkdSdTest, ReadsEveryCallOfTheDayWithItsRemoteAndFiles) {
    UseLog(1, MAILER_MSD, "binkd.log", BINKD_LOG);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(MailerName.rfind("binkd/1.1a-115/Linux", 0), 0u) << MailerName;
    // Two inbound (one of them a mere probe), two outbound;
    // 14 December's call is not this day's.
    ASSERT_EQ(SessionCount, 4);
    ASSERT_EQ(InboundCount, 2);

    const Session_T& wrongPassword = At(1);
    EXPECT_EQ(wrongPassword.StartTime, "11:00:00");
    EXPECT_EQ(wrongPassword.SystemName, "Alpha Station");
    EXPECT_EQ(wrongPassword.SysopName, "Anna Alpha");
    EXPECT_EQ(wrongPassword.Location, "Kiel, Germany");
    EXPECT_EQ(wrongPassword.Address, "2:5020/1");
    EXPECT_TRUE(wrongPassword.Connected);
    EXPECT_TRUE(wrongPassword.ErrorFlag);

    const Session_T& probe = At(2);
    EXPECT_EQ(probe.StartTime, "12:00:00");
    EXPECT_TRUE(probe.Connected);
    EXPECT_TRUE(probe.ErrorFlag);
    EXPECT_EQ(probe.FilesReceived + probe.FilesSent, 0u);

    const Session_T& ok = At(3);
    EXPECT_EQ(ok.Direction, DIR_OUTBOUND);
    EXPECT_EQ(ok.StartTime, "10:00:01"); // the session line, not the call line
    EXPECT_EQ(ok.OnlineTime, "00:01:04");
    EXPECT_EQ(ok.SystemName, "Beta Point");
    EXPECT_EQ(ok.SysopName, "Bert Beta");
    EXPECT_EQ(ok.Location, "Bonn, Germany");
    EXPECT_EQ(ok.Address, "2:5020/2"); // the first address, without domain
    EXPECT_EQ(ok.RemoteMailer, "binkd/1.1a-115/Linux binkp/1.1");
    EXPECT_FALSE(ok.ErrorFlag);
    EXPECT_EQ(ok.FilesReceived, 1u);
    EXPECT_EQ(ok.BytesReceived, 777);
    EXPECT_EQ(ok.SecondsReceiving, 1);
    // A name with " (" in it and an empty packet are files all the same.
    EXPECT_EQ(ok.FilesSent, 2u);
    EXPECT_EQ(ok.BytesSent, 12345);
    EXPECT_EQ(ok.SecondsSending, 2); // 12345 / 6172

    const Session_T& closedPort = At(4);
    EXPECT_EQ(closedPort.Direction, DIR_OUTBOUND);
    EXPECT_FALSE(closedPort.Connected);
    EXPECT_EQ(closedPort.StartTime, "13:00:00");
}

// Sessions at once: binkd forks a process per session, and their lines stand
// in between each other. Each session keeps its own remote, files, sizes and
// online time; the call to a closed port shows its address and reason.
TEST_F(BinkdSdTest, SessionsAtOnceEachKeepTheirOwnLines) {
    std::ifstream in(QV_TEST_DATA_DIR "/binkd_at_once.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(log.empty());
    UseLog(1, MAILER_MSD, "binkd.log", log);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 4);
    ASSERT_EQ(InboundCount, 2);

    struct Expected {
        const char* Start;
        const char* Online;
        const char* System;
        const char* Address;
        uint32_t FilesIn, FilesOut;
        int64_t BytesIn, BytesOut;
    };
    const Expected expected[] = {
        {"10:00:05", "00:00:25", "Alpha Station", "2:5020/1", 2, 0, 3000, 0},
        {"10:00:10", "00:00:40", "Gamma Hub", "2:5020/3", 1, 1, 3000, 400},
        {"10:00:00", "00:01:00", "Beta Point", "2:5020/2", 1, 1, 777, 20000000},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].System);
        const Session_T& s = At(i + 1);
        EXPECT_TRUE(s.Connected);
        EXPECT_FALSE(s.ErrorFlag);
        EXPECT_EQ(s.StartTime, expected[i].Start);
        EXPECT_EQ(s.OnlineTime, expected[i].Online);
        EXPECT_EQ(s.SystemName, expected[i].System);
        EXPECT_EQ(s.Address, expected[i].Address);
        EXPECT_EQ(s.FilesReceived, expected[i].FilesIn);
        EXPECT_EQ(s.FilesSent, expected[i].FilesOut);
        EXPECT_EQ(s.BytesReceived, expected[i].BytesIn);
        EXPECT_EQ(s.BytesSent, expected[i].BytesOut);
    }
    // The outgoing calls in the order they began.
    const Session_T& refused = At(4);
    EXPECT_EQ(refused.Direction, DIR_OUTBOUND);
    EXPECT_FALSE(refused.Connected);
    EXPECT_EQ(refused.StartTime, "10:00:20");
    EXPECT_EQ(refused.Address, "2:5020/4");
    EXPECT_EQ(refused.RemoteMailer, "Connection refused");

    // The day's totals are the sum of the rcvd: and sent: lines.
    EXPECT_EQ(TotalStats.FilesRecv, 4u);
    EXPECT_EQ(TotalStats.FilesSent, 2u);
    EXPECT_EQ(TotalStats.BytesRecv, 6777);
    EXPECT_EQ(TotalStats.BytesSent, 20000400);
    EXPECT_EQ(TotalStats.NoConnectOut, 1u);

    // The file list of the first session, read again from the log, holds its
    // own two files, not the others' that stand between its lines.
    ASSERT_EQ(RebuildSessionFileList(At(3)), FileListResult_T::Built);
    ASSERT_EQ(FileCount, 3);
    EXPECT_EQ(FileTable[1]->Name, "/var/spool/ftn/outb/big.zip");
    EXPECT_EQ(FileTable[2]->Name, "back.txt");
}

// A session that runs past midnight is read to its own end line; the sessions
// that begin after midnight, in between its lines, are the next day's.
TEST_F(BinkdSdTest, ASessionPastMidnightEndsAtItsOwnEndLine) {
    UseLog(1, MAILER_MSD, "binkd.log",
           "+ 14 Dec 23:59:50 [401] incoming session with 127.0.0.1\n"
           "- 14 Dec 23:59:50 [401] SYS Late Night\n"
           "+ 14 Dec 23:59:58 [402] call to 2:5020/7@fidonet\n"
           "+ 15 Dec 00:00:05 [403] incoming session with 127.0.0.1\n"
           "- 15 Dec 00:00:05 [403] SYS Early Bird\n"
           "+ 15 Dec 00:00:10 [401] rcvd: late.pkt (100, 100.00 CPS, 2:5020/1@fidonet)\n"
           "+ 15 Dec 00:00:12 [403] rcvd: early.pkt (200, 200.00 CPS, 2:5020/2@fidonet)\n"
           "+ 15 Dec 00:00:20 [401] done (from 2:5020/1@fidonet, OK, S/R: 0/1 (0/100 bytes))\n"
           "+ 15 Dec 00:00:30 [403] done (from 2:5020/2@fidonet, OK, S/R: 0/1 (0/200 bytes))\n");
    ViewDate = Date_T{14, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(At(1).SystemName, "Late Night");
    EXPECT_EQ(At(1).OnlineTime, "00:00:30");
    EXPECT_EQ(At(1).FilesReceived, 1u);
    EXPECT_EQ(At(1).BytesReceived, 100);
    EXPECT_FALSE(At(2).Connected);
    EXPECT_EQ(At(2).Address, "2:5020/7");
    EXPECT_EQ(At(2).RemoteMailer, "n/a") << "binkd gave no reason";
    FreeAllSessions();
    ClearStatistics();

    ViewDate = Date_T{15, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Early Bird");
    EXPECT_EQ(At(1).OnlineTime, "00:00:25");
    EXPECT_EQ(At(1).BytesReceived, 200);
}

// Sessions that begin in the same second, in and out mixed, are listed in the
// order they began.
TEST_F(BinkdSdTest, SessionsOfOneSecondKeepTheOrderTheyBegan) {
    const bool out[] = {false, true, false, false, true, true, false, true, true, false};
    std::string log;
    for (int i = 0; i < 10; ++i) {
        const std::string id = "[" + std::to_string(500 + i) + "] ";
        if (out[i])
            log += "+ 15 Dec 10:00:00 " + id + "call to 2:5020/" + std::to_string(i) +
                   "@fidonet\n+ 15 Dec 10:00:00 " + id + "outgoing session with 127.0.0.1:1\n";
        else
            log += "+ 15 Dec 10:00:00 " + id + "incoming session with 127.0.0.1\n";
        log += "- 15 Dec 10:00:00 " + id + "SYS System " + std::to_string(i) + "\n";
    }
    for (int i = 9; i >= 0; --i)
        log += "+ 15 Dec 10:00:00 [" + std::to_string(500 + i) +
               "] done (?, OK, S/R: 0/0 (0/0 bytes))\n";
    UseLog(1, MAILER_MSD, "binkd.log", log);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 10);
    std::string inbound, outbound;
    for (uint32_t i = 1; i <= SessionCount; ++i)
        (i <= InboundCount ? inbound : outbound) += At(i).SystemName.substr(7);
    EXPECT_EQ(inbound, "02369");
    EXPECT_EQ(outbound, "14578");
}

// The reference's worked example quotes the shipped file line by line.
TEST(BinkdSdReference, TheWorkedExampleQuotesTheShippedFile) {
    const std::string doc = ReadSource("docs/SOFTWARE_DEFINITION.md");
    const std::string sd = ReadSource("examples/BINKD.SD");
    ASSERT_FALSE(doc.empty());
    ASSERT_FALSE(sd.empty());
    const std::string example = doc.substr(doc.find("## A worked example"));
    std::istringstream lines(example);
    std::string line;
    int quoted = 0;
    while (std::getline(lines, line)) {
        // Indented keyword lines; binkd's own log lines begin with a mark.
        if (line.rfind("    ", 0) != 0 || line.size() < 5 || line[4] < 'A' || line[4] > 'Z')
            continue;
        const std::string keywordLine = line.substr(4);
        EXPECT_NE(sd.find("\n" + keywordLine + "\n"), std::string::npos)
            << keywordLine << " is not in examples/BINKD.SD";
        ++quoted;
    }
    EXPECT_GE(quoted, 20);
}

} // namespace
} // namespace qv
