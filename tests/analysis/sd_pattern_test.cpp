// The pattern engine that applies a software definition to log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "config/log_types.h"

namespace qv {
namespace {

SdPattern_T Sign(uint8_t Column, std::string Text, bool Positive = true) {
    return SdPattern_T{Column, std::move(Text), static_cast<uint8_t>(Positive ? 1 : 0)};
}

// The search every sign at column 0 goes through finds what the standard
// library's finds: texts shorter than a word, of one and two words and
// longer, at the line's start and end, overlapping their own near misses.
TEST(SdPattern, TextSearchFindsWhatTheLibraryFinds) {
    std::mt19937 rng(3);
    const char alphabet[] = "] rcvd:,SR";
    int found = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string line(rng() % 48, ' ');
        for (char& c : line) {
            c = alphabet[rng() % (sizeof alphabet - 1)];
        }
        std::string text;
        if (!line.empty() && rng() % 2 == 0) {
            const size_t at = rng() % line.size();
            text = line.substr(at, rng() % 30);
            if (!text.empty() && rng() % 3 == 0) {
                text[rng() % text.size()] = alphabet[rng() % (sizeof alphabet - 1)];
            }
        } else {
            text.resize(rng() % 30);
            for (char& c : text) {
                c = alphabet[rng() % (sizeof alphabet - 1)];
            }
        }
        const size_t expected = std::string_view(line).find(text);
        ASSERT_EQ(cols::Find(line, text), expected) << '"' << line << "\" \"" << text << '"';
        found += expected != std::string_view::npos;
    }
    EXPECT_GT(found, 50000);
}

// One line asked for several signs answers each as the sign alone does: lines
// of every length around a word of places (64) and the longest searched
// this way (128) and beyond, signs whose first characters come three or more
// to a line, signs at columns, empty and quoted ones, negative list items.
// Each line lies in a buffer of its own size, so that a read past its end
// shows under the address sanitizer.
TEST(SdPattern, OneLineSearchedForManySignsAnswersAsEachSignAlone) {
    std::mt19937 rng(17);
    const char alphabet[] = "] rcvd:,[S\"";
    auto random = [&](size_t Length) {
        std::string t(Length, ' ');
        for (char& c : t) {
            c = alphabet[rng() % (sizeof alphabet - 1)];
        }
        return t;
    };
    int matched = 0;
    for (int round = 0; round < 40000; ++round) {
        const size_t length = rng() % 4 == 0 ? rng() % 200 : 56 + rng() % 80;
        const std::string text = random(length);
        const auto buffer = std::make_unique<char[]>(std::max<size_t>(length, 1));
        std::copy(text.begin(), text.end(), buffer.get());
        const std::string_view line(buffer.get(), length);
        SdLineSearch_T search{line};
        SdPatternList_T list;
        for (int k = 0; k < 6; ++k) {
            std::string signText;
            if (length > 0 && rng() % 2 == 0) {
                signText = text.substr(rng() % length, 1 + rng() % 12);
                if (rng() % 4 == 0) signText[rng() % signText.size()] = 'S';
            } else {
                signText = random(rng() % 10);
            }
            if (rng() % 8 == 0) signText = '"' + signText + '"';
            const uint8_t column = rng() % 6 == 0 ? uint8_t(1 + rng() % 140) : 0;
            const SdPattern_T sign = Sign(column, signText, rng() % 5 != 0);
            const bool alone = MatchSdPattern(line, sign);
            ASSERT_EQ(MatchSdPattern(search, sign), alone)
                << '"' << line << "\" " << int(column) << ",\"" << signText << '"';
            matched += alone;
            if (list.Count < SD_LIST_ITEMS) list.Items[list.Count++] = sign;
        }
        ASSERT_EQ(MatchSdPatterns(search, list), MatchSdPatterns(line, list)) << '"' << line << '"';
    }
    EXPECT_GT(matched, 40000);
}

// A field's markers are found as PosNth counts occurrences: the k-th,
// overlapping ones included, or the last for k = 0.
TEST(SdPattern, FieldMarkersAreTheOccurrencesPosNthCounts) {
    std::mt19937 rng(9);
    const char alphabet[] = " (,)x";
    auto random = [&](size_t Length) {
        std::string t(Length, ' ');
        for (char& c : t) {
            c = alphabet[rng() % (sizeof alphabet - 1)];
        }
        return t;
    };
    for (int round = 0; round < 50000; ++round) {
        const std::string line = random(rng() % 40);
        SdField_T field;
        field.Start.Marker = random(1 + rng() % 3);
        field.Start.Occurrence = uint8_t(rng() % 4);
        field.End.Marker = random(1 + rng() % 2);
        field.End.Occurrence = uint8_t(rng() % 3);
        const size_t start = PosNth(field.Start.Marker, line, field.Start.Occurrence);
        const size_t end = PosNth(field.End.Marker, line, field.End.Occurrence);
        std::string_view expected;
        if (start != POS_NOT_FOUND) {
            const int s = std::max<int>(int(start), 1);
            const int e = end == POS_NOT_FOUND ? SD_EOL_COLUMN : int(end);
            expected = e < s ? cols::From(line, s) : cols::Slice(line, s, e - s);
        }
        ASSERT_EQ(ExtractSdField(line, field), expected)
            << '"' << line << "\" \"" << field.Start.Marker << "\"*" << int(field.Start.Occurrence)
            << " \"" << field.End.Marker << "\"*" << int(field.End.Occurrence);
    }
}

TEST(SdPattern, Signs) {
    struct Case {
        SdPattern_T Sign;
        std::string Line;
        bool Expected;
    };
    const Case cases[] = {
        {Sign(10, "Ring"), "12:34:56 Ring 01", true},
        {Sign(10, "Ring"), "12:34:56  Ring 01", false},
        {Sign(10, "Ring"), "12:34:56 Rin", false},
        {Sign(10, "ring"), "12:34:56 Ring 01", false},
        {Sign(0, "Ring"), "12:34:56  Ring 01", true},
        {Sign(0, "\"Ring\""), "12:34:56 Ring 01", true}, // one pair of quotes is dropped
        {Sign(5, ""), "anything", true},
        {Sign(5, ""), "", true},
        {Sign(0, ""), "anything", false},
        {Sign(0, ""), "", true},
        {Sign(255, "x"), std::string(200, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(MatchSdPattern(c.Line, c.Sign), c.Expected);
    }
    EXPECT_TRUE(SameSdPattern(Sign(10, "Con"), Sign(10, "Con", false)));
    EXPECT_FALSE(SameSdPattern(Sign(10, "Con"), Sign(11, "Con")));
}

TEST(SdPattern, ListsNeedAPositiveAndNoNegativeMatch) {
    SdPatternList_T list;
    EXPECT_FALSE(MatchSdPatterns("CONNECT 9600", list));
    list.Items[0] = Sign(0, "CONNECT");
    list.Items[1] = Sign(0, "FAX", false);
    list.Count = 2;
    EXPECT_TRUE(MatchSdPatterns("CONNECT 9600", list));
    EXPECT_FALSE(MatchSdPatterns("CONNECT FAX", list));
    EXPECT_FALSE(MatchSdPatterns("RING", list));
    // A negative item ends the test even before a later positive one.
    list.Items[0] = Sign(0, "FAX", false);
    list.Items[1] = Sign(0, "CONNECT");
    EXPECT_FALSE(MatchSdPatterns("CONNECT FAX", list));
}

TEST(SdPattern, Fields) {
    struct Case {
        SdField_T Field;
        const char* Line;
        const char* Expected;
    };
    const Case cases[] = {
        {{{6, "Name: ", 1}, {SD_EOL_COLUMN, "", 1}}, "12 Name: John Doe", "John Doe"},
        {{{1, "|", 2}, {0, "|", 3}}, "a|b|c|d", "c"},
        {{{1, "|", 0}, {SD_EOL_COLUMN, "", 1}}, "a|b|c|d", "d"},
        {{{0, "AA", 2}, {SD_EOL_COLUMN, "", 1}}, "xAAAy", "AAy"}, // overlapping occurrences
        {{{4, "", 1}, {7, "", 1}}, "0123456789", "345"},
        // The end before the start reads to the end of the line.
        {{{4, "", 1}, {2, "", 1}}, "0123456789", "3456789"},
        {{{4, "", 1}, {4, "", 1}}, "0123456789", ""},
        // A missing end marker reads up to column 127, like EOL.
        {{{1, "", 1}, {0, "]", 1}}, "abc", "abc"},
        // A missing start marker gives an empty field, also on long lines.
        {{{1, "Name:", 1}, {SD_EOL_COLUMN, "", 1}}, "no name here", ""},
        {{{-3, "Name:", 1}, {SD_EOL_COLUMN, "", 1}}, "Name: x", "Name: x"},
        {{{0, "|", 4}, {SD_EOL_COLUMN, "", 1}}, "a|b|c", ""},
        {{{10, "", 1}, {SD_EOL_COLUMN, "", 1}}, "short", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(ExtractSdField(c.Line, c.Field), c.Expected);
    }
    const std::string longLine = std::string(200, '-') + " tail";
    const SdField_T missing{{1, "Name:", 1}, {SD_EOL_COLUMN, "", 1}};
    EXPECT_EQ(ExtractSdField(longLine, missing), "");
}

TEST(SdPattern, DatesAndTimes) {
    SdDate_T date;
    date.Day = {1, "", 1};
    date.Month = {4, "", 1};
    date.MonthLength = 3;
    struct Case {
        const char* Line;
        uint16_t Day;
        uint16_t Month;
    };
    const Case cases[] = {
        {"15 Dec", 15, 12}, {"15 M\x84r", 15, 3}, {"15 MAR", 15, 99},
        {"xx Dec", 99, 12}, {"15 Okt", 15, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        uint16_t day = 99, month = 99, year = 1;
        ParseSdDate(c.Line, date, day, month, year);
        EXPECT_EQ(day, c.Day);
        EXPECT_EQ(month, c.Month);
        EXPECT_EQ(year, YEAR_UNKNOWN); // no DATE YEAR: no year
    }
    date.Month = {1, "/", 1};
    date.MonthLength = 2;
    date.Year = {7, "", 1};
    date.YearLength = 4;
    uint16_t day = 0, month = 0, year = 0;
    ParseSdDate("15/07/1997", date, day, month, year);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, 97);

    // A date part whose column lies before the line reads what the line has.
    SdDate_T before;
    before.Day = {-1, "", 1};
    day = 0;
    ParseSdDate("7. Dec", before, day, month, year);
    EXPECT_EQ(day, 0); // columns -1..0 hold nothing
    before.Day = {0, "", 1};
    ParseSdDate("7. Dec", before, day, month, year);
    EXPECT_EQ(day, 7); // columns 0..1: the '7'

    EXPECT_EQ(GetSdTime("12:34 Call", 1, 5).View(), "12:34:59");
    EXPECT_EQ(GetSdTime("12:34:56 Call", 1, 8).View(), "12:34:56");
    EXPECT_EQ(GetSdTime("x 12:34:56", 3, 0).View(), "12:34:56");
    EXPECT_EQ(GetSdTime("12:3", 1, 8).View(), "12:3");
}

TEST(SdPattern, ValidAndDateLinesOfTheDefinedKinds) {
    MailerSd = MailerSd_T{};
    // With no IDENT_VALID_LINE every line is valid.
    EXPECT_TRUE(IsSdMailerValidLine("anything"));
    ApplyMailerSdLine(MailerSd, "IDENT_VALID_LINE 3,:");
    ApplyMailerSdLine(MailerSd, "IDENT_VALID_LINE 6,:");
    EXPECT_TRUE(IsSdMailerValidLine("12:34:56 x"));
    EXPECT_FALSE(IsSdMailerValidLine("1234 x"));
    EXPECT_FALSE(IsSdMailerValidLine("12:34"));
    EXPECT_TRUE(IsSdMailerDateLine("no date pairs: every line")); // no IDENT_DATE_LINE
    ApplyMailerSdLine(MailerSd, "IDENT_DATE_LINE 1,\"--\"");
    EXPECT_FALSE(IsSdMailerDateLine("12:34:56 x"));
    EXPECT_TRUE(IsSdMailerDateLine("-- 15 Dec"));
    MailerSd.DateInEachLine = 1;
    EXPECT_TRUE(IsSdMailerDateLine("12:34:56 x"));

    // A user-described log keeps its dates without year: no year is guessed.
    ApplyMailerSdLine(MailerSd, "DATE DAY 10");
    ApplyMailerSdLine(MailerSd, "DATE MONTH 13,3");
    uint8_t column = 1;
    Date_T d;
    ASSERT_TRUE(ParseMailerDate("12:34:56 15 Dec x", MAILER_MSD, d, column, Date_T{5, 1, 2027}));
    EXPECT_EQ(d, (Date_T{15, 12, YEAR_UNKNOWN}));
    // A day or month that is no number or out of range is no date.
    EXPECT_FALSE(ParseMailerDate("12:34:56 45 Dec x", MAILER_MSD, d, column, Date_T{5, 1, 2027}));
    EXPECT_FALSE(ParseMailerDate("12:34:56 15 Foo x", MAILER_MSD, d, column, Date_T{5, 1, 2027}));
    MailerSd = MailerSd_T{};

    BbsSd = BbsSd_T{};
    ApplyBbsSdLine(BbsSd, "IDENT_VALID_LINE 1,\">\"");
    ApplyBbsSdLine(BbsSd, "DATE_IN_EACH_LINE Ja");
    ApplyBbsSdLine(BbsSd, "DATE DAY 3");
    ApplyBbsSdLine(BbsSd, "DATE MONTH 6,3");
    ApplyBbsSdLine(BbsSd, "TIME 10,5");
    column = 1;
    EXPECT_TRUE(IsBbsValidLine("> 15 Dec 12:34 user", BBS_BSD, column));
    ASSERT_TRUE(ParseBbsDate("> 15 Dec 12:34 user", BBS_BSD, d, column, Date_T{5, 1, 2027}));
    EXPECT_EQ(d, (Date_T{15, 12, YEAR_UNKNOWN}));
    EXPECT_EQ(GetBbsLineTime("> 15 Dec 12:34 user", BBS_BSD, {}, column).View(), "12:34:59");
    EXPECT_FALSE(IsBbsValidLine("< 15 Dec 12:34 user", BBS_BSD, column));
    BbsSd = BbsSd_T{};
}

} // namespace
} // namespace qv
