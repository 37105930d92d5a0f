#include "viewer/list_position.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// 16 rows: the window of a 25-line screen.
constexpr int32_t R = 16;

TEST(ListPosition, CursorMovesThenWindowScrolls) {
    const ListRange_T Range{1, 20, R};
    ListPosition_T Pos{1, 1};
    EXPECT_FALSE(ListUp(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{1, 1}));
    for (int I = 0; I < 15; ++I)
        EXPECT_FALSE(ListDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{1, 16}));
    EXPECT_TRUE(ListDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{2, 16}));
    for (int I = 0; I < 10; ++I)
        ListDown(Pos, Range);
    EXPECT_EQ(Pos, (ListPosition_T{5, 16})) << "stops on the last row";
    EXPECT_EQ(CursorRow(Pos, Range), 20);
    Pos.Cursor = 1;
    EXPECT_TRUE(ListUp(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{4, 1}));
}

TEST(ListPosition, ShortListStopsAtItsLastRow) {
    const ListRange_T Range{1, 3, R};
    ListPosition_T Pos{1, 3};
    EXPECT_FALSE(ListDown(Pos, Range));
    EXPECT_EQ(Pos.Cursor, 3);
}

TEST(ListPosition, ExactlyOnePageNeverScrolls) {
    const ListRange_T Range{1, R, R};
    ListPosition_T Pos{1, 1};
    EXPECT_FALSE(ListPageDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{1, R}));
    Pos = {1, 3};
    EXPECT_FALSE(ListEnd(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{1, R}));
}

TEST(ListPosition, PagesOnTheOutboundSide) {
    // Outbound side: row-map positions 11..60 (10 inbound sessions before).
    const ListRange_T Range{11, 60, R};
    ListPosition_T Pos{11, 4};
    EXPECT_TRUE(ListPageDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{27, 4}));
    EXPECT_TRUE(ListPageDown(Pos, Range)); // 60 > 27 + 32
    EXPECT_EQ(Pos, (ListPosition_T{43, 4}));
    EXPECT_TRUE(ListPageDown(Pos, Range)); // 60 > 43 + 32 is false: last page
    EXPECT_EQ(Pos, (ListPosition_T{45, R}));
    EXPECT_TRUE(ListPageUp(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{29, R}));
    EXPECT_TRUE(ListPageUp(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{13, R}));
    EXPECT_TRUE(ListPageUp(Pos, Range)); // 13 is not above 26: first row
    EXPECT_EQ(Pos, (ListPosition_T{11, 1}));
    EXPECT_TRUE(ListEnd(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{45, R}));
    EXPECT_EQ(CursorRow(Pos, Range), 60);
    EXPECT_TRUE(ListHome(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{11, 1}));
}

TEST(ListPosition, ShortListPageDownMovesOnlyTheCursor) {
    const ListRange_T Range{1, 5, R};
    ListPosition_T Pos{1, 2};
    EXPECT_FALSE(ListPageDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{1, 5}));
}

TEST(ListPosition, EmptySide) {
    const ListRange_T Range{4, 3, R};
    ListPosition_T Pos{4, 1};
    ClampListPosition(Pos, Range);
    EXPECT_EQ(Pos, (ListPosition_T{4, 0}));
    EXPECT_EQ(CursorRow(Pos, Range), 0);
    EXPECT_FALSE(ListDown(Pos, Range));
    EXPECT_FALSE(ListEnd(Pos, Range));
    EXPECT_FALSE(ListPageDown(Pos, Range));
    EXPECT_EQ(Pos, (ListPosition_T{4, 0}));
}

TEST(ListPosition, ClampKeptPositions) {
    struct Case {
        ListPosition_T In;
        ListRange_T Range;
        ListPosition_T Out;
    };
    const Case Cases[] = {
        {{1, 5}, {11, 60, R}, {11, 5}},   // a top of the other side
        {{70, 2}, {11, 60, R}, {11, 2}},  // a top beyond the side
        {{11, 30}, {11, 60, R}, {11, R}}, // a cursor below the window
        {{11, 0}, {11, 60, R}, {11, 1}},  // no cursor on a filled side
        {{58, 9}, {11, 60, R}, {58, 3}},  // a cursor below the last row
    };
    for (const Case& C : Cases) {
        ListPosition_T Pos = C.In;
        ClampListPosition(Pos, C.Range);
        EXPECT_EQ(Pos, C.Out) << C.In.Top << "," << C.In.Cursor;
    }
}

} // namespace
} // namespace qv
