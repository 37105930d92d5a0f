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

class WriterTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        InitTextUnit();
        ASSERT_EQ(LoadTextModule("MAIN", std::string(QV_BINARY_DIR) + "/setup").Status,
                  TextModuleLoad::Loaded);
    }
    void TearDown() override { FreeTextModule(); }
    const TextLookup Texts = [](int Number) { return GetText(Number); };
};

TEST_F(WriterTexts, EveryKeywordsHelpTextExistsInBothLanguages) {
    for (TextLanguage Language : {TextLanguage::English, TextLanguage::German}) {
        SelectTextBlock(Language);
        for (const KeywordEntry_T& Entry : KeywordTable()) {
            if (Entry.Kind != KIND_MAIN) continue;
            const HelpRow_T& Row = HelpTexts()[Entry.HelpNo];
            for (uint16_t Number : Row) {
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

TEST_F(WriterTexts, AHelpBlockIsCommentLinesOfEightyCharacters) {
    SelectTextBlock(TextLanguage::German);
    SetupConfig_T Config;
    SetDefaults(Config, true);
    const std::vector<std::string> Block = KeyBlock(Config, {0, kw::LOG}, Texts);
    ASSERT_GE(Block.size(), 4u);
    EXPECT_EQ(Block.front(), "");
    for (size_t I = 1; I + 4 < Block.size(); ++I) {
        EXPECT_EQ(Block[I].size(), 80u) << Block[I];
        EXPECT_EQ(Block[I].rfind(";;", 0), 0u);
    }
}

} // namespace
} // namespace qv::test
