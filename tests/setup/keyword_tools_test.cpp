// The keyword search (F7) and the keyword assistant (F6), driven by key
// scripts on a headless screen, with a stand-in for the main menu's hooks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "setup/config/keyword_table.h"
#include "setup/menus/menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "setup/tools/assistant_mode.h"
#include "setup/tools/keyword_assistant.h"
#include "setup/tools/keyword_search.h"
#include "setup/tools/language_choice.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

// What the main menu's hooks were asked to do.
std::vector<int> Dispatched;  // commands, in order
std::vector<int> Highlighted; // help numbers
bool DialogStores = true;     // the stand-in dialog ends with Enter (else Esc)
// Points at the running fixture's Flags. SetUp sets it and TearDown clears it, so it is null
// between tests.
KeywordFlagTable* DialogFlags = nullptr;

// Plays the part of a dialog. It logs the command without testing it for zero, so a hook call with
// no command would show up as an extra entry in the tests that compare Dispatched as a whole. The
// Changed marks are how AddMissingKeywords learns that the dialog stored something.
void Dispatch() {
    Dispatched.push_back(MenuGlobals.Command);
    if (DialogStores && DialogFlags != nullptr)
        for (size_t E = 0; E < KEYWORD_COUNT; ++E)
            if (KeywordTable()[E].Command == MenuGlobals.Command) (*DialogFlags)[E].Changed = 1;
    // Zero stands for no command, so the request is marked as handled before control goes back to
    // the tool.
    MenuGlobals.Command = 0;
}
void Highlight() {
    Highlighted.push_back(MenuGlobals.HelpNo);
    MenuGlobals.HighlightChanged = false;
}

int EntryOf(std::string_view Name) {
    return KeywordIndex(Name);
}

// Holds the screen, the menu globals and a full set of keyword flags for each test. Con is a
// member and therefore exists before SetUp runs, so the screen units start up on the headless
// console. A test queues its whole key script first and then calls the tool, which returns once
// the script has led it to its end.
class KeywordToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitVideoUnit();
        InitScreenStack();
        InitMenuHooks();
        SetMenuColors(MenuColors_T{});
        // Loading has to come before SelectTextBlock. A failure here ends SetUp, and gtest then
        // skips the test body but still runs TearDown.
        ASSERT_EQ(LoadTextModule("MAIN", std::string(QV_BINARY_DIR) + "/setup").Status,
                  TextModuleLoad::Loaded);
        SelectTextBlock(TextLanguage::English);
        MenuGlobals.IdleHook = Dispatch;
        MenuGlobals.HighlightHook = Highlight;
        Dispatched.clear();
        Highlighted.clear();
        DialogStores = true;
        DialogFlags = &Flags;
        // With every keyword present the assistant has nothing to offer, so a test clears Present
        // just for the keywords it wants missing.
        for (auto& F : Flags)
            F.Present = 1;
    }
    // Flags dies with the fixture, so the pointer must not outlive it.
    void TearDown() override { DialogFlags = nullptr; }

    // The screen row that holds Text, 0 when none does.
    int RowWith(std::string_view Text) {
        // Screen rows count from 1, which leaves 0 free to mean that no row matched.
        for (int Y = 1; Y <= 25; ++Y)
            if (Con.Row(Y).find(Text) != std::string::npos) return Y;
        return 0;
    }

    test::HeadlessConsole Con;
    KeywordFlagTable Flags{};
};

