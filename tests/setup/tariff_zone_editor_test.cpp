// The tariff-zone editor, driven by key scripts on a headless screen.
#include "setup/dialogs/tariff_zone_editor.h"

#include <string>

#include <gtest/gtest.h>

#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/setup/editor_test_support.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

class ZoneEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::OpenSetupScreen("COST"));
        Config.CostUnit = "0.12";
        Config.CostCurrency = "EUR";
    }
    // Field 1 is the zone list; Right moves on to field N.
    void ToField(int N) {
        for (int I = 1; I < N; ++I)
            Con.Keys(keys::Right);
    }
    SetupConfig_T Config;
    test::HeadlessConsole Con;
};

SetupCostZone_T Band(uint8_t Zone, const char* From, const char* To, uint8_t Days = 127) {
    SetupCostZone_T Z;
    Z.Zone = Zone;
    Z.From = From;
    Z.To = To;
    Z.UnitSeconds = 60;
    Z.Days = Days;
    Z.Name = Zone == 1 ? "City" : "Far";
    return Z;
}

struct TimeCase {
    const char* From;
    const char* To;
    int Field; // 3 FromHour .. 6 ToMinute
    const char* Keys;
    const char* WantFrom;
    const char* WantTo;
};

TEST_F(ZoneEditorTest, TimeKeysKeepTheBandInsideTheDay) {
    const TimeCase Cases[] = {
        {"03:00", "24:00", 5, "05", "03:00", "05:00"}, // the rule waits for the second digit
        {"03:00", "03:00", 5, "05", "03:00", "05:00"},
        {"03:00", "24:00", 3, "3", "03:00", "24:00"},  // 3 cannot begin an hour
        {"00:00", "10:00", 5, "29", "00:00", "24:00"}, // limited to 24:00
        {"22:00", "24:00", 6, "+", "22:00", "24:00"},  // no minutes at 24
        {"05:00", "09:00", 3, "08", "08:00", "09:00"},
        {"05:00", "09:00", 4, "45", "05:45", "09:00"},
    };
    for (const TimeCase& C : Cases) {
        Config.CostZone = {Band(1, C.From, C.To)};
        ToField(C.Field);
        Con.Keys(C.Keys).Keys(keys::Enter);
        RunZoneEditor(Config);
        ASSERT_EQ(Config.CostZone.size(), 1u);
        EXPECT_EQ(Config.CostZone[0].From, C.WantFrom) << C.From << " " << C.Keys;
        EXPECT_EQ(Config.CostZone[0].To, C.WantTo) << C.From << " " << C.Keys;
    }
}

TEST_F(ZoneEditorTest, ADayFlagAndTheHolidayFlagExcludeEachOther) {
    Config.CostZone = {Band(1, "00:00", "24:00", 0x40)}; // Monday only
    ToField(9);
    Con.Keys(" ").Keys(keys::Enter); // Monday off: a holiday band
    EXPECT_TRUE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone[0].Days, DAYS_HOLIDAY);
    ToField(10);
    Con.Keys(" ").Keys(keys::Enter); // Tuesday on: no longer a holiday band
    EXPECT_TRUE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone[0].Days, 0x20);
}

TEST_F(ZoneEditorTest, BandsOfAZoneAreJoinedAndWrittenZoneAfterZone) {
    Config.CostZone = {Band(2, "00:00", "12:00"), Band(1, "00:00", "24:00"),
                       Band(2, "12:00", "24:00")};
    Con.Then([&] {
           EXPECT_EQ(Con.Text(7, 4, 21), "  1 City             ");
           EXPECT_EQ(Con.Text(30, 4, 41), " 00:00-24:00 Mo-Su       60 sec  0.12 EUR");
       })
        .Keys(keys::Enter);
    // Looked at only, nothing changes.
    const auto Before = Config.CostZone;
    EXPECT_FALSE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone, Before);
    // An edit writes the whole list, zone after zone.
    ToField(7);
    Con.Keys("+-").Keys(keys::Enter);
    EXPECT_TRUE(RunZoneEditor(Config));
    ASSERT_EQ(Config.CostZone.size(), 3u);
    EXPECT_EQ(Config.CostZone[0].Zone, 1);
    EXPECT_EQ(Config.CostZone[1].From, "00:00");
    EXPECT_EQ(Config.CostZone[2].From, "12:00");
    EXPECT_EQ(Config.CostZone[1].NameLine, 1);
    EXPECT_EQ(Config.CostZone[2].NameLine, 0);
}

