#include "config/tariffs.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

class TariffsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTariffTables(); }
    void TearDown() override { ResetTariffTables(); }
};

TEST_F(TariffsTest, ZoneWindowAcrossMidnightIsSplit) {
    ParseCostLine("ZONE 1 18:00 08:00 60 +++++++ 0,12");
    ASSERT_EQ(TariffZones.size(), 2u);
    EXPECT_EQ(TariffZones[0].From, "18:00");
    EXPECT_EQ(TariffZones[0].To, "24:00");
    EXPECT_EQ(TariffZones[1].From, "00:00");
    EXPECT_EQ(TariffZones[1].To, "08:00");
    for (const TariffZone_T& Z : TariffZones) {
        EXPECT_EQ(Z.Zone, 1);
        EXPECT_DOUBLE_EQ(Z.UnitSeconds, 60);
        EXPECT_EQ(Z.Days, "+++++++");
        EXPECT_DOUBLE_EQ(Z.Price, 0.12);
    }
}

TEST_F(TariffsTest, CostItems) {
    ParseCostLine("NODES 123:987/* 3");
    ParseCostLine("nodes A_VERY_LONG_SYSTEM_NAME_INDEED 4");
    ASSERT_EQ(TariffNodes.size(), 2u);
    EXPECT_EQ(TariffNodes[0].Pattern, "123:987/*");
    EXPECT_EQ(TariffNodes[0].Zone, 3);
    EXPECT_EQ(TariffNodes[1].Pattern.size(), 23u);

    ParseCostLine("HOLIDAY 2512");
    ParseCostLine("HOLIDAY 25.12");
    ParseCostLine("HOLIDAY 3");
    ASSERT_EQ(Holidays.size(), 1u);
    EXPECT_EQ(Holidays[0].Day, 25);
    EXPECT_EQ(Holidays[0].Month, 12);

    ParseCostLine("UNIT 0.25");
    EXPECT_DOUBLE_EQ(GetUnitPrice(), 0.25);
    // Read as a zone's price is: a decimal comma, a blank after the price.
    ParseCostLine("UNIT 0,12");
    EXPECT_DOUBLE_EQ(GetUnitPrice(), 0.12);
    ParseCostLine("UNIT 0.25 ");
    EXPECT_DOUBLE_EQ(GetUnitPrice(), 0.25);
    ParseCostLine("ZONE 1 00:00 24:00 60 +++++++ 1,5");
    EXPECT_DOUBLE_EQ(TariffZones.back().Price, 1.5);

    ParseCostLine("CURRENCY EURO2");
    EXPECT_EQ(GetCurrency(), "EURO");
    EXPECT_EQ(ReadCostFromLog, 1);
    ParseCostLine("READ_FROM_LOG no");
    EXPECT_EQ(ReadCostFromLog, 0);
    ParseCostLine("READ_FROM_LOG Ja");
    EXPECT_EQ(ReadCostFromLog, 1);
    ParseCostLine("SOMETHING else");
}

TEST_F(TariffsTest, TablesAreBounded) {
    for (int I = 0; I < 120; ++I) {
        ParseCostLine("NODES 1:1/" + std::to_string(I) + " 1");
        ParseCostLine("ZONE 1 00:00 24:00 60");
        ParseCostLine("HOLIDAY 0101");
    }
    EXPECT_EQ(TariffNodes.size(), MAX_TARIFF_NODES);
    EXPECT_EQ(TariffZones.size(), MAX_TARIFF_ZONES);
    EXPECT_EQ(Holidays.size(), MAX_HOLIDAYS);

    // A split window may take the entry after the hundredth.
    ResetTariffTables();
    for (int I = 0; I < 99; ++I)
        ParseCostLine("ZONE 1 00:00 24:00 60");
    ParseCostLine("ZONE 2 18:00 08:00 60");
    EXPECT_EQ(TariffZones.size(), MAX_TARIFF_ZONES + 1);
}

struct Call {
    const char* Address;
    const char* AltText;
    const char* Start;
    const char* Duration;
    Date_T Date;
    const char* Expected;
};

// 1 January 2001 is a Monday, 6 January 2001 a Saturday; 25 December 2000 a
// holiday below.
constexpr Date_T Monday{1, 1, 2001};
constexpr Date_T Saturday{6, 1, 2001};
constexpr Date_T Christmas{25, 12, 2000};
constexpr Date_T ChristmasEve{24, 12, 2000};

class CallCostTest : public TariffsTest, public ::testing::WithParamInterface<Call> {
  protected:
    void SetUp() override {
        TariffsTest::SetUp();
        for (const char* Line : {
                 "UNIT 0.25",
                 "HOLIDAY 2512",
                 "NODES 123:987/* 1",
                 "NODES SOMEBBS 1",
                 "NODES 2:240/* 2",
                 "NODES 3:* 3", // no net part: matches nothing
                 "NODES 4:1/* 4",
                 "NODES 5:1/* 5",
                 "NODES 6:1/* 6",
                 "NODES 7:1/* 7",
                 "ZONE 1 00:00 24:00 60 +++++++ 0,12",
                 "ZONE 2 18:00 08:00 60 +++++++ 0.12",
                 "ZONE 2 08:00 18:00 30 +++++-- 0.5",
                 "ZONE 2 08:00 18:00 0 -----++",
                 "ZONE 4 00:00 24:00 60 HOLIDAY 1",
                 "ZONE 5 00:00 24:00 60 +++++++ 0",
                 "ZONE 6 00:00 10:00 60 +++++++ 1",
                 "ZONE 6 10:00 xx:yy 60 +++++++ 1",
                 "ZONE 7 08:00 18:00 60 +++++++ 0.1",
                 "ZONE 7 18:00 24:00 0 +++++++",
             })
            ParseCostLine(Line);
    }
};

