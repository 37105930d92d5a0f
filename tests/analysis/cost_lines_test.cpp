// Costs that mailers write into their logs.
#include <gtest/gtest.h>

#include <string>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "config/log_types.h"

namespace qv {
namespace {

constexpr double UNIT = 0.12;

// A message of Length characters with the given characters at offsets from K.
std::string Layout(std::initializer_list<std::pair<int, std::string_view>> Parts, int Length) {
    std::string m(static_cast<size_t>(Length), '.');
    for (auto [at, text] : Parts)
        m.replace(static_cast<size_t>(at), text.size(), text);
    return m;
}

TEST(CostLines, CentsToDecimal) {
    EXPECT_EQ(CentsToDecimal("150"), "1,50");
    EXPECT_EQ(CentsToDecimal("50"), "0,50");
    EXPECT_EQ(CentsToDecimal("5"), "0,05");
    EXPECT_EQ(CentsToDecimal(""), "");
    EXPECT_EQ(CentsToDecimal("1,5"), "1,5");
    EXPECT_EQ(CentsToDecimal("1.50"), "1.50");
}

TEST(CostLines, ChargeLines) {
    const std::string fd = "+ 12:34:56  "; // message at column 13
    const std::string form1 =
        Layout({{0, " "}, {14, "R"}, {23, "T"}, {30, "C:"}, {32, "12   "}}, 40);
    const std::string free1 = Layout({{0, " "}, {14, "R"}, {23, "T"}, {30, "Free"}}, 40);
    const std::string form2 =
        Layout({{0, "'"}, {5, "R"}, {14, "T"}, {21, "C:"}, {23, "3    "}}, 30);
    const std::string free2 = Layout({{0, "'"}, {5, "R"}, {14, "T"}, {21, "Free"}}, 30);
    const std::string charge = Layout({{3, "Charge:"}, {15, "   25  "}}, 22);
    const std::string zero = Layout({{3, "Charge:"}, {15, " 0"}}, 22);
    struct Case {
        uint8_t Type;
        std::string Line;
        double Before;
        uint8_t Direction;
        double After;
    };
    const Case cases[] = {
        {MAILER_FD, fd + form1, -1, DIRECTION_OUT, 12 * UNIT},
        {MAILER_FD, fd + free1, -1, DIRECTION_OUT, 0},
        {MAILER_FD, fd + free1, 2.5, DIRECTION_OUT, 2.5},
        {MAILER_FD, fd + form1.substr(0, 32), -1, DIRECTION_OUT, -1}, // too short
        {MAILER_FD, fd + form2, -1, DIRECTION_IN, 3 * UNIT},
        {MAILER_FD, fd + free2, -1, DIRECTION_IN, 0},
        {MAILER_FD, fd + charge, -1, DIRECTION_OUT, 25 * UNIT},
        {MAILER_FD, fd + zero, -1, DIRECTION_IN, 0},
        {MAILER_FD, fd + zero, -1, DIRECTION_OUT, -1},
        {MAILER_FD, fd + zero, 1.0, DIRECTION_IN, 1.0},
        // T-Mail writes them from column 1.
        {MAILER_TM, charge, -1, DIRECTION_OUT, 25 * UNIT},
        {MAILER_TM, "15/12 12:34:56 " + charge, -1, DIRECTION_OUT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        double cost = c.Before;
        const uint8_t column = c.Type == MAILER_TM ? 16 : 13;
        EXPECT_EQ(ParseChargeLine(c.Line, c.Type, column, cost, c.Direction, UNIT),
                  c.After != c.Before);
        EXPECT_DOUBLE_EQ(cost, c.After);
    }
}

TEST(CostLines, FeeLines) {
    const std::string bink = "+ 15 Dec 12:34:56 BINK ";
    struct Case {
        uint8_t Type;
        std::string Line;
        double After; // from a cost of -1
    };
    const Case cases[] = {
        {MAILER_BINK, bink + "Seconds: 120 Fee: 150", 1.5},
        {MAILER_BINK, bink + "Seconds: 120 Fee: 0", -1},
        {MAILER_BINK, bink + "Seconds: 120 Fee: 150 RFee: 250", 2.5},
        {MAILER_BINK, bink + "Seconds: 120 Fee: 150 RFee: 0", 1.5},
        {MAILER_BINK, bink + "Seconds: 120 Fee: 1,20 x", 1.2},
        {MAILER_BINK, bink + "Seconds: 120 Ext Mail Fee: 150", -1},
        {MAILER_BINK, bink + "Sekunden: 120 Kosten: 75", 0.75},
        {MAILER_BINK, bink + "Sekunden: 120 Kosten: 75 AKosten: 5", 0.05},
        {MAILER_BINK, bink + "Dialing 2:2/3 Fee: 150", -1},
        {MAILER_MM, "# 12:34:56 Transfer 3 files, Cost: 1,23", 1.23},
        {MAILER_MM, "# 12:34:56 Transfer 3 files, Cost: 0", 0},
        {MAILER_MM, "# 12:34:56 Transfer 3 files, Cost: 245 ", 2.45},
        {MAILER_MM, "+ 12:34:56 Transfer 3 files, Cost: 1,23", -1},
        {MAILER_FD, "+ 12:34:56  Seconds: 120 Fee: 150", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        double cost = -1;
        const uint8_t column = c.Type == MAILER_BINK ? 24 : c.Type == MAILER_MM ? 12 : 13;
        EXPECT_EQ(ParseFeeLine(c.Line, c.Type, column, cost), c.After != -1);
        EXPECT_DOUBLE_EQ(cost, c.After);
    }
}

} // namespace
} // namespace qv
