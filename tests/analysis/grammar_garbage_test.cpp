// Broken and hostile lines: every line test of every log kind must give an
// answer without reading outside the line, whatever the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "analysis/log_line.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"

namespace qv {
namespace {

std::vector<std::string> GarbageLines() {
    // Bytes that the tests look at, plus anything at all.
    const std::string alphabet =
        " :-/.,'\"#>$!*(|[]\xFE\xC4RINGCONNECTBUSYDec12345Sysop:coming up.";
    std::mt19937 rng(1234);
    std::vector<std::string> lines = {"", " ", std::string(300, ':'), std::string(254, '\xFE'),
                                      std::string(1, '\0')};
    for (int i = 0; i < 1500; ++i) {
        std::string l(rng() % 300, ' ');
        for (char& c : l)
            c = (rng() % 4 == 0) ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        lines.push_back(std::move(l));
    }
    return lines;
}

TEST(GrammarOnGarbage, EveryTestAnswersForEveryKind) {
    MailerSd = MailerSd_T{};
    ApplyMailerSdLine(MailerSd, "IDENT_VALID_LINE 3,:");
    ApplyMailerSdLine(MailerSd, "DATE DAY \":\"*0-40");
    ApplyMailerSdLine(MailerSd, "DATE MONTH \"-\"+1,3");
    ApplyMailerSdLine(MailerSd, "DATE YEAR \"|\"*2-3,4");
    ApplyMailerSdLine(MailerSd, "SYSOP_SIGN 0,\"Sysop\"");
    ApplyMailerSdLine(MailerSd, "SYSOP \":\"*3-200,\"|\"*0+300");
    ApplyMailerSdLine(MailerSd, "TIME 250,8");
    const Date_T today{29, 2, 2028};
    size_t answers = 0;
    for (const std::string& line : GarbageLines()) {
        for (uint8_t type = 0; type <= MAILER_TYPE_COUNT + 1; ++type) {
            uint8_t column = MailerTypeColumn(type);
            bool flag = false;
            Date_T date;
            std::string text;
            double cost = -1;
            answers += IsMailerValidLine(line, type, column);
            answers += ParseMailerDate(line, type, date, column, today);
            answers += ParseMailerVersion(line, type, text, 66, column);
            answers += GetLineTime(line, type, column).Length;
            answers += IsDialLine(line, type, column, flag);
            answers += IsRingLine(line, type, column, flag);
            answers += ParseFailureReason(line, type, column, DIRECTION_OUT, text, 45);
            answers += IsBbsHandoverLine(line, type, column, {}, text, 35);
            answers += ExtractSysopName(line, type, column, text, 35);
            answers += IsSessionEndLine(line, type, true, column, flag);
            answers += IsOnlineSessionEnd(line, type, true, column, flag);
            answers += ParseChargeLine(line, type, column, cost, DIRECTION_IN, 0.1);
            answers += ParseFeeLine(line, type, column, cost);
            answers += ParseLineDate(line, type, date, today);
        }
        for (uint8_t type = 0; type <= BBS_TYPE_COUNT + 1; ++type) {
            uint8_t column = 13;
            bool seen = false, ended = false;
            Date_T date;
            answers += IsBbsValidLine(line, type, column);
            answers += ParseBbsDate(line, type, date, column, today);
            answers += GetBbsLineTime(line, type, {}, column).Length;
            answers += IsBbsLogoffLine(type, line, column, seen, ended);
        }
        for (FaxLog_T kind : {FaxLog_T::internal, FaxLog_T::bgfax, FaxLog_T::tm, FaxLog_T::zfax}) {
            Date_T date;
            answers += ParseFaxDate(line, kind, date) + GetFaxLineTime(line, kind).Length +
                       IsFaxReceivedLine(kind, line, 16);
        }
        answers += ExtractSdField(line, MailerSd.Sysop).size();
    }
    EXPECT_GT(answers, 0u);
    MailerSd = MailerSd_T{};
}

} // namespace
} // namespace qv
