// The configuration record's defaults, the keyword and help tables, and the
// menu choice positions.
#include "setup/config/config_fields.h"
#include "setup/config/help_texts.h"
#include "setup/config/keyword_table.h"
#include "setup/config/setup_config.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace qv::setup;

TEST(SetupDefaults, TheCostDefaultsHoldTheWholeTariff) {
    SetupConfig_T C;
    SetDefaults(C, true);
    EXPECT_EQ(C.CostZone.size(), 51u);
    EXPECT_EQ(C.CostNodes.size(), 6u);
    EXPECT_EQ(C.CostHoliday.size(), 5u);
    EXPECT_EQ(C.CostUnit, "0.12");
    EXPECT_EQ(C.CostCurrency, "DM");
    EXPECT_EQ(C.CostZone[0], (SetupCostZone_T{1, "00:00", "05:00", 240, 128, "", 1, "City"}));
    // Index 50 is the last of the 51 rows. Checked together with row 0, it catches a table that
    // kept its size but has other rows at its ends.
    EXPECT_EQ(C.CostZone[50].Zone, 10);
    EXPECT_EQ(C.CostZone[50].UnitSeconds, 2);
    // Comparing the zones as a list pins the order of the nodes as well as their number. Zones 3
    // and 4 each occur twice, so a zone does not identify one node.
    std::vector<uint8_t> Zones;
    for (const CostNode_T& Node : C.CostNodes)
        Zones.push_back(Node.Zone);
    EXPECT_EQ(Zones, (std::vector<uint8_t>{3, 2, 3, 4, 4, 1}));
}

TEST(SetupDefaults, LanguageIsSetOnlyWhenAsked) {
    SetupConfig_T C;
    // Both fields start with values unlike the defaults, so a field left alone can be told from
    // one that was reset.
    C.Language = "Deutsch";
    C.Sysop = "Someone";
    SetDefaults(C, false);
    EXPECT_EQ(C.Language, "Deutsch");
    EXPECT_EQ(C.Sysop, "Joe Sysop");
    SetDefaults(C, true);
    EXPECT_EQ(C.Language, "ENGLISH");
}

TEST(SetupDefaults, ListsAndTheirSizes) {
    SetupConfig_T C;
    SetDefaults(C, true);
    EXPECT_EQ(C.Aka.size(), 2u);
    EXPECT_EQ(C.Aka[0], C.PktAka);
    EXPECT_EQ(C.Log.size(), 3u);
    EXPECT_EQ(C.HighlightLine.size(), 3u);
    EXPECT_EQ(C.Highlight.size(), 2u);
    EXPECT_TRUE(C.BbsSubst.empty());
    EXPECT_EQ(C.ReportTo.size(), 2u);
    EXPECT_EQ(C.PktPassword, "plomby");
    // Colors is indexed as one flat run: First is the offset where an area begins, and + 6 reaches
    // the seventh entry from there.
    EXPECT_EQ(C.Colors[ColorAreas()[1].First], 0x02);     // MAIN TIME
    EXPECT_EQ(C.Colors[ColorAreas()[9].First + 6], 0x0B); // FIND HIGHLIGHT
}

TEST(SetupChoices, MailerBbsAndLanguagePositions) {
    SetupConfig_T C;
    // Mailer codes match in their exact case: MD gives 1, but md falls to 12, the position that
    // also takes unknown codes such as XYZ.
    const std::pair<const char*, int> Mailers[] = {{"MD", 1},   {"BINK", 3}, {"UUPC", 11},
                                                   {"SG", 12},  {"MSD", 12}, {"SD", 12},
                                                   {"XYZ", 12}, {"md", 12}};
    for (const auto& [Code, Choice] : Mailers) {
        C.Mailer = Code;
        EXPECT_EQ(MailerChoice(C), Choice) << Code;
    }
    // As the viewer reads the code: the first four letters, in any case.
    const std::pair<const char*, int> Bbses[] = {
        {"RA", 1}, {"ra", 1},  {"MAX", 2}, {"PRO", 3},  {"SB", 4},  {"CC", 5},   {"PCB", 6},
        {"SG", 7}, {"ELE", 8}, {"BSD", 9}, {"RAX", 10}, {"SD", 10}, {"WWIV", 10}};
    // The code must match as a whole: ra counts as RA and gives 1, while RAX does not and lands on
    // 10 with the unmatched codes.
    for (const auto& [Code, Choice] : Bbses) {
        C.Bbs = Code;
        EXPECT_EQ(BbsChoice(C), Choice) << Code;
    }
    // Language positions start at 0, and an unknown name gets the same position as English.
    C.Language = "Deutsch";
    EXPECT_EQ(LanguageChoice(C), 0);
    C.Language = "german";
    EXPECT_EQ(LanguageChoice(C), 0);
    C.Language = "English";
    EXPECT_EQ(LanguageChoice(C), 1);
    C.Language = "Klingon";
    EXPECT_EQ(LanguageChoice(C), 1);
}

