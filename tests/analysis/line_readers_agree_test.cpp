// The day loader reads mailer logs through its own LogReader, every other text
// file goes through the buffered files: both must cut a file into the same
// lines at the same offsets, or an offset written into the day index by one
// would point into the middle of a line for the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "analysis/log_reader.h"
#include "foundation/buf_file.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

struct Line_T {
    std::string Text;
    int64_t Offset;
    friend bool operator==(const Line_T&, const Line_T&) = default;
};

void PrintTo(const Line_T& L, std::ostream* Os) {
    *Os << L.Offset << ":\"" << L.Text << "\"";
}

std::vector<Line_T> ForwardLogReader(const std::string& Path, size_t Refill) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    r.SetRefillSize(Refill);
    std::vector<Line_T> out;
    std::string_view line;
    while (r.ReadLine(line)) {
        out.push_back({std::string(line), r.LineOffset()});
    }
    return out;
}

std::vector<Line_T> BackwardLogReader(const std::string& Path,
                                      size_t Refill = LogReader::LARGE_REFILL) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    r.SetRefillSize(Refill);
    r.Seek(r.FileSize());
    std::vector<Line_T> out;
    std::string_view line;
    while (r.ReadPrevLine(line)) {
        out.insert(out.begin(), Line_T{std::string(line), r.LineOffset()});
    }
    return out;
}

// Backwards from the end, turning round after each line: the line read
// forwards from where a backward read stopped is the same line, and reading
// back from behind it gives it once more. The buffer that both directions
// share must not hand one of them the other's stale bytes.
std::vector<Line_T> ZigZagLogReader(const std::string& Path, size_t Refill) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    r.SetRefillSize(Refill);
    r.Seek(r.FileSize());
    std::vector<Line_T> out;
    std::string_view line;
    while (r.ReadPrevLine(line)) {
        const Line_T back{std::string(line), r.LineOffset()};
        out.insert(out.begin(), back);
        EXPECT_TRUE(r.ReadLine(line));
        EXPECT_EQ((Line_T{std::string(line), r.LineOffset()}), back) << "forwards again";
        EXPECT_TRUE(r.ReadPrevLine(line));
        EXPECT_EQ((Line_T{std::string(line), r.LineOffset()}), back) << "backwards again";
    }
    return out;
}

std::vector<Line_T> ForwardBufFile(const std::string& Path, uint32_t Refill) {
    ScopedBufFile f(BufOpenRead(Path));
    EXPECT_TRUE(f.IsOpen());
    BufSetSize(f.Get(), Refill);
    std::vector<Line_T> out;
    std::string line;
    for (;;) {
        int64_t at = BufFilePos(f.Get());
        if (!BufReadLn(f.Get(), line)) {
            break;
        }
        out.push_back({line, at});
    }
    return out;
}

std::vector<Line_T> BackwardBufFile(const std::string& Path) {
    ScopedBufFile f(BufOpenRead(Path));
    EXPECT_TRUE(f.IsOpen());
    std::string line;
    while (BufReadLn(f.Get(), line)) {}
    std::vector<Line_T> out;
    while (BufReadPrevLn(f.Get(), line)) {
        out.insert(out.begin(), Line_T{line, BufFilePos(f.Get())});
    }
    return out;
}

// Skips the lines the predicate keeps (all but every Every-th) and reads the
// others: the lines must come as ReadLine gives them. Only the last skipped
// line's offset is known (-1 for the others).
std::vector<Line_T> SkippingLogReader(const std::string& Path, size_t Refill, int Every) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    r.SetRefillSize(Refill);
    std::vector<Line_T> out;
    int n = 0;
    std::string_view line;
    for (;;) {
        const size_t first = out.size();
        const bool passed = r.SkipLinesWhile(
            [&](std::string_view L) {
                if (++n % Every == 0) {
                    return false;
                }
                out.push_back({std::string(L), -1});
                return true;
            },
            INT64_MAX);
        EXPECT_EQ(passed, out.size() > first);
        if (passed) {
            out.back().Offset = r.LineOffset();
        }
        if (!r.ReadLine(line)) {
            break;
        }
        out.push_back({std::string(line), r.LineOffset()});
    }
    return out;
}

