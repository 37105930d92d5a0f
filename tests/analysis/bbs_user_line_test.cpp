#include "analysis/log_line.h"
#include "analysis/log_linking.h"
#include "analysis/session.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// SBBS and Concord name the caller and the security level at the same place
// of their lines; only the column differs.
TEST(BbsUserLine, SbbsAndConcordCallerAndLevel) {
    struct Case {
        uint8_t Type;
        std::string Prefix; // everything before the name column
    };
    for (const Case& c : {Case{BBS_SB, std::string(17, '.')}, Case{BBS_CC, std::string(12, '.')}}) {
        SCOPED_TRACE(int(c.Type));
        SetBbsLogType(c.Type);
        Session_T s{};
        bool separator = false;
        ParseBbsUserLine(c.Prefix + "John Doe online at 12:00", s, separator);
        ParseBbsUserLine(c.Prefix + "Security level = 100", s, separator);
        EXPECT_EQ(s.SysopName, "John Doe");
        EXPECT_EQ(s.Address.substr(0, 3), "100");
        // A later line never replaces what the visit already gave.
        ParseBbsUserLine(c.Prefix + "Jane Roe online at 12:05", s, separator);
        EXPECT_EQ(s.SysopName, "John Doe");
    }
}

// ProBoard writes the caller's place and security level on one line; the
// level alone goes to the address field, as the other BBS kinds give it.
TEST(BbsUserLine, ProboardLocationAndLevel) {
    SetBbsLogType(BBS_PRO);
    const std::string Prefix(19, '.'); // the text starts at column 20
    Session_T s{};
    bool separator = false;
    ParseBbsUserLine(Prefix + "User logged in: John Doe", s, separator);
    ParseBbsUserLine(Prefix + "Calling from Hamburg, Germany - Level 20", s, separator);
    EXPECT_EQ(s.SysopName, "John Doe");
    EXPECT_EQ(s.Location, "Hamburg, Germany");
    EXPECT_EQ(s.Address, "20");

    Session_T noLevel{};
    ParseBbsUserLine(Prefix + "Calling from Kiel", noLevel, separator);
    EXPECT_EQ(noLevel.Location, "Kiel");
    EXPECT_EQ(noLevel.Address, "");
}

} // namespace
} // namespace qv
