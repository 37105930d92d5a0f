#include "foundation/strings.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Strings, PositionSearchesReturnTheConstantWhenNothingIsFound) {
    EXPECT_EQ(PosFrom("X", "ABC", 1), POS_NOT_FOUND);
    EXPECT_EQ(PosNth("X", "ABC", 1), POS_NOT_FOUND);
    EXPECT_EQ(PosFrom("", "ABC", 1), 0u);
    EXPECT_EQ(PosNth("", "ABC", 0), 0u);
    EXPECT_EQ(PosFrom("B", "ABCB", 1), 2u);
    EXPECT_EQ(PosFrom("B", "ABCB", 3), 4u);
    EXPECT_EQ(PosFrom("B", "ABCB", 5), POS_NOT_FOUND);
    EXPECT_EQ(PosFrom("ABCD", "ABC", 1), POS_NOT_FOUND);
}

TEST(Strings, AMatchAtPosition128IsFound) {
    const std::string Line = std::string(127, '.') + "Connect";
    EXPECT_EQ(PosFrom("Connect", Line, 1), 128u);
    EXPECT_NE(PosFrom("Connect", Line, 1), POS_NOT_FOUND);
    EXPECT_EQ(PosNth("C", Line, 1), 128u);
    EXPECT_EQ(PosNth("C", Line, 0), 128u);
    const std::string Long = std::string(254, ' ') + "X";
    EXPECT_EQ(PosFrom("X", Long, 1), 255u);
}

TEST(Strings, PosNthCountsOverlappingOccurrences) {
    EXPECT_EQ(PosNth("AA", "AAA", 1), 1u);
    EXPECT_EQ(PosNth("AA", "AAA", 2), 2u);
    EXPECT_EQ(PosNth("AA", "AAA", 3), POS_NOT_FOUND);
    EXPECT_EQ(PosNth("AA", "AAA", 0), 2u);
    EXPECT_EQ(PosNth("A", "ABA", 0), 3u);
    EXPECT_EQ(PosNth("A", "ABA", 2), 3u);
}

TEST(Strings, CopiesStayInsideTheText) {
    EXPECT_EQ(CopyFromTo("ABCDEF", 2, 4), "BC");
    EXPECT_EQ(CopyFromTo("ABCDEF", 3, 3), "");
    EXPECT_EQ(CopyFromTo("ABCDEF", 4, 2), "DEF");
    EXPECT_EQ(CopyFromTo("ABCDEF", 5, 99), "EF");
    EXPECT_EQ(CopyFromTo("ABC", 9, 12), "");
    EXPECT_EQ(CopyRaw("ABCDEF", 2, 3), "BCD");
    EXPECT_EQ(CopyRaw("ABC", 2, 10), "BC");
    EXPECT_EQ(CopyClipped("ABC", 4, 1), "");
    EXPECT_EQ(CopyClipped("ABC", 3, 5), "C");
}

TEST(Strings, InsertCharAndFixedArrays) {
    std::string S = "ACD";
    InsertChar('B', S, 2);
    EXPECT_EQ(S, "ABCD");
    InsertChar('E', S, 99);
    EXPECT_EQ(S, "ABCDE");
    InsertChar('0', S, 1, 5);
    EXPECT_EQ(S, "0ABCD");
    const char Field[8] = {'N', 'A', 'M', 'E', 0, 'x', 'y', 'z'};
    EXPECT_EQ(AsciizToStr(Field), "NAME");
    const char Full[3] = {'A', 'B', 'C'};
    EXPECT_EQ(AsciizToStr(Full), "ABC");
    EXPECT_EQ(RepeatChar('-', 3), "---");
    EXPECT_EQ(RepeatChar('-', 0), "");
}

TEST(Strings, TrimmingAndWidths) {
    EXPECT_EQ(TrimLeadingSpaces("  a b "), "a b ");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("\ta "), "\ta"); // only the blank is trimmed
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(PadToWidth("abc", 5, false), "abc  ");
    EXPECT_EQ(PadToWidth("abc", 5, true), "  abc");
    EXPECT_EQ(PadToWidth("abcdef", 3, true), "abc");
    EXPECT_EQ(PadToWidth("abc", 0, true), "abc");
    EXPECT_EQ(FitToWidth("abcdef", 4), "abcd");
    EXPECT_EQ(FitToWidth("ab", 4), "ab  ");
    EXPECT_EQ(FitToWidthKeepEnd("abcdef", 4), "cdef");
    EXPECT_EQ(FitToWidthKeepEnd("ab", 4), "ab  ");
}