// Expect with the offsets that Got does not know left out.
std::vector<Line_T> AsKnown(std::vector<Line_T> Expect, const std::vector<Line_T>& Got) {
    for (size_t i = 0; i < Expect.size() && i < Got.size(); ++i) {
        if (Got[i].Offset < 0) {
            Expect[i].Offset = -1;
        }
    }
    return Expect;
}

static_assert(MAX_LOG_LINE == BUF_LINE_MAX);

TEST(LineReadersAgree, SameLinesAndOffsetsForwardsAndBackwards) {
    const std::string longLine(300, 'L');
    const std::string longer = std::string(254, 'a') + "TAIL";
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n"},
        {"cr only", "one\rtwo\rthree"},
        {"lf only", "one\ntwo\n\nfour"},
        {"mixed", "a\r\n\r\nb\rc\n\r\nd"},
        {"lf cr is two ends", "a\n\rb"},
        {"final ^Z after line end", "one\r\ntwo\r\n\x1a"},
        {"final ^Z ends last line", "one\r\ntwo\x1a"},
        {"only ^Z", "\x1a"},
        {"^Z after a line end inside the file", "one\r\n\x1atwo\r\n"},
        {"^Z inside a line", "on\x1a"
                             "e\r\ntwo"},
        {"^Z before a line end inside the file", "a\x1a\r\nb"},
        {"^Z as the 254th character of a long last line", std::string(253, 'z') + "\x1a" + "tail"},
        {"two ^Z after the last line end", "a\r\n\x1a\x1a"},
        {"empty lines only", "\r\n\r\n\n\r"},
        {"line of 254", std::string(254, 'x') + "\r\nnext\r\n"},
        {"line of 255", std::string(255, 'y') + "\r\nnext"},
        {"long line cut at its start", longer + "\r\n" + longLine + "\rend\r\n"},
        {"no line end", "single"},
        {"^Z after CR LF then CR", "a\r\n\x1a\rb\r\n\x1a"},
        {"CR LF split by the last line's ^Z", "a\r\x1a\nb"},
        {"empty", ""},
        {"lines across 64-byte blocks",
         [] {
             std::string b;
             for (int i = 0; i < 200; ++i) {
                 b +=
                     std::string(size_t(i * 7 % 150), char('a' + i % 26)) + (i % 5 == 0   ? "\r"
                                                                             : i % 5 == 1 ? "\n"
                                                                                          : "\r\n");
             }
             return b;
         }()},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = dir.write("log", c.Bytes);
        const std::vector<Line_T> expect = ForwardBufFile(path, BUF_DEFAULT_SIZE);
        for (uint32_t refill : {1u, 2u, 3u, 7u, 256u}) {
            SCOPED_TRACE(refill);
            EXPECT_EQ(ForwardBufFile(path, refill), expect);
            EXPECT_EQ(ForwardLogReader(path, refill), expect);
        }
        EXPECT_EQ(ForwardLogReader(path, LogReader::LARGE_REFILL), expect);
        for (size_t refill : {size_t(1), size_t(7), size_t(100), LogReader::LARGE_REFILL}) {
            for (int every : {1, 2, 3, 1000}) {
                SCOPED_TRACE(refill * 10000 + size_t(every));
                std::vector<Line_T> got = SkippingLogReader(path, refill, every);
                EXPECT_EQ(got, AsKnown(expect, got));
            }
        }
        EXPECT_EQ(BackwardBufFile(path), expect);
        for (size_t refill : {size_t(1), size_t(7), size_t(256), LogReader::LARGE_REFILL}) {
            SCOPED_TRACE(refill);
            EXPECT_EQ(BackwardLogReader(path, refill), expect);
            EXPECT_EQ(ZigZagLogReader(path, refill), expect);
        }
        LogReader r;
        ASSERT_TRUE(r.Open(path));
        for (const Line_T& l : expect) {
            std::string at;
            EXPECT_TRUE(r.LineAt(l.Offset, at));
            EXPECT_EQ(at, l.Text) << "LineAt " << l.Offset;
        }
    }
}