// The editor never changes a value nobody edited: a price it could not
// type (0.125), a zone it cannot list, stay as they were, whether the
// editor is only opened and left with Enter or another band is edited.
TEST_F(ZoneEditorTest, ValuesNobodyEditedStayAsTheyWere) {
    SetupCostZone_T Cheap = Band(1, "00:00", "24:00");
    Cheap.Price = "0.125";
    SetupCostZone_T Night = Band(2, "00:00", "06:00");
    SetupCostZone_T Beyond = Band(1, "00:00", "24:00");
    Beyond.Zone = 0; // no zone the editor lists
    Config.CostZone = {Cheap, Night, Beyond};
    const auto Before = Config.CostZone;
    Con.Keys(keys::Enter);
    EXPECT_FALSE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone, Before);

    // Zone 2's band: 90 seconds.
    Con.Keys(keys::Down);
    ToField(7);
    Con.Keys("090").Keys(keys::Enter);
    EXPECT_TRUE(RunZoneEditor(Config));
    ASSERT_EQ(Config.CostZone.size(), 3u);
    EXPECT_EQ(Config.CostZone[0].Price, "0.125");
    EXPECT_EQ(Config.CostZone[1].UnitSeconds, 90);
    EXPECT_EQ(Config.CostZone[2].Zone, 0);
}

// A band from a time to the same time is the whole day to the viewer: Enter
// refuses it with a message and shows the band; fixed, it is taken.
TEST_F(ZoneEditorTest, ABandWhoseFromEqualsItsToIsRefusedWithAMessage) {
    Config.CostZone = {Band(1, "22:00", "24:00")};
    const auto Before = Config.CostZone;
    ToField(5);
    Con.Keys("+");         // To 24 -> 0 -> held at From: 22:00-22:00
    Con.Keys(keys::Enter); // refused
    Con.Then([&] {
           bool Said = false, Button = false;
           for (int Y = 1; Y <= 25; ++Y) {
               Said = Said || Con.Row(Y).find("22:00 to 22:00") != std::string::npos;
               // The button of this module's own text, not a month's name.
               Button = Button || Con.Row(Y).find("[ OK   ]") != std::string::npos;
           }
           EXPECT_TRUE(Said);
           EXPECT_TRUE(Button);
       })
        .Keys(keys::Enter) // the message's OK
        .Keys(keys::Esc);
    EXPECT_FALSE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone, Before);

    ToField(5);
    Con.Keys("+").Keys(keys::Enter).Keys(keys::Enter); // refused, OK
    Con.Keys(keys::Right).Keys(keys::Right).Keys("23").Keys(keys::Enter);
    EXPECT_TRUE(RunZoneEditor(Config));
    ASSERT_EQ(Config.CostZone.size(), 1u);
    EXPECT_EQ(Config.CostZone[0].From, "22:00");
    EXPECT_EQ(Config.CostZone[0].To, "23:00");
}

TEST_F(ZoneEditorTest, DelRemovesAZoneAndEscKeepsTheRecord) {
    Config.CostZone = {Band(1, "00:00", "24:00"), Band(2, "00:00", "24:00")};
    const auto Before = Config.CostZone;
    Con.Keys(keys::Del).Keys(keys::Esc);
    EXPECT_FALSE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone, Before);
    Con.Keys(keys::Del).Keys(keys::Enter);
    EXPECT_TRUE(RunZoneEditor(Config));
    ASSERT_EQ(Config.CostZone.size(), 1u);
    EXPECT_EQ(Config.CostZone[0].Zone, 2);
}

TEST_F(ZoneEditorTest, ANewZoneTakesANameAsLongAsTheConfigurationKeepsAndItsFirstBand) {
    Con.Keys(" ").Keys("Intercontinental").Keys(keys::Enter); // named on Enter
    ToField(7);
    Con.Keys("090").Keys(keys::Enter); // 90 seconds, every day
    EXPECT_TRUE(RunZoneEditor(Config));
    ASSERT_EQ(Config.CostZone.size(), 1u);
    EXPECT_EQ(Config.CostZone[0].Name, "Interconti");
    EXPECT_EQ(Config.CostZone[0].UnitSeconds, 90);
    EXPECT_EQ(Config.CostZone[0].From, "00:00");
    EXPECT_EQ(Config.CostZone[0].To, "24:00");
    EXPECT_EQ(Config.CostZone[0].Days, DAYS_EVERY_DAY);
}

TEST_F(ZoneEditorTest, ThePriceIsTypedAsDigitPointDigitDigit) {
    Config.CostZone = {Band(1, "00:00", "24:00")};
    ToField(8);
    Con.Keys("1x.25").Keys(keys::Enter);
    EXPECT_TRUE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone[0].Price, "1.25");
    ToField(8);
    Con.Keys(" ").Keys(keys::Enter); // back to the unit price
    EXPECT_TRUE(RunZoneEditor(Config));
    EXPECT_EQ(Config.CostZone[0].Price, "");
}

TEST_F(ZoneEditorTest, DaysAreShownAsRunsOfWeekdays) {
    EXPECT_EQ(BandDaysText(0x7C), "Mo-Fr");
    EXPECT_EQ(BandDaysText(0x03), "Sa,Su");
    EXPECT_EQ(BandDaysText(0x5D), "Mo,We-Fr,Su");
    EXPECT_EQ(BandDaysText(DAYS_HOLIDAY), "Holiday");
    EXPECT_EQ(BandDaysText(0), "");
}

} // namespace
} // namespace qv::setup
