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

} // namespace
} // namespace qv