// Top is the first entry shown and Cursor the bar's offset from it. A match is placed at offset 6
// with Top = index - 6; for "A", which matches entry 0, both become 0.
TEST(SearchKeyword, PlacesTheFirstMatchInTheMiddleRow) {
    struct Case {
        std::string_view Text;
        bool Found;
        int Top, Cursor;
    };
    // The indexes are looked up by name, so the expected positions follow the table when entries
    // are added or moved.
    const int Log = KeywordIndex("LOG");
    const int Hide = KeywordIndex("HIDE_LINE");
    const Case Cases[] = {
        {"", true, 0, 0},
        {"A", true, 0, 0},
        {"LOG", true, Log - 6, 6},
        {"HI", true, Hide - 6, 6},
        {"HIGHL", false, 5, 5}, // HIGHLIGHT lies beyond the searched
                                // entries
        {"LOGX", false, 5, 5},
    };
    for (const Case& C : Cases) {
        // A failed search must leave both values alone. Starting from 5, which is neither 0 nor 6,
        // makes a stray write to Cursor visible.
        int Top = 5, Cursor = 5;
        EXPECT_EQ(SearchKeyword(C.Text, Top, Cursor), C.Found) << C.Text;
        EXPECT_EQ(Top, C.Top) << C.Text;
        EXPECT_EQ(Cursor, C.Cursor) << C.Text;
    }
}

TEST_F(KeywordToolsTest, SearchFindsByFirstLettersAndRefusesALetterNoKeywordContinues) {
    // A copy of the cells, compared row by row at the end to prove that the window put the screen
    // back.
    const auto Before = console::Cells();
    const MenuColors_T& C = MenuGlobals.Colors;
    Con.Then([&] {
           EXPECT_EQ(AssistantMode, 1);
           EXPECT_EQ(Con.Text(12, 2, 16), " Keyword search ");
           EXPECT_EQ(Con.Text(4, 3, 3), "AKA");
           EXPECT_EQ(Con.Attr(4, 3), C.BarHot);
           EXPECT_EQ(Con.Char(3, 17), 0xCD); // no search text: the frame line
           EXPECT_EQ(Con.Char(38, 4), 0xFE);
           ASSERT_FALSE(Highlighted.empty());
           EXPECT_EQ(Highlighted.back(), KeywordTable()[0].HelpNo);
       })
        .Keys("lo9g"); // the digit is ignored
    // The list starts in row 3, so offset 6 puts LOG in row 9. The letters were typed in lower
    // case and still match.
    Con.Then([&] {
           EXPECT_EQ(Con.Text(4, 9, 4), "LOG ");
           EXPECT_EQ(Con.Attr(4, 9), C.BarHot);
           EXPECT_EQ(Con.Text(3, 17, 7), "[ LOG ]");
           EXPECT_EQ(Con.Attr(3, 17), 0x0F);
           EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Normal);
           EXPECT_EQ(Highlighted.back(), KeywordTable()[EntryOf("LOG")].HelpNo);
       })
        .Keys("q"); // no keyword starts with LOGQ
    // The frame character right after the bracket shows that the refused Q was not added to the
    // search text. The three backspaces that follow empty it for the next word.
    Con.Then([&] {
           EXPECT_EQ(Con.Text(3, 17, 8), "[ LOG ]\xCD");
           EXPECT_EQ(Con.Text(4, 9, 4), "LOG ");
       })
        .Keys(std::string(keys::Backspace) + keys::Backspace + keys::Backspace + "mailer_");
    Con.Then([&] { EXPECT_EQ(Con.Text(4, 9, 10), "MAILER_LOG"); }).Keys(keys::Enter);
    Con.Then([&] {
           ASSERT_EQ(Dispatched.size(), 1u);
           EXPECT_EQ(Dispatched[0], KeywordTable()[EntryOf("MAILER_LOG")].Command);
           EXPECT_EQ(Con.Text(12, 2, 16), " Keyword search "); // the window stays
       })
        .Keys(keys::Esc);
    KeywordSearch();
    EXPECT_EQ(AssistantMode, 0);
    EXPECT_EQ(console::GetCursorShape(), platform::CursorShape::Hidden);
    for (int Y = 1; Y <= 25; ++Y)
        EXPECT_EQ(console::Cells().RowText(Y), Before.RowText(Y));
}