// A log larger than the reader's buffer, with every kind of line end, ^Z
// after some of them, and lines longer than a backward block and than the
// whole buffer: read backwards it gives the lines forwards, block after
// block, whatever the refill size.
TEST(LineReadersAgree, BackwardsAcrossManyBlocksAsForwards) {
    std::mt19937 rng(35);
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r", "\r\n\x1a", "\n\x1a"};
    for (int n = 0; bytes.size() < 4 * LogReader::LARGE_REFILL; ++n) {
        const size_t len = n == 500 || n == 1500 ? LogReader::LARGE_REFILL + rng() % 1000
                           : rng() % 100 < 2     ? 5000 + rng() % 5000
                                                 : rng() % 120;
        bytes += std::string(len, char('a' + rng() % 26));
        bytes += ends[rng() % 5];
    }
    bytes += "last\x1a";
    test::TempDir dir;
    const std::string path = dir.write("log", bytes);
    const std::vector<Line_T> expect = ForwardBufFile(path, BUF_DEFAULT_SIZE);
    ASSERT_GT(expect.size(), 1000u);
    for (size_t refill : {size_t(7), size_t(5000), LogReader::LARGE_REFILL}) {
        SCOPED_TRACE(refill);
        EXPECT_EQ(ForwardLogReader(path, refill), expect);
        EXPECT_EQ(BackwardLogReader(path, refill), expect);
        EXPECT_EQ(ZigZagLogReader(path, refill), expect);
    }
}

// A log that once ended with ^Z and was appended to afterwards: the date line
// after the mark is still found when the scan skips from date line to date line.
TEST(LineReadersAgree, SkipFindsALineAfterTheMarkOfAnOldEnd) {
    test::TempDir dir;
    const std::string head = std::string(5000, 'x') + "\r\n\x1a";
    std::string path = dir.write("log", head + "---- day\r\nnext\r\n");
    for (size_t refill : {size_t(256), LogReader::LARGE_REFILL}) {
        SCOPED_TRACE(refill);
        LogReader r;
        ASSERT_TRUE(r.Open(path));
        r.SetRefillSize(refill);
        ASSERT_TRUE(r.SkipToLineBeginning("----", 1 << 20));
        EXPECT_EQ(r.Position(), int64_t(head.size()));
        std::string_view line;
        ASSERT_TRUE(r.ReadLine(line));
        EXPECT_EQ(line, "---- day");
    }
}

TEST(LineReadersAgree, SkipOverLinesStopsAtTheLimit) {
    test::TempDir dir;
    std::string path = dir.write("log", "one\r\ntwo\r\nthree\r\n");
    LogReader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_TRUE(r.SkipLinesWhile([](std::string_view) { return true; }, 10));
    EXPECT_EQ(r.Position(), 10);
    EXPECT_EQ(r.LineOffset(), 5);
    EXPECT_FALSE(r.SkipLinesWhile([](std::string_view) { return true; }, 10));
    EXPECT_TRUE(r.SkipLinesWhile([](std::string_view) { return true; }, 1000));
    EXPECT_EQ(r.Position(), 17);
    std::string_view line;
    EXPECT_FALSE(r.ReadLine(line));
}

