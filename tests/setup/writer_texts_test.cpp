// The writer with the texts of the built QV_SETUP.DAT: every help text a
// keyword's block names exists in both languages, and the words for yes and
// no read as the viewer expects.
#include "setup/config/config_write.h"
#include "setup/config/help_texts.h"
#include "setup/config/keyword_table.h"
#include "setup/screen/language_module.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace qv::setup;

// Each test gets the text module loaded afresh. A failed load ends SetUp with a fatal assertion,
// so the test body does not run, while TearDown still does. Tests choose the language themselves
// with SelectTextBlock before they read a text.
class WriterTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        InitTextUnit();
        ASSERT_EQ(LoadTextModule("MAIN", std::string(QV_BINARY_DIR) + "/setup").Status,
                  TextModuleLoad::Loaded);
    }
    void TearDown() override { FreeTextModule(); }
    // Calls GetText at each lookup and keeps no text, so the same Texts gives English or German
    // words depending on the block selected last.
    const TextLookup Texts = [](int Number) { return GetText(Number); };
};

TEST_F(WriterTexts, EveryKeywordsHelpTextExistsInBothLanguages) {
    for (TextLanguage Language : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(Language);
        for (const KeywordEntry_T& Entry : KeywordTable()) {
            if (Entry.Kind != KIND_MAIN) continue;
            const HelpRow_T& Row = HelpTexts()[Entry.HelpNo];
            for (uint16_t Number : Row) {
                // A zero in the row stands for no text, so only the other numbers must lead to
                // one.
                if (Number != 0) {
                    EXPECT_FALSE(GetText(Number).empty()) << Entry.Keyword << " " << Number;
                }
            }
        }
    }
}

TEST_F(WriterTexts, YesAndNoAreTheModulesWordsAndReadRightByTheViewer) {
    SelectTextBlock(TextLanguage::English);
    EXPECT_EQ(YesNo(true, Texts), "YES");
    EXPECT_EQ(YesNo(false, Texts), "NO");
    SelectTextBlock(TextLanguage::German);
    EXPECT_EQ(YesNo(true, Texts), "JA");
    EXPECT_EQ(YesNo(false, Texts), "NEIN");
}

TEST_F(WriterTexts, AHelpBlockIsCommentLinesOfAtMostEightyCharacters) {
    SelectTextBlock(TextLanguage::German);
    SetupConfig_T Config;
    SetDefaults(Config, true);
    const std::vector<std::string> Block = KeyBlock(Config, {0, kw::LOG}, Texts);
    ASSERT_GE(Block.size(), 4u);
    EXPECT_EQ(Block.front(), "");
    // Starts after the empty first line and leaves out the last four lines, which are not held to
    // the comment form: with 10 lines, 1 to 5 are checked. Adding 4 to I, not taking it from
    // size(), keeps the unsigned arithmetic from wrapping.
    for (size_t I = 1; I + 4 < Block.size(); ++I) {
        EXPECT_LE(Block[I].size(), 80u) << Block[I];
        EXPECT_EQ(Block[I].rfind(";;", 0), 0u);
    }
}

// Splits at blanks only. The blank added at the end flushes the last word, and a run of blanks
// gives no empty words: "ab  cd" becomes "ab" and "cd".
std::vector<std::string> Words(std::string_view Text) {
    std::vector<std::string> Out;
    std::string Word;
    for (const char Ch : std::string(Text) + " ") {
        if (Ch != ' ') {
            Word += Ch;
        } else if (!Word.empty()) {
            Out.push_back(Word);
            Word.clear();
        }
    }
    return Out;
}

// Every keyword's comment in both languages: its words as the texts have
// them (no word split by a forced break, no parameter marker left unfilled)
// and no line carrying blanks to column 80.
TEST_F(WriterTexts, EveryHelpCommentKeepsItsWordsWholeAndEndsItsLinesAtTheText) {
    SetTextParams("", "", "", "");
    for (const TextLanguage Language : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(Language);
        for (const KeywordEntry_T& Entry : KeywordTable()) {
            if (Entry.Kind != KIND_MAIN) continue;
            const HelpRow_T& Row = HelpTexts()[Entry.HelpNo];
            std::string Joined;
            for (const uint16_t Number : Row)
                Joined += GetText(Number);
            // The comment must come out without the '~' characters of the raw texts; one left in
            // the block would make the word lists differ.
            std::erase(Joined, '~');
            const std::vector<std::string> Block =
                HelpBlock(GetText(Row[0]), GetText(Row[1]), GetText(Row[2]));
            std::string Written;
            for (const std::string& Line : Block) {
                if (Line.empty()) continue;
                EXPECT_NE(Line.back(), ' ') << Entry.Keyword << ": " << Line;
                // Drops the two leading comment characters; the added blank keeps the last word of
                // a line apart from the first of the next. A word broken over two lines therefore
                // counts as two and fails the comparison with Joined.
                Written += Line.substr(2) + " ";
            }
            EXPECT_EQ(Words(Written), Words(Joined)) << Entry.Keyword;
            // Only a '%' followed by 1 to 4 is a marker, so "50% of" passes and "%2" fails. The
            // length test covers a '%' at the very end.
            for (size_t At = Written.find('%'); At != std::string::npos;
                 At = Written.find('%', At + 1))
                EXPECT_FALSE(At + 1 < Written.size() && Written[At + 1] >= '1' &&
                             Written[At + 1] <= '4')
                    << Entry.Keyword << ": " << Written;
        }
    }
}

// HIDE_SMALL_ERRORS YES hides small errors; the comment says so.
TEST_F(WriterTexts, TheHideSmallErrorsCommentSaysWhatYesDoes) {
    SelectTextBlock(TextLanguage::English);
    const HelpRow_T& Row =
        HelpTexts()[KeywordTable()[static_cast<size_t>(KeywordIndex("HIDE_SMALL_ERRORS"))].HelpNo];
    EXPECT_NE(GetText(Row[0]).find("hidden (HIDE_SMALL_ERRORS YES)"), std::string::npos)
        << GetText(Row[0]);
}

} // namespace
} // namespace qv::test
