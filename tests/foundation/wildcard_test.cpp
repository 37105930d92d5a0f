#include "foundation/wildcard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {
namespace {

struct Case {
    const char* Text;
    const char* Pattern;
    bool Match;
};

TEST(Wildcard, Cases) {
    const Case Cases[] = {
        // empty texts and patterns
        {"", "*", true},
        {"*", "", true},
        {"", "", true},
        {"", "?", false},
        {"", "**", false},
        {"A", "", false},
        // '?' is exactly one character
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"ABBC", "A?C", false},
        // '*' is one or more characters
        {"AB", "*", true},
        {"A", "*A", false},
        {"A", "A*", false},
        {"AB", "A*", true},
        {"ABC", "A*C", true},
        {"AC", "A*C", false},
        // a star gives back characters when the rest needs them
        {"100", "*0", true},
        {"XAAB", "*AB", true},
        {"ABAB", "*B", true},
        {"ABCABD", "A*D", true},
        {"ABCABE", "A*D", false},
        {"2:5020/1", "*/*", true},
        {"XYZ", "*?*", true},
        {"XY", "*?*", false},
        // literal characters, case-sensitive
        {"*", "*", true},
        {"A*B", "A*B", true},
        {"abc", "ABC", false},
        {"MAILER.LOG", "*.LOG", true},
        {"MAILER.LOG.BAK", "*.LOG", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MatchWildcard(C.Text, C.Pattern), C.Match)
            << '\'' << C.Text << "' vs '" << C.Pattern << '\'';
}

// The plain definition, trying every length a star can take.
bool MatchByDefinition(std::string_view Text, std::string_view Pattern) {
    if (Pattern.empty()) return Text.empty();
    if (Text.empty()) return false;
    if (Pattern[0] == '*') {
        for (size_t Taken = 1; Taken <= Text.size(); ++Taken)
            if (MatchByDefinition(Text.substr(Taken), Pattern.substr(1))) return true;
        return false;
    }
    return (Pattern[0] == '?' || Pattern[0] == Text[0]) &&
           MatchByDefinition(Text.substr(1), Pattern.substr(1));
}

TEST(Wildcard, AgreesWithTheDefinitionOnShortTexts) {
    uint32_t Seed = 3;
    auto Next = [&] { return (Seed = Seed * 1103515245u + 12345u) >> 8; };
    for (int Round = 0; Round < 20000; ++Round) {
        std::string Text, Pattern;
        for (uint32_t I = Next() % 8; I > 0; --I)
            Text += "ab*"[Next() % 3];
        for (uint32_t I = Next() % 7; I > 0; --I)
            Pattern += "ab*?"[Next() % 4];
        const bool Special = (Text.empty() && Pattern == "*") || (Text == "*" && Pattern.empty());
        ASSERT_EQ(MatchWildcard(Text, Pattern), Special || MatchByDefinition(Text, Pattern))
            << '\'' << Text << "' vs '" << Pattern << '\'';
    }
}

TEST(Wildcard, ManyStarsOnALongTextFinishQuickly) {
    const std::string Text(255, 'A');
    EXPECT_FALSE(MatchWildcard(Text, "*A*A*A*A*A*A*A*A*B"));
    EXPECT_TRUE(MatchWildcard(Text + "B", "*A*A*A*A*A*A*A*A*B"));
}

} // namespace
} // namespace qv
