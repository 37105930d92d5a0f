/*
 * Tests small helpers of the log analysis: creating text files, reducing fax numbers, converting
 * and subtracting clock times, and finding a fax record by date and start time. The fax log tests
 * build raw records byte by byte with ZfaxRecord, then search them either decoded in memory or
 * straight from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "analysis/fax_number.h"
#include "analysis/session_time.h"
#include "analysis/temp_files.h"
#include "analysis/zfax_log.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

TEST(TextFiles, CreateTextFileFailsInAMissingDirectory) {
    test::TempDir dir;
    EXPECT_TRUE(CreateTextFile(dir.file("OUT.TXT")));
    EXPECT_FALSE(CreateTextFile(dir.file("nodir/OUT.TXT")));
}

TEST(FaxNumber, ReducedToPlusAndDigitsThenReplaced) {
    EXPECT_EQ(NormalizeFaxNumber("+49 (30) 123-45 67", {}), "+49301234567");
    // Rules apply in order, each to the result of the last: +49301234 becomes 0301234, the rule
    // with an empty search text is skipped, and 030 then turns into X, giving X1234.
    std::vector<FaxNrReplacement> rep{{"+49", "0"}, {"", "9"}, {"030", "X"}};
    EXPECT_EQ(NormalizeFaxNumber("+49 30 1234", rep), "X1234");
    // Only the first occurrence is replaced; the result is cut to 30.
    EXPECT_EQ(NormalizeFaxNumber("1212", {{"12", "3"}}), "312");
    EXPECT_EQ(NormalizeFaxNumber("1", {{"1", std::string(40, '7')}}), std::string(30, '7'));
}

TEST(SessionTime, DifferencesPassMidnightAndRejectNonTimes) {
    // An end earlier than the start counts as the next day: 30 seconds up to midnight plus 10
    // after it.
    EXPECT_EQ(SubtractHmsText("23:59:30", "00:00:10"), "00:00:40");
    EXPECT_EQ(SubtractHmsText("10:00:00", "11:30:05"), "01:30:05");
    EXPECT_EQ(SubtractHmsText("xx:00:00", "11:30:05"), "");
    EXPECT_EQ(SubtractHmsText("10:00", "11:30:05"), "");
    EXPECT_EQ(HmsTextToSeconds(" 1:02:03"), 3723);
}

TEST(SessionTime, TimeTextsOfEveryShapeReadAndWrittenAlike) {
    struct Case {
        std::string_view Text;
        int32_t Seconds;
    };
    // -1 marks a text that is no time. Ranges are not checked, so 99:99:99 gives 356400 + 5940 +
    // 99 = 362439. A stray character after a digit ends that number, so 0a:02:03 is 0 hours and
    // 123 seconds, while a field without a leading digit is refused.
    const Case cases[] = {
        {"00:00:00", 0},    {"23:59:59", 86399}, {"99:99:99", 362439}, {"01:02:03 extra", 3723},
        {"1:02:03x", 3723}, {"01: 2:03", 3723},  {"01:2x:03", 3723},   {" 1: 2: 3", 3723},
        {"01:02:0", -1},    {"0a:02:03", 123},   {"-1:02:03", -1},     {"01:xx:03", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HmsTextToSeconds(c.Text), c.Seconds) << c.Text;
    }
    EXPECT_EQ(SecondsToHmsText(0), "00:00:00");
    EXPECT_EQ(SecondsToHmsText(-5), "00:00:00");
    EXPECT_EQ(SecondsToHmsText(3723), "01:02:03");
    EXPECT_EQ(SecondsToHmsText(86399), "23:59:59");
    // Hours are not wrapped at a day and may take more than two digits.
    EXPECT_EQ(SecondsToHmsText(100 * 3600 + 61), "100:01:01");
    EXPECT_EQ(SecondsToHmsText(INT64_MAX).substr(0, 4), "2562");
}

// Lays out one raw log record. The minute is stored before the hour, the reverse of the parameter
// order. Zero filling ends any text shorter than its field, and the replacements keep the length,
// so the record stays exactly ZFAX_RECORD_SIZE long.
std::string ZfaxRecord(uint8_t day, uint8_t month, uint8_t hour, uint8_t minute,
                       std::string_view path, std::string_view id, uint8_t dm, uint8_t ds) {
    std::string r(ZFAX_RECORD_SIZE, '\0');
    r[2] = char(day);
    r[3] = char(month);
    r[4] = char(minute);
    r[5] = char(hour);
    r.replace(12, path.size(), path);
    r.replace(211, id.size(), id);
    r[235] = char(dm);
    r[236] = char(ds);
    return r;
}

TEST(ZfaxLog, MatchesWithinThirtySecondsAfterTheStart) {
    std::string bytes(ZFAX_HEADER_SIZE, 'H');
    bytes += ZfaxRecord(5, 3, 10, 14, "/fax/early.fax", "early", 1, 0);
    bytes += ZfaxRecord(5, 3, 10, 15, "/fax/f1.fax", "  +49 30 1 ", 2, 5);
    bytes += ZfaxRecord(6, 3, 10, 15, "/fax/other.fax", "other", 1, 0);
    bytes += "partial record";
    auto recs = DecodeZfaxLog(bytes);
    ASSERT_EQ(recs.size(), 3u);
    // The record at 10:15:00 is 20 seconds after this start. The first one, at 10:14:00, lies
    // before it, and the third has another day. The end time adds the last two bytes, 2 and 5, to
    // 10:15.
    const ZfaxRecord_T* r = FindZfaxRecord(recs, 5, 3, "10:14:40");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->FilePath, "/fax/f1.fax");
    EXPECT_EQ(ZfaxEndTime(*r), "10:17:05");
    // A record a minute before the start does not match; nor does a bad time.
    const ZfaxRecord_T* edge = FindZfaxRecord(recs, 5, 3, "10:14:30");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->FilePath, "/fax/f1.fax");
    EXPECT_EQ(FindZfaxRecord(recs, 5, 3, "10:14:29"), nullptr); // 31 seconds before the record
    EXPECT_EQ(FindZfaxRecord(recs, 5, 3, "10:16:00"), nullptr);
    EXPECT_EQ(FindZfaxRecord(recs, 5, 3, "??:??:??"), nullptr);
}

// The file is read a block of records at a time: a match far in, across block
// boundaries, is found, a partial last record is ignored, a missing file told.
TEST(ZfaxLog, FileIsSearchedRecordByRecord) {
    test::TempDir dir;
    std::string bytes(ZFAX_HEADER_SIZE, 'H');
    for (int i = 0; i < 200; ++i) {
        bytes += ZfaxRecord(4, 3, 10, 15, "/fax/old.fax", "old", 1, 0);
    }
    bytes += ZfaxRecord(5, 3, 10, 15, "/fax/f1.fax", "+49 30 1", 2, 5);
    const std::string whole = dir.write("ZFAX.LOG", bytes);
    std::optional<ZfaxRecord_T> found;
    ASSERT_TRUE(FindZfaxRecordInFile(whole, 5, 3, "10:14:40", found));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FilePath, "/fax/f1.fax");
    // The result tells whether the file could be read, and found whether a record matched. A miss
    // has to empty the value left from the search above.
    EXPECT_TRUE(FindZfaxRecordInFile(whole, 6, 3, "10:14:40", found));
    EXPECT_FALSE(found);
    // One byte short, the only matching record is now partial and must not be found.
    const std::string cut = dir.write("CUT.LOG", bytes.substr(0, bytes.size() - 1));
    EXPECT_TRUE(FindZfaxRecordInFile(cut, 5, 3, "10:14:40", found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(FindZfaxRecordInFile(dir.file("NONE.LOG"), 5, 3, "10:14:40", found));
}

TEST(ZfaxLog, GarbageNeverCrashes) {
    EXPECT_TRUE(DecodeZfaxLog("").empty());
    EXPECT_TRUE(DecodeZfaxLog(std::string(16, '\xff')).empty());
    // Three records of full size, yet none comes back: decoding also rejects records by their
    // content.
    std::string noise(ZFAX_HEADER_SIZE + 3 * ZFAX_RECORD_SIZE, '\xff');
    EXPECT_TRUE(DecodeZfaxLog(noise).empty());
    std::string unterminated(ZFAX_HEADER_SIZE, 0);
    unterminated += ZfaxRecord(1, 1, 1, 1, std::string(198, 'p'), std::string(19, 'i'), 0, 0);
    // Offset 210 is the last byte before the id at 211. With 198 letters from offset 12, the path
    // field has no NUL left, so reading must stop at 198 instead of running on into the id.
    unterminated[ZFAX_HEADER_SIZE + 210] = 'q'; // no terminator in the path field
    auto recs = DecodeZfaxLog(unterminated);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].FilePath.size(), 198u);
    EXPECT_EQ(recs[0].RemoteId.size(), 19u);
}

} // namespace
} // namespace qv
