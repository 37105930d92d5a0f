// The writer's help blocks, yes/no words and the lines of COLOR areas.
#include "setup/config/config_write.h"
#include "setup/config/keyword_table.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

using namespace qv::setup;

// A comment line as written: no blanks carried to column 80.
std::string Help(std::string_view Text) {
    // The ";;" itself is never trimmed, so Help("") gives ";;". Expected texts below can therefore
    // keep the blank at which the wrap falls.
    std::string Line = ";;" + std::string(Text);
    while (Line.size() > 2 && Line.back() == ' ')
        Line.pop_back();
    return Line;
}

TEST(HelpBlock, EmptyTextsGiveOneBlankCommentLine) {
    EXPECT_EQ(HelpBlock("", "", ""), (std::vector<std::string>{"", Help("")}));
}

TEST(HelpBlock, TextIsWrappedAtBlanksAndHyphens) {
    // Up to its hyphen the text is 70 + 1 + 11 = 82 characters, too long for one line, so the
    // break goes back to the blank. The remaining 18 characters fit on one line, and their hyphen
    // breaks nothing.
    const std::string Words = std::string(70, 'a') + " bbbbbbbbbb-cccc dd";
    EXPECT_EQ(HelpBlock(Words, "", ""),
              (std::vector<std::string>{"", Help(std::string(70, 'a') + " "),
                                        Help("bbbbbbbbbb-cccc dd")}));
    // With no blank to break at, the hyphen is the only place. It stays at the end of the first
    // line, where a blank would be trimmed.
    const std::string Hyphen = std::string(75, 'a') + "-bbbbbbbb";
    EXPECT_EQ(HelpBlock(Hyphen, "", ""),
              (std::vector<std::string>{"", Help(std::string(75, 'a') + "-"), Help("bbbbbbbb")}));
}

TEST(HelpBlock, ATildeForcesABreakAfterTheFollowingCharacter) {
    // The tilde is dropped and the blank after it still belongs to the first line, so "Second"
    // starts without a leading blank.
    EXPECT_EQ(HelpBlock("First line.~ Second", "", ""),
              (std::vector<std::string>{"", Help("First line.  "), Help("Second")}));
}

TEST(HelpBlock, TheThreeTextsAreJoinedAndCutAfterElevenLines) {
    // The texts are joined with nothing between them; the blanks seen here come from "One " and
    // "two ".
    EXPECT_EQ(HelpBlock("One ", "two ", "three"),
              (std::vector<std::string>{"", Help("One two three")}));
    // Two words would need 141 characters, so each takes a line of its own and the twenty exceed
    // the limit.
    std::string Long;
    for (int I = 0; I < 20; ++I)
        Long += std::string(70, 'x') + " ";
    const std::vector<std::string> Block = HelpBlock(Long, "", "");
    EXPECT_EQ(Block.size(), 1 + MAX_HELP_LINES);
    // Index 0 is the empty line before the help. Each other line is ";;" plus 70 letters, its
    // trailing blank gone.
    for (size_t I = 1; I < Block.size(); ++I)
        EXPECT_EQ(Block[I].size(), 72u);
}

TEST(YesNo, TheModuleWordsUpperCasedAndAlwaysReadableByTheViewer) {
    const TextLookup German = [](int N) { return N == TEXT_YES ? "Ja" : "Nein"; };
    EXPECT_EQ(YesNo(true, German), "JA");
    EXPECT_EQ(YesNo(false, German), "NEIN");
    const TextLookup Missing = [](int) { return std::string(); };
    EXPECT_EQ(YesNo(true, Missing), "YES");
    EXPECT_EQ(YesNo(false, Missing), "NO");
    // A word that is present but unsuitable falls back as a missing one does: "Yo" for no starts
    // like a yes.
    const TextLookup Wrong = [](int N) { return N == TEXT_YES ? "Oui" : "Yo"; };
    EXPECT_EQ(YesNo(true, Wrong), "YES");
    EXPECT_EQ(YesNo(false, Wrong), "NO");
}

TEST(FileHeader, NamesTheProgramsOwnVersion) {
    const std::vector<std::string> Header = FileHeader();
    ASSERT_GE(Header.size(), 2u);
    EXPECT_EQ(Header[1], ";;Created by Quorvel-Setup for " + std::string(DEFAULT_PROGRAM_TITLE));
}

TEST(KeyBlock, AKeywordBlockIsHelpLinesAndAnEmptyLine) {
    SetupConfig_T C;
    SetDefaults(C, true);
    const TextLookup None = [](int) { return std::string(); };
    EXPECT_EQ(KeyBlock(C, {0, KeywordIndex("SYSOP")}, None),
              (std::vector<std::string>{"", Help(""), "SYSOP Joe Sysop", ""}));
    // An emptied list still gets its help and closing empty line.
    C.BbsSubst.clear();
    EXPECT_EQ(KeyBlock(C, {0, kw::BBS_SUBST}, None), (std::vector<std::string>{"", Help(""), ""}));
    C.FaxLogKind = 0;
    // The internal kind reads no log file; a path it names is still offered
    // by SHOW_ALL, so it is written when there is one.
    EXPECT_EQ(KeyLines(C, {0, kw::FAX_LOG}, None).back().back(),
              "FAX_LOG internal,E:\\FAXE\\BGFAX.LOG,Bgfax-logfile");
    // Without path and title no trailing commas are left behind.
    C.FaxLogPath.clear();
    C.FaxLogTitle.clear();
    EXPECT_EQ(KeyLines(C, {0, kw::FAX_LOG}, None).back().back(), "FAX_LOG internal");
}

TEST(KeyBlock, ColourAreasLineUpTheirNames) {
    SetupConfig_T C;
    SetDefaults(C, true);
    // A colour area has no help lines. Names are padded to the longest in their area: BACK gets
    // four blanks to line up with COUNTER.
    const std::vector<std::string> Desktop = KeyBlock(C, {1, 0}, {});
    EXPECT_EQ(Desktop.front(), "COLOR DESKTOP BACK    LGRAY BLUE");
    EXPECT_EQ(Desktop[6], "COLOR DESKTOP COUNTER BLUE LGRAY");
    EXPECT_EQ(Desktop.back(), "");
    EXPECT_EQ(KeyBlock(C, {1, 1}, {}).front(), "COLOR MAIN TIME   GREEN BLACK");
    EXPECT_EQ(KeyBlock(C, {1, 9}, {})[6], "COLOR FIND HIGHLIGHT LCYAN BLACK");
}

TEST(KeyLines, EmptiedListEntriesGiveNoLine) {
    SetupConfig_T C;
    SetDefaults(C, true);
    C.Aka = {"2:240/1", " ", "2:240/2"};
    C.HideLine = {{"", 1}, {"x", 1}};
    const TextLookup None;
    const EntryLines Aka = KeyLines(C, {0, kw::AKA}, None);
    // Each entry keeps its slot, so indexes still match the list; KeyBlock then skips the empty
    // ones.
    ASSERT_EQ(Aka.size(), 3u);
    EXPECT_TRUE(Aka[1].empty());
    EXPECT_EQ(KeyBlock(C, {0, kw::AKA}, None),
              (std::vector<std::string>{"", Help(""), "AKA 2:240/1", "AKA 2:240/2", ""}));
    EXPECT_EQ(KeyBlock(C, {0, kw::HIDE_LINE}, None),
              (std::vector<std::string>{"", Help(""), "HIDE_LINE x,1", ""}));
}

} // namespace
} // namespace qv::test
