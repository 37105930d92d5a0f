#include "config/highlight_rules.h"

#include <gtest/gtest.h>

#include "platform/console.h"

#include <string>

namespace qv {
namespace {

class HighlightRulesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHighlightRules(); }
    void TearDown() override { ResetHighlightRules(); }

    // Visibility of one line with the empty-line folding reset first.
    static bool Visible(std::string_view Line) {
        LastShownLineEmpty = 0;
        return IsLineVisible(Line, true);
    }
};

TEST_F(HighlightRulesTest, HideRulesByColumnAndCase) {
    ParseHideLineRule("Rescan,1");
    EXPECT_FALSE(Visible("Rescan of outbound"));
    EXPECT_FALSE(Visible("RESCAN of outbound"));
    EXPECT_TRUE(Visible(" Rescan of outbound"));

    ResetHighlightRules();
    ParseHideLineRule("Rescan,1,+");
    EXPECT_FALSE(Visible("Rescan of outbound"));
    EXPECT_TRUE(Visible("RESCAN of outbound"));

    ResetHighlightRules();
    ParseHideLineRule("Rescan,0");
    EXPECT_FALSE(Visible("+ 12:00 Rescan"));
    ResetHighlightRules();
    ParseHideLineRule("\"Rescan\",x"); // not a number: anywhere
    EXPECT_FALSE(Visible("+ 12:00 rescan"));
    EXPECT_TRUE(IsLineVisible("+ 12:00 rescan", false));
}

TEST_F(HighlightRulesTest, HideRuleAtAColumnPastTheLineEnd) {
    ParseHideLineRule("abc,9");
    EXPECT_TRUE(Visible("12345"));
    EXPECT_FALSE(Visible("12345678abc"));
}

TEST_F(HighlightRulesTest, EmptyRuleTextsAreIgnored) {
    ParseHideLineRule(",1");
    ParseHideLineRule("\"\",0");
    ParseHighlightRule(",WHITE,RED");
    ParseHighlightLineRule("");
    ParseHighlightIfRule("\"\",YELLOW");
    EXPECT_EQ(GetHideLineCount(), 0);
    EXPECT_TRUE(HighlightRules.empty());
    EXPECT_TRUE(HighlightLineRules.empty());
    EXPECT_EQ(GetHighlightIfCount(), 0);
    EXPECT_TRUE(Visible("any line"));
}

TEST_F(HighlightRulesTest, EmptyLinesFoldIntoOne) {
    LastShownLineEmpty = 0;
    EXPECT_TRUE(IsLineVisible("text", false));
    EXPECT_TRUE(IsLineVisible("", false));
    EXPECT_FALSE(IsLineVisible("", false));
    EXPECT_FALSE(IsLineVisible("", true));
    EXPECT_TRUE(IsLineVisible("more", true));
    EXPECT_TRUE(IsLineVisible("", true));
}

TEST_F(HighlightRulesTest, LaterLineRuleWinsColourByColour) {
    ParseHighlightLineRule("Session,0,YELLOW,BLUE");
    ParseHighlightLineRule("Sess,1,LRED,255");
    TextColors_T C{7, 0};
    ApplyHighlightLineColors("Session with 1:2/3", C);
    EXPECT_EQ(C, (TextColors_T{12, 1}));

    C = {7, 0};
    ApplyHighlightLineColors("No match here", C);
    EXPECT_EQ(C, (TextColors_T{7, 0}));
}

TEST_F(HighlightRulesTest, WordRuleColoursOnlyTheFirstOccurrence) {
    ParseHighlightRule("CPS,LGREEN,BLACK");
    const std::string Line = "Sent 1000 cps, received 900 CPS";
    TextColors_T C{7, 0};
    auto Spans = FindHighlightWords(Line, 1, C);
    ASSERT_EQ(Spans.size(), 1u);
    EXPECT_EQ(Spans[0].ScreenColumn, 4 + 10);
    EXPECT_EQ(Spans[0].Text, "cps"); // the line's own characters
    EXPECT_EQ(Spans[0].Colors, (TextColors_T{10, 0}));
}

