/*
 * Checks the global session table, the per-task statistics and the file list through the functions
 * that fill and clear them. NewSessionRecord appends a record and CurrentSession then refers to
 * it. As this state outlives a test, each one clears what it uses before starting.
 */
#include <gtest/gtest.h>

#include "analysis/session.h"

namespace qv {
namespace {

TEST(SessionRecords, NewRecordIsZeroedWithCostNotComputed) {
    FreeAllSessions();
    ASSERT_TRUE(NewSessionRecord());
    EXPECT_EQ(SessionCount, 1);
    const Session_T& s = *SessionTable[1];
    EXPECT_EQ(s.Cost, COST_NOT_COMPUTED);
    EXPECT_TRUE(s.StartTime.empty());
    EXPECT_EQ(s.BytesReceived, 0);
    EXPECT_FALSE(s.Connected);
    FreeAllSessions();
}

TEST(SessionRecords, WritesBeforeFirstSessionLandInTheSpare) {
    FreeAllSessions();
    CurrentSession().SystemName = "ghost";
    EXPECT_EQ(SessionCount, 0);
    ASSERT_TRUE(NewSessionRecord());
    EXPECT_TRUE(CurrentSession().SystemName.empty());
    FreeAllSessions();
}

// A busy hub's day passes the 16000 calls a DOS table held: every call gets
// its record.
TEST(SessionRecords, TableHoldsMoreThanSixteenThousandCalls) {
    FreeAllSessions();
    // Reset by hand so that a flag left by an earlier test cannot fail the check below.
    OutOfMemory = false;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(NewSessionRecord()) << i;
        CurrentSession().StartTime = std::to_string(i);
    }
    EXPECT_FALSE(OutOfMemory);
    EXPECT_EQ(SessionCount, 20000u);
    // Indexes start at 1 and the loop at 0, so record 20000 holds "19999".
    EXPECT_EQ(SessionTable[20000]->StartTime, "19999");
    FreeAllSessions();
}

TEST(SessionRecords, SumCoversTheTaskRangeUpToTheLastTask) {
    ClearStatistics();
    TaskStats[48].CallsIn = 2;
    TaskStats[49].CallsIn = 3;
    // Needs more than 32 bits; a narrower sum would lose it and give 0.
    TaskStats[49].BytesRecv = int64_t(5) << 32;
    TaskStats[47].CallsIn = 100;
    // The second argument is a count: tasks 48 and 49 give 2 + 3 = 5, and the 100 of task 47 stays
    // out.
    SumTaskStatistics(48, 2);
    EXPECT_EQ(TotalStats.CallsIn, 5u);
    EXPECT_EQ(TotalStats.BytesRecv, int64_t(5) << 32);
    // A range reaching past the last task ends at it.
    ClearStatistics();
    TaskStats[49].CallsOut = 1;
    SumTaskStatistics(49, 200);
    EXPECT_EQ(TotalStats.CallsOut, 1u);
    ClearStatistics();
}

TEST(SessionRecords, ClearFileListLeavesOneEmptyEntry) {
    ClearFileList();
    CurrentFileEntry().Name = "A.PKT";
    ClearFileList();
    EXPECT_EQ(FileCount, 1);
    EXPECT_TRUE(CurrentFileEntry().Name.empty());
    EXPECT_EQ(CurrentFileEntry().Direction, none);
}

} // namespace
} // namespace qv
