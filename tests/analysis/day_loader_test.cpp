#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "analysis/session_builder.h"
#include "analysis/task_log.h"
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

std::string Fixture(std::string_view name) {
    return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + std::string(name));
}

class DayLoaderTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Options.UseIndex = 1;
        Options.ShowUser = 1;
        Options.HideSmallErrors = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        IndexOffsetLimit = INDEX_MAX_OFFSET;
        FaxCallName = "Fax call";
    }

    std::string IndexPath(std::string_view log, uint8_t task) {
        return MakeIndexFileName(log, dir.dir(), true, task);
    }
};

TEST_F(DayLoaderTest, FrontDoorInboundCallWithReceivedFile) {
    UseLog(1, MAILER_FD, "FD.LOG", Fixture("fd_inbound_file.log"));
    for (int pass = 0; pass < 2; ++pass) { // a full scan, then through the index
        SCOPED_TRACE(pass);
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 1);
        EXPECT_EQ(InboundCount, 1);
        const Session_T& s = At(1);
        EXPECT_EQ(s.StartTime, "14:02:40");
        EXPECT_EQ(s.SystemName, "Fido System, Berlin");
        EXPECT_EQ(s.Address, "2:240/1234");
        EXPECT_EQ(s.Location, "Berlin");
        EXPECT_EQ(s.RemoteMailer, "FrontDoor 2.33");
        EXPECT_TRUE(s.PasswordProtected);
        EXPECT_TRUE(s.Connected);
        EXPECT_EQ(s.OnlineTime, "00:00:31");
        EXPECT_EQ(s.FilesReceived, 1u);
        EXPECT_EQ(s.BytesReceived, 12345);
        EXPECT_EQ(s.SecondsReceiving, 10); // round(12345 / 1234)
        EXPECT_EQ(s.Direction, DIR_INBOUND);
        EXPECT_EQ(s.Task, 1);
        std::string log = Fixture("fd_inbound_file.log");
        EXPECT_EQ(log.substr(size_t(s.LogOffset), 16), "  14:02:33  RING");
        EXPECT_EQ(TaskStats[1].CallsIn, 1u);
        EXPECT_EQ(TaskStats[1].FilesRecvIn, 1u);
        EXPECT_EQ(TotalStats.BytesRecv, 12345);
        EXPECT_EQ(TotalStats.OnlineSecondsIn, 31);
    }
}

TEST_F(DayLoaderTest, IndexHoldsValidUpToThenOneRecordPerDay) {
    std::string log = Fixture("fd_inbound_file.log");
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    // The whole file, byte by byte: a 4-byte little-endian valid-up-to, then
    // per day the day, month, year mod 100, the 4-byte offset of its date line
    // and the line as a length byte and 128 bytes, zero after the text.
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24 & 0xFF)};
    };
    std::string expect = le32(uint32_t(log.size()));
    for (const char* day : {"Tue 14", "Wed 15", "Thu 16"}) {
        const std::string text = std::string("----------  ") + day + " Dec 1999, FrontDoor 2.26";
        expect += char(std::atoi(day + 4));
        expect += char(12);
        expect += char(99);
        expect += le32(uint32_t(log.find(text)));
        expect += char(text.size());
        expect += text + std::string(128 - text.size(), '\0');
    }
    ASSERT_EQ(expect.size(), 4u + 3 * 136u);
    EXPECT_EQ(test::ReadFileBytes(IndexPath(path, 1)), expect);
}

