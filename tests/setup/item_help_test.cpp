// The explanation and the value line of the highlighted menu entry, painted
// into the headless screen by help number.
#include "setup/dialogs/item_help.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/main_menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

const std::string BuiltDir = std::string(QV_BINARY_DIR) + "/setup";
// The first row of the value display. Entries with several values go on in the rows below it.
constexpr int VALUE_ROW = 20;

class ItemHelpTest : public ::testing::Test {
  protected:
    // The texts are loaded and the language chosen before the menu tree is built. If the module
    // cannot be loaded, the ASSERT leaves SetUp and GoogleTest skips the test body, so no test
    // runs without a tree. Each test starts from the defaults and changes only the settings it
    // looks at.
    void SetUp() override {
        InitVideoUnit();
        InitScreenStack();
        Layout = ScreenLayout_T{};
        ASSERT_EQ(LoadTextModule("MAIN", BuiltDir).Status, TextModuleLoad::Loaded);
        SelectTextBlock(TextLanguage::English);
        SetDefaults(Config, true);
        Root = BuildMainMenu(Choices);
    }
    void TearDown() override { FreeTextModule(); }

    // Paints the value for the help number and reads one row back, so the checks see what stands
    // on the screen and not an intermediate string.
    std::string Value(uint8_t HelpNo, int Row = VALUE_ROW) {
        ShowItemValue(HelpNo, Config);
        return Con.RowTrimmed(Row);
    }
    std::string Explanation(uint8_t HelpNo) {
        // Clears the parameters first, so that none left from an earlier call can end up in the
        // text and hide a missing one.
        SetTextParams("", "", "", "");
        ShowItemHelp(HelpNo, Config, Choices);
        std::string Text;
        // The blank between the rows keeps words apart. A phrase that wraps is found only if its
        // upper row is filled to the last of the 35 columns, so search for words that stand on one
        // row.
        for (int Row = 3; Row <= 10; ++Row)
            Text += Con.Text(43, Row, 35) + " ";
        return Text;
    }

    test::HeadlessConsole Con;
    SetupConfig_T Config;
    MainMenuChoices_T Choices;
    MenuTree Root;
};

TEST_F(ItemHelpTest, ValueLinesShowTheSettingAsTheViewerReadsIt) {
    // The setting hides the errors while the line is worded the other way round, so 1 reads as No.
    Config.HideSmallErrors = 1;
    EXPECT_NE(Value(60).find(": No"), std::string::npos) << Value(60);
    Config.PktPassword = "secret";
    // One star for each of the six letters. The second check makes sure that the password itself
    // is not in the row.
    EXPECT_NE(Value(82).find(": ******"), std::string::npos) << Value(82);
    EXPECT_EQ(Value(82).find("secret"), std::string::npos);
    // An empty list is shown as the number 0, not as an empty line.
    Config.Aka.clear();
    EXPECT_NE(Value(34).find("0 "), std::string::npos) << Value(34);
    Config.FaxLogKind = 3;
    EXPECT_NE(Value(74).find("ZFAX"), std::string::npos) << Value(74);
    // One string holds several switches, each shown in its own row. With these two letters the
    // first row is off and the next two are on.
    Config.CutLogs = "BL";
    EXPECT_NE(Value(64, VALUE_ROW + 1).find(": No"), std::string::npos);
    EXPECT_NE(Value(64, VALUE_ROW + 2).find(": Yes"), std::string::npos);
    EXPECT_NE(Value(64, VALUE_ROW + 3).find(": Yes"), std::string::npos);
    Config.StartApp = 0;
    EXPECT_NE(Value(85).find("Full screen"), std::string::npos) << Value(85);
    // A code without a name of its own is shown as it is.
    Config.Mailer = "XYZ";
    EXPECT_NE(Value(6).find(": XYZ"), std::string::npos) << Value(6);
}

