/*
 * Checks how LogReader splits a log into lines, forwards, backwards and by skipping to a prefix. A
 * test writes exact bytes into a temporary directory, opens them and compares line texts, byte
 * offsets and the position left behind. The reader is a cursor: ReadLine and ReadPrevLine move it
 * across a line, LineOffset tells where the line just returned starts, and Seek places it freely.
 * Small refill sizes put buffer edges inside lines and line ends, where the results must stay the
 * same.
 */
#include <gtest/gtest.h>

#include "analysis/log_reader.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

struct Read {
    std::string text;
    int64_t offset;
};

// Reads from the current position to the end. Each view is copied into a string, so the list does
// not depend on what the reader does with its buffer later, and LineOffset is asked before the
// next read changes it.
std::vector<Read> ReadAll(LogReader& r) {
    std::vector<Read> out;
    std::string_view line;
    while (r.ReadLine(line)) {
        out.push_back({std::string(line), r.LineOffset()});
    }
    return out;
}

// Where a scan may stop and call the log's end whole: a ^Z in the middle of
// a line (a line the mailer is still writing) is no line end.
TEST(LogReader, EndsLineTakesAZOnlyAfterALineEndOrAsTheLastByte) {
    test::TempDir dir;
    // Pos is the offset behind the byte in question: in "a^Z\r\nb", 2 lies just after the ^Z and
    // is no end, 4 lies after the LF and is one. Position 0 counts as an end too. The literals are
    // split before "b" because b is a hex digit and would be taken into the \x1a escape.
    const struct {
        const char* Bytes;
        int64_t Pos;
        bool Ends;
    } cases[] = {
        {"a\x1a"
         "b",
         2, false},
        {"a\x1a\r\nb", 2, false},
        {"a\x1a\r\nb", 4, true},
        {"ab\x1a", 3, true},
        {"a\r\n\x1a"
         "b",
         4, true},
        {"a\r\n", 3, true},
        {"ab", 1, false},
        {"ab", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        LogReader r;
        ASSERT_TRUE(r.Open(dir.write("log", c.Bytes)));
        EXPECT_EQ(r.EndsLine(c.Pos), c.Ends) << c.Pos;
    }
}

TEST(LogReader, LineEndsAndOffsetsWithAnyRefillSize) {
    test::TempDir dir;
    // CRLF, a lone CR and a lone LF each end one line, so the lines start at 0, 5, 9, 15, 21 and
    // 23. The ^Z at 27 belongs to no text.
    std::string path = dir.write("log", "one\r\ntwo\rthree\nfour\r\n\r\nlast\x1a");
    // With a refill of one byte the CR and LF of a pair arrive separately; taking them for two
    // ends would add empty lines and break the count of 6.
    for (size_t refill : {size_t(1), size_t(2), size_t(3), size_t(7), LogReader::LARGE_REFILL}) {
        LogReader r;
        ASSERT_TRUE(r.Open(path));
        r.SetRefillSize(refill);
        auto lines = ReadAll(r);
        ASSERT_EQ(lines.size(), 6u) << "refill " << refill;
        EXPECT_EQ(lines[0].text, "one");
        EXPECT_EQ(lines[1].text, "two");
        EXPECT_EQ(lines[1].offset, 5);
        EXPECT_EQ(lines[2].text, "three");
        EXPECT_EQ(lines[2].offset, 9);
        EXPECT_EQ(lines[3].text, "four");
        EXPECT_EQ(lines[4].text, "");
        EXPECT_EQ(lines[5].text, "last");
        EXPECT_EQ(lines[5].offset, 23);
    }
}

TEST(LogReader, HugeLineIsCutAndTheNextLineFollows) {
    test::TempDir dir;
    std::string big(10 * 1024 * 1024, 'x');
    // The rest of the cut line must be passed over, not returned as further lines: two lines come
    // out, and the second starts at 10485760 + 2 = 10485762.
    std::string path = dir.write("log", big + "\r\nnext\r\n");
    LogReader r;
    ASSERT_TRUE(r.Open(path));
    auto lines = ReadAll(r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.size(), MAX_LOG_LINE);
    EXPECT_EQ(lines[1].text, "next");
    EXPECT_EQ(lines[1].offset, int64_t(big.size() + 2));
}

// Backwards over a 10 MB line: it is cut as a forward read cuts it, the
// lines on both sides come with their offsets, and the file start ends it.
TEST(LogReader, ReadsBackwardsOverAHugeLine) {
    test::TempDir dir;
    std::string big(10 * 1024 * 1024, 'x');
    // Marks the line's start, so a backward read that kept the last MAX_LOG_LINE bytes instead of
    // the first would not compare equal.
    big[0] = 'B';
    const std::string path = dir.write("log", "first\r\n" + big + "\r\nnext\r\n\x1a");
    LogReader r;
    ASSERT_TRUE(r.Open(path));
    // The ^Z behind the last line end makes no line of its own, so the first step back gives
    // "next".
    r.Seek(r.FileSize());
    std::string_view line;
    ASSERT_TRUE(r.ReadPrevLine(line));
    EXPECT_EQ(line, "next");
    EXPECT_EQ(r.LineOffset(), int64_t(7 + big.size() + 2));
    ASSERT_TRUE(r.ReadPrevLine(line));
    EXPECT_EQ(line, big.substr(0, MAX_LOG_LINE));
    EXPECT_EQ(r.LineOffset(), 7);
    ASSERT_TRUE(r.ReadLine(line)); // forwards again from its start
    EXPECT_EQ(line, big.substr(0, MAX_LOG_LINE));
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "next");
    // Offset 7 is the start of the huge line, so the line before it is "first", whose CRLF ends
    // there.
    r.Seek(7);
    ASSERT_TRUE(r.ReadPrevLine(line));
    EXPECT_EQ(line, "first");
    EXPECT_EQ(r.LineOffset(), 0);
    EXPECT_FALSE(r.ReadPrevLine(line));
}

