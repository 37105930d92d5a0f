#include "foundation/national_case.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

char B(int Code) {
    return static_cast<char>(Code);
}

TEST(NationalCase, UpperAndLowerCaseOfSingleCharacters) {
    struct Case {
        int In, Up, Low;
    };
    const Case Cases[] = {
        {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'}, {'0', '0', '0'},
        {132, 142, 132}, // ä -> Ä
        {130, 69, 130},  // é -> E (no capital of its own)
        {144, 144, 130}, // É -> é
        {129, 154, 129}, // ü -> Ü; ü has no lower case to change to
        {154, 154, 129}, {164, 165, 164}, {165, 165, 164}, {135, 128, 135}, {128, 128, 135},
        {127, 127, 127}, {166, 166, 166}, {255, 255, 255}, {0, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.In);
        EXPECT_EQ(UpCaseNational(B(C.In)), B(C.Up));
        EXPECT_EQ(LoCaseNational(B(C.In)), B(C.Low));
    }
}

TEST(NationalCase, WholeStrings) {
    EXPECT_EQ(UpCaseStrNational("M\x81nchen caf\x82"), "M\x9aNCHEN CAFE");
    EXPECT_EQ(LoCaseStrNational("\x8e"
                                "BC"),
              "\x84"
              "bc");
    EXPECT_EQ(UpCaseStrNational(""), "");
}

TEST(NationalCase, SkipTableOfAbcab) {
    SkipTable_T T;
    BuildSkipTable("abcab", T);
    EXPECT_EQ(T['a'], 1u);
    EXPECT_EQ(T['b'], 3u);
    EXPECT_EQ(T['c'], 2u);
    EXPECT_EQ(T['x'], 5u);
    EXPECT_EQ(T[0], 5u);
}

int64_t Find(std::string_view Buffer, std::string_view Text) {
    SkipTable_T T;
    BuildSkipTable(Text, T);
    return SearchBuffer(Buffer, T, Text);
}

TEST(NationalCase, SearchBuffer) {
    struct Case {
        std::string_view Buffer, Text;
        int64_t Expected;
    };
    const Case Cases[] = {
        {"xxabcabyy", "abcab", 2},
        {"abcab", "abcab", 0},
        {"abca", "abcab", SEARCH_NOT_FOUND}, // text longer than the buffer
        {"xxxxy", "y", 4},                   // single character at the last byte
        {"xxxx", "y", SEARCH_NOT_FOUND},
        {"anything", "", SEARCH_NOT_FOUND},
        {"aaaaab", "aab", 3},
        {"ababac", "abac", 2},
        {"hello world", "world", 6},
        {"Hello", "hello", SEARCH_NOT_FOUND},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Find(C.Buffer, C.Text), C.Expected) << C.Buffer;
    std::string WithZero("ab\0cd", 5);
    EXPECT_EQ(Find(WithZero, std::string_view("\0c", 2)), 2);
}

TEST(NationalCase, SearchBufferFindsTheFirstOfManyInALargeBlock) {
    std::string Block(100000, 'x');
    Block.replace(70000, 4, "NEED");
    Block.replace(90000, 4, "NEED");
    EXPECT_EQ(Find(Block, "NEED"), 70000);
    EXPECT_EQ(Find(Block, "NEEDx"), 70000);
    EXPECT_EQ(Find(Block, "xNEED"), 69999);
}

TEST(NationalCase, SearchBufferNoCase) {
    std::string Text = UpCaseStrNational("m\x81nchen");
    SkipTable_T T;
    BuildSkipTable(Text, T);
    EXPECT_EQ(SearchBufferNoCase("Call from M\x9aNCHEN", T, Text), 10);
    EXPECT_EQ(SearchBufferNoCase("call from m\x81nchen", T, Text), 10);
    EXPECT_EQ(SearchBufferNoCase("call from munchen", T, Text), SEARCH_NOT_FOUND);
    BuildSkipTable("Q", T);
    EXPECT_EQ(SearchBufferNoCase("abq", T, "Q"), 2);
}

TEST(NationalCase, MoveOverlappingCopiesDownwardsIntoALaterOffset) {
    char Block[16] = "0123456789abcde";
    MoveOverlapping(Block, Block + 3, 10);
    EXPECT_EQ(std::string(Block, 15), "0120123456789de");
    char Back[16] = "0123456789abcde";
    MoveOverlapping(Back + 3, Back, 10);
    EXPECT_EQ(std::string(Back, 15), "3456789abcabcde");
}

} // namespace
} // namespace qv
