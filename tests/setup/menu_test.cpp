// The pull-down menus, driven by key scripts on a headless screen.
#include "setup/menus/menu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;
constexpr const char* ShiftF10 = "\x1b[21;2~";

// What the idle hook saw: every command chosen, in order.
std::vector<int> Chosen;
void RecordCommand() {
    if (MenuGlobals.Command != 0) Chosen.push_back(MenuGlobals.Command);
    MenuGlobals.Command = 0;
}
int F1Calls = 0;
int ShiftF10Calls = 0;

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideoUnit();
        InitScreenStack();
        InitMenuHooks();
        SetMenuColors(MenuColors_T{});
        MenuGlobals.IdleHook = RecordCommand;
        MenuGlobals.FKeyHooks[0] = [] { ++F1Calls; };
        MenuGlobals.ShiftFKeyHooks[9] = [] { ++ShiftF10Calls; };
        Chosen.clear();
        F1Calls = ShiftF10Calls = 0;
        Menu.SetBounds(2, 2, 40, 16);
    }

    // Root at (2, 2), inner width 12:
    //   1 Alpha (command 1)   2 separator   3 Beta (command 2, id 5)
    //   4 Gamma (command 3)   5 Delta submenu (One 11, Two 12)
    MenuTree Sample() {
        MenuTree Root = NewMenuRoot("Test", 12);
        AddMenuItem("~Alpha", 1, 0, 21, Root.get());
        AddSeparator(Root.get());
        AddMenuItem("~Beta", 2, 5, 22, Root.get());
        AddMenuItem("~Gamma", 3, 0, 23, Root.get());
        MenuNode_T* Delta = AddSubmenu("~Delta      ", 8, 0, 24, Root.get());
        AddMenuItem("~One", 11, 0, 31, Delta);
        AddMenuItem("~Two", 12, 0, 32, Delta);
        return Root;
    }

    // The attribute of an item row after its hotkey letter.
    uint8_t RowAttr(int Row) { return Con.Attr(4, Row); }

    test::HeadlessConsole Con;
    Menu_T Menu;
};