TEST_F(DayLoaderTest, CallAcrossMidnightKeepsItsFullDuration) {
    for (int useIndex = 0; useIndex < 2; ++useIndex) {
        SCOPED_TRACE(useIndex);
        Options.UseIndex = uint8_t(useIndex);
        UseLog(1, MAILER_FD, useIndex ? "MID.LOG" : "MIDNOIX.LOG", Fixture("fd_midnight.log"));
        for (int pass = 0; pass < 2; ++pass) {
            ViewDate = Date_T{15, 12, 1999};
            ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
            ASSERT_EQ(SessionCount, 1);
            EXPECT_EQ(At(1).StartTime, "23:59:10");
            EXPECT_EQ(At(1).OnlineTime, "00:02:50");
            EXPECT_EQ(At(1).FilesReceived, 1u); // its file came after midnight
            ViewDate = Date_T{16, 12, 1999};
            ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
            ASSERT_EQ(SessionCount, 1);
            EXPECT_EQ(At(1).SystemName, "Morning Box");
        }
    }
}

TEST_F(DayLoaderTest, LogCutAtTheFrontShiftsTheIndex) {
    std::string log = Fixture("fd_inbound_file.log");
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log);
    ViewDate = Date_T{16, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    // Cut the first day away.
    const size_t cut = log.find("----------  Wed");
    test::WriteFileBytes(path, log.substr(cut));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Tomorrow Box");
    auto index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(log.size() - cut));
    ASSERT_EQ(index->Entries.size(), 2u);
    EXPECT_EQ(index->Entries[0].LineOffset, 0);
    EXPECT_EQ(index->Entries[1].LineOffset, int32_t(log.find("----------  Thu") - cut));
    EXPECT_EQ(test::ReadFileBytes(IndexPath(path, 1)).size(), 4u + 2 * 136u);
    ViewDate = Date_T{15, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Fido System, Berlin");
    EXPECT_EQ(At(1).LogOffset, int64_t(log.find("  14:02:33  RING") - cut));
}

// A mailer writes a date line at every start, so a day may have several. A cut
// through the middle of such a day leaves the day's record pointing before the
// cut: the day is then found at its date line still in the log.
TEST_F(DayLoaderTest, LogCutInsideADayKeepsThatDay) {
    const std::string log =
        "----------  Tue 14 Dec 1999, FrontDoor 2.26\r\n"
        "  09:00:00  RING\r\n  09:00:05  CONNECT 9600\r\n+ 09:00:10  Early Box, 2:240/1\r\n"
        "$ 09:01:00  End of session\r\n"
        "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n"
        "  10:00:00  RING\r\n  10:00:05  CONNECT 9600\r\n+ 10:00:10  Morning Box, 2:240/2\r\n"
        "$ 10:01:00  End of session\r\n"
        "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n"
        "  15:00:00  RING\r\n  15:00:05  CONNECT 9600\r\n+ 15:00:10  Evening Box, 2:240/3\r\n"
        "$ 15:01:00  End of session\r\n"
        "----------  Thu 16 Dec 1999, FrontDoor 2.26\r\n"
        "----------  Fri 17 Dec 1999, FrontDoor 2.26\r\n";
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 2);
    // Cut away everything before the second date line of the 15th.
    const size_t cut = log.rfind("----------  Wed");
    test::WriteFileBytes(path, log.substr(cut));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Evening Box");
    EXPECT_EQ(At(1).LogOffset, int64_t(log.find("  15:00:00  RING") - cut));
    auto index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    ASSERT_EQ(index->Entries.size(), 3u);
    EXPECT_EQ(index->Entries[0].Day, 15);
    EXPECT_EQ(index->Entries[0].LineOffset, 0);
    EXPECT_EQ(index->Text(index->Entries[0]), "----------  Wed 15 Dec 1999, FrontDoor 2.26");
    for (const IndexEntry_T& e : index->Entries) {
        EXPECT_GE(e.LineOffset, 0);
    }
    // And once more through the index as it now stands.
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Evening Box");
}

