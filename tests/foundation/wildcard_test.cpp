#include "foundation/wildcard.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(Wildcard, ManyStarsOnALongTextFinishQuickly) {
    const std::string Text(255, 'A');
    EXPECT_FALSE(MatchWildcard(Text, "*A*A*A*A*A*A*A*A*B"));
    EXPECT_TRUE(MatchWildcard(Text + "B", "*A*A*A*A*A*A*A*A*B"));
}

} // namespace
} // namespace qv
