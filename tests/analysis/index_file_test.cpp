#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/index_file.h"
#include "tests/support/process_gate.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

Date_T D(uint16_t d, uint16_t m, uint16_t y) {
    return Date_T{d, m, y};
}

TEST(IndexFile, NameIsLogBaseWithTaskInIndexDirectory) {
    EXPECT_EQ(MakeIndexFileName("/var/log/fido/MAILER.LOG", "/opt/qv/", true, 3),
              "/opt/qv/INDEX/MAILER.x03");
    EXPECT_EQ(MakeIndexFileName("binkley.log", "/opt/qv/", false, 12), "/opt/qv/binkley.x12");
    EXPECT_EQ(MakeIndexFileName("/logs/FD", "/p/", true, 0), "/p/INDEX/FD.x00");
}

TEST(IndexFile, EncodesHeaderAndFixedRecordsExactly) {
    std::vector<IndexRecord_T> recs{{5, 3, 97, 0x01020304, "----------  Wed 05 Mar 97"}};
    std::string bytes = EncodeIndexFile(0x11223344, recs);
    ASSERT_EQ(bytes.size(), 4u + 136u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x44\x33\x22\x11", 4));
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(bytes[5], 3);
    EXPECT_EQ(bytes[6], 97);
    EXPECT_EQ(bytes.substr(7, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(static_cast<uint8_t>(bytes[11]), recs[0].LineText.size());
    EXPECT_EQ(bytes.substr(12, recs[0].LineText.size()), recs[0].LineText.view());
    EXPECT_EQ(bytes.substr(12 + recs[0].LineText.size()),
              std::string(128 - recs[0].LineText.size(), '\0'));
    auto back = DecodeIndexFile(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ValidUpTo, 0x11223344);
    EXPECT_EQ(back->Records(), recs);
}

TEST(IndexFile, DecodingDropsRecordsNotBeyondThePreviousOffsetPlusOne) {
    std::vector<IndexRecord_T> recs{
        {1, 1, 99, 1000, "a"}, {2, 1, 99, 1001, "b"}, {3, 1, 99, 2000, "c"}};
    // The writer already refuses offsets that do not grow; build the bytes by hand.
    std::string bytes = EncodeIndexFile(5000, {recs[0]});
    bytes += EncodeIndexFile(5000, {recs[1]}).substr(4);
    bytes += EncodeIndexFile(5000, {recs[2]}).substr(4);
    auto back = DecodeIndexFile(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Entries.size(), 2u);
    EXPECT_EQ(back->Entries[1].LineOffset, 2000);
}

TEST(IndexFile, TruncatedOrCorruptFilesAreUnusable) {
    std::string good = EncodeIndexFile(5000, {{1, 1, 99, 10, "x"}, {2, 1, 99, 400, "y"}});
    EXPECT_FALSE(DecodeIndexFile(""));
    EXPECT_FALSE(DecodeIndexFile(good.substr(0, 3)));
    EXPECT_FALSE(DecodeIndexFile(good.substr(0, good.size() - 1)));
    struct Case {
        size_t at;
        char value;
    };
    for (Case c : {Case{4, 0}, Case{4, 32}, Case{5, 13}, Case{6, 100}, Case{11, char(129)},
                   Case{10, char(0x80)}}) {
        std::string bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(DecodeIndexFile(bad)) << "byte " << c.at;
    }
    std::string negative = good;
    negative[3] = char(0x80); // ValidUpTo < 0
    EXPECT_FALSE(DecodeIndexFile(negative));
    EXPECT_TRUE(DecodeIndexFile(good.substr(0, 4))); // a header alone is an empty index
}

TEST(IndexFile, TableGrowsPastFourHundredEightyDays) {
    ClearIndexTable();
    Date_T d = D(1, 1, 90);
    int64_t offset = 0;
    for (int i = 0; i < 600; ++i) {
        d.Day = uint16_t(1 + i % 28);
        d.Month = uint16_t(1 + (i / 28) % 12);
        d.Year = uint16_t(90 + i / (28 * 12));
        AddIndexRecord(d, offset, "line");
        AddIndexRecord(d, offset + 10, "same day again");
        offset += 1000;
    }
    EXPECT_EQ(IndexCount(), 600u);
    EXPECT_EQ(IndexTable[599].LineOffset, 599000);
    EXPECT_EQ(FindIndexedDay(IndexTable[550].Day, IndexTable[550].Month, IndexTable[550].Year),
              550000);
    ClearIndexTable();
}

TEST(IndexFile, OffsetStepsAndDayLookup) {
    ClearIndexTable();
    AddIndexRecord(D(30, 12, 80), 0, "a");
    AddIndexRecord(D(31, 12, 97), 100, "b");
    AddIndexRecord(D(1, 1, 98), 250, "c");
    EXPECT_EQ(GetIndexedOffset(100, 1), 250);
    EXPECT_EQ(GetIndexedOffset(250, -2), 0);
    EXPECT_EQ(GetIndexedOffset(250, 1), -1);
    EXPECT_EQ(GetIndexedOffset(101, 0), -1);
    EXPECT_EQ(FindIndexedDay(30, 12, 1997), 0); // unknown year matches any
    EXPECT_EQ(FindIndexedDay(1, 1, 1998), 250);
    EXPECT_EQ(FindIndexedDay(1, 1, 1999), -1);
    AddIndexRecord(D(2, 1, 98), int64_t(INDEX_MAX_OFFSET) + 1, "too far");
    EXPECT_EQ(IndexCount(), 3u);
    ClearIndexTable();
}

TEST(IndexFile, WritingReplacesTheFileWhole) {
    test::TempDir dir;
    std::string path = dir.file("LOG.x00");
    test::WriteFileBytes(path, "old content that is no index");
    ASSERT_TRUE(WriteIndexFileAt(path, 777, {{4, 4, 4, 0, "d"}, {5, 4, 4, 300, "e"}}));
    auto back = ReadIndexFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ValidUpTo, 777);
    EXPECT_EQ(back->Entries.size(), 2u);
    EXPECT_EQ(test::ReadFileBytes(path).size(), 4u + 2 * 136u);
    EXPECT_FALSE(WriteIndexFileAt(dir.file("missing/dir/LOG.x00"), 1, {}));
}

// An index is replaced by rename, never rewritten in place: a run that has
// it open keeps reading the old file whole, and two runs rewriting it at once
// (the viewer and a cron -I) leave one whole file or the other, never a mix,
// and no temporary file.
TEST(IndexFile, RunsAtOnceSeeAWholeOldOrNewIndex) {
    test::TempDir dir;
    const std::string path = dir.file("LOG.x00");
    const std::vector<IndexRecord_T> one{{4, 4, 4, 0, "d"}};
    const std::vector<IndexRecord_T> three{
        {4, 4, 4, 0, "d"}, {5, 4, 4, 300, "e"}, {6, 4, 4, 900, "f"}};
    ASSERT_TRUE(WriteIndexFileAt(path, 100, one));
    const std::string oneBytes = EncodeIndexFile(100, one);
    const std::string threeBytes = EncodeIndexFile(900, three);

    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(WriteIndexFileAt(path, 900, three));
    const std::string seen((std::istreambuf_iterator<char>(reader)), {});
    EXPECT_EQ(seen, oneBytes) << "a reader of the old file";
    EXPECT_EQ(test::ReadFileBytes(path), threeBytes);

    test::ProcessGate gate;
    gate.Spawn([&] {
        for (int i = 0; i < 200; ++i)
            if (!WriteIndexFileAt(path, 100, one)) return 1;
        return 0;
    });
    gate.Spawn([&] {
        for (int i = 0; i < 200; ++i)
            if (!WriteIndexFileAt(path, 900, three)) return 1;
        return 0;
    });
    gate.Open();
    for (int i = 0; i < 400; ++i) {
        const std::string now = test::ReadFileBytes(path);
        ASSERT_TRUE(now == oneBytes || now == threeBytes) << now.size() << " bytes";
    }
    EXPECT_EQ(gate.Wait(), (std::vector<int>{0, 0}));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace qv