TEST_P(CallCostTest, CostText) {
    const Call& C = GetParam();
    EXPECT_EQ(FormatCost(CalcSessionCost(C.Start, C.Duration, C.Address, C.AltText, C.Date)),
              C.Expected)
        << C.Address << " " << C.AltText << " " << C.Start << " " << C.Duration;
}

INSTANTIATE_TEST_SUITE_P(Calls, CallCostTest,
                         ::testing::Values(
                             // A started unit counts whole; an exact multiple still gets one more.
                             Call{"123:987/1.0@fidonet", "", "10:00:00", "00:01:00", Monday,
                                  "0.24"},
                             Call{"123:987/1", "", "10:00:00", "00:00:59", Monday, "0.12"},
                             Call{"123:987/1", "", "10:00:00", "00:00:00", Monday, "0.12"},
                             Call{"123:987/1", "", "10:00:00", "bogus", Monday, "0.12"},
                             // Unknown remote, or a node pattern that matches no address.
                             Call{"9:9/9", "SOMEBBS", "10:00:00", "00:01:00", Monday, " n/a"},
                             Call{"3:1/1", "", "10:00:00", "00:01:00", Monday, " n/a"},
                             // Without an address the system name picks the node, in any case.
                             Call{"", "SomeBBS", "10:00:00", "00:01:00", Monday, "0.24"},
                             Call{"n/a", "somebbs", "10:00:00", "00:01:00", Monday, "0.24"},
                             // Across midnight: two parts of 300 seconds, 6 units each.
                             Call{"2:240/1", "", "23:55:00", "00:10:00", Monday, "1.44"},
                             // Weekday day rate (30-second units at 0.5) then the evening rate.
                             Call{"2:240/1", "", "17:59:00", "00:02:00", Monday, "1.74"},
                             Call{"2:240/1", "", "08:00:00", "00:00:10", Monday, "0.50"},
                             Call{"2:240/1", "", "07:59:59", "00:00:01", Monday, "0.12"},
                             // Weekend days are free; a paid part after a free one is kept.
                             Call{"2:240/1", "", "10:00:00", "00:05:00", Saturday, "Free"},
                             Call{"2:240/1", "", "17:58:00", "00:04:00", Saturday, "0.36"},
                             // ... and a paid part before a free one is not lost.
                             Call{"7:1/1", "", "17:59:00", "00:02:00", Monday, "0.20"},
                             Call{"7:1/1", "", "19:00:00", "00:02:00", Monday, "Free"},
                             Call{"7:1/1", "", "07:00:00", "00:02:00", Monday, " n/a"},
                             // Holiday windows apply only on the holidays.
                             Call{"4:1/1", "", "10:00:00", "00:01:00", Christmas, "2.00"},
                             Call{"4:1/1", "", "10:00:00", "00:01:00", ChristmasEve, " n/a"},
                             // A price of 0 takes the unit price.
                             Call{"5:1/1", "", "10:00:00", "00:00:30", Monday, "0.25"},
                             // A window whose end is no time ends the walk with what was charged.
                             Call{"6:1/1", "", "09:59:00", "00:05:00", Monday, "2.00"},
                             Call{"6:1/1", "", "11:00:00", "00:05:00", Monday, " n/a"},
                             // A start that is no time of day is not charged.
                             Call{"123:987/1", "", "1:00:00", "00:01:00", Monday, " n/a"},
                             Call{"123:987/1", "", "25:00:00", "00:01:00", Monday, " n/a"},
                             Call{"123:987/1", "", "", "00:01:00", Monday, " n/a"}));

TEST_F(TariffsTest, LongCallsEnd) {
    ParseCostLine("NODES 1:1/1 1");
    ParseCostLine("ZONE 1 00:00 00:01 60 +++++++ 1");
    ParseCostLine("ZONE 1 00:01 24:00 60 +++++++ 1");
    // 99:59:59 walks through more than four days of windows: 1442 units a
    // day, then 2 + 239 on the fifth.
    EXPECT_EQ(FormatCost(CalcSessionCost("00:00:00", "99:59:59", "1:1/1", "", Monday)), "6009.00");
}

// A unit of a millionth of a second: more units than an integer holds, still
// counted (the conversion to an integer overflowed before).
TEST_F(TariffsTest, TinyUnitsAreCountedWithoutOverflow) {
    ParseCostLine("NODES 1:1/1 1");
    ParseCostLine("ZONE 1 00:00 24:00 0.000001 +++++++ 1");
    EXPECT_DOUBLE_EQ(CalcSessionCost("10:00:00", "01:00:00", "1:1/1", "", Monday), 3600e6 + 1);
}

} // namespace
} // namespace qv
