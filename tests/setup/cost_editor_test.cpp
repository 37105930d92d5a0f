// The cost editor, its holiday calendar, and what the viewer's own reader
// makes of the zones, masks, unit, currency and holidays edited there.
#include "setup/dialogs/cost_editor.h"

#include <string>

#include <gtest/gtest.h>

#include "config/config_reader.h"
#include "config/tariffs.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "setup/dialogs/holiday_calendar.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/setup/editor_test_support.h"
#include "tests/setup/setup_test_support.h"
#include "tests/support/headless_console.h"

namespace qv::test {
namespace {

using namespace qv::setup;
namespace keys = test::keys;

// Drives the cost editor and its holiday calendar through a headless console. A test loads the
// keys, and at times checks to run between them, before it calls the dialog, which then works
// through that script and returns. The dialogs work on the fixture's Config, so edits made one
// after another build on each other. The last test also saves the set and lets the viewer's reader
// load the file, comparing the viewer's own tables with what was typed.
class CostEditorTest : public SetupConfigTest {
  protected:
    void SetUp() override {
        SetupConfigTest::SetUp();
        // OpenSetupScreen asserts inside a helper, which ends only the helper; this wrapper ends
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(OpenSetupScreen("COST"));
    }
    // Walks the cost menu down to item N (1-based) and chooses it.
    void Choose(int N) {
        // Item 1 needs no Down because the menu opens on it; item 3 takes two. The keys are only
        // queued here, so the caller still has to run the editor.
        for (int I = 1; I < N; ++I)
            Con.Keys(keys::Down);
        Con.Keys(keys::Enter);
    }
    // Unlike Choose, this queues the keys and runs the dialog at once. The list must therefore end
    // with a key that closes the calendar, Enter or Esc.
    void Calendar(std::initializer_list<const char*> Keys) {
        for (const char* K : Keys)
            Con.Keys(K);
        EditHolidays(Config);
    }
    HeadlessConsole Con;
};

TEST_F(CostEditorTest, TheCalendarWritesValidHolidaysSortedWithLeadingZeros) {
    // Entries are day then month. 3102 is a day February lacks, 0013 has day 0 and month 13, xx01
    // is not a number and 311 is too short. 2902 stays, since the calendar knows no year.
    Config.CostHoliday = {"2512", "3112", "0101", "2902", "3102", "0013", "xx01", "311", "0000"};
    Con.Keys(keys::Enter);
    EXPECT_TRUE(EditHolidays(Config));
    // The order is by date, not by text: 2902 comes before 2512 because February precedes
    // December.
    EXPECT_EQ(Config.CostHoliday, (std::vector<std::string>{"0101", "2902", "2512", "3112"}));
}

TEST_F(CostEditorTest, TheCalendarCursorCrossesMonthsAndYears) {
    Config.CostHoliday.clear();
    // 3 January, Up: 31 December.
    Calendar({keys::Right, keys::Right, keys::Up, " ", keys::Enter});
    EXPECT_EQ(Config.CostHoliday, (std::vector<std::string>{"3112"}));
    // 29 December, Down: 1 January.
    Calendar({keys::Left, keys::Left, keys::Left, " ", keys::Down, " ", keys::Enter});
    EXPECT_EQ(Config.CostHoliday, (std::vector<std::string>{"0101", "2912", "3112"}));
}

TEST_F(CostEditorTest, TheCalendarNeverMarksADayTheMonthLacks) {
    Config.CostHoliday = {"3103"};
    // 31 March (Up from 1 April), then PgUp to February: the cursor stands on the 29th.
    Con.Keys(keys::PgDn).Keys(keys::PgDn).Keys(keys::PgDn).Keys(keys::Left).Keys(keys::PgUp);
    Con.Then([&] {
           EXPECT_EQ(Con.Text(4, 3, 8), "February");
           EXPECT_EQ(Con.Char(3, 8), 0x10); // day 29: fifth row of days, first column
       })
        .Keys(" ")
        .Keys(keys::Enter);
    EXPECT_TRUE(EditHolidays(Config));
    EXPECT_EQ(Config.CostHoliday, (std::vector<std::string>{"2902", "3103"}));
}

TEST_F(CostEditorTest, EscLeavesTheHolidaysAsTheyWere) {
    Config.CostHoliday = {"3103", "bad"};
    // The space marks 1 January before Esc drops it. Even the unreadable entry survives, as the
    // list is tidied only when Enter accepts it.
    Calendar({" ", keys::Esc});
    EXPECT_EQ(Config.CostHoliday, (std::vector<std::string>{"3103", "bad"}));
}

TEST_F(CostEditorTest, ReadFromLogFlipsOnEachChoiceAndTwiceLeavesItAsItWas) {
    const uint8_t Before = Config.CostReadFromLog;
    Choose(3);
    // The check runs between the two choices, while the editor is still open; the second Enter
    // finds the cursor still on the same item.
    Con.Then([&] { EXPECT_EQ(Config.CostReadFromLog, Before ? 0 : 1); }).Keys(keys::Enter);
    Con.Keys(keys::Esc);
    // False although the value changed twice on the way: the end state equals the start.
    EXPECT_FALSE(RunCostEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.CostReadFromLog, Before);
}

TEST_F(CostEditorTest, EscKeepsTheOldPriceAndTabDoesNotLeaveTheField) {
    Config.CostUnit = "0.12";
    Choose(1);
    // The literal is split because a hex escape takes in every hex digit after it, so 9 would join
    // the last backspace.
    Con.Keys("\x7f\x7f\x7f\x7f"
             "9")
        .Keys(keys::Tab)
        .Keys(keys::Down)
        .Keys(keys::Esc);
    // Had Tab or Down accepted the price, the 9 would have outlived Esc. One Down now leads from
    // the price to the currency.
    Con.Keys(keys::Down).Keys(keys::Enter).Keys("\x7f\x7f\x7f\x7f").Keys("EUR").Keys(keys::Tab);
    Con.Keys(keys::Enter).Keys(keys::Esc);
    EXPECT_TRUE(RunCostEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.CostUnit, "0.12");
    EXPECT_EQ(Config.CostCurrency, "EUR");
}

// A unit price of three decimals stays what it is when the field is only
// confirmed.
TEST_F(CostEditorTest, EnterInTheUnitPriceFieldKeepsAPriceOfThreeDecimals) {
    Config.CostUnit = "0.125";
    Choose(1);
    Con.Then([&] {
           bool Shown = false;
           for (int Y = 1; Y <= 25; ++Y)
               Shown = Shown || Con.Row(Y).find("0.125") != std::string::npos;
           EXPECT_TRUE(Shown);
       })
        .Keys(keys::Enter)
        .Keys(keys::Esc);
    // A field that rounded to two decimals would alter 0.125 and report a change here.
    EXPECT_FALSE(RunCostEditor(Config, SETUP_TEXT_DIR));
    EXPECT_EQ(Config.CostUnit, "0.125");
}

using CostEditorViewer = ViewerReadsBack<CostEditorTest>;

TEST_F(CostEditorViewer, CostsEditedInADefaultSetAreReadByTheViewerAsEdited) {
    const std::string Main = Temp.file("QUORV.CFG");
    ASSERT_EQ(LoadPath(Main).Status, LoadStatus::DefaultSet);
    RunViewerHere();
    // The lists are emptied so that the counts checked at the end come from the typed entries
    // alone.
    Config.CostHoliday.clear();
    Config.CostNodes.clear();
    Config.CostZone.clear();
    // Taken before the editor runs, as the one choice of item 3 below turns the setting to this
    // value.
    const uint8_t ReadFromLog = Config.CostReadFromLog ? 0 : 1;
    // Unit 0.25, currency EUR, READ_FROM_LOG switched.
    Choose(1);
    Con.Keys("\x7f\x7f\x7f\x7f"
             "0.25")
        .Keys(keys::Enter);
    Con.Keys(keys::Down).Keys(keys::Enter).Keys("\x7f\x7f\x7f\x7f").Keys("EUR").Keys(keys::Enter);
    Con.Keys(keys::Down).Keys(keys::Enter);
    // Holidays: 1 January and 3 January.
    Con.Keys(keys::Down).Keys(keys::Enter);
    Con.Keys(" ").Keys(keys::Right).Keys(keys::Right).Keys(" ").Keys(keys::Enter);
    // Zone 2 "Far" with one band 08:00-18:00, 60 seconds, Monday to Friday.
    Con.Keys(keys::Down).Keys(keys::Down).Keys(keys::Enter);
    Con.Keys(keys::Down).Keys(" ").Keys("Far").Keys(keys::Enter);
    // Right moves field by field, so the second Right of each pair skips the minutes, which stay
    // 00.
    Con.Keys(keys::Right).Keys(keys::Right).Keys("08").Keys(keys::Right).Keys(keys::Right);
    Con.Keys("18").Keys(keys::Right).Keys(keys::Right).Keys("060").Keys(keys::Right);
    Con.Keys(keys::Right).Keys(keys::Right).Keys(keys::Right).Keys(keys::Right).Keys(keys::Right);
    // A new band applies on all seven days. Only Saturday and Sunday are switched off, which gives
    // +++++--.
    Con.Keys(keys::Right).Keys(" ").Keys(keys::Right).Keys(" ").Keys(keys::Enter);
    // Node masks of zone 2.
    Con.Keys(keys::Up).Keys(keys::Enter);
    // One Down selects zone 2 and Tab moves to its masks.
    Con.Keys(keys::Down).Keys(keys::Tab).Keys("2:240/*").Keys(keys::Enter);
    Con.Keys(keys::Down).Keys("1:*").Keys(keys::Enter).Keys(keys::Enter);
    Con.Keys(keys::Esc);
    // Everything above was only queued; this call plays it all. Saving has to follow it, and the
    // viewer's reading has to follow the save.
    ASSERT_TRUE(RunCostEditor(Config, SETUP_TEXT_DIR));
    ASSERT_TRUE(Save().Ok);

    ViewerReads(Main);
    EXPECT_DOUBLE_EQ(UnitPrice, 0.25);
    EXPECT_EQ(qv::CostCurrency, "EUR");
    EXPECT_EQ(ReadCostFromLog, ReadFromLog);
    ASSERT_EQ(Holidays.size(), 2u);
    EXPECT_EQ(Holidays[1].Day, 3);
    EXPECT_EQ(Holidays[1].Month, 1);
    // The size is asserted first because the lines below index the table. Zones left untouched add
    // no record.
    ASSERT_EQ(TariffZones.size(), 1u);
    EXPECT_EQ(TariffZones[0].Zone, 2);
    EXPECT_EQ(TariffZones[0].From, "08:00");
    EXPECT_EQ(TariffZones[0].To, "18:00");
    EXPECT_DOUBLE_EQ(TariffZones[0].UnitSeconds, 60);
    EXPECT_EQ(TariffZones[0].Days, "+++++--");
    ASSERT_EQ(TariffNodes.size(), 2u);
    EXPECT_EQ(TariffNodes[0].Pattern, "2:240/*");
    EXPECT_EQ(TariffNodes[1].Pattern, "1:*");
    EXPECT_EQ(TariffNodes[1].Zone, 2);
}

} // namespace
} // namespace qv::test
