// Broken and hostile lines: every line test of every log kind must give an
// answer without reading outside the line, whatever the bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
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

// Every line test of every kind on one line; the sum of the answers keeps
// the calls from being optimised away.
size_t ExerciseView(std::string_view line) {
    const Date_T today{29, 2, 2028};
    size_t answers = 0;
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
    return answers;
}

// The line in a buffer of exactly its size: std::string keeps a zero behind
// its last byte, which would hide a read one past the end from the sanitizer.
size_t ExerciseLine(const std::string& line) {
    const std::vector<char> exact(line.begin(), line.end());
    return ExerciseView(std::string_view(exact.data(), exact.size()));
}

// A definition whose positions point before, into and far behind a line.
void LoadHostileDefinition() {
    MailerSd = MailerSd_T{};
    ApplyMailerSdLine(MailerSd, "IDENT_VALID_LINE 3,:");
    ApplyMailerSdLine(MailerSd, "DATE DAY \":\"*0-40");
    ApplyMailerSdLine(MailerSd, "DATE MONTH \"-\"+1,3");
    ApplyMailerSdLine(MailerSd, "DATE YEAR \"|\"*2-3,4");
    ApplyMailerSdLine(MailerSd, "SYSOP_SIGN 0,\"Sysop\"");
    ApplyMailerSdLine(MailerSd, "SYSOP \":\"*3-200,\"|\"*0+300");
    ApplyMailerSdLine(MailerSd, "TIME 250,8");
}

TEST(GrammarOnGarbage, EveryTestAnswersForEveryKind) {
    LoadHostileDefinition();
    size_t answers = 0;
    for (const std::string& line : GarbageLines())
        answers += ExerciseLine(line);
    EXPECT_GT(answers, 0u);
    MailerSd = MailerSd_T{};
}

// The markers that the date, version and cost rules search for, standing
// alone or at the very end of a line: whatever they promise to follow them
// is missing.
TEST(GrammarOnGarbage, LinesThatEndRightAfterAMarker) {
    LoadHostileDefinition();
    const std::string markers[] = {"----------",
                                   "-------  ",
                                   "--------",
                                   "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
                                   "coming up.",
                                   "starting up:",
                                   "starting up: Monday",
                                   "FX UUCICO",
                                   "Charge:",
                                   " Fee:",
                                   "RFee:",
                                   " Kosten:",
                                   "AKosten:",
                                   "Cost:",
                                   "Seconds:",
                                   "Sekunden:",
                                   "RING",
                                   "Serial: ",
                                   "\xFE",
                                   "Script failed (",
                                   "Sysop:",
                                   "MAX",
                                   "uucico:",
                                   "begin,",
                                   "|",
                                   ":",
                                   "-"};
    const std::string prefixes[] = {
        "",          "+ 15 Dec 12:34:56 BINK ", "# 12:34:56 ", "----------  Mon 15 Dec 97, ",
        "12:34:56 ", "15/12 12:34:56 "};
    size_t answers = 0;
    for (const std::string& prefix : prefixes) {
        for (const std::string& marker : markers) {
            SCOPED_TRACE(prefix + marker);
            answers += ExerciseLine(prefix + marker);
        }
    }
    EXPECT_GT(answers, 0u);
    MailerSd = MailerSd_T{};
}

// A line of a megabyte, of log text and of binary bytes: answered, never
// read past. Every test is linear in the line, so ten megabytes would only
// take ten times as long.
TEST(GrammarOnGarbage, MegabyteLines) {
    LoadHostileDefinition();
    constexpr size_t SIZE = 1u << 20;
    std::string text;
    const std::string piece = "+ 15 Dec 12:34:56 BINK RING Sysop: coming up. Fee: 150 | : - ";
    while (text.size() < SIZE)
        text += piece;
    std::string binary(SIZE, '\0');
    std::mt19937 rng(99);
    for (char& c : binary)
        c = static_cast<char>(rng());
    EXPECT_GT(ExerciseLine(text), 0u);
    ExerciseLine(binary);
    MailerSd = MailerSd_T{};
}

} // namespace
} // namespace qv