TEST_F(HighlightRulesTest, WordRuleClippedToTheVisiblePart) {
    ParseHighlightRule("ABCDEF,WHITE");
    const std::string Line = "xxABCDEFyy";
    TextColors_T C{7, 0};
    // Shown from character 5: the match starts left of it, drawn from column 4.
    auto Spans = FindHighlightWords(Line, 5, C);
    ASSERT_EQ(Spans.size(), 1u);
    EXPECT_EQ(Spans[0].ScreenColumn, 4);
    EXPECT_EQ(Spans[0].Text, "CDEF");
    EXPECT_EQ(Spans[0].Colors, (TextColors_T{15, 0}));
    EXPECT_TRUE(FindHighlightWords(Line, 9, C).empty());

    // At the right edge only what fits.
    const std::string Long = std::string(70, '.') + "ABCDEF";
    Spans = FindHighlightWords(Long, 1, C);
    ASSERT_EQ(Spans.size(), 1u);
    EXPECT_EQ(Spans[0].ScreenColumn, 74);
    EXPECT_EQ(Spans[0].Text, "ABCD");
    EXPECT_TRUE(FindHighlightWords(std::string(80, '.') + "ABCDEF", 1, C).empty());
}

TEST_F(HighlightRulesTest, FiftyRulesPerTable) {
    for (int I = 0; I < 51; ++I)
        ParseHighlightRule("word" + std::to_string(I) + ",WHITE");
    EXPECT_EQ(HighlightRules.size(), MAX_HIGHLIGHT_RULES);
    EXPECT_EQ(HighlightRules.back().Text, "WORD49");
}

TEST_F(HighlightRulesTest, SessionRuleIsTheLastMatching) {
    ParseHighlightIfRule("password,LRED,BLACK");
    ParseHighlightIfRule("1:2/3,YELLOW");
    ParseHighlightIfRule("nomatch,GREEN");
    uint8_t Index = 0;
    FindHighlightIfRule("Bad password from 1:2/3", Index);
    EXPECT_EQ(Index, 2);
    FindHighlightIfRule("Nothing", Index);
    EXPECT_EQ(Index, 2);

    TextColors_T C{7, 1};
    ApplyHighlightIfColors(2, C);
    EXPECT_EQ(C, (TextColors_T{14, 1}));
    ApplyHighlightIfColors(0, C);
    ApplyHighlightIfColors(9, C);
    EXPECT_EQ(C, (TextColors_T{14, 1}));
}

TEST_F(HighlightRulesTest, DrawnOverTheRowOnTheConsole) {
    console::OpenHeadless(25, 80);
    ParseHighlightRule("cps,YELLOW,BLUE");
    ParseHighlightRule("nothere,GREEN");
    ParseHighlightRule("Sent,LRED");
    const std::string Line = "Sent 1000 cps";
    console::TextAttr = 0x07;
    console::WriteAt(4, 6, Line, 0x07);
    console::GotoXY(1, 6);
    DrawHighlightWords(Line, 1);
    const auto& Cells = console::Cells();
    EXPECT_EQ(Cells.At(14, 6).Char, 'c');
    EXPECT_EQ(Cells.At(14, 6).Attr, 0x1E);
    EXPECT_EQ(Cells.At(16, 6).Attr, 0x1E);
    EXPECT_EQ(Cells.At(13, 6).Attr, 0x07);
    // The later rule keeps the background of the one before it.
    EXPECT_EQ(Cells.At(4, 6).Attr, 0x1C);
    EXPECT_EQ(console::TextAttr, 0x1C);

    ParseHighlightLineRule("1000,0,WHITE,RED");
    console::TextAttr = 0x07;
    ApplyHighlightLineColors(Line);
    EXPECT_EQ(console::TextAttr, 0x4F);
    ParseHighlightIfRule("Sent,LGREEN");
    ApplyHighlightIfColors(1);
    EXPECT_EQ(console::TextAttr, 0x4A);
    console::Close();
}

} // namespace
} // namespace qv