// A log with a mark at a column on some lines, and what makes finding those
// lines go wrong: the mark at other columns, across a line end or cut by the
// end of the file, CR-only and LF-only line ends, ^Z after line ends and as a
// line's first character, empty lines, lines longer than a refill.
std::string MarkedLog(std::mt19937& Rng, std::string_view Mark, size_t Column) {
    std::string out;
    const size_t size = 20000 + Rng() % 40000;
    while (out.size() < size) {
        std::string line;
        const unsigned what = Rng() % 100;
        if (what < 10) {
            line = std::string(Column, '.') + std::string(Mark) + " date line";
        } else if (what < 14) {
            line = std::string(Rng() % (Column + 3), '.') + std::string(Mark);
        } else if (what < 16) {
            line = std::string(Column, '.') + std::string(Mark.substr(0, Rng() % Mark.size()));
        } else if (what < 18) {
            line = std::string(5000 + Rng() % 5000, 'L');
        } else if (what < 20) {
            line = "\x1a" + std::string(Column - 1, '.') + std::string(Mark);
        } else if (what < 23) {
            line.clear();
        } else {
            line = std::string(Rng() % 90, 'x');
            for (char& c : line) {
                c = "ab FX:UC\x1a"[Rng() % 10];
            }
        }
        const unsigned end = Rng() % 20;
        out += line + (end == 0 ? "\r" : end == 1 ? "\n" : "\r\n");
        if (Rng() % 25 == 0) {
            out += "\x1a";
        }
    }
    if (Rng() % 2 == 0) {
        out += std::string(Column, '.') + std::string(Mark.substr(0, Mark.size() - 1));
    }
    return out;
}

// Skipping to the lines with the mark (memchr over the buffer) must stop at
// the lines that a test of each line stops at, pass no line with the mark,
// stop at no position that is not a line start, and tell the last line it
// passed.
TEST(LineReadersAgree, SkipToMarkedLinesPassesOnlyLinesWithoutTheMark) {
    test::TempDir dir;
    std::mt19937 rng(5);
    const std::string mark = "FX UUCICO";
    const size_t column = 9;
    auto marked = [&](std::string_view L) {
        return L.size() >= column + mark.size() && L.substr(column, mark.size()) == mark;
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string path = dir.write("log", MarkedLog(rng, mark, column));
        const std::vector<Line_T> lines = ForwardLogReader(path, LogReader::LARGE_REFILL);
        ASSERT_FALSE(lines.empty());
        std::map<int64_t, size_t> at; // line start -> its index
        for (size_t i = 0; i < lines.size(); ++i) {
            at[lines[i].Offset] = i;
        }
        const int64_t fileSize = int64_t(std::filesystem::file_size(path));
        const int64_t limits[] = {fileSize, lines[lines.size() / 2].Offset, INT64_MAX};
        for (size_t refill : {size_t(4096), size_t(5000), LogReader::LARGE_REFILL}) {
            for (int64_t limit : limits) {
                SCOPED_TRACE(refill * 7 + size_t(limit % 1000));
                LogReader r;
                ASSERT_TRUE(r.Open(path));
                r.SetRefillSize(refill);
                size_t next = 0; // index of the line at the position
                size_t markedRead = 0;
                for (int steps = 0; steps < 100000; ++steps) {
                    const int64_t before = r.Position();
                    const bool passed = r.SkipLinesWithout(mark, column, limit);
                    const int64_t pos = r.Position();
                    size_t stop = lines.size();
                    if (pos < fileSize) {
                        ASSERT_TRUE(at.count(pos)) << "not a line start: " << pos;
                        stop = at[pos];
                    }
                    ASSERT_EQ(passed, pos != before);
                    for (size_t i = next; i < stop; ++i) {
                        ASSERT_FALSE(marked(lines[i].Text)) << "passed " << lines[i].Offset;
                        ASSERT_LT(lines[i].Offset, limit);
                    }
                    if (passed) {
                        ASSERT_EQ(r.LineOffset(), lines[stop - 1].Offset);
                    }
                    next = stop;
                    if (next == lines.size() || lines[next].Offset >= limit) {
                        break;
                    }
                    std::string_view line;
                    ASSERT_TRUE(r.ReadLine(line));
                    ASSERT_EQ(Line_T({std::string(line), r.LineOffset()}), lines[next]);
                    markedRead += marked(line) ? 1 : 0;
                    ++next;
                }
                size_t markedBefore = 0;
                for (const Line_T& l : lines) {
                    markedBefore += l.Offset < limit && marked(l.Text) ? 1 : 0;
                }
                EXPECT_EQ(markedRead, markedBefore);
            }
        }
    }
}

} // namespace
} // namespace qv
