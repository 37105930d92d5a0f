#include "foundation/ftn_address.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FtnAddress, MatchPartByPart) {
    struct Case {
        const char* Addr;
        const char* Mask;
        bool Match;
    } const Cases[] = {
        {"123:987/1", "123:987/*", true},
        {"123:987/1", "123:987/1.0", true}, // mask point 0 counts as none
        {"123:987/1.5", "123:987/1.0", false},
        {"123:987/1.5", "123:987/1", false},
        {"123:987/1.5", "123:987/1.*", true},
        {"123:987/1", "123:987/1.*", true}, // '*' also matches no point
        {"123:987/1", "123:*", false},      // every mask needs zone, net and node
        {"123:987/1", "123:*/*", true},
        {"2:5020/100", "2:50?0/*", true},
        {"2:5020/100", "2:*/10", false},
        {"2:5020/100", "2:*/*0", true}, // the star gives back a character
        {"2:5020/100", "1:*/*", false},
        {"21:5020/100", "2:*/*", false},
        {"2:123456/7", "2:12345/7", true}, // parts cut to five characters
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MatchFtnAddress(C.Addr, C.Mask), C.Match) << C.Addr << " vs " << C.Mask;
}

TEST(FtnAddress, Normalize) {
    struct Case {
        const char* Addr;
        const char* Expected;
    } const Cases[] = {
        {"123:987/1.0@fidonet", "123:987/1"},
        {"123:987/1.7@fidonet", "123:987/1.7"},
        {"123:987/1.05", "123:987/1.5"},
        {"123:987/1@fido.net", "123:987/1"}, // a dot behind '@' belongs to the domain
        {"123:987/1", "123:987/1"},
        {"123:987/1.", "123:987/1"},
        {"  2:5020/1", "2:5020/1"},
        {"12345:12345/12345.12345@xx", "12345:12345/12345.12345"},
        {"1234567890:1234567890/1234567890", "1234567890:1234567890/1"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(NormalizeFtnAddress(C.Addr), C.Expected) << C.Addr;
    EXPECT_EQ(StripDomain("2:5020/1@fidonet"), "2:5020/1");
    EXPECT_EQ(StripDomain("2:5020/1"), "2:5020/1");
}

TEST(FtnAddress, Validity) {
    EXPECT_TRUE(IsValidFtnAddress("2:5020/1"));
    EXPECT_TRUE(IsValidFtnAddress("2:5020/1.5@fidonet"));
    EXPECT_FALSE(IsValidFtnAddress("2:5020"));
    EXPECT_FALSE(IsValidFtnAddress("Sysop"));
    EXPECT_FALSE(IsValidFtnAddress("2:x/1"));
    EXPECT_FALSE(IsValidFtnAddress("2:99999/1")); // beyond 16 bits: not a number
    // Blanks before each part are passed over; a number ends at its first non-digit.
    EXPECT_TRUE(IsValidFtnAddress("  2: 5020 / 1"));
    EXPECT_TRUE(IsValidFtnAddress("2x:5020y/1z"));
    EXPECT_FALSE(IsValidFtnAddress("2:5020/"));
    EXPECT_FALSE(IsValidFtnAddress(""));
    EXPECT_FALSE(IsValidFtnAddress(":/."));
    EXPECT_TRUE(IsValidFtnAddress("-2:+5020/1.x"));
}

} // namespace
} // namespace qv
