// The day index checked against a log cut at the front: a load through the
// index after the cut gives what a full scan of the cut log gives. And the
// log's read lock: held while a day is read, never after.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "tests/analysis/engine_fixture.h"

namespace qv {
namespace {

Date_T DayNo(int I) {
    Date_T d{1, 10, 1999};
    for (int k = 0; k < I; ++k) {
        IncDate(d);
    }
    return d;
}

std::string DateLine(int I) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const Date_T d = DayNo(I);
    char line[64];
    std::snprintf(line, sizeof line, "----------  Mon %02d %s %04d, FrontDoor 2.26\r\n", int(d.Day),
                  months[d.Month - 1], int(d.Year));
    return line;
}

std::string Call(const std::string& Hour, const std::string& Name) {
    return "  " + Hour + ":00:00  RING\r\n  " + Hour + ":00:05  CONNECT 33600\r\n+ " + Hour +
           ":00:09  " + Name + ", 2:240/1\r\n$ " + Hour + ":01:00  End of session\r\n";
}

// Pads Text with a line of its own to Length bytes.
std::string PaddedTo(std::string Text, size_t Length) {
    const std::string head = "  12:00:00  Outbound scanned ";
    EXPECT_GE(Length, Text.size() + head.size() + 3);
    const size_t fill = Length - Text.size() - head.size() - 2;
    return Text + head + std::string(fill, '.') + "\r\n";
}

// Day 0 (the head a cut removes), day 1, day 2 whose mailer started twice
// that day and wrote its date line again exactly as far after the first one
// as day 0 is long, then Tail more days. Day 0 is 1472 bytes, as the day a
// cut by days removed in the case seen.
struct CutFixture_T {
    std::string Log;
    size_t Head = 0;
};

CutFixture_T RestartedDayLog(int Tail) {
    CutFixture_T f;
    const std::string day0 = PaddedTo(DateLine(0) + Call("09", "Box 0"), 1472);
    f.Head = day0.size();
    f.Log = day0;
    f.Log += DateLine(1) + Call("10", "Box 1");
    f.Log += PaddedTo(DateLine(2) + Call("08", "Before restart"), f.Head);
    f.Log += DateLine(2) + Call("16", "After restart");
    for (int i = 3; i < 3 + Tail; ++i) {
        f.Log += DateLine(i) + Call("11", "Box " + std::to_string(i));
    }
    return f;
}

class IndexCheckTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Options.UseIndex = 1;
    }

    // What a load of Day shows: its sessions in table order and the task's
    // call counts.
    std::string Loaded(const Date_T& Day) {
        ViewDate = Day;
        EXPECT_EQ(LoadDay(1), LoadResult_T::Loaded);
        return Shown();
    }
    std::string Shown() {
        std::string out;
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            out += At(i).StartTime + " " + At(i).SystemName + "; ";
        }
        return out + "in " + std::to_string(TaskStats[1].CallsIn) + ", out " +
               std::to_string(TaskStats[1].CallsOut);
    }
    // The same from a full scan of the log, the index left alone.
    std::string Scanned(const Date_T& Day) {
        Options.UseIndex = 0;
        std::string s = Loaded(Day);
        Options.UseIndex = 1;
        return s;
    }
    std::string IndexPath(const std::string& Log) {
        return MakeIndexFileName(Log, dir.dir(), true, 1);
    }
};

// A cut whose removed head is as long as the stretch between the two date
// lines of the restarted day leaves that day's date line at the recorded
// offset once more: the index must still be moved up by the cut, not taken
// as it stands. With a short index the whole table is checked, with a long
// one the first records alone.
TEST_F(IndexCheckTest, HeadCutAsLongAsARepeatedDateLineStretchMovesTheIndex) {
    for (int tail : {2, 45}) {
        SCOPED_TRACE(tail);
        const CutFixture_T f = RestartedDayLog(tail);
        const std::string path =
            UseLog(1, MAILER_FD, "RESTART" + std::to_string(tail) + ".LOG", f.Log);
        const int last = 2 + tail;
        for (int i = 0; i <= last; ++i) { // the index is made and used
            Loaded(DayNo(i));
        }
        Loaded(DayNo(last));
        ASSERT_TRUE(ReadIndexFile(IndexPath(path)));
        const std::string cut = f.Log.substr(f.Head);
        test::WriteFileBytes(path, cut);
        // The restarted day's date line stands at its recorded offset again.
        const size_t day2 = f.Log.find(DateLine(2));
        ASSERT_EQ(cut.substr(day2, DateLine(2).size()), DateLine(2));

        for (int i = 1; i <= last; ++i) {
            SCOPED_TRACE(i);
            const std::string want = Scanned(DayNo(i));
            EXPECT_EQ(Loaded(DayNo(i)), want);
            EXPECT_EQ(Loaded(DayNo(i)), want); // through the index as it now stands
        }
        auto index = ReadIndexFile(IndexPath(path));
        ASSERT_TRUE(index);
        EXPECT_EQ(index->ValidUpTo, int32_t(cut.size()));
        EXPECT_EQ(index->Entries[0].LineOffset, 0);
        EXPECT_EQ(index->Entries[1].LineOffset, int32_t(day2 - f.Head));

        // A statistics period over the kept days, too.
        ViewDate = DayNo(last);
        ASSERT_EQ(LoadPeriod(1, uint16_t(last)), LoadResult_T::Loaded);
        const uint32_t calls = TaskStats[1].CallsIn;
        Options.UseIndex = 0;
        ASSERT_EQ(LoadPeriod(1, uint16_t(last)), LoadResult_T::Loaded);
        Options.UseIndex = 1;
        EXPECT_EQ(calls, TaskStats[1].CallsIn);
        EXPECT_EQ(calls, uint32_t(last + 1));

        // A session the mailer writes for the last day is seen at once.
        test::WriteFileBytes(path, cut + Call("23", "Late Box"));
        const std::string want = Scanned(DayNo(last));
        EXPECT_NE(want.find("Late Box"), std::string::npos);
        EXPECT_EQ(Loaded(DayNo(last)), want);
    }
}