// The mailer may be in the middle of writing its last line while the log is
// read: the index stops at the start of that line, which is read again whole.
TEST_F(DayLoaderTest, LastLineStillBeingWrittenIsIndexedOnceWhole) {
    const std::string log = Fixture("fd_inbound_file.log");
    const size_t thu = log.find("----------  Thu");
    const size_t half = thu + 20; // "----------  Thu 16 D"
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log.substr(0, half));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    auto index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(thu));
    EXPECT_EQ(index->Entries.size(), 2u);
    test::WriteFileBytes(path, log); // the line is finished, the day written
    ViewDate = Date_T{16, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Tomorrow Box");
    index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(log.size()));
    ASSERT_EQ(index->Entries.size(), 3u);
    EXPECT_EQ(index->Entries[2].LineOffset, int32_t(thu));
    EXPECT_EQ(index->Text(index->Entries[2]), "----------  Thu 16 Dec 1999, FrontDoor 2.26");
}

TEST_F(DayLoaderTest, DayAppendedAfterIndexingIsFound) {
    std::string log = Fixture("fd_inbound_file.log");
    const size_t thu = log.find("----------  Thu");
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log.substr(0, thu));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(ReadIndexFile(IndexPath(path, 1))->ValidUpTo, int32_t(thu));
    test::WriteFileBytes(path, log); // the mailer wrote the next day
    ViewDate = Date_T{16, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Tomorrow Box");
    auto index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(log.size()));
    EXPECT_EQ(index->Entries.size(), 3u);
    // And the earlier days still load through it.
    ViewDate = Date_T{15, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(At(1).SystemName, "Fido System, Berlin");
}

// The index file holds 32-bit offsets. A log read past 2 GiB is indexed up to
// its last day before that point; the days after it are read on from there.
// The limit is lowered to just before the log's last day to try it.
TEST_F(DayLoaderTest, LogPastTheOffsetLimitIsIndexedOnlyUpToThere) {
    const std::string log = Fixture("fd_inbound_file.log");
    const std::string path = UseLog(1, MAILER_FD, "BIG.LOG", log);
    const int32_t wed = int32_t(log.find("----------  Wed"));
    IndexOffsetLimit = int64_t(log.find("----------  Thu")) - 1;
    std::string own = dir.file("QV.LOG");
    InitProgramLogUnit();
    ASSERT_TRUE(OpenProgramLog(own));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ViewDate = Date_T{16, 12, 1999};
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 1);
        EXPECT_EQ(At(1).SystemName, "Tomorrow Box");
        auto index = ReadIndexFile(IndexPath(path, 1));
        ASSERT_TRUE(index);
        EXPECT_EQ(index->ValidUpTo, wed);
        ASSERT_EQ(index->Entries.size(), 2u);
        EXPECT_EQ(index->Entries[1].LineOffset, wed);
    }
    ViewDate = Date_T{15, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Fido System, Berlin");
    ViewDate = Date_T{14, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Yesterday Box");
    CloseProgramLog();
    const std::string told = test::ReadFileBytes(own);
    EXPECT_NE(told.find("BIG.LOG: indexed only up to 2 GB"), std::string::npos) << told;
    EXPECT_EQ(told.find("2 GB"), told.rfind("2 GB")); // said once
}

TEST_F(DayLoaderTest, FailedOutboundCallIsRecordedWithItsReason) {
    UseLog(1, MAILER_FD, "OUT.LOG", Fixture("fd_failed_out.log"));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(InboundCount, 0);
    const Session_T& failed = At(1);
    EXPECT_FALSE(failed.Connected);
    EXPECT_EQ(failed.StartTime, "10:00:00");
    EXPECT_EQ(failed.SystemName, "Bad System");
    EXPECT_EQ(failed.Address, "2:240/99");
    EXPECT_EQ(failed.RemoteMailer, "NO CARRIER");
    EXPECT_EQ(failed.OnlineTime, "n/a");
    const Session_T& good = At(2);
    EXPECT_TRUE(good.Connected);
    EXPECT_EQ(good.Direction, DIR_OUTBOUND);
    EXPECT_EQ(good.FilesSent, 1u);
    EXPECT_EQ(TaskStats[1].NoConnectOut, 1u);
    EXPECT_EQ(TaskStats[1].CallsOut, 1u);
}

TEST_F(DayLoaderTest, BbsCallerLinkedToRemoteAccessVisitAndFaxToBgfax) {
    UseLog(1, MAILER_FD, "BBS.LOG", Fixture("fd_bbs_caller.log"));
    TaskCfg[1].BbsSubst = 1;
    TaskCfg[1].BbsType = BBS_RA;
    TaskCfg[1].BbsLog = dir.write("RA.LOG", Fixture("ra_bbs.log"));
    Options.FaxLogType = FaxLog_T::bgfax;
    CfgStrings.FaxLogPath = dir.write("BGFAX.LOG", Fixture("bgfax.log"));
    FaxCallers.push_back({"+49-30-1234567", "Office Fax"});
    // Ten pence a started minute: the fax is charged by its duration from the
    // fax log (85 s, two units), not by the hand-over line's (5 s, one unit).
    FaxCallName = "Telefax";
    ParseCostLine("NODES Telefax 1");
    ParseCostLine("ZONE 1 00:00 24:00 60 +++++++ 0,10");
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 2);
    const Session_T& user = At(1);
    EXPECT_TRUE(user.OnlineUser);
    EXPECT_EQ(user.SystemName, "O: John Doe");
    EXPECT_EQ(user.SysopName, "John Doe");
    EXPECT_EQ(user.Address, "100");
    EXPECT_EQ(user.OnlineTime, "00:14:55");
    EXPECT_EQ(user.Cost, COST_NOT_COMPUTED);
    EXPECT_EQ(user.Task, 1);
    EXPECT_EQ(user.BbsTask, 1);
    const Session_T& fax = At(2);
    EXPECT_TRUE(fax.FaxCall);
    EXPECT_EQ(fax.SysopName, "Office Fax");
    EXPECT_EQ(fax.FaxFile, "/fax/in/FAX0001.FAX");
    EXPECT_EQ(fax.BytesReceived, 34567);
    EXPECT_EQ(fax.OnlineTime, "00:01:25"); // from the fax log, not the mailer's hand-over line
    EXPECT_DOUBLE_EQ(fax.Cost, 0.20);
    EXPECT_EQ(TaskStats[1].OnlineUsers, 1u);
}

