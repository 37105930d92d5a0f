// The node-mask editor, driven by key scripts on a headless screen.
#include "setup/dialogs/node_mask_editor.h"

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

// Each test queues its key script first and then calls RunNodeEditor, which consumes it. Callbacks
// given to Con.Then run when the script reaches them, while the editor is still on the screen. Con
// is a member, so the headless console exists before SetUp opens the screen.
class NodeEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::OpenSetupScreen("COST"));
        // Groups 1 and 3 leave zone 2 without one: the list shows it as "(none)", and the last
        // test steps onto it.
        Config.CostZone = {{1, "00:00", "24:00", 60, 127, "", 1, "City"},
                           {3, "00:00", "24:00", 30, 127, "", 1, "Far"}};
        // Zone 1's masks are split by one of zone 3: the viewer takes the
        // first that matches, so this order must survive.
        Config.CostNodes = {{"2:240/*", 1}, {"2:*", 3}, {"2:241/*", 1}};
    }
    SetupConfig_T Config;
    test::HeadlessConsole Con;
};

TEST_F(NodeEditorTest, TheListsShowZonesWithTheirNamesAndTheMasksOfTheCurrentZone) {
    Con.Then([&] {
           EXPECT_EQ(Con.Text(11, 4, 21), "  1 City             ");
           EXPECT_EQ(Con.Attr(11, 4), 0x2F); // the cursor in the active list
           EXPECT_EQ(Con.Text(11, 5, 21), "  2 (none)           ");
           EXPECT_EQ(Con.Text(11, 6, 8), "  3 Far ");
           EXPECT_EQ(Con.Text(34, 4, 10), " 2:240/*  ");
           EXPECT_EQ(Con.Text(34, 5, 10), " 2:241/*  ");
           EXPECT_EQ(Con.Text(34, 6, 6), " <new>");
           EXPECT_EQ(Con.Text(35, 3, 7), " Masks ");
           EXPECT_EQ(Con.Text(12, 3, 7), " Zones ");
       })
        .Keys(keys::Esc);
    EXPECT_FALSE(RunNodeEditor(Config));
}

TEST_F(NodeEditorTest, EditedMasksKeepTheirPlaceAndNewOnesAreAppended) {
    Con.Keys(keys::Tab)
        .Keys(keys::Down)
        .Keys(" ")
        .Keys("\x7f\x7f\x7f")
        .Keys("5/*")
        .Keys(keys::Enter);
    Con.Keys(keys::Down).Keys("2:242/1").Keys(keys::Enter);
    // With no field open, Enter ends the editor and stores the masks.
    Con.Keys(keys::Enter);
    EXPECT_TRUE(RunNodeEditor(Config));
    const std::vector<CostNode_T> Expected = {
        {"2:240/*", 1}, {"2:*", 3}, {"2:245/*", 1}, {"2:242/1", 1}};
    EXPECT_EQ(Config.CostNodes, Expected);
}

TEST_F(NodeEditorTest, EscInAMaskGivesItBackAsItWas) {
    Con.Keys(keys::Tab).Keys("2").Keys(keys::Esc); // typing replaces, Esc restores
    Con.Then([&] { EXPECT_EQ(Con.Text(34, 4, 8), " 2:240/*"); }).Keys(keys::Enter);
    EXPECT_FALSE(RunNodeEditor(Config));
    EXPECT_EQ(Config.CostNodes[0].Pattern, "2:240/*");
}

TEST_F(NodeEditorTest, EmptiedMasksAreNotWrittenAndDelRemovesOne) {
    Con.Keys(keys::Tab).Keys(" ").Keys(keys::End);
    for (int I = 0; I < 7; ++I)
        Con.Keys("\x7f");
    Con.Keys(keys::Enter).Keys(keys::Down).Keys(keys::Del).Keys(keys::Enter);
    EXPECT_TRUE(RunNodeEditor(Config));
    const std::vector<CostNode_T> Expected = {{"2:*", 3}};
    EXPECT_EQ(Config.CostNodes, Expected);
}

TEST_F(NodeEditorTest, EscLeavesTheMasksAsTheyWere) {
    const auto Before = Config.CostNodes;
    // The Enter closes only the field; the Esc after it drops the deletion together with the typed
    // mask.
    Con.Keys(keys::Tab)
        .Keys(keys::Del)
        .Keys(keys::Down)
        .Keys("1")
        .Keys(keys::Enter)
        .Keys(keys::Esc);
    EXPECT_FALSE(RunNodeEditor(Config));
    EXPECT_EQ(Config.CostNodes, Before);
}

TEST_F(NodeEditorTest, AZoneWithoutGroupHasNoMaskField) {
    // Down lands on zone 2, where "1" opens no field, so Enter ends the editor with nothing
    // changed.
    Con.Keys(keys::Down).Keys(keys::Tab).Keys("1").Keys(keys::Enter);
    EXPECT_FALSE(RunNodeEditor(Config));
    EXPECT_EQ(Config.CostNodes.size(), 3u);
}

} // namespace
} // namespace qv::setup
