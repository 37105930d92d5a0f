// The signs of a software definition found once per line of a scan, and the
// search from a line's end that reads a field ending at its last marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "analysis/line_columns.h"
#include "analysis/sd_file.h"
#include "analysis/sd_line_signs.h"
#include "analysis/sd_pattern.h"

namespace qv {
namespace {

// The last occurrence is what the standard library's rfind gives: texts of
// one character, shorter than a block of places and longer, lines of many
// blocks, near misses that share the first and last characters.
TEST(SdLineSigns, LastOccurrenceIsWhatRfindFinds) {
    std::mt19937 rng(5);
    const char alphabet[] = " (,)x";
    int found = 0;
    for (int round = 0; round < 100000; ++round) {
        const size_t length = rng() % 150;
        const auto buffer = std::make_unique<char[]>(std::max<size_t>(length, 1));
        for (size_t i = 0; i < length; ++i) {
            buffer[i] = alphabet[rng() % (sizeof alphabet - 1)];
        }
        const std::string_view line(buffer.get(), length);
        std::string text;
        if (length > 0 && rng() % 2 == 0) {
            text = std::string(line.substr(rng() % length, 1 + rng() % 20));
        } else {
            text.resize(1 + rng() % 6);
            for (char& c : text) {
                c = alphabet[rng() % (sizeof alphabet - 1)];
            }
        }
        const size_t expected = line.rfind(text);
        ASSERT_EQ(cols::FindLast(line, text), expected) << '"' << line << "\" \"" << text << '"';
        found += expected != std::string_view::npos;
    }
    EXPECT_GT(found, 40000);
}

SdPattern_T Sign(uint8_t Column, std::string Text, bool Positive = true) {
    return SdPattern_T{Column, std::move(Text), static_cast<uint8_t>(Positive ? 1 : 0)};
}

// Every slot's question, asked of the scan's answers and of the line alone.
void ExpectSameAnswers(SdLineSigns_T* Signs, std::string_view Line, const MailerSd_T& Sd) {
    const SdSignAnswers_T a = SdSignsOf(Signs, Line);
    const std::pair<SdSignSlot_T, const SdPatternList_T*> lists[] = {
        {SD_START_IN, &Sd.StartInCall},          {SD_CONNECT_FAX, &Sd.ConnectFaxCall},
        {SD_SYSTEM_NAME, &Sd.SystemNameSign},    {SD_AKA, &Sd.AkaSign},
        {SD_FILE_IN_NAME, &Sd.FileInNameSign},   {SD_FILE_IN_SIZE, &Sd.FileInSizeSign},
        {SD_FILE_IN_CPS, &Sd.FileInCpsSign},     {SD_FILE_OUT_NAME, &Sd.FileOutNameSign},
        {SD_FILE_OUT_SIZE, &Sd.FileOutSizeSign}, {SD_FILE_OUT_CPS, &Sd.FileOutCpsSign},
        {SD_END_OF_SESSION, &Sd.EndOfSession},   {SD_ERROR, &Sd.Error},
    };
    for (const auto& [slot, list] : lists) {
        ASSERT_EQ(SdSignFound(a, slot, *list), MatchSdPatterns(Line, *list))
            << "slot " << int(slot) << " \"" << Line << '"';
    }
    const std::pair<SdSignSlot_T, const SdPattern_T*> signs[] = {
        {SD_START_OUT, &Sd.StartOutCall},
        {SD_CONNECT_IN, &Sd.ConnectInCall},
        {SD_CONNECT_OUT, &Sd.ConnectOutCall},
        {SD_SYSOP, &Sd.SysopSign},
        {SD_USING, &Sd.UsingSign},
        {SD_LOCATION, &Sd.LocationSign},
    };
    for (const auto& [slot, sign] : signs) {
        ASSERT_EQ(SdSignFound(a, slot, *sign), MatchSdPattern(Line, *sign))
            << "slot " << int(slot) << " \"" << Line << '"';
    }
}

// Random definitions (signs anywhere and at columns, quoted, empty, negative
// list items, the same text in several lists) against random lines of every
// length around the longest searched by places (128) and beyond: the scan's
// answers are those of each list searched alone. Each line lies in a buffer
// of its own size, so that a read past its end shows under the address
// sanitizer.
TEST(SdLineSigns, AnswersAreThoseOfEachListAlone) {
    std::mt19937 rng(23);
    const char alphabet[] = "] rcvd:,[S\"";
    auto random = [&](size_t Length) {
        std::string t(Length, ' ');
        for (char& c : t) {
            c = alphabet[rng() % (sizeof alphabet - 1)];
        }
        return t;
    };
    for (int definition = 0; definition < 300; ++definition) {
        MailerSd_T sd;
        std::vector<std::string> pool;
        auto sign = [&](bool InList) {
            std::string text =
                pool.empty() || rng() % 3 != 0 ? random(rng() % 10) : pool[rng() % pool.size()];
            pool.push_back(text);
            if (rng() % 10 == 0) text = '"' + text + '"';
            const uint8_t column = rng() % 10 == 0 ? uint8_t(1 + rng() % 140) : 0;
            return Sign(column, text, !InList || rng() % 5 != 0);
        };
        auto list = [&](SdPatternList_T& L) {
            L.Count = uint8_t(rng() % (SD_LIST_ITEMS + 1));
            for (uint8_t i = 0; i < L.Count; ++i) {
                L.Items[i] = sign(true);
            }
        };
        for (SdPatternList_T* l :
             {&sd.StartInCall, &sd.ConnectFaxCall, &sd.SystemNameSign, &sd.AkaSign,
              &sd.FileInNameSign, &sd.FileInSizeSign, &sd.FileInCpsSign, &sd.FileOutNameSign,
              &sd.FileOutSizeSign, &sd.FileOutCpsSign, &sd.EndOfSession, &sd.Error}) {
            list(*l);
        }
        for (SdPattern_T* s : {&sd.StartOutCall, &sd.ConnectInCall, &sd.ConnectOutCall,
                               &sd.SysopSign, &sd.UsingSign, &sd.LocationSign}) {
            *s = sign(false);
        }
        SdLineSigns_T signs;
        StartSdLineSigns(signs, sd);
        std::unique_ptr<char[]> scanBuffer; // where the scan's line stands
        for (int round = 0; round < 100; ++round) {
            const size_t length = rng() % 4 == 0 ? rng() % 200 : 40 + rng() % 100;
            std::string text = random(length);
            // Lines that hold some of the definition's texts.
            for (int k = 0; k < 3 && !pool.empty(); ++k) {
                const std::string& t = pool[rng() % pool.size()];
                if (!t.empty() && t.size() <= text.size()) {
                    text.replace(rng() % (text.size() - t.size() + 1), t.size(), t);
                }
            }
            auto buffer = std::make_unique<char[]>(std::max<size_t>(length, 1));
            std::copy(text.begin(), text.end(), buffer.get());
            const std::string_view line(buffer.get(), length);
            // Every other line is the scan's, named; the others are asked
            // while the scan's line still stands (elsewhere).
            const bool scanLine = round % 2 == 0;
            if (scanLine) NoteSdScanLine(signs, line);
            ExpectSameAnswers(&signs, line, sd);
            ExpectSameAnswers(&signs, line, sd); // asked again: the kept answers
            if (scanLine) scanBuffer = std::move(buffer);
        }
    }
}

// The kept answers belong to the line the scan named last: a line rewritten
// in place with another of the same length (as the scan reads each line into
// the same string) and named again gets its own answers; a line the scan did
// not name is searched alone and leaves the kept answers as they were; a
// table started again forgets the line.
TEST(SdLineSigns, AnswersFollowTheLineTheScanNamed) {
    MailerSd_T sd;
    sd.EndOfSession.Items[0] = Sign(0, "] done (");
    sd.EndOfSession.Count = 1;
    sd.StartOutCall = Sign(0, "] call to ");
    SdLineSigns_T signs;
    StartSdLineSigns(signs, sd);
    std::string line = "+ 17 Dec 19:11:42 [14146] done (to 2:5020/2@fidonet, OK)";
    NoteSdScanLine(signs, line);
    EXPECT_TRUE(SdSignFound(SdSignsOf(&signs, line), SD_END_OF_SESSION, sd.EndOfSession));
    const char* before = line.data();
    line.replace(26, 8, "call to ");
    ASSERT_EQ(line.data(), before);
    NoteSdScanLine(signs, line);
    EXPECT_FALSE(SdSignFound(SdSignsOf(&signs, line), SD_END_OF_SESSION, sd.EndOfSession));
    EXPECT_TRUE(SdSignFound(SdSignsOf(&signs, line), SD_START_OUT, sd.StartOutCall));

    // Another line of the same length, not named: its own answers, and the
    // named line's kept ones stay.
    const std::string other = "+ 17 Dec 19:11:43 [14147] done (to 2:5020/3@fidonet, OK)";
    ASSERT_EQ(other.size(), line.size());
    EXPECT_TRUE(SdSignFound(SdSignsOf(&signs, other), SD_END_OF_SESSION, sd.EndOfSession));
    EXPECT_FALSE(SdSignFound(SdSignsOf(&signs, other), SD_START_OUT, sd.StartOutCall));
    EXPECT_TRUE(SdSignFound(SdSignsOf(&signs, line), SD_START_OUT, sd.StartOutCall));
    // A part of the named line is another line too.
    EXPECT_FALSE(SdSignFound(SdSignsOf(&signs, std::string_view(line).substr(0, 30)), SD_START_OUT,
                             sd.StartOutCall));

    // The same line under a changed definition, once the table is started again.
    sd.StartOutCall = Sign(0, "] dial ");
    StartSdLineSigns(signs, sd);
    EXPECT_FALSE(SdSignFound(SdSignsOf(&signs, line), SD_START_OUT, sd.StartOutCall));
    NoteSdScanLine(signs, line);
    EXPECT_FALSE(SdSignFound(SdSignsOf(&signs, line), SD_START_OUT, sd.StartOutCall));

    // Without a scan's table, the line is searched alone.
    EXPECT_TRUE(SdSignFound(SdSignsOf(nullptr, line), SD_END_OF_SESSION, sd.EndOfSession) ==
                MatchSdPatterns(line, sd.EndOfSession));
}

// The scan's valid-line answer holds for its named line at the column it was
// tested at, and only until the scan names a line again.
TEST(SdLineSigns, ValidLineAnswerHoldsForTheNamedLineAndColumn) {
    SdLineSigns_T signs;
    std::string line = "+ 17 Dec 19:11:42 [14146] done (to 2:5020/2@fidonet, OK)";
    const std::string copy = line;
    NoteSdScanLine(signs, line);
    EXPECT_FALSE(SdScanLineValid(&signs, line, 20));
    NoteSdScanLineValid(signs, 20);
    EXPECT_TRUE(SdScanLineValid(&signs, line, 20));
    EXPECT_FALSE(SdScanLineValid(&signs, line, 21));
    EXPECT_FALSE(SdScanLineValid(&signs, copy, 20));
    EXPECT_FALSE(SdScanLineValid(nullptr, line, 20));
    NoteSdScanLine(signs, line);
    EXPECT_FALSE(SdScanLineValid(&signs, line, 20));
}

} // namespace
} // namespace qv