// An index that describes more of the log than the log now holds no longer
// fits it, even when its records seem to: it is made anew.
TEST_F(IndexCheckTest, IndexValidPastTheEndOfTheLogIsRebuilt) {
    const CutFixture_T f = RestartedDayLog(3);
    const std::string path = UseLog(1, MAILER_FD, "SHORT.LOG", f.Log);
    Loaded(DayNo(5));
    Loaded(DayNo(5));
    // The log lost its last two days, then the mailer wrote a new day, all
    // of it still shorter than the index says the log is.
    const size_t day4 = f.Log.find(DateLine(4));
    const std::string now = f.Log.substr(0, day4) + DateLine(6) + Call("07", "New Box");
    ASSERT_LT(now.size(), f.Log.size());
    test::WriteFileBytes(path, now);
    const std::string want = Scanned(DayNo(6));
    EXPECT_NE(want.find("New Box"), std::string::npos);
    EXPECT_EQ(Loaded(DayNo(6)), want);
    auto index = ReadIndexFile(IndexPath(path));
    ASSERT_TRUE(index);
    EXPECT_EQ(index->ValidUpTo, int32_t(now.size()));
    EXPECT_EQ(Loaded(DayNo(3)), Scanned(DayNo(3)));
}

// The viewer moving to another day positions it from the table of the load
// before; a cut made meanwhile (while it waited for a key) is found, and the
// day read where it now stands.
TEST_F(IndexCheckTest, DayChangeAfterACutReadsTheDayWhereItNowStands) {
    const CutFixture_T f = RestartedDayLog(3);
    const std::string path = UseLog(1, MAILER_FD, "MOVE.LOG", f.Log.substr(f.Head));
    const std::string want = Scanned(DayNo(4));
    test::WriteFileBytes(path, f.Log);
    Loaded(DayNo(3));
    Loaded(DayNo(3));
    test::WriteFileBytes(path, f.Log.substr(f.Head)); // cut while the day is shown
    ViewDate = DayNo(4);
    ASSERT_EQ(PositionLogAtDay(false, false), LoadResult_T::Loaded);
    ASSERT_EQ(ReloadDay(1), LoadResult_T::Loaded);
    EXPECT_EQ(Shown(), want);
}

// Whether a cut could take the log's lock now (from this process, as a run
// that reports and then cuts does).
bool CutCouldLock(const std::string& Path) {
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    return Fd.Valid() && ::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0;
}

// Every way a load ends lets the log's lock go: a run that reads and then
// cuts would otherwise wait for itself.
TEST_F(IndexCheckTest, NoLoadKeepsTheLogLocked) {
    const CutFixture_T f = RestartedDayLog(3);
    const std::string path = UseLog(1, MAILER_FD, "LOCK.LOG", f.Log);
    for (int useIndex = 0; useIndex < 2; ++useIndex) {
        SCOPED_TRACE(useIndex);
        Options.UseIndex = uint8_t(useIndex);
        ViewDate = DayNo(3);
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        EXPECT_TRUE(CutCouldLock(path));
        ASSERT_EQ(LoadDay(255), LoadResult_T::Loaded);
        EXPECT_TRUE(CutCouldLock(path));
        ASSERT_EQ(LoadPeriod(1, 4), LoadResult_T::Loaded);
        EXPECT_TRUE(CutCouldLock(path));
        ViewDate = DayNo(4);
        ASSERT_EQ(PositionLogAtDay(false, false), LoadResult_T::Loaded);
        ASSERT_EQ(ReloadDay(1), LoadResult_T::Loaded);
        EXPECT_TRUE(CutCouldLock(path));
        // A day whose log is missing.
        TaskCfg[1].MailerLog = dir.file("NONE.LOG");
        LoadDay(1);
        EXPECT_TRUE(CutCouldLock(path));
        TaskCfg[1].MailerLog = path;
    }
}

// A load that meets a cut waits for it and reads the cut log.
TEST_F(IndexCheckTest, LoadWaitsForACutAndReadsTheCutLog) {
    const CutFixture_T f = RestartedDayLog(3);
    const std::string path = UseLog(1, MAILER_FD, "WAIT.LOG", f.Log);
    Loaded(DayNo(3));
    Loaded(DayNo(3));
    const std::string cutLog = f.Log.substr(f.Head);
    UniqueFd cut(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_EQ(::flock(cut.Get(), LOCK_EX), 0);
    // Half moved when the load starts; the rest moved and the log cut off
    // while it waits.
    ASSERT_EQ(::pwrite(cut.Get(), cutLog.data(), cutLog.size() / 2, 0), ssize_t(cutLog.size() / 2));
    std::thread finish([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const size_t half = cutLog.size() / 2;
        EXPECT_EQ(::pwrite(cut.Get(), cutLog.data() + half, cutLog.size() - half, off_t(half)),
                  ssize_t(cutLog.size() - half));
        EXPECT_EQ(::ftruncate(cut.Get(), off_t(cutLog.size())), 0);
        cut.Close();
    });
    ViewDate = DayNo(3);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(LoadPeriod(1, 4), LoadResult_T::Loaded);
    const auto waited = std::chrono::steady_clock::now() - start;
    finish.join();
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    EXPECT_EQ(TaskStats[1].CallsIn, 4u); // days 1, 2 (twice) and 3
    EXPECT_EQ(Loaded(DayNo(2)), Scanned(DayNo(2)));
}

} // namespace
} // namespace qv