TEST_F(MenuTest, ArrowsSkipSeparatorsAndDisabledItemsAndWrap) {
    Menu.SetTree(Sample());
    const uint8_t Bar = MenuGlobals.Colors.Bar;
    Con.Then([&] { EXPECT_EQ(RowAttr(3), Bar); }).Keys(keys::Down);
    Con.Then([&] {
           EXPECT_EQ(RowAttr(6), Bar); // Gamma: the separator and Beta (disabled) are skipped
           EXPECT_EQ(RowAttr(3), MenuGlobals.Colors.Item);
           EXPECT_EQ(RowAttr(5), MenuGlobals.Colors.Disabled);
           EXPECT_EQ(MenuGlobals.HelpNo, 23);
       })
        .Keys(keys::Down)
        .Keys(keys::Down);
    Con.Then([&] { EXPECT_EQ(RowAttr(3), Bar); }).Keys(keys::Up); // wrapped to Alpha
    Con.Then([&] { EXPECT_EQ(RowAttr(7), Bar); }).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(MenuGlobals.Command, 0);
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(MenuTest, HotkeyChoosesAtOnceButNeverADisabledItem) {
    Menu.SetTree(Sample());
    Con.Keys("g").Then([] {}).Keys("B").Then([] {}).Keys("a").Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(Chosen, (std::vector<int>{3, 1}));
}

TEST_F(MenuTest, EnablingAnItemMakesItChoosable) {
    Menu.SetTree(Sample());
    EXPECT_FALSE(Menu.IsEnabled(5));
    Menu.SetEnabled(5, 1);
    Menu.SetEnabled(5, 7); // other values leave the bit
    EXPECT_TRUE(Menu.IsEnabled(5));
    Con.Keys("b").Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(Chosen, (std::vector<int>{2}));
}

TEST_F(MenuTest, SubmenuOpensBelowItsItemAndEscPutsTheScreenBack) {
    Menu.SetTree(Sample());
    VideoWriteStr(10, 8, 0x1E, "under the box");
    std::string Before;
    Con.Then([&] {
        for (int Y = 1; Y <= 25; ++Y)
            Before += Con.Row(Y);
    });
    Con.Keys("d");
    Con.Then([&] {
           // Delta is child 5 of the root box at (2, 2): its box opens at (4, 8).
           EXPECT_EQ(Con.Char(4, 8), 0xDA);
           EXPECT_EQ(Con.Text(5, 9, 3), "One");
           EXPECT_EQ(Con.Attr(5, 9), MenuGlobals.Colors.BarHot);
           EXPECT_EQ(Con.Attr(6, 9), MenuGlobals.Colors.Bar);
           EXPECT_EQ(Con.Char(13, 8), 0xBF); // inner width 8: the right frame at column 13
       })
        .Keys(keys::Down)
        .Keys(keys::Enter);
    Con.Then([&] { EXPECT_EQ(Chosen, (std::vector<int>{12})); }).Keys(keys::Esc);
    Con.Then([&] {
           std::string After;
           for (int Y = 1; Y <= 25; ++Y)
               After += Con.Row(Y);
           EXPECT_EQ(After, Before);
       })
        .Keys(keys::Esc);
    MenuRun("", false, Menu);
}

TEST_F(MenuTest, BoxesStayInsideTheBounds) {
    MenuTree Root = NewMenuRoot("Test", 30);
    MenuNode_T* Sub = AddSubmenu("~Wide                         ", 20, 0, 0, Root.get());
    for (int I = 0; I < 10; ++I)
        AddMenuItem("Item", static_cast<uint16_t>(I + 1), 0, 0, Sub);
    Menu.SetBounds(2, 2, 24, 12);
    Menu.SetTree(Root);
    Con.Keys("w")
        .Then([&] {
            // X 4 + 20 + 1 passes 24: moved to 24 - 20 - 1 = 3; Y 4 + 10 + 1 passes 12: 12 - 11
            // = 1.
            EXPECT_EQ(Con.Char(3, 1), 0xDA);
            EXPECT_EQ(Con.Char(24, 12), 0xD9);
        })
        .Keys(keys::Esc)
        .Then([] {})
        .Keys(keys::Esc);
    MenuRun("", true, Menu);
}

TEST_F(MenuTest, AMenuWithoutSelectableItemsNeitherHangsNorChooses) {
    MenuTree Root = NewMenuRoot("Test", 10);
    AddMenuItem("~Off", 1, 9, 0, Root.get());
    AddSeparator(Root.get());
    AddMenuItem("O~ther", 2, 9, 0, Root.get());
    Menu.SetTree(Root);
    Con.Keys(keys::Down).Keys(keys::Up).Keys(keys::Enter).Keys("o").Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(MenuTest, FunctionKeysCallTheirHooksAndOtherKeysDoNothing) {
    Menu.SetTree(Sample());
    Con.Keys(keys::F1)
        .Keys(ShiftF10)
        .Keys(keys::Left)
        .Keys(keys::Right)
        .Keys(keys::PgDn)
        .Keys(keys::Home);
    Con.Then([&] { EXPECT_EQ(RowAttr(3), MenuGlobals.Colors.Bar); }).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(F1Calls, 1);
    EXPECT_EQ(ShiftF10Calls, 1);
    EXPECT_TRUE(Chosen.empty());
}

TEST_F(MenuTest, StartKeyWithoutMatchEndsTheRunAtOnce) {
    Menu.SetTree(Sample());
    MenuRun("z", true, Menu); // no key is read: the script stays empty
    EXPECT_EQ(MenuGlobals.Command, 0);
}

TEST_F(MenuTest, HotkeysKnowTheGermanUmlauts) {
    MenuTree Root = NewMenuRoot("Test", 10);
    AddMenuItem("~\x8E"
                "ndern",
                7, 0, 0, Root.get()); // Ändern
    Menu.SetTree(Root);
    Con.Then([] {}).Keys(keys::Esc);
    MenuRun("\x84", true, Menu); // ä
    EXPECT_EQ(Chosen, (std::vector<int>{7}));
}

TEST_F(MenuTest, ARunReopensAtTheItemChosenLast) {
    Menu.SetTree(Sample());
    Con.Keys(keys::Down).Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(Menu.Tree()->Selected, 4);
    Con.Keys(keys::Enter).Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(Chosen, (std::vector<int>{3}));
}

// A hook that runs a menu of its own, and one that replaces the tree of the
// running menu while a box of it is open.
Menu_T* Outer = nullptr;
Menu_T* Inner = nullptr;
void NestedIdle() {
    const uint16_t Command = MenuGlobals.Command;
    RecordCommand();
    if (Command == 1) {
        MenuGlobals.IdleHook = RecordCommand;
        MenuRun("", true, *Inner);
        MenuGlobals.IdleHook = NestedIdle;
        MenuGlobals.Leave = false;
    }
    if (Command == 11) {
        // A language change: a new tree while the old one's box is open.
        MenuTree Fresh = NewMenuRoot("New", 12);
        AddMenuItem("~Zeta", 99, 0, 0, Fresh.get());
        Outer->SetTree(Fresh);
        MenuGlobals.Leave = true;
    }
}

TEST_F(MenuTest, RunsNestAndTheTreeCanBeReplacedDuringARun) {
    Menu.SetTree(Sample());
    Menu_T Second;
    Second.SetBounds(20, 2, 60, 16);
    MenuTree InnerTree = NewMenuRoot("Inner", 10);
    AddMenuItem("~Inner", 50, 0, 0, InnerTree.get());
    Second.SetTree(InnerTree);
    Outer = &Menu;
    Inner = &Second;
    MenuGlobals.IdleHook = NestedIdle;
    // Alpha runs the inner menu: choose its item, leave it, then open Delta
    // and choose One, which replaces the outer tree and ends the run.
    Con.Keys("a").Then([] {}).Keys("i").Then([] {}).Keys(keys::Esc);
    Con.Then([] {}).Keys("d").Then([] {}).Keys("o");
    MenuRun("", true, Menu);
    EXPECT_EQ(Chosen, (std::vector<int>{1, 50, 11}));
    EXPECT_EQ(Menu.Tree()->Child(1)->Text, "Zeta");
    MenuGlobals.IdleHook = RecordCommand;
    Con.Keys("z").Then([] {}).Keys(keys::Esc);
    MenuRun("", true, Menu);
    EXPECT_EQ(Chosen.back(), 99);
}

TEST(MenuTree, ChildrenTextsAndLimits) {
    MenuTree Root = NewMenuRoot(std::string(40, 'r'), 20);
    EXPECT_EQ(Root->Text.size(), 33u);
    MenuNode_T* Sub = AddSubmenu("Abcd~efgh ", 9, 0, 300, Root.get());
    ASSERT_NE(Sub, nullptr);
    EXPECT_EQ(Sub->Text, "Abcdefgh\x10");
    EXPECT_EQ(Sub->HotPos, 5);
    EXPECT_EQ(Sub->HelpNo, 300 & 0xFF);
    for (int I = 0; I < 30; ++I)
        AddMenuItem(std::string(40, 'x'), static_cast<uint16_t>(I), 600, 0, Sub);
    EXPECT_EQ(Sub->Count(), MAX_MENU_CHILDREN);
    EXPECT_EQ(Sub->Child(1)->Text.size(), 33u);
    EXPECT_EQ(Sub->Child(1)->ItemId, 512);
    EXPECT_EQ(AddMenuItem("x", 1, 0, 0, Sub->Child(1)), nullptr); // a command item has no children
    EXPECT_EQ(AddSeparator(nullptr), nullptr);
    EXPECT_EQ(Sub->Child(23), nullptr);
}

TEST_F(MenuTest, InactiveLookShowsEnabledItemsOnly) {
    Menu.SetTree(Sample());
    EXPECT_EQ(Con.Text(3, 3, 5), "Alpha");
    EXPECT_EQ(Con.Attr(3, 3), MenuGlobals.Colors.Item); // the hotkey letter
    EXPECT_EQ(Con.Attr(4, 3), MenuGlobals.Colors.Disabled);
    EXPECT_EQ(Con.Char(2, 4), 0xC3);      // the separator joins the frame
    EXPECT_EQ(Con.Text(3, 5, 4), "    "); // Beta is disabled: its row stays blank
}

} // namespace
} // namespace qv::setup
