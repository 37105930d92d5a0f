// The help-window painters, the word wrapping, the modal boxes and the
// key-help panels, with the texts of the built QV_SETUP.DAT.
#include <gtest/gtest.h>

#include "config/config_records.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/video_screen.h"
#include "tests/setup/editor_test_support.h"
#include "tests/support/headless_console.h"

namespace qv::setup {
namespace {

namespace keys = test::keys;

// Opens the setup screen with the MAIN texts for each test. Coordinates given to Con are column
// first, then row, both counted from 1.
class Painters : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::OpenSetupScreen("MAIN"));
        SetTextParams("", "", "", "");
    }
    // Joins the text of all 25 rows, so that one comparison shows whether a box put the screen
    // back. It holds characters only; colours are not compared.
    std::string Screen() {
        std::string All;
        for (int Y = 1; Y <= 25; ++Y)
            All += Con.Row(Y);
        return All;
    }
    test::HeadlessConsole Con;
};

TEST(WrapText, BreaksAfterBlanksAndHyphensAndCutsLongWords) {
    // Lines are expected padded with blanks to the full width. In the third case the long word is
    // cut at 5 characters, and its rest "kl" still breaks at the blank although "kl xy" would fill
    // the width exactly. An empty text gives one blank line, not none.
    struct Case {
        const char* Text;
        int Width;
        std::vector<std::string> Lines;
    };
    for (const Case& C : {
             Case{"one two three", 8, {"one two ", "three   "}},
             Case{"semi-final match", 6, {"semi- ", "final ", "match "}},
             Case{"abcdefghijkl xy", 5, {"abcde", "fghij", "kl   ", "xy   "}},
             Case{"", 4, {"    "}},
         }) {
        EXPECT_EQ(WrapText(C.Text, C.Width, 10, false), C.Lines) << C.Text;
    }
    // At width 2 each letter with its blank takes a line, which would make six; the limit of 2
    // drops the rest.
    EXPECT_EQ(WrapText("a b c d e f", 2, 2, false).size(), 2u);
}

TEST(WrapText, TildeEndsItsLine) {
    // The tilde and the blank after it both vanish: the first line is "Hi" padded to 10, and the
    // next begins directly with "there".
    EXPECT_EQ(WrapText("Hi~ there all", 10, 5, true),
              (std::vector<std::string>{"Hi        ", "there all "}));
    // A "~" beyond the line's reach waits for its own line.
    EXPECT_EQ(WrapText("aaaa bbbb~ c", 6, 5, true),
              (std::vector<std::string>{"aaaa  ", "bbbb  ", "c     "}));
}

TEST_F(Painters, LabelAndValueLinesLeaveNoRemains) {
    PaintTextLine("Name:", 1, "abcdefghijklmnopqrst", 12, true);
    EXPECT_EQ(Con.Text(4, 20, 5), "Name:");
    EXPECT_EQ(Con.Attr(4, 20), LabelAttr);
    EXPECT_EQ(Con.Text(10, 20, 14), "abcdefghijkl  ");
    EXPECT_EQ(Con.Attr(10, 20), ValueAttr);
    // Painted with false, over the longer value: the blanks after "xy" must come from the line
    // itself, otherwise "cdefghijkl" would remain.
    PaintTextLine("Name:", 1, "xy", 12, false);
    EXPECT_EQ(Con.Text(10, 20, 13), "xy           ");
    // Numbers are set to the right of their width, so 50 in four columns has two blanks before it.
    PaintNumberLine("Lines:", 2, 50, 4, false);
    EXPECT_EQ(Con.Text(11, 21, 4), "  50");
    PaintYesNoLine("Intro:", 3, 1, false);
    EXPECT_EQ(Con.Text(11, 22, 4), "Yes ");
    PaintYesNoLine("Intro:", 3, 7, false); // neither yes nor no: nothing
    EXPECT_EQ(Con.Text(11, 22, 4), "Yes ");
    PaintTextBelow("Path:", 1, "/fido/log", 10, true);
    EXPECT_EQ(Con.Text(4, 21, 10), "/fido/log ");
    EXPECT_EQ(Con.Char(2, 19), 0xC9); // cleared and framed first
}

TEST_F(Painters, ChoiceLineShowsNothingForAValueOutsideTheChoices) {
    FieldGlobals.ChoiceTexts[2] = "Binkley";
    // This label brings its own blank, so the value follows directly at 4 + 8 = 12.
    PaintChoiceLine("Mailer: ", 1, 2, true);
    EXPECT_EQ(Con.Text(12, 20, 7), "Binkley");
    // "Binkley" is still on the screen from the call before, so a value that was merely skipped,
    // without clearing, would be noticed.
    PaintChoiceLine("Mailer: ", 1, 50, true);
    EXPECT_EQ(Con.Text(12, 20, 7), "       ");
}