// An empty text is found in every line: it must never match.
TEST_F(DayLoaderTest, EmptyNamesAndNumbersMatchNothing) {
    UseLog(1, MAILER_FD, "BBS.LOG", Fixture("fd_bbs_caller.log"));
    ExtMailers = {""};
    FaxCallers.push_back({"(-)", "Nobody"}); // no digit: an empty number
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ExtMailers.clear();
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(At(1).SystemName, "O: ");
    EXPECT_TRUE(At(2).FaxCall);
    EXPECT_EQ(At(2).SysopName, "n/a"); // the fax sent no id
}

TEST_F(DayLoaderTest, TwoTasksMixed) {
    Options.MaxTasks = 2;
    UseLog(1, MAILER_FD, "FD1.LOG", Fixture("fd_inbound_file.log"));
    UseLog(2, MAILER_BINK, "BT2.LOG", Fixture("bink_task2.log"));
    ASSERT_EQ(LoadDay(255), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(InboundCount, 2);
    EXPECT_EQ(At(1).Task, 1);
    EXPECT_EQ(At(2).Task, 2);
    EXPECT_EQ(At(2).SystemName, "Bink Point");
    EXPECT_EQ(At(2).Address, "2:240/5555.1");
    EXPECT_EQ(At(2).RemoteMailer, "BinkleyTerm 2.60");
    EXPECT_EQ(At(2).BytesReceived, 30000);
    EXPECT_EQ(At(2).OnlineTime, "00:00:55");
    EXPECT_EQ(TotalStats.CallsIn, 2u);
    EXPECT_EQ(TotalStats.FilesRecv, 2u);
}

TEST_F(DayLoaderTest, MissingLogGivesAnEmptyDayNotThePreviousOne) {
    UseLog(1, MAILER_FD, "FD.LOG", Fixture("fd_inbound_file.log"));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    TaskCfg[1].MailerLog = dir.file("GONE.LOG");
    EXPECT_EQ(LoadDay(1), LoadResult_T::NoLog);
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(TotalStats.CallsIn, 0u);
}

TEST_F(DayLoaderTest, CorruptIndexIsRebuilt) {
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", Fixture("fd_inbound_file.log"));
    std::filesystem::create_directories(dir.dir() + "INDEX");
    for (std::string junk :
         {std::string("\x01\x02"), std::string(4 + 136, '\xff'), std::string(4 + 200, '\0')}) {
        test::WriteFileBytes(IndexPath(path, 1), junk);
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 1);
        EXPECT_EQ(At(1).SystemName, "Fido System, Berlin");
        EXPECT_TRUE(ReadIndexFile(IndexPath(path, 1)));
    }
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST_F(DayLoaderTest, PeriodSumsTheStatisticsOfItsDays) {
    UseLog(1, MAILER_FD, "FD.LOG", Fixture("fd_inbound_file.log"));
    ViewDate = Date_T{16, 12, 1999};
    for (int pass = 0; pass < 2; ++pass) { // without an index, then through it
        SCOPED_TRACE(pass);
        ASSERT_EQ(LoadPeriod(1, 3), LoadResult_T::Loaded);
        EXPECT_EQ(TotalStats.CallsIn, 3u);
        EXPECT_EQ(TotalStats.FilesRecv, 1u);
        EXPECT_EQ(TotalStats.BytesRecv, 12345);
        EXPECT_EQ(ViewDate, (Date_T{16, 12, 1999}));
        ASSERT_EQ(LoadPeriod(1, 1), LoadResult_T::Loaded);
        EXPECT_EQ(TotalStats.CallsIn, 1u);
    }
}

// A period that ends before the last days of a grown log reads those days
// while it looks for its first one: the index written afterwards is valid up
// to the furthest point read, so it keeps every day it holds.
TEST_F(DayLoaderTest, PeriodBeforeTheLastDaysKeepsTheIndexWhole) {
    std::string log = Fixture("fd_inbound_file.log");
    const size_t thu = log.find("----------  Thu");
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log.substr(0, thu));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    log += "----------  Fri 17 Dec 1999, FrontDoor 2.26\r\n  09:00:00  RING\r\n"
           "----------  Sat 18 Dec 1999, FrontDoor 2.26\r\n  09:00:00  RING\r\n";
    test::WriteFileBytes(path, log);
    ViewDate = Date_T{16, 12, 1999};
    ASSERT_EQ(LoadPeriod(1, 2), LoadResult_T::Loaded);
    EXPECT_EQ(TotalStats.CallsIn, 2u);
    auto index = ReadIndexFile(IndexPath(path, 1));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(log.size()));
    EXPECT_EQ(index->Entries.size(), 5u);
}