TEST_F(KeywordToolsTest, SearchScrollsNoFurtherThanTheLastMainKeyword) {
    std::string Downs;
    // The presses go on after the bar has reached the last searchable entry, so the surplus ones
    // must have no effect.
    for (int I = 0; I < 120; ++I)
        Downs += keys::Down;
    Con.Keys(Downs);
    Con.Then([&] {
           // The name is compared padded to 33 columns, so leftovers of a longer name from before
           // the scroll would fail.
           EXPECT_EQ(Con.Text(4, 16, 33),
                     std::string(KeywordTable()[SEARCH_LAST_ENTRY].Keyword) +
                         std::string(33 - KeywordTable()[SEARCH_LAST_ENTRY].Keyword.size(), ' '));
           EXPECT_EQ(Con.Attr(4, 16), MenuGlobals.Colors.BarHot);
           EXPECT_EQ(Con.Char(38, 15), 0xFE); // the last cell of the bar
       })
        .Keys(keys::Esc);
    KeywordSearch();
}

// The window ends at the last keyword however it was reached: after a
// search that put the last keyword in the middle row, Down stays on it and
// Enter opens its dialog, never one read from beyond the table.
TEST_F(KeywordToolsTest, DownStopsAtTheLastKeywordAfterASearchPutItMidWindow) {
    const std::string_view Last = KeywordTable()[SEARCH_LAST_ENTRY].Keyword;
    Con.Keys("w");
    // Row 9 has seven list rows below it, 10 to 16. Nine presses would carry the bar through all
    // of them if it did not stop.
    for (int I = 0; I < 9; ++I)
        Con.Keys(keys::Down);
    Con.Then([&] {
           EXPECT_EQ(Con.Text(4, 9, Last.size()), Last);
           EXPECT_EQ(Con.Attr(4, 9), MenuGlobals.Colors.BarHot);
           for (int Row = 10; Row <= 16; ++Row)
               EXPECT_EQ(Con.Attr(4, Row), MenuGlobals.Colors.Item) << Row;
       })
        .Keys(keys::Enter)
        .Keys(keys::Esc);
    KeywordSearch();
    ASSERT_EQ(Dispatched.size(), 1u);
    EXPECT_EQ(Dispatched[0], KeywordTable()[SEARCH_LAST_ENTRY].Command);
}

TEST_F(KeywordToolsTest, TheSearchTitleFollowsTheLanguage) {
    SelectTextBlock(TextLanguage::German);
    // Both titles are centred on the same column: 13 + 14 / 2 = 20 here and 12 + 16 / 2 = 20 for
    // the English one.
    Con.Then([&] { EXPECT_EQ(Con.Text(13, 2, 14), " Suchfunktion "); }).Keys(keys::Esc);
    KeywordSearch();
    SelectTextBlock(TextLanguage::English);
    Con.Then([&] { EXPECT_EQ(Con.Text(12, 2, 16), " Keyword search "); }).Keys(keys::Esc);
    KeywordSearch();
}

TEST_F(KeywordToolsTest, AssistantWithNothingMissingOnlySaysSo) {
    Con.Then([&] { EXPECT_NE(RowWith("Every keyword is already"), 0); }).Keys(keys::Enter);
    AddMissingKeywords(Flags);
    EXPECT_TRUE(Dispatched.empty());
}