TEST_F(Painters, PageCounterAndEntryCount) {
    ClearHelpWindow();
    HelpWindowHeader(3, 5, true);
    EXPECT_EQ(Con.Text(4, 19, 24), "[ Entry 3 of 5 ]\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD");
    // An entry number above the count means a new entry. The text is three columns shorter than
    // the counter before it, so the frame's double line must be drawn again where "5 " stood.
    HelpWindowHeader(6, 5, true);
    EXPECT_EQ(Con.Text(4, 19, 15), "[ New entry ]\xCD\xCD");
    HelpWindowHeader(0, 0, false);
    EXPECT_EQ(Con.Char(4, 19), 0xCD);
    PaintEntryCount(1, true);
    EXPECT_EQ(Con.Text(4, 20, 8), "1 entry ");
    PaintEntryCount(7, true);
    EXPECT_EQ(Con.Text(4, 20, 9), "7 entries");
    // The editors' modules number these texts 26 lower.
    ASSERT_EQ(LoadTextModule("COLOR", test::SETUP_TEXT_DIR).Status, TextModuleLoad::Loaded);
    // The language is chosen after the module is loaded, as the texts come from the module now in
    // memory. Zero takes the plural, and 0x84 is the a-umlaut of code page 437.
    SelectTextBlock(TextLanguage::German);
    Layout.TextBase = -26;
    PaintEntryCount(0, true);
    EXPECT_EQ(Con.Text(4, 20, 10), "0 Eintr\x84ge");
}

TEST_F(Painters, ExplanationBoxBreaksAtTilde) {
    ShowExplanationBox("First~ second", "", "", 35);
    EXPECT_EQ(Con.Char(41, 2), 0xC9);
    EXPECT_EQ(Con.Char(79, 11), 0xBC);
    EXPECT_EQ(Con.Text(43, 3, 7), "First  ");
    EXPECT_EQ(Con.Text(43, 4, 6), "second");
    EXPECT_EQ(Con.Attr(43, 3), ExplainTextAttr);
}

TEST_F(Painters, QuestionBoxTooNarrowOnlyRingsTheBell) {
    // 9 is none of the answers, so it shows that the box returned without setting one. No keys are
    // queued either: the box must not wait for input.
    uint8_t Answer = 9;
    AskYesNoCancel(10, 5, 40, 9, "Save?", "", "", true, Answer);
    EXPECT_EQ(Answer, 9);
    EXPECT_EQ(Con.Term().Beeps(), 1);
}

TEST_F(Painters, QuestionBoxAnswersByLetterEscAndButtons) {
    struct Case {
        std::vector<const char*> Keys;
        uint8_t Answer;
    };
    // The buttons form a ring of Yes, No and Cancel that starts on Yes: Left from Yes reaches
    // Cancel, and three times Right comes back to Yes. Letters work in either case.
    for (const Case& C : {
             Case{{"n"}, ANSWER_NO},
             Case{{"Y"}, ANSWER_YES},
             Case{{keys::Esc}, ANSWER_CANCEL},
             Case{{keys::Enter}, ANSWER_YES},
             Case{{keys::Tab, keys::Enter}, ANSWER_NO},
             Case{{keys::Left, keys::Enter}, ANSWER_CANCEL},
             Case{{keys::Right, keys::Right, keys::Right, keys::Enter}, ANSWER_YES},
         }) {
        for (const char* K : C.Keys)
            Con.Keys(K);
        const std::string Before = Screen();
        uint8_t Answer = 9;
        // Set beforehand to prove that the box itself clears the flag, whatever the answer is.
        Layout.LeaveSetup = true;
        AskYesNoCancel(18, 6, 64, 10, GetText(333), "", "", true, Answer);
        EXPECT_EQ(Answer, C.Answer) << C.Keys[0];
        EXPECT_FALSE(Layout.LeaveSetup);
        EXPECT_EQ(Screen(), Before);
    }
}

