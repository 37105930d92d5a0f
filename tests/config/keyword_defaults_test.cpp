// A keyword's default and choices as both programs take them from its row:
// the default written as a line changes nothing the viewer uses, and every
// choice a row offers is read by the viewer as that choice.
#include <string>
#include <vector>

#include "config/config_records.h"
#include "config/keyword_rows.h"
#include "config/list_fields.h"
#include "config/record_texts.h"
#include "config/value_forms.h"
#include "tests/config/config_test_support.h"

namespace qv::test {
namespace {

// Every value of one keyword the viewer holds, by the keywords' rows.
std::vector<std::string> RecordTexts() {
    std::vector<std::string> Out;
    for (const KeywordRow_T& Row : KeywordRows())
        Out.push_back(
            RecordValueText(Row.Id, {Options, CfgStrings, TaskCfg[0], RunEnv}).value_or("(none)"));
    return Out;
}

class KeywordDefaults : public ConfigTest {};

TEST_F(KeywordDefaults, EachDefaultWrittenAsALineChangesNothingTheViewerUses) {
    const std::string Base = "MAILER_LOG mailer.log\r\n";
    ASSERT_EQ(ReadText(Base), ConfigStatus::Ok);
    const std::vector<std::string> Without = RecordTexts();
    const ConfigIo_T Quiet;
    int Checked = 0;
    for (const KeywordRow_T& Row : KeywordRows()) {
        const std::optional<std::string> Default = DefaultValueText(Row.Id);
        if (!Default || Default->empty()) continue;
        ResetConfiguration();
        const std::string Line = std::string(Row.Keyword) + " " + *Default;
        ASSERT_EQ(ReadConfigFile(Temp.write("with.cfg", Base + Line + "\r\n"), Quiet),
                  ConfigStatus::Ok)
            << Line;
        EXPECT_EQ(RecordTexts(), Without) << Line;
        ++Checked;
    }
    // Every switch and number has one, and the texts not empty at the start.
    EXPECT_GT(Checked, 50);
}

TEST_F(KeywordDefaults, AKeywordLeftNotSetHasTheDefaultTheViewerCompletesItTo) {
    EXPECT_EQ(DefaultValueText(KeywordId::MAX_TASKS), "1");
    EXPECT_EQ(DefaultValueText(KeywordId::SHOW_ALL), "NO");
    EXPECT_EQ(DefaultValueText(KeywordId::DATE_FORMAT), DEFAULT_DATE_FORMAT);
    EXPECT_EQ(DefaultValueText(KeywordId::SAVE_FILE), DEFAULT_SAVE_FILE);
    // Lists and logs have none: their absence is no value a line gives.
    EXPECT_EQ(DefaultValueText(KeywordId::AKA), std::nullopt);
    EXPECT_EQ(DefaultValueText(KeywordId::MAILER_LOG), std::nullopt);
}

TEST_F(KeywordDefaults, EveryChoiceOfARowIsReadByTheViewerAsThatChoice) {
    for (const Choice_T& C : ChoicesOf(KeywordId::MAILER))
        EXPECT_EQ(MailerTypeByName(C.Word), C.Value) << C.Word;
    for (const Choice_T& C : ChoicesOf(KeywordId::BBS))
        EXPECT_EQ(BbsTypeByName(C.Word), C.Value) << C.Word;
    for (const Choice_T& C : ChoicesOf(KeywordId::OLUSER_SHOW_LOG))
        EXPECT_EQ(OnlineUserLogValue(C.Word), C.Value) << C.Word;
    for (const Choice_T& C : ChoicesOf(KeywordId::LANGUAGE)) {
        ResetConfiguration();
        const ConfigIo_T Quiet;
        ASSERT_EQ(ReadConfigFile(Temp.write("lang.cfg", "MAILER_LOG m.log\r\nLANGUAGE " +
                                                            std::string(C.Word) + "\r\n"),
                                 Quiet),
                  ConfigStatus::Ok);
        EXPECT_EQ(RunEnv.German, C.Value != 0) << C.Word;
    }
    for (const Choice_T& C : ChoicesOf(KeywordId::START_APP))
        EXPECT_EQ(StartAppWindowedValue(C.Word), C.Value != 0) << C.Word;
    for (const Choice_T& C : ChoicesOf(KeywordId::FAX_LOG)) {
        const FaxLogFields_T F = ReadFaxLogFields(std::string(C.Word) + ",fax.log,Fax");
        ASSERT_TRUE(F.Kind.has_value()) << C.Word;
        EXPECT_EQ(static_cast<uint8_t>(*F.Kind), C.Value) << C.Word;
    }
    for (const Choice_T& C : ChoicesOf(KeywordId::LOG)) {
        LogListEntry_T Entry;
        ParseLogCutSettings(std::string(C.Word) + ",NO_ARC,1,2,3,4", Entry);
        EXPECT_EQ(static_cast<uint8_t>(Entry.CutStyle), C.Value) << C.Word;
        EXPECT_EQ(CutStyleWord(static_cast<cutstyle_t>(C.Value)), C.Word);
    }
    const FieldRow_T& Archive = RowField(RowOf(KeywordId::MAILER_LOG), 2);
    ASSERT_FALSE(Archive.Choices.empty());
    for (const Choice_T& C : Archive.Choices) {
        CutSettings_T Settings;
        ParseCutSettings(std::string(C.Word) + ",1,2,3,4", Settings);
        EXPECT_EQ(static_cast<uint8_t>(Settings.ArcMode), C.Value) << C.Word;
        EXPECT_EQ(ArcWord(static_cast<arc_t>(C.Value)), C.Word);
    }
}

} // namespace
} // namespace qv::test