TEST(LogReader, ReadsBackwardsToLineStarts) {
    test::TempDir dir;
    std::string path = dir.write("log", "first\r\nsecond\r\n\r\nfourth\nfifth");
    LogReader r;
    ASSERT_TRUE(r.Open(path));
    auto lines = ReadAll(r);
    ASSERT_EQ(lines.size(), 5u);
    std::string_view line;
    // The line starting at the position is not part of a backward read: from 24, the start of
    // "fifth", the first line back is "fourth".
    r.Seek(lines[4].offset);
    std::vector<std::string> back;
    while (r.ReadPrevLine(line)) {
        back.emplace_back(line);
    }
    EXPECT_EQ(back, (std::vector<std::string>{"fourth", "", "second", "first"}));
    EXPECT_EQ(r.Position(), 0);
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "first");
    // Going back from 15 returns "second" and leaves the position at its start, 7, so the forward
    // read that follows returns the same line again.
    r.Seek(lines[2].offset);
    ASSERT_TRUE(r.ReadPrevLine(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(r.ReadLine(line));
    EXPECT_EQ(line, "second");
}

// A damaged index can send the reader far past a small log's end: reading
// back starts at the file's end instead of stepping back over a terabyte of
// nothing one block at a time (it never came back).
TEST(LogReader, ReadingBackFromPastTheEndStartsAtTheLastLine) {
    test::TempDir dir;
    LogReader r;
    ASSERT_TRUE(r.Open(dir.write("log", "first\r\nsecond\r\n")));
    std::string_view line;
    r.Seek(int64_t(1) << 40);
    ASSERT_TRUE(r.ReadPrevLine(line));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(r.LineOffset(), 7);
    // Opens a second file on the same reader; in an empty one even a far position has no line
    // before it.
    ASSERT_TRUE(r.Open(dir.write("empty", "")));
    r.Seek(int64_t(1) << 40);
    EXPECT_FALSE(r.ReadPrevLine(line));
}

TEST(LogReader, MissingFileAndEmptyFile) {
    test::TempDir dir;
    LogReader r;
    EXPECT_FALSE(r.Open(dir.file("nope")));
    // A directory is refused like a missing file, while an empty file opens and merely has no
    // lines.
    EXPECT_FALSE(r.Open(dir.dir()));
    ASSERT_TRUE(r.Open(dir.write("empty", "")));
    std::string_view line;
    EXPECT_FALSE(r.ReadLine(line));
    EXPECT_FALSE(r.ReadPrevLine(line));
    // A lone ^Z is an end mark, not a line with empty text.
    ASSERT_TRUE(r.Open(dir.write("z", "\x1a")));
    EXPECT_FALSE(r.ReadLine(line));
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST(LogReader, SkipsToTheNextLineWithAPrefixWithAnyRefillSize) {
    test::TempDir dir;
    // Lines start at 0, 8, 16, 20, 26, 32 and 40. The dashes in "x --no" and " -- no" are not at a
    // line's beginning and must not match; "--mid" at 20 ends with a lone CR.
    std::string text = "--head\r\nx --no\r\nabc\n--mid\rline\r\n -- no\r\n--last";
    std::string path = dir.write("log", text);
    const int64_t mid = int64_t(text.find("--mid"));
    const int64_t last = int64_t(text.find("--last"));
    for (size_t refill : {size_t(1), size_t(3), size_t(8), size_t(16), LogReader::LARGE_REFILL}) {
        SCOPED_TRACE(refill);
        LogReader r;
        ASSERT_TRUE(r.Open(path));
        r.SetRefillSize(refill);
        ASSERT_TRUE(r.SkipToLineBeginning("--", INT64_MAX));
        EXPECT_EQ(r.Position(), 0);
        std::string_view line;
        // The skip also accepts the line at the current position, so that line has to be read
        // before the next skip can go further.
        ASSERT_TRUE(r.ReadLine(line));
        ASSERT_TRUE(r.SkipToLineBeginning("--", INT64_MAX));
        EXPECT_EQ(r.Position(), mid);
        ASSERT_TRUE(r.ReadLine(line));
        EXPECT_EQ(line, "--mid");
        ASSERT_TRUE(r.SkipToLineBeginning("--", INT64_MAX));
        EXPECT_EQ(r.Position(), last);
        ASSERT_TRUE(r.ReadLine(line));
        EXPECT_EQ(line, "--last");
        EXPECT_FALSE(r.SkipToLineBeginning("--", INT64_MAX));
        // A limit stops the skip at that line start.
        r.Seek(1);
        // From offset 1 this reads the remainder of "--head" and brings the position to a line
        // start, 8.
        ASSERT_TRUE(r.ReadLine(line));
        // The limit is exclusive: "--mid" starts at 20 and has the prefix, yet a limit of 20 ends
        // the skip there without a match.
        EXPECT_FALSE(r.SkipToLineBeginning("--", mid));
        EXPECT_EQ(r.Position(), mid);
    }
}

TEST(LogReader, SkipFindsPrefixesAcrossManyBlocks) {
    test::TempDir dir;
    std::string text;
    std::vector<int64_t> starts;
    for (int i = 0; i < 20000; ++i) {
        // Gives 21 day lines, for i = 0, 997 and so on to 19940, in some 900 KB of text. The lines
        // between hold shorter runs of dashes, and every third i ends in a bare LF.
        if (i % 997 == 0) {
            starts.push_back(int64_t(text.size()));
            text += "----------  day " + std::to_string(i) + "\r\n";
        } else {
            text += "  12:00:00  some text - with -- dashes " + std::to_string(i) +
                    (i % 3 ? "\r\n" : "\n");
        }
    }
    std::string path = dir.write("log", text);
    LogReader r;
    ASSERT_TRUE(r.Open(path));
    std::vector<int64_t> found;
    std::string_view line;
    while (r.SkipToLineBeginning("----------", INT64_MAX)) {
        found.push_back(r.Position());
        // Moves past the line found; without it the skip would stop at the same place and the loop
        // would not end.
        ASSERT_TRUE(r.ReadLine(line));
    }
    EXPECT_EQ(found, starts);
}

} // namespace
} // namespace qv
