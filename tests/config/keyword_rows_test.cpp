// The rows of the keywords made of several fields: how a value is taken
// apart, and how a number is read by its row.
#include "config/keyword_rows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_records.h"

namespace qv {
namespace {

std::vector<std::string> Split(std::string_view Keyword, std::string_view Value) {
    std::vector<std::string> Out;
    for (const std::string_view Field : SplitRowFields(*FindKeywordRow(Keyword), Value))
        Out.emplace_back(Field);
    return Out;
}

TEST(KeywordRows, AValueIsTakenApartAsTheViewerReadsIt) {
    using V = std::vector<std::string>;
    // Leading blanks of a field go, trailing ones and comments stay with it.
    EXPECT_EQ(Split("HIDE_LINE", "Rescan ,5 ; x"), (V{"Rescan ", "5 ; x"}));
    EXPECT_EQ(Split("REPORT_TO", "Erika, 2:240/1.1,/HLD,ERIKA.TPL"),
              (V{"Erika", "2:240/1.1", "/HLD", "ERIKA.TPL"}));
    // The name of a fax caller is the rest of the line, commas and all.
    EXPECT_EQ(Split("FAX_CALLER", "0421 ,Joe, Jr."), (V{"0421 ", "Joe, Jr."}));
    // COST items are words.
    EXPECT_EQ(Split("COST NODES", "2:240/*   3 ; Germany"), (V{"2:240/*", "3", ";", "Germany"}));
    EXPECT_TRUE(Split("LOG", "").empty());
    EXPECT_EQ(JoinRowFields(*FindKeywordRow("COST ZONE"), {"1", "08:00", "18:00", "22.5"}),
              "1 08:00 18:00 22.5");
    // Fields past the row's last repeat its last kind (REPORT_TO's flags).
    const KeywordRow_T& ReportTo = *FindKeywordRow("REPORT_TO");
    EXPECT_EQ(RowField(ReportTo, 7).Kind, FieldKind::Flags);
    EXPECT_EQ(FindKeywordRow("SYSOP"), nullptr);
}

TEST(KeywordRows, ANumberIsReadByItsRow) {
    struct Case {
        const char* Keyword;
        const char* Text;
        std::optional<int32_t> Used;
    };
    const Case Cases[] = {
        {"SAVER", "5", 5},
        {"SAVER", "off", 0},
        {"SAVER", "99", 59},
        {"SAVER", "-3", 0},
        {"MAX_TASKS", "60", 50},
        {"MAX_TASKS", "3 ; x", 3},
        {"REREAD_INT", "-5", 1},
        {"REREAD_INT", "none", 255},
        {"LINES", "none", std::nullopt},
        {"LINES", "90", 75},
        {"WEEKLY_STAT_ON", "9", 0},
        {"CUT_DAYS", "45", 45},
        {"CUT_DAYS", "-1", -1},
        // A cut value outside the range is used as written.
        {"CUT_DAYS", "-5", -5},
        {"CUT_SIZE_ABOVE", "2000000000", 2000000000},
        {"CUT_TO_SIZE", "none", CFG_NOT_SET_LONG},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(C.Keyword) + " " + C.Text);
        const FieldRow_T* Row = NumberRow(C.Keyword);
        ASSERT_NE(Row, nullptr);
        EXPECT_EQ(NumberByRow(*Row, C.Text), C.Used);
    }
    // A column of a rule: 0..254, none at all is not given.
    const FieldRow_T& Column = RowField(*FindKeywordRow("HIGHLIGHT_LINE"), 1);
    EXPECT_EQ(ReadNumberField(Column, "3x").Value, 3);
    EXPECT_EQ(ReadNumberField(Column, "300").Status, NumberRead::OutOfRange);
    EXPECT_EQ(ReadNumberField(Column, "").Status, NumberRead::NotGiven);
    EXPECT_EQ(NumberRow("REPORT_TO"), nullptr);
}

} // namespace
} // namespace qv
