// QV_SETUP.DAT as the build makes it: every text number the setup uses
// exists in English and German, and the packed file reads back.
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_reader.h"
#include "config/log_types.h"
#include "foundation/strings.h"
#include "setup/dialogs/setting_dialogs.h"
#include "setup/menus/main_menu.h"
#include "setup/screen/language_module.h"
#include "setup/screen/language_source.h"

namespace qv::setup {
namespace {

// Reads in binary so that the packed file can be compared byte for byte. A file that cannot be
// opened gives an empty string, which the comparison with the packed file then reports. The
// parentheses round the first iterator keep the line from being parsed as a function declaration.
std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

const std::string SourcePath = std::string(QV_SOURCE_DIR) + "/setup/texts/qv_setup_texts.txt";
const std::string BuiltDir = std::string(QV_BINARY_DIR) + "/setup";

// Both ends are included, so Range(56, 56) is the single number 56.
std::vector<int> Range(int From, int To) {
    std::vector<int> R;
    for (int I = From; I <= To; ++I)
        R.push_back(I);
    return R;
}

// Order and duplicates are kept. A number listed twice is merely looked up twice.
std::vector<int> Join(std::initializer_list<std::vector<int>> Parts) {
    std::vector<int> All;
    for (const std::vector<int>& P : Parts)
        All.insert(All.end(), P.begin(), P.end());
    return All;
}

// Help number -> the text numbers of its explanation (the help table of the
// configuration model).
std::vector<int> HelpTextNumbers(int Help) {
    // Most help numbers have one text of their own, for example 13 gives 613. The cases listed
    // here use other numbers, some share them, and several have a text of three lines: 11 and 12
    // both give 117 to 119.
    switch (Help) {
    case 1:
        return {101};
    case 11:
    case 12:
        return {117, 118, 119};
    case 15:
        return {125, 126, 127};
    case 25:
        return {112, 113, 114};
    case 21:
    case 80:
        return {133};
    case 55:
    case 81:
        return {182};
    default:
        return {600 + Help}; // as setup/config/help_texts.h numbers them
    }
}

// The numbers the setup's menus, dialogs, painters and boxes show.
std::vector<int> MainNumbers() {
    // The gaps between the ranges, such as 55 and 57, are numbers this test does not ask for. A
    // text number newly used by the setup has to be added here to be covered.
    std::vector<int> All = Join({
        Range(1, 54), Range(56, 56), Range(58, 99),        // main menu
        Range(250, 256), Range(258, 270), Range(272, 299), // labels, lists, log editor
        Range(300, 336), Range(338, 356),                  // words, keys, questions
        Range(400, 412), Range(414, 426),                  // further menu entries
        Range(427, 456),                                   // search, banner, saving
    });
    // Adds the explanation texts. Help numbers go up to 144, so the default rule reaches text 744.
    for (const int Help : Join({Range(1, 101), Range(110, 129), Range(132, 144)}))
        for (const int N : HelpTextNumbers(Help))
            All.push_back(N);
    return All;
}

// Each module numbers its texts separately, so 1 in this list is a different text from 1 in the
// main menu's list.
std::vector<int> ColourNumbers() {
    return Join({Range(1, 10), Range(20, 49), Range(100, 105), Range(200, 211), Range(234, 238),
                 Range(251, 276), Range(305, 308), Range(310, 329), Range(338, 338)});
}

std::vector<int> CostNumbers() {
    return Join({Range(1, 6), Range(100, 111), Range(200, 206), Range(208, 208), Range(210, 211),
                 Range(213, 223), Range(225, 226), Range(239, 251), Range(300, 323),
                 Range(330, 344)});
}

TEST(LanguageTexts, EveryNumberTheSetupUsesHasBothLanguages) {
    const TextSourceResult_T Parsed = ParseTextSource(ReadAll(SourcePath));
    ASSERT_EQ(Parsed.Error, "");
    // The lists must stand in the order MAIN, COLOR, COST, because K also picks the module in
    // Parsed.Texts and its name in TextModuleNames.
    const std::vector<int> Numbers[3] = {MainNumbers(), ColourNumbers(), CostNumbers()};
    for (size_t K = 0; K < 3; ++K)
        for (const int N : Numbers[K]) {
            const auto Found = Parsed.Texts[K].find(static_cast<uint16_t>(N));
            // This has to be an ASSERT: the next lines read through Found, which must not be the
            // end iterator.
            ASSERT_NE(Found, Parsed.Texts[K].end()) << TextModuleNames[K] << " text " << N;
            EXPECT_TRUE(Found->second.English) << TextModuleNames[K] << " text " << N;
            EXPECT_TRUE(Found->second.German) << TextModuleNames[K] << " text " << N;
        }
}

// Guards against a text source that was edited without building the data file again. The two files
// are compared inside EXPECT_TRUE, so a mismatch prints the short message and not the whole binary
// content.
TEST(LanguageTexts, TheSourcePacksIntoItsBlocks) {
    const TextSourceResult_T Parsed = ParseTextSource(ReadAll(SourcePath));
    const PackResult_T Packed = PackTextModules(Parsed.Texts);
    EXPECT_EQ(Packed.Error, "");
    EXPECT_EQ(Packed.File.size(), TEXT_MODULE_FILE_SIZE);
    // The build's QV_SETUP.DAT beside the program is that file.
    EXPECT_TRUE(ReadAll(BuiltDir + "/QV_SETUP.DAT") == Packed.File)
        << "QV_SETUP.DAT is older than its source";
}

TEST(LanguageTexts, YesAndNoAsTheViewerReadsThem) {
    // The viewer takes a switch as on when it starts with J or Y.
    ASSERT_EQ(LoadTextModule("MAIN", BuiltDir).Status, TextModuleLoad::Loaded);
    for (const TextLanguage L : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(L);
        // With at(0) an empty text throws and fails the test, where indexing would quietly give a
        // zero character.
        const char Yes = GetText(300).at(0);
        const char No = GetText(301).at(0);
        EXPECT_TRUE(Yes == 'Y' || Yes == 'J');
        // A No that began with J or Y would be read by the viewer as a switch that is on.
        EXPECT_FALSE(No == 'Y' || No == 'J');
        // The three buttons answer to different first letters.
        const std::set<char> Firsts{Yes, No, GetText(302).at(0)};
        // A set drops duplicates, so a size of 3 means that the first letters of Yes, No and the
        // third button all differ.
        EXPECT_EQ(Firsts.size(), 3u);
    }
}

TEST(LanguageTexts, EachModuleLoadsFromTheBuiltFile) {
    struct Case {
        const char* Module;
        int Id;
        const char* English;
        const char* German;
    };
    for (const Case& C : {Case{"MAIN", 300, "Yes", "Ja"}, Case{"COLOR", 314, "black", "schwarz"},
                          Case{"COST", 302, "March", "M\x84rz"}}) {
        // A load replaces the module of the round before, so a block is selected again after each
        // one.
        ASSERT_EQ(LoadTextModule(C.Module, BuiltDir).Status, TextModuleLoad::Loaded) << C.Module;
        SelectTextBlock(TextLanguage::English);
        EXPECT_EQ(GetText(C.Id), C.English);
        SelectTextBlock(TextLanguage::German);
        EXPECT_EQ(GetText(C.Id), C.German);
    }
}

// The children of each submenu of the setup's menus, by text number.
const std::vector<std::vector<int>> MainSubmenus{
    {1, 2, 3, 4, 296, 5, 6, 7, 424, 93, 8},
    {9, 10, 11, 12, 417},
    {15, 452, 16, 453, 91, 17, 18, 19, 411},
    {20, 21, 22, 23, 24, 25, 82, 83, 407, 408, 412, 26},
    {50, 51, 52, 53, 54, 26},
    {58, 59, 281, 32, 74, 33, 75, 415, 418},
    {27, 28, 94, 410, 31, 286, 416},
    {419, 29, 30, 72, 95, 73},
    {420, 421, 422, 423},
    {99, 280, 282, 283, 284, 285, 293, 414},
    {290, 287, 64, 76, 291},
    {37, 79},
    {34, 35, 38, 39, 40, 66},
    {68, 69, 67, 409, 70, 71},
    {36, 65, 288, 289, 294, 77, 78, 80, 81, 292},
    {88, 89, 299, 400, 401, 402, 403, 404, 405},
    {297, 56, 60},
    {41, 46, 48, 87, 406, 295, 49},
    {42, 43, 45, 47, 97, 86},
    {298, 61, 44, 84, 85, 90, 96, 98},
    {62, 63},
    {92, 425, 426},
    {319, 320, 321, 322, 323, 324, 325, 427},
};
// The same number may stand in several rows, as 30 and 31 do, because an entry can appear in more
// than one submenu. Only within a row must the hotkeys differ.
const std::vector<std::vector<int>> ColourSubmenus{
    {46, 47, 48, 49},
    Range(1, 10),
    Range(20, 29),
    {24, 29, 30, 31, 32, 33, 36, 37, 38, 39, 40, 45},
    {30, 31, 34, 35},
    {29, 30, 31, 32, 33, 41, 44},
    {30, 31, 32},
    {30, 31, 34, 32},
    {29, 30, 31, 34, 41, 42, 43},
};
const std::vector<std::vector<int>> CostSubmenus{{1, 2, 6, 3, 4, 5}};

// The submenu tables above are written out by hand and have to be kept in step with the menus. For
// every row and language the test takes the letter behind the mark and checks that no other entry
// of the row uses it.
TEST(LanguageTexts, MenuHotkeysAreUniqueInEachSubmenu) {
    struct Set {
        const char* Module;
        const std::vector<std::vector<int>>& Submenus;
    };
    for (const Set& S :
         {Set{"MAIN", MainSubmenus}, Set{"COLOR", ColourSubmenus}, Set{"COST", CostSubmenus}}) {
        ASSERT_EQ(LoadTextModule(S.Module, BuiltDir).Status, TextModuleLoad::Loaded);
        for (const TextLanguage L : {TextLanguage::English, TextLanguage::German}) {
            SelectTextBlock(L);
            for (const std::vector<int>& Menu : S.Submenus) {
                // A fresh set for each submenu and language, since the same letter may be used
                // again in another box.
                std::set<char> Keys;
                for (const int N : Menu) {
                    const std::string Text = GetText(N);
                    const size_t Mark = Text.find('~');
                    // These two checks protect the access to Text[Mark + 1] below: the mark must
                    // exist and must not be the last character.
                    ASSERT_NE(Mark, std::string::npos) << N;
                    ASSERT_LT(Mark + 1, Text.size()) << N;
                    // Case is folded first because the menu ignores it; "~File" and "~find" in one
                    // submenu would both answer to F.
                    const char Key = UpCaseAsciiChar(Text[Mark + 1]);
                    // The menu takes letters and digits as hotkeys, no umlauts.
                    EXPECT_TRUE((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
                        << "text " << N;
                    // insert reports false in second when the letter is already taken, which is
                    // the clash looked for.
                    EXPECT_TRUE(Keys.insert(Key).second)
                        << "hotkey " << Key << " twice, text " << N
                        << (L == TextLanguage::German ? " (German)" : "");
                }
            }
        }
    }
}

// Every entry of the main menu shows whole in its box, in both languages:
// an entry longer than its submenu's width would be cut.
TEST(LanguageTexts, EveryMainMenuEntryFitsTheWidthOfItsBox) {
    ASSERT_EQ(LoadTextModule("MAIN", BuiltDir).Status, TextModuleLoad::Loaded);
    for (const TextLanguage L : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(L);
        // Works as a stack of the boxes that enclose the current row. The root box is at the
        // bottom, and the last element is the box the row is shown in.
        std::vector<int> Widths{MAIN_MENU_WIDTH}; // [d - 1]: the width of depth d
        for (const MainMenuRow_T& Row : MainMenuRows()) {
            // Going back to a shallower depth drops the widths of the submenus left behind. After
            // a submenu at depth 1 the stack has two widths; its children at depth 2 keep both,
            // and the next row at depth 1 cuts it back to the root's.
            Widths.resize(Row.Depth);
            // Separators have no text to measure, but they come after the resize so that the stack
            // follows their depth as well.
            if (Row.Kind == MenuKind::Separator) continue;
            std::string Shown = GetText(Row.Text);
            // The mark only names the hotkey and takes up no column, so it must not count towards
            // the length.
            std::erase(Shown, '~');
            // Weekday rows are measured against 10 columns instead of the full width of their box.
            const int Width = Row.Weekday ? 10 : Widths.back();
            EXPECT_LE(static_cast<int>(Shown.size()), Width)
                << Shown << (L == TextLanguage::German ? " (German)" : "");
            // Pushed after the check because a submenu's own entry is shown in the parent box; the
            // new width applies to the rows below it.
            if (Row.Kind == MenuKind::Submenu) Widths.push_back(Row.Width);
        }
    }
}

// The mailer and BBS submenus offer their rows' choices, one entry for each,
// and the viewer's reader knows every code of them.
TEST(LanguageTexts, TheMailerAndBbsSubmenusOfferOnlyCodesTheViewerKnows) {
    ASSERT_EQ(LoadTextModule("MAIN", BuiltDir).Status, TextModuleLoad::Loaded);
    SelectTextBlock(TextLanguage::English);
    MainMenuChoices_T Choices;
    // Filling Choices is a side effect of building the menu. The tree stays in a variable to the
    // end of the test because Choices holds just pointers.
    const MenuTree Tree = BuildMainMenu(Choices);
    // Both pointers are followed below, so a null one has to end the test here.
    ASSERT_NE(Choices.Mailer, nullptr);
    ASSERT_NE(Choices.Bbs, nullptr);
    // Equal counts mean that no choice lacks its menu entry and that the submenu has no additional
    // ones.
    EXPECT_EQ(ChoicesOf(KeywordId::MAILER).size(), Choices.Mailer->Count());
    EXPECT_EQ(ChoicesOf(KeywordId::BBS).size(), Choices.Bbs->Count());
    // The setup writes these words and the viewer's reader has to understand them; a word it does
    // not know would come back as UNKNOWN_LOG_TYPE.
    for (const Choice_T& Code : ChoicesOf(KeywordId::MAILER))
        EXPECT_NE(MailerTypeByName(Code.Word), UNKNOWN_LOG_TYPE) << Code.Word;
    for (const Choice_T& Code : ChoicesOf(KeywordId::BBS))
        EXPECT_NE(BbsTypeByName(Code.Word), UNKNOWN_LOG_TYPE) << Code.Word;
}

} // namespace
} // namespace qv::setup