TEST(KeywordTable, EveryMainKeywordHasAValueFormAndTheIndexFindsIt) {
    const int Special[] = {kw::AKA,        kw::BBS_LOG,          kw::BBS_SUBST,
                           kw::FAX_CALLER, kw::FAX_LOG,          kw::HIDE_LINE,
                           kw::LOG,        kw::MAILER_LOG,       kw::REPORT_TO,
                           kw::START_APP,  kw::REPLACE_IN_FAXNR, kw::EXT_MAILER};
    for (size_t I = 0; I < KEYWORD_COUNT; ++I) {
        const KeywordEntry_T& Entry = KeywordTable()[I];
        // Looking each name up again also proves the names unique: the second of two equal names
        // would get the index of the first, or the first that of the second.
        EXPECT_EQ(KeywordIndex(Entry.Keyword), static_cast<int>(I));
        const bool IsSpecial = std::find(std::begin(Special), std::end(Special),
                                         static_cast<int>(I)) != std::end(Special);
        if (I < MAIN_KEYWORD_COUNT) {
            // The two flags must differ, so a main keyword has either a simple field or a place in
            // Special, not both and not neither. A new main keyword without a simple field must be
            // added to Special.
            EXPECT_NE(SimpleField(static_cast<int>(I)) != nullptr, IsSpecial) << Entry.Keyword;
        }
        EXPECT_LT(Entry.HelpNo, HELP_NUMBERS);
    }
    EXPECT_EQ(KeywordIndex("pkt_password"), kw::PKT_PASSWORD);
    EXPECT_EQ(KeywordIndex("COLOR"), -1);
}

TEST(KeywordTable, ThePacketPasswordIsASecretShownMasked) {
    EXPECT_TRUE(IsSecretKeyword(kw::PKT_PASSWORD));
    EXPECT_FALSE(IsSecretKeyword(KeywordIndex("SYSOP")));
    // One star stands for each character, so the length of the value stays visible: six letters
    // give six stars.
    EXPECT_EQ(MaskedValue("plomby"), "******");
    EXPECT_EQ(MaskedValue(""), "");
    EXPECT_EQ(MaskedLine("PKT_PASSWORD  plomby"), "PKT_PASSWORD  ******");
    // Only the value is replaced; leading blanks, the spacing and the keyword's own case are kept.
    EXPECT_EQ(MaskedLine("  pkt_password x"), "  pkt_password *");
    EXPECT_EQ(MaskedLine("PKT_PASSWORD "), "PKT_PASSWORD ");
    EXPECT_EQ(MaskedLine("SYSOP Joe"), "SYSOP Joe");
    EXPECT_EQ(MaskedLine("; PKT_PASSWORD x"), "; PKT_PASSWORD x");
}

TEST(HelpTexts, TheFixedRowsAndTheRest) {
    const auto& Rows = HelpTexts();
    EXPECT_EQ(Rows[1], (HelpRow_T{101, 0, 0}));
    EXPECT_EQ(Rows[11], (HelpRow_T{117, 118, 119}));
    // Two help numbers may share one set of texts, so a change to row 11 must be made in row 12
    // too.
    EXPECT_EQ(Rows[12], Rows[11]);
    EXPECT_EQ(Rows[15], (HelpRow_T{125, 126, 127}));
    EXPECT_EQ(Rows[25], (HelpRow_T{112, 113, 114}));
    EXPECT_EQ(Rows[80], (HelpRow_T{133, 0, 0}));
    EXPECT_EQ(Rows[81], (HelpRow_T{182, 0, 0}));
    EXPECT_EQ(Rows[130], (HelpRow_T{0, 0, 0}));
    EXPECT_EQ(Rows[105], (HelpRow_T{0, 0, 0}));
    EXPECT_EQ(Rows[3], (HelpRow_T{603, 0, 0}));
}

} // namespace
} // namespace qv::test
