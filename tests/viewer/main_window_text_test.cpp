#include "viewer/main_window_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(MainWindowText, HeaderLayout) {
    // L = 10 + 17 + 15 = 42: gap (53 - 42) div 4 = 2, remainder 3 adds one.
    EXPECT_EQ(ComputeHeaderLayout("2:240/1000", "Harbour Light BBS", "Hans Mustermann"),
              (HeaderLayout_T{22, 34, 53}));
    // L = 49 exactly: gap 1, remainder 0.
    EXPECT_EQ(ComputeHeaderLayout(std::string(9, 'a'), std::string(20, 'b'), std::string(20, 'c')),
              (HeaderLayout_T{20, 30, 51}));
    // L above 49: packed from column 20 with one blank between.
    EXPECT_EQ(ComputeHeaderLayout("2:240/1000", std::string(30, 'b'), std::string(20, 'c')),
              (HeaderLayout_T{20, 31, 62}));
    EXPECT_EQ(ComputeHeaderLayout("", "", ""), (HeaderLayout_T{32, 45, 58}));
}

Session_T MakeSession() {
    Session_T S;
    S.StartTime = "09:10:21";
    S.SystemName = "The Fine BBS";
    S.SysopName = "Klaus Berger";
    S.Task = 3;
    return S;
}

TEST(MainWindowText, RowTextIs36Characters) {
    Session_T S = MakeSession();
    const std::string Single = SessionRowText(S, {});
    EXPECT_EQ(Single, "09:10:21 The Fine BBS               ");
    EXPECT_EQ(Single.size(), 36u);
    EXPECT_EQ(SessionRowText(S, {true, false, false}), "09:10:21 The Fine BBS              3");
    EXPECT_EQ(SessionRowText(S, {true, true, false}), "09:10:21 The Fine BBS             03");
    S.SystemName = std::string(40, 'x');
    EXPECT_EQ(SessionRowText(S, {}).size(), 36u);
    EXPECT_EQ(SessionRowText(S, {true, true, false}).size(), 36u);
}

// A call without connect is listed by the name the log gave it, else by the
// address it was made to; a connected session keeps its "n/a".
TEST(MainWindowText, ACallWithoutConnectAndWithoutANameShowsItsAddress) {
    Session_T S = MakeSession();
    S.Connected = false;
    S.SystemName = S.SysopName = "n/a";
    S.Address = "2:5020/4";
    EXPECT_EQ(SessionRowText(S, {}), "09:10:21 2:5020/4                   ");
    EXPECT_EQ(ListName(S, true), "2:5020/4") << "with the sysop shown as well";
    S.SystemName = "The Fine BBS"; // the system a FrontDoor dial line names
    EXPECT_EQ(ListName(S, false), "The Fine BBS");
    S.SystemName = "n/a";
    S.Address = "n/a";
    EXPECT_EQ(ListName(S, false), "n/a") << "nothing known at all";
    S.Connected = true;
    S.Address = "2:5020/4";
    EXPECT_EQ(ListName(S, false), "n/a");
}

TEST(MainWindowText, SysopShownOnlyForMailerSessions) {
    Session_T S = MakeSession();
    EXPECT_EQ(ListName(S, true), "Klaus Berger");
    EXPECT_EQ(ListName(S, false), "The Fine BBS");
    S.OnlineUser = true;
    S.SystemName = "O: Hans Mustermann";
    EXPECT_EQ(ListName(S, true), "O: Hans Mustermann");
    S.OnlineUser = false;
    S.FaxCall = true;
    EXPECT_EQ(ListName(S, true), "O: Hans Mustermann");
}

TEST(MainWindowText, TwoDigitTasksByHighestTaskNumber) {
    EXPECT_FALSE(NeedsTwoDigitTasks(1, 9));
    EXPECT_TRUE(NeedsTwoDigitTasks(1, 10));
    // Tasks 5..12: eight tasks, but task 12 needs two digits.
    EXPECT_TRUE(NeedsTwoDigitTasks(5, 8));
    EXPECT_FALSE(NeedsTwoDigitTasks(0, 10));
}

TEST(MainWindowText, DetailValues) {
    EXPECT_EQ(CostText(-1, "EUR"), " n/a             ");
    EXPECT_EQ(CostText(0, "EUR"), "Free             ");
    EXPECT_EQ(CostText(1.5, "EUR"), " 1.50 EUR        ");
    EXPECT_EQ(TransferText(2, 15000), "   2 (15 KB)         ");
    EXPECT_EQ(TransferText(0, 0), "   0 (0 KB)          ");
    EXPECT_EQ(KiloBytes(512), 1);
    EXPECT_EQ(KiloBytes(511), 0);
    EXPECT_EQ(CounterText(12, 10), "  12 (10)");
    EXPECT_EQ(TaskLabel(3, false), "3");
    EXPECT_EQ(TaskLabel(3, true), "C");
    EXPECT_EQ(TaskLabel(12, false), "12");
}

} // namespace
} // namespace qv