TEST_F(ItemHelpTest, ValueLinesAreAsWideAsTheViewerKeepsTheValue) {
    // The widest interval the viewer takes is 65535 seconds, the unit after it.
    Config.NewMailInt = 65535;
    EXPECT_NE(Value(135).find(": 65535 "), std::string::npos) << Value(135);
    Config.DateFormat = "DD. MMM YYYY (YY)";
    EXPECT_NE(Value(130).find(": DD. MMM YYYY (YY)"), std::string::npos) << Value(130);
    Config.PktAka = "2:2448/4000.12345@fidonet";
    // The first 23 of the 25 characters are required. The check also passes if the line shows
    // more.
    EXPECT_NE(Value(57).find("2:2448/4000.12345@fidon"), std::string::npos) << Value(57);
    // NEW_MAIL_FLAG L: on, checked by the lastread file.
    Config.NewMailFlag = NEW_MAIL_LASTREAD;
    EXPECT_NE(Value(58).find(": Yes (L)"), std::string::npos) << Value(58);
    Config.NewMailFlag = 1;
    EXPECT_EQ(Value(58).find("(L)"), std::string::npos) << Value(58);
    Config.ExtMailers = {"PPP", "IP"};
    EXPECT_NE(Value(96).find("2 "), std::string::npos) << Value(96);
}

TEST_F(ItemHelpTest, TheExplanationTakesItsParametersFromTheConfiguration) {
    Config.MultiLine = 1;
    // The same help number is asked for twice, so the difference comes from MultiLine alone.
    const std::string Multi = Explanation(11);
    Config.MultiLine = 0;
    const std::string Single = Explanation(11);
    EXPECT_NE(Multi.find("per task"), std::string::npos) << Multi;
    EXPECT_NE(Single.find("One log"), std::string::npos) << Single;

    Config.Mailer = "BINK";
    EXPECT_NE(Explanation(14).find("Binkley"), std::string::npos);
}

TEST_F(ItemHelpTest, TheChoiceSubmenusOpenAtTheStoredValue) {
    Config.Mailer = "BINK";
    Config.Bbs = "XYZ";
    Config.WeeklyStatOn = 3;
    Config.Language = "Deutsch";
    SyncMenuChoices(Choices, Config);
    EXPECT_EQ(Choices.Mailer->Selected, 3);
    EXPECT_EQ(Choices.Bbs->Selected, 9);
    EXPECT_EQ(Choices.StatDay->Selected, 3);
    EXPECT_EQ(Choices.Language->Selected, 1);
    // The same menus are synced again, so the selection from the first call has to be replaced. A
    // stored day of 0 means off and selects an entry of its own, not position 0.
    Config.Mailer = "XYZ";
    Config.WeeklyStatOn = 0;
    SyncMenuChoices(Choices, Config);
    EXPECT_EQ(Choices.Mailer->Selected, MAILER_CHOICE_OTHER);
    EXPECT_EQ(Choices.StatDay->Selected, STAT_DAY_OFF_ITEM);
}

TEST_F(ItemHelpTest, TheTreeHasItsFourteenRootEntriesAndEntriesFitTheirBoxes) {
    // An ASSERT, because the lines below reach for entries up to 14. Child counts from 1.
    ASSERT_EQ(Root->Count(), 14u);
    EXPECT_EQ(Root->Child(14)->Command, 1);
    EXPECT_EQ(Root->Child(12)->Command, 104);
    EXPECT_EQ(Root->Child(2)->Child(7)->ItemId, 1); // MAX_TASKS
    EXPECT_EQ(Root->Child(2)->Child(8)->ItemId, 1); // BEGIN_COUNT
    // Every entry is exactly as wide as the box it stands in.
    std::function<void(const MenuNode_T&)> Check = [&](const MenuNode_T& Node) {
        for (size_t I = 1; I <= Node.Count(); ++I) {
            const MenuNode_T& Child = *Node.Child(I);
            if (Child.Kind == MenuKind::Separator) continue;
            EXPECT_EQ(Child.Text.size(), Node.Width) << Child.Text;
            // Only submenus are followed down, each checked against its own width.
            if (Child.Kind == MenuKind::Submenu) Check(Child);
        }
    };
    Check(*Root);
}

} // namespace
} // namespace qv::setup