// Appended is set for a keyword whose dialog left Changed behind. Both dialogs run, but the one
// for LOG stores nothing, so LOG stays unappended.
TEST_F(KeywordToolsTest, AssistantOffersAMissingKeywordAndAppendsItWhenItsDialogStores) {
    Flags[kw::AKA].Present = 0;
    Flags[kw::LOG].Present = 0;
    Con.Then([&] { EXPECT_NE(RowWith("Some keywords are missing"), 0); }).Keys(keys::Enter);
    Con.Then([&] {
           EXPECT_EQ(AssistantMode, 1);
           EXPECT_NE(RowWith("AKA is not in the"), 0); // AKA first
           EXPECT_EQ(Highlighted.back(), KeywordTable()[kw::AKA].HelpNo);
       })
        .Keys(keys::Enter); // Yes: the dialog stores
    Con.Then([&] {
           EXPECT_NE(RowWith("LOG is not in the"), 0);
           // Switched inside the script because the whole script is queued before the walk begins;
           // set any earlier, it would apply to AKA's dialog too.
           DialogStores = false; // the next dialog is left with Esc
       })
        .Keys(keys::Enter);
    AddMissingKeywords(Flags);
    EXPECT_EQ(AssistantMode, 0);
    EXPECT_EQ(Dispatched,
              (std::vector<int>{KeywordTable()[kw::AKA].Command, KeywordTable()[kw::LOG].Command}));
    EXPECT_EQ(Flags[kw::AKA].Appended, 1);
    EXPECT_EQ(Flags[kw::AKA].Changed, 1);
    EXPECT_EQ(Flags[kw::LOG].Appended, 0);
    EXPECT_EQ(Flags[kw::LOG].Changed, 0);
    EXPECT_EQ(Flags[kw::AKA].Present, 0); // saving decides that
}

TEST_F(KeywordToolsTest, AssistantNoSkipsAndCancelEndsTheWalk) {
    Flags[kw::AKA].Present = 0;
    Flags[kw::BBS].Present = 0;
    Flags[kw::LOG].Present = 0;
    Con.Keys(keys::Enter);
    // Tab moves from Yes to No. No passes over this one keyword and the walk goes on to BBS, where
    // Esc ends it before LOG has its turn.
    Con.Keys(std::string(keys::Tab) + keys::Enter);                                // No for AKA
    Con.Then([&] { EXPECT_NE(RowWith("BBS is not in the"), 0); }).Keys(keys::Esc); // Cancel
    AddMissingKeywords(Flags);
    EXPECT_TRUE(Dispatched.empty());
    EXPECT_EQ(Flags[kw::AKA].Appended, 0);
    EXPECT_EQ(Flags[kw::BBS].Appended, 0);
}

// The opening question appears although neither missing keyword can be offered. After it the walk
// ends without a further question, which is why the script holds just one key.
TEST_F(KeywordToolsTest, AssistantNeverOffersKeywordsThatAreNotOfferable) {
    Flags[kw::HIGHLIGHT].Present = 0;
    Flags[kw::INCLUDE].Present = 0;
    Con.Then([&] { EXPECT_NE(RowWith("Some keywords are missing"), 0); }).Keys(keys::Enter);
    AddMissingKeywords(Flags);
    EXPECT_TRUE(Dispatched.empty());
    EXPECT_EQ(AssistantMode, 0);
}

TEST_F(KeywordToolsTest, AssistantNoAtTheStartDoesNothing) {
    Flags[kw::AKA].Present = 0;
    Con.Keys(std::string(keys::Tab) + keys::Enter);
    AddMissingKeywords(Flags);
    EXPECT_TRUE(Dispatched.empty());
    // A depth of 0 shows that the question box took its saved screen off the stack again.
    EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(KeywordToolsTest, LanguageRunByTheAssistantIsAskedAndEscKeepsIt) {
    uint8_t Selected = 1;
    Con.Then([&] { EXPECT_NE(Con.Row(Layout.HelpY + 1).find("Deutsch"), std::string::npos); })
        .Keys(keys::Right);
    Con.Then([&] { EXPECT_NE(Con.Row(Layout.HelpY + 1).find("English"), std::string::npos); })
        .Keys(keys::Esc);
    // Right had already moved the choice to English, yet after Esc the call returns false and
    // Selected still holds 1.
    EXPECT_FALSE(EditLanguageChoice(Selected));
    EXPECT_EQ(Selected, 1);

    Con.Keys(keys::Right).Keys(keys::Enter);
    EXPECT_TRUE(EditLanguageChoice(Selected));
    EXPECT_EQ(Selected, 2);
}

} // namespace
} // namespace qv::setup