TEST_F(Painters, QuestionBoxShowsItsTextAndButtons) {
    Con.Then([&] {
           EXPECT_EQ(Con.Text(20, 7, 30), "The configuration was changed.");
           EXPECT_EQ(Con.Text(20, 9, 8), "[ Yes  ]");
           EXPECT_EQ(Con.Attr(20, 9), ButtonSelAttr);
           // The sums give columns 36 and 52; with the first button at 20, the three stand 16
           // columns apart.
           EXPECT_EQ(Con.Text(18 + 21 - 3, 9, 8), "[ No   ]");
           EXPECT_EQ(Con.Attr(36, 9), ButtonAttr);
           EXPECT_EQ(Con.Text(18 + 42 - 8, 9, 11), "[ Cancel  ]");
       })
        .Keys("c");
    uint8_t Answer = 9;
    AskYesNoCancel(18, 6, 64, 10, GetText(333), "", "", true, Answer);
    EXPECT_EQ(Answer, ANSWER_CANCEL);
}

TEST_F(Painters, OkBoxClosesOnlyOnEnter) {
    const std::string Before = Screen();
    // The callback comes after Esc and "x", so finding the button there proves that neither key
    // closed the box.
    Con.Keys(keys::Esc)
        .Keys("x")
        .Then([&] { EXPECT_EQ(Con.Text(35, 10, 8), "[ OK   ]"); })
        .Keys(keys::Enter);
    ShowOkBox(22, 5, 58, 11, GetText(334), "", "", true);
    EXPECT_EQ(Screen(), Before);
}

TEST_F(Painters, KeyHelpPanelsNameEveryKeyWithAText) {
    // Every explanation of every variant exists in its module, in both languages.
    struct Set {
        const char* Module;
        std::span<const KeyHelpLine_T> (*Table)(uint8_t);
    };
    for (const Set& S : {Set{"MAIN", MainKeyHelp}, Set{"COLOR", ColourKeyHelp},
                         Set{"COLOR", PreviewKeyHelp}, Set{"COST", CostKeyHelp}}) {
        // Text numbers count within the loaded module, so each table is checked against its own
        // one. The assertion ends the test if loading fails, as the lookups after it would mean
        // nothing.
        ASSERT_EQ(LoadTextModule(S.Module, test::SETUP_TEXT_DIR).Status, TextModuleLoad::Loaded);
        for (const TextLanguage L : {TextLanguage::English, TextLanguage::German}) {
            SelectTextBlock(L);
            for (uint8_t V = 0; V < 12; ++V)
                for (const KeyHelpLine_T& Line : S.Table(V)) {
                    EXPECT_FALSE(GetText(Line.Text).empty())
                        << S.Module << " variant " << int(V) << " text " << Line.Text;
                    // A key text of 0 stands for no text number, so there is nothing to look up.
                    if (Line.KeyText != 0) {
                        EXPECT_FALSE(GetText(Line.KeyText).empty())
                            << S.Module << " " << Line.KeyText;
                    }
                }
        }
    }
}

TEST_F(Painters, MainKeyHelpPanelWithFrameAndBanner) {
    PaintMainKeyHelp(3, true);
    EXPECT_EQ(Con.Char(41, 12), 0xC9);
    EXPECT_EQ(Con.Char(79, 19), 0xBC);
    EXPECT_EQ(Con.Text(42, 13, 2), "\x1A\x1B");
    EXPECT_EQ(Con.Attr(42, 13), PanelKeyAttr);
    // Keys begin in column 42 and explanations normally in 48. "PgUp/PgDn" is nine characters long
    // and pushes its explanation to 42 + 9 = 51.
    EXPECT_EQ(Con.Text(48, 13, 20), " - move in the field");
    EXPECT_EQ(Con.Text(42, 18, 9), "PgUp/PgDn");
    EXPECT_EQ(Con.Text(51, 18, 6), " - pre");
    EXPECT_EQ(Con.Text(1, 24, 33), "Setup program for " + std::string(DEFAULT_PROGRAM_TITLE));
    // The 31 characters end exactly in column 80.
    EXPECT_EQ(Con.Text(50, 24, 31), "[Press Shift+F10 for fun...:-)]");
    EXPECT_EQ(Con.Attr(1, 25), DESKTOP_ATTR);
    // A variant without keys leaves the panel empty.
    PaintMainKeyHelp(5, false);
    EXPECT_EQ(Con.Text(42, 13, 20), std::string(20, ' '));
    EXPECT_EQ(Layout.HelpArea.Width, 73);
}

TEST_F(Painters, KeyHelpBoxWaitsForAKeyAndPutsTheScreenBack) {
    const std::string Before = Screen();
    // The check runs while the box waits; "q" has no meaning of its own and stands for any key.
    Con.Then([&] { EXPECT_EQ(Con.Text(21, 5, 5), "ENTER"); }).Keys("q");
    ShowKeyHelpBox(20, 4, 9);
    EXPECT_EQ(Screen(), Before);
}

} // namespace
} // namespace qv::setup