TEST(Strings, ViewTrimsReturnAPartOfTheText) {
    const std::string_view Text = "  a b  ";
    EXPECT_EQ(TrimLeadingBlanksView(Text), "a b  ");
    EXPECT_EQ(TrimTrailingBlanksView(Text), "  a b");
    EXPECT_EQ(TrimBlanksView(Text), "a b");
    EXPECT_EQ(TrimBlanksView(Text).data(), Text.data() + 2) << "no copy";
    EXPECT_EQ(TrimBlanksView("\ta\t"), "\ta\t"); // only the blank is trimmed
    EXPECT_EQ(TrimBlanksView("   "), "");
    EXPECT_EQ(StripQuotesView("\"a b\""), "a b");
    EXPECT_EQ(StripQuotesView("\""), "");
}

TEST(Strings, SwitchIsOnForJaOrYesInEitherCase) {
    for (std::string_view On : {"J", "ja", "Y", "yes", "yES "})
        EXPECT_TRUE(IsSwitchOn(On)) << On;
    for (std::string_view Off : {"", "N", "nein", " Y", "1", "\x8e"})
        EXPECT_FALSE(IsSwitchOn(Off)) << Off;
}

TEST(Strings, CaseAndQuotes) {
    EXPECT_EQ(UpCaseAsciiChar('q'), 'Q');
    EXPECT_EQ(UpCaseAsciiChar('\x84'), '\x84');
    EXPECT_EQ(UpCaseAsciiChar('{'), '{');
    EXPECT_EQ(UpCaseAscii("abc XYZ 1\x84\x81"), "ABC XYZ 1\x84\x81"); // national letters untouched
    EXPECT_EQ(StripQuotes("\"a b\""), "a b");
    EXPECT_EQ(StripQuotes("\"a b"), "a b");
    EXPECT_EQ(StripQuotes("a\""), "a");
    EXPECT_EQ(StripQuotes("\""), "");
    EXPECT_EQ(CollapseQuotes("\"\"\"\""), "\"");
    EXPECT_EQ(CollapseQuotes("a\"\"b\"c\"\"\"d"), "a\"b\"c\"d");
}

TEST(Strings, CutTokenSplitsCommaSeparatedValues) {
    std::string S = "  A, B";
    EXPECT_EQ(CutToken(S, ","), "A");
    EXPECT_EQ(S, "B");
    EXPECT_EQ(CutToken(S, ","), "B");
    EXPECT_EQ(S, "");
    S = "A ,B";
    EXPECT_EQ(CutToken(S, ","), "A "); // the token keeps trailing blanks
    S = "key:=  value";
    EXPECT_EQ(CutToken(S, ":="), "key");
    EXPECT_EQ(S, "value");
    S = "A";
    EXPECT_EQ(CutToken(S, ""), "A");
    EXPECT_EQ(S, "");
}

TEST(Strings, TakeFieldStepsThroughAViewAsCutTokenDoes) {
    std::string_view Rest = "  A , B,,C";
    EXPECT_EQ(TakeField(Rest, ','), "A ") << "the field keeps trailing blanks";
    EXPECT_EQ(Rest, "B,,C");
    EXPECT_EQ(TakeField(Rest, ','), "B");
    EXPECT_EQ(TakeField(Rest, ','), "");
    EXPECT_EQ(TakeField(Rest, ','), "C");
    EXPECT_EQ(Rest, "");
    std::string_view Words = "Sat   Mar 14";
    EXPECT_EQ(TakeWord(Words), "Sat");
    EXPECT_EQ(TakeWord(Words), "Mar");
    EXPECT_EQ(Words, "14");
}

TEST(Strings, CutTokenRawKeepsBlanksAndDropsOneSeparatorCharacter) {
    std::string S = " A :=B";
    EXPECT_EQ(CutTokenRaw(S, ":="), " A ");
    EXPECT_EQ(S, "=B");
    S = " A";
    EXPECT_EQ(CutTokenRaw(S, ","), " A");
    EXPECT_EQ(S, "");
}

TEST(Strings, WeekdayMask) {
    EXPECT_TRUE(IsWeekdayMask("+++++--"));
    EXPECT_TRUE(IsWeekdayMask("-------"));
    EXPECT_FALSE(IsWeekdayMask("++++++"));
    EXPECT_FALSE(IsWeekdayMask("+++x+++"));
    EXPECT_FALSE(IsWeekdayMask("++++++++"));
}

} // namespace
} // namespace qv