TEST_F(DayLoaderTest, FaxCallLinkedToTheZfaxLog) {
    auto record = [](uint8_t hour, uint8_t minute, std::string_view path, std::string_view id) {
        std::string r(245, '\0');
        r[2] = 15; // day
        r[3] = 12; // month
        r[4] = char(minute);
        r[5] = char(hour);
        r.replace(12, path.size(), path);
        r.replace(211, id.size(), id);
        r[235] = 2; // 2:10 long
        r[236] = 10;
        return r;
    };
    std::string zfax(16, '\0');
    zfax += record(14, 29, "/fax/in/1.fx", "early"); // before the session's start
    zfax += record(14, 30, "/fax/in/2.fx", "  4930123 ");
    Options.FaxLogType = FaxLog_T::zfax;
    CfgStrings.FaxLogPath = dir.write("ZFAX.LOG", zfax);
    UseLog(1, MAILER_FD, "FAX.LOG",
           "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n  14:29:40  RING\r\n  14:29:45  CONNECT "
           "9600 FAX\r\n"
           "  14:29:50  Exiting with errorlevel 60\r\n");
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    const Session_T& fax = At(1);
    EXPECT_TRUE(fax.FaxCall);
    EXPECT_EQ(fax.FaxFile, "/fax/in/2.fx");
    EXPECT_EQ(fax.SysopName, "4930123");
    EXPECT_EQ(fax.OnlineTime, "00:02:25"); // 14:30:00 + 2:10 - 14:29:45
    EXPECT_EQ(fax.FilesReceived, 1u);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST_F(DayLoaderTest, BinaryGarbageAndHugeLinesNeverCrash) {
    std::string junk;
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        junk += char(x >> 24);
    }
    std::string log = "----------  Wed 15 Dec 1999, FrontDoor 2.26\r\n  10:00:00  RING\r\n  "
                      "10:00:05  CONNECT 9600\r\n" +
                      std::string(3 * 1024 * 1024, 'A') + "\r\n" + junk + "\r\n$ 10:01:00  End\r\n";
    for (uint8_t type : std::initializer_list<uint8_t>{MAILER_FD, MAILER_BINK, MAILER_TM, MAILER_XM,
                                                       MAILER_ARG, MAILER_UUPC, 200}) {
        SCOPED_TRACE(int(type));
        UseLog(1, type, "JUNK.LOG", log);
        // A code no grammar belongs to is not read at all: it would give no call.
        const LoadResult_T Expected = type == 200 ? LoadResult_T::NoLog : LoadResult_T::Loaded;
        EXPECT_EQ(LoadDay(1), Expected);
        EXPECT_EQ(LoadDay(1), Expected); // through whatever index the first load wrote
    }
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST_F(DayLoaderTest, DayBeforeEveryIndexedDayIsEmpty) {
    UseLog(1, MAILER_FD, "FD.LOG", Fixture("fd_inbound_file.log"));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded); // writes the index
    ViewDate = Date_T{10, 12, 1999};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(TotalStats.CallsIn, 0u);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST_F(DayLoaderTest, MovingToADayWrittenSinceTheLastLoadFindsIt) {
    std::string log = Fixture("fd_inbound_file.log");
    const size_t thu = log.find("----------  Thu");
    std::string path = UseLog(1, MAILER_FD, "FD.LOG", log.substr(0, thu));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded); // now positioned from the index
    test::WriteFileBytes(path, log);             // the mailer wrote the next day
    // The next-day command: re-position, then read the day again.
    ViewDate = Date_T{16, 12, 1999};
    ASSERT_EQ(PositionLogAtDay(false, false), LoadResult_T::Loaded);
    ASSERT_EQ(ReloadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Tomorrow Box");
    EXPECT_EQ(ReadIndexFile(IndexPath(path, 1))->Entries.size(), 3u);
    // And back to the day before, the same way.
    ViewDate = Date_T{15, 12, 1999};
    ASSERT_EQ(PositionLogAtDay(false, false), LoadResult_T::Loaded);
    ASSERT_EQ(ReloadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Fido System, Berlin");
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// A FrontDoor log of days from 1 October 1999 in the order given, one call a
// day named after its day ("Box 0" on day 0); a day 100 + n is day n again,
// its call named "Again n".
std::string ManyDaysLog(const std::vector<int>& Order) {
    std::string out;
    for (int v : Order) {
        const int i = v % 100;
        const std::string name = (v >= 100 ? "Again " : "Box ") + std::to_string(i);
        Date_T d{1, 10, 1999};
        for (int k = 0; k < i; ++k) {
            IncDate(d);
        }
        char line[128];
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        std::snprintf(line, sizeof line, "----------  Mon %02d %s %04d, FrontDoor 2.26\r\n",
                      int(d.Day), months[d.Month - 1], int(d.Year));
        out += line;
        out += "  10:00:00  RING\r\n  10:00:05  CONNECT 33600\r\n";
        out += "+ 10:00:09  " + name + ", 2:240/" + std::to_string(i + 1) + "\r\n";
        out += "$ 10:01:00  End of session\r\n";
    }
    return out;
}

Date_T DayNo(int I) {
    Date_T d{1, 10, 1999};
    for (int k = 0; k < I; ++k) {
        IncDate(d);
    }
    return d;
}

TEST_F(DayLoaderTest, OneDayOfALongIndexIsFoundWithoutTheWholeTable) {
    std::vector<int> order;
    for (int i = 0; i < 90; ++i) {
        order.push_back(i);
    }
    UseLog(1, MAILER_FD, "LONG.LOG", ManyDaysLog(order));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded); // writes the index
    for (int i : {0, 1, 2, 31, 32, 33, 45, 88, 89}) {
        SCOPED_TRACE(i);
        ViewDate = DayNo(i);
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        EXPECT_TRUE(IndexedDay.Active);
        EXPECT_TRUE(IndexTable.empty());
        ASSERT_EQ(SessionCount, 1);
        EXPECT_EQ(At(1).SystemName, "Box " + std::to_string(i));
    }
    // A day the index does not hold: the whole table says so.
    ViewDate = Date_T{1, 1, 2000};
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(SessionCount, 0);
    EXPECT_FALSE(IndexedDay.Active);
    // Another day positioned after such a load reads the table then.
    ViewDate = DayNo(50);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    ViewDate = DayNo(60);
    ASSERT_EQ(OpenDayLog(), LoadResult_T::Loaded);
    ASSERT_EQ(ReloadDay(1), LoadResult_T::Loaded);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(At(1).SystemName, "Box 60");
    // A period over the days reads the whole table.
    ASSERT_EQ(LoadPeriod(1, 5), LoadResult_T::Loaded);
    EXPECT_EQ(TotalStats.CallsIn, 5u);
}

TEST_F(DayLoaderTest, DaysOutOfOrderInALongIndexAreStillFound) {
    // The clock was set back: days 40-44 come again after day 59, and day 70
    // is missing.
    std::vector<int> order;
    for (int i = 0; i < 60; ++i) {
        order.push_back(i);
    }
    for (int i = 40; i < 45; ++i) {
        order.push_back(i + 100);
    }
    for (int i = 60; i < 90; ++i) {
        if (i != 70) {
            order.push_back(i);
        }
    }
    UseLog(1, MAILER_FD, "LONG.LOG", ManyDaysLog(order));
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    // A day written twice is found at one of its places: a search through a
    // part of the index cannot know of the other one.
    for (int i : {39, 40, 42, 44, 59, 60, 69, 71, 89}) {
        SCOPED_TRACE(i);
        ViewDate = DayNo(i);
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(SessionCount, 1);
        const std::string n = std::to_string(i);
        EXPECT_TRUE(At(1).SystemName == "Box " + n ||
                    (i >= 40 && i < 45 && At(1).SystemName == "Again " + n))
            << At(1).SystemName;
    }
    ViewDate = DayNo(70);
    ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(SessionCount, 0);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

std::string DayText(int Day) {
    static const char* const NAMES[] = {"Tue", "Wed", "Thu", "Fri"};
    return "----------  " + std::string(NAMES[(Day - 14) % 4]) + " " + std::to_string(Day) +
           " Dec 1999, FrontDoor 2.26\r\n";
}

std::string CallText(std::string_view Time, std::string_view Name) {
    return "  " + std::string(Time) + "  RING\r\n  " + std::string(Time) + "  CONNECT 33600\r\n+ " +
           std::string(Time) + "  " + std::string(Name) + ", 2:240/1\r\n$ " + std::string(Time) +
           "  End of session\r\n";
}

// What a load left: the sessions and the counters.
std::string LoadedDigest() {
    std::string o;
    for (uint32_t i = 1; i <= SessionCount; ++i) {
        const Session_T& s = *SessionTable[i];
        o += s.StartTime + "|" + s.SystemName + "|" + std::to_string(s.LogOffset) + "\n";
    }
    o += std::to_string(TotalStats.CallsIn) + " " + std::to_string(TotalStats.CallsOut);
    return o;
}

// The same unchanged log loaded again gives the same days and leaves the
// same index, also when its last line is still being written and a day
// comes again after later ones. Once indexed, a day written twice is read
// from its first place on (the first load, without an index, reads the whole
// log for it).
TEST_F(DayLoaderTest, UnchangedLogLoadsAlikeEveryTime) {
    struct Case {
        const char* Name;
        std::string Log;
        uint32_t DayCalls; // of 15 Dec through the index
    };
    const std::string unfinished = "  10:00:00  RI";
    const Case cases[] = {
        {"day again last, unfinished line",
         DayText(14) + CallText("09:00:00", "A14") + DayText(15) + CallText("09:00:00", "A15") +
             DayText(16) + CallText("09:00:00", "A16") + DayText(15) + CallText("11:00:00", "B15") +
             unfinished,
         2},
        {"first day again last, unfinished line",
         DayText(14) + CallText("09:00:00", "A14") + DayText(15) + CallText("09:00:00", "A15") +
             DayText(16) + CallText("09:00:00", "A16") + DayText(14) + CallText("11:00:00", "B14") +
             unfinished,
         1},
        {"day again, unfinished date line",
         DayText(14) + CallText("09:00:00", "A14") + DayText(15) + CallText("09:00:00", "A15") +
             DayText(16) + CallText("09:00:00", "A16") + DayText(15) + CallText("11:00:00", "B15") +
             "----------  Fri 17 D",
         2},
        {"first day again after a day past the period, unfinished line",
         DayText(14) + CallText("09:00:00", "A14") + DayText(15) + CallText("09:00:00", "A15") +
             DayText(16) + CallText("09:00:00", "A16") + DayText(17) + CallText("09:00:00", "A17") +
             DayText(14) + CallText("11:00:00", "B14") + unfinished,
         1},
        {"day again, finished",
         DayText(14) + CallText("09:00:00", "A14") + DayText(15) + CallText("09:00:00", "A15") +
             DayText(16) + CallText("09:00:00", "A16") + DayText(15) + CallText("11:00:00", "B15"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::error_code ec;
        std::filesystem::remove_all(dir.dir() + "INDEX", ec);
        const std::string path = UseLog(1, MAILER_FD, "FD.LOG", c.Log);
        std::vector<std::string> days;
        std::vector<std::string> periods;
        std::vector<std::string> indexes;
        for (int run = 0; run < 4; ++run) {
            ViewDate = Date_T{15, 12, 1999};
            ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
            days.push_back(LoadedDigest());
            if (run > 0) {
                EXPECT_EQ(TotalStats.CallsIn, c.DayCalls) << "day, run " << run;
            }
            indexes.push_back(test::ReadFileBytes(IndexPath(path, 1)));
            for (int again = 0; again < 2; ++again) {
                ViewDate = Date_T{16, 12, 1999};
                ClearStatistics();
                ASSERT_EQ(LoadPeriod(1, 3), LoadResult_T::Loaded);
                periods.push_back(LoadedDigest());
                indexes.push_back(test::ReadFileBytes(IndexPath(path, 1)));
            }
        }
        for (size_t run = 2; run < days.size(); ++run) {
            EXPECT_EQ(days[run], days[run - 1]) << "day, run " << run;
        }
        for (size_t run = 0; run < periods.size(); ++run) {
            EXPECT_EQ(periods[run].substr(periods[run].rfind('\n') + 1), "3 0")
                << "period, run " << run;
        }
        for (size_t run = 1; run < periods.size(); ++run) {
            EXPECT_EQ(periods[run], periods[run - 1]) << "period, run " << run;
        }
        for (size_t run = 1; run < indexes.size(); ++run) {
            EXPECT_EQ(indexes[run], indexes[run - 1]) << "index, load " << run;
        }
    }
}

} // namespace
} // namespace qv
