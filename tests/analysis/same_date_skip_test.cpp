// The reader's block-wise skip over lines that repeat a date must stop where
// the line-by-line skip with RepeatsDate stops, on every log and with every
// way of scanning blocks: the scan writes its index from those offsets.
#include <gtest/gtest.h>

#include <random>

#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// What one run of skips and reads saw: after each skip whether it passed a
// line, where it stopped and the last line and marked line it passed; then
// the line read there.
struct Step_T {
    bool Passed;
    int64_t Position;
    int64_t LineOffset;
    int64_t MarkedAt;
    std::string Read;
    friend bool operator==(const Step_T&, const Step_T&) = default;
};

void PrintTo(const Step_T& S, std::ostream* Os) {
    *Os << (S.Passed ? "passed to " : "stayed at ") << S.Position << " (last " << S.LineOffset
        << ", marked " << S.MarkedAt << ") read \"" << S.Read << "\"";
}

// Skip, then read the line the skip stopped at, as the scan does, to the
// end of the file or Limit.
template <typename Skip>
std::vector<Step_T> Trace(const std::string& Path, size_t Refill, int64_t Limit, Skip&& S) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    r.SetRefillSize(Refill);
    std::vector<Step_T> out;
    int64_t marked = -1;
    std::string_view line;
    while (r.Position() < Limit) {
        const bool passed = S(r, marked);
        Step_T step{passed, r.Position(), passed ? r.LineOffset() : -1, marked, {}};
        const bool read = r.ReadLine(line);
        step.Read = read ? std::string(line) : "<end>";
        out.push_back(step);
        if (!read) {
            break;
        }
    }
    return out;
}

std::vector<Step_T> LineByLine(const std::string& Path, size_t Refill, int64_t Limit,
                               const SameDateKey_T& Key, const LineMark_T& Mark,
                               std::string_view Without) {
    return Trace(Path, Refill, Limit, [&](LogReader& R, int64_t& Marked) {
        return R.SkipLinesWhile(
            [&](std::string_view Line) {
                if (!RepeatsDate(Line, Key) ||
                    (!Without.empty() && Line.find(Without) != std::string_view::npos)) {
                    return false;
                }
                Marked = HasMark(Line, Mark) ? R.OffsetOf(Line.data()) : Marked;
                return true;
            },
            Limit);
    });
}

std::vector<Step_T> Blockwise(const std::string& Path, size_t Refill, int64_t Limit,
                              const SameDateKey_T& Key, const LineMark_T& Mark,
                              std::string_view Without, BlockScan Way) {
    return Trace(Path, Refill, Limit, [&](LogReader& R, int64_t& Marked) {
        return R.SkipLinesRepeating(Key, Mark, Without, Limit, Marked, Way);
    });
}

// A key that compares Ref's bytes at Columns (from 0) and takes lines of
// at least Length bytes that do not have one of Version at VersionAt.
SameDateKey_T KeyOf(std::string_view Ref, std::initializer_list<size_t> Columns, size_t Length,
                    size_t VersionAt = SIZE_MAX, std::array<char, 2> Version = {}) {
    SameDateKey_T key;
    std::array<unsigned char, SameDateKey_T::SPAN> mask{};
    std::array<char, SameDateKey_T::SPAN> bytes{};
    for (size_t c : Columns) {
        mask[c] = 0xFF;
        bytes[c] = Ref[c];
    }
    std::memcpy(key.Mask.data(), mask.data(), mask.size());
    std::memcpy(key.Bytes.data(), bytes.data(), bytes.size());
    key.Length = Length;
    key.VersionAt = VersionAt;
    key.VersionChars = Version;
    return key;
}

// "uucico:" in any case at column At.
LineMark_T UucicoAt(size_t At) {
    LineMark_T m;
    m.At = At;
    m.Length = At + 7;
    std::memcpy(&m.Bytes, "uucico:\0", 8);
    std::memcpy(&m.Fold, "\x20\x20\x20\x20\x20\x20\0\0", 8);
    std::memcpy(&m.Mask, "\xff\xff\xff\xff\xff\xff\xff\0", 8);
    return m;
}

const std::string REF = "+ 01 Jan 00:00:00 BINK ";
const SameDateKey_T BINK_LIKE = KeyOf(REF, {2, 3, 5, 6, 7, 8, 11, 14}, 23, 23, {'b', 's'});

std::vector<BlockScan> Ways() {
    std::vector<BlockScan> ways;
    for (BlockScan w : {BlockScan::Bytes, BlockScan::Sse2, BlockScan::Avx2}) {
        if (CanScanBlocks(w)) {
            ways.push_back(w);
        }
    }
    return ways;
}

void ExpectAgreement(const std::string& Path, const SameDateKey_T& Key, const LineMark_T& Mark,
                     std::string_view Without, std::initializer_list<size_t> Refills,
                     std::vector<int64_t> Limits) {
    for (size_t refill : Refills) {
        for (int64_t limit : Limits) {
            SCOPED_TRACE("refill " + std::to_string(refill) + ", limit " + std::to_string(limit));
            const std::vector<Step_T> expect = LineByLine(Path, refill, limit, Key, Mark, Without);
            for (BlockScan way : Ways()) {
                SCOPED_TRACE(int(way));
                EXPECT_EQ(Blockwise(Path, refill, limit, Key, Mark, Without, way), expect);
            }
        }
    }
}

// The line starts of Bytes, as ReadLine finds them.
std::vector<int64_t> LineStarts(const std::string& Path) {
    LogReader r;
    EXPECT_TRUE(r.Open(Path));
    std::vector<int64_t> out;
    std::string_view line;
    while (r.ReadLine(line)) {
        out.push_back(r.LineOffset());
    }
    return out;
}

std::string Repeat(std::string_view Line, int Times) {
    std::string out;
    for (int i = 0; i < Times; ++i) {
        out += Line;
    }
    return out;
}

TEST(SameDateSkip, StopsWhereTheLineByLineSkipStops) {
    const std::string day = REF + "Dialing 2:240/5853";
    const std::string other = "+ 02 Jan 00:00:00 BINK Dialing";
    const std::string many = Repeat(day + "\r\n", 300);
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"crlf", many + other + "\r\n" + many},
        {"lf", Repeat(day + "\n", 300) + other + "\n" + day + "\n"},
        {"cr only", Repeat(day + "\r", 300) + other + "\r" + day},
        {"cr lf and a cr alone", many + day + "\r" + many},
        {"lf cr", many + day + "\n\r" + many},
        {"cr cr lf", many + day + "\r\r\n" + many},
        {"^Z after a line end", many + "\x1a" + many},
        {"^Z after a line end before a line end", many + "\x1a\r\n" + many},
        {"^Z after a line end before lf", many + "\x1a\n" + many},
        {"^Z alone and lf", Repeat(day + "\n", 100) + "\x1a\n" + Repeat(day + "\n", 100)},
        {"^Z inside a line", many + day + "\x1a" + "x\r\n" + many},
        {"^Z right before a line end", many + day + "\x1a\r\n" + day + "\x1a\n" + many},
        {"^Z as the last byte", many + "\x1a"},
        {"two ^Z at the end", many + "\x1a\x1a"},
        {"no line end at the end", many + day},
        {"shorter than the key", many + REF.substr(0, 22) + "\r\n" + many},
        {"as long as the key", many + REF + "\r\n" + REF + "\n" + many},
        {"as long as the key with a cr inside", many + REF.substr(0, 22) + "\r\r\n" + many},
        {"version chars", many + REF + "begin, Bink\r\n" + many + REF + "sent\r\n" + many},
        {"version char upper case passes", many + REF + "Sent\r\n" + many},
        {"empty lines", many + "\r\n\r\n\n" + many},
        {"long lines",
         many + REF + std::string(300, 'x') + "\r\n" + REF + std::string(70, 'y') + "\n" + many},
        {"a line longer than the buffer", many + REF + std::string(70000, 'x') + "\r\n" + many},
        {"empty", ""},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.write("log", c.Bytes);
        const std::vector<int64_t> starts = LineStarts(path);
        std::vector<int64_t> limits = {INT64_MAX};
        if (starts.size() > 2) {
            limits.push_back(starts[starts.size() / 2]);
            limits.push_back(starts[starts.size() - 2]);
        }
        ExpectAgreement(path, BINK_LIKE, {}, {}, {200, 4096, LogReader::LARGE_REFILL}, limits);
    }
}

TEST(SameDateSkip, EveryKeyColumnCanStopTheSkip) {
    const std::string day = REF + "Dialing 2:240/5853";
    test::TempDir dir;
    for (size_t column : {2, 3, 5, 6, 7, 8, 11, 14, 23}) {
        SCOPED_TRACE(column);
        std::string changed = day;
        changed[column] = column == 23 ? 'b' : '9';
        // The changed line at each place within a 64-byte block.
        std::string bytes;
        for (int i = 0; i < 70; ++i) {
            bytes +=
                Repeat(day + "\r\n", 5) + std::string(size_t(i), 'p') + "\r\n" + changed + "\r\n";
        }
        const std::string path = dir.write("log", bytes);
        ExpectAgreement(path, BINK_LIKE, {}, {}, {LogReader::LARGE_REFILL}, {INT64_MAX});
    }
}

// Random logs of lines that mostly repeat the key, with everything that
// makes a line end or a line start differ: each way of scanning must agree
// with the line-by-line skip, with and without a mark or a text no passed
// line may hold, for refills that cut lines and blocks anywhere.
TEST(SameDateSkip, AgreesOnRandomLogs) {
    std::mt19937 rng(11);
    const std::string day = REF + "Dialing 2:240/5853";
    const char* endings[] = {"\r\n", "\r\n", "\r\n", "\n", "\n", "\r", "\n\r", "\r\r\n"};
    test::TempDir dir;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        const size_t size = 2000 + rng() % 20000;
        // Most rounds keep to few kinds of line end, as real logs do.
        const size_t kinds = round % 4 == 0 ? 8 : round % 4 == 1 ? 3 : 1;
        while (bytes.size() < size) {
            std::string line = day.substr(0, 15 + rng() % 20);
            const unsigned what = rng() % 100;
            if (what < 5) {
                line[rng() % line.size()] = "9bsU\x1a\r"[rng() % 6];
            } else if (what < 8) {
                line.resize(rng() % 30);
            } else if (what < 10) {
                line += std::string(60 + rng() % 300, 'x');
            } else if (what < 14) {
                line.replace(23 % line.size(), 7, (rng() % 2) ? "UuCiCo:" : "uucico:");
            } else if (what < 16) {
                line += "\x1a";
            } else if (what < 19) {
                // The text no passed line may hold, whole, cut or spread
                // over a line end.
                const char* texts[] = {"coming up.", "coming up", "c........."};
                line.insert(rng() % line.size(), texts[rng() % 3]);
            }
            bytes += line + endings[rng() % kinds];
            if (rng() % 200 == 0) {
                bytes += "\x1a";
            }
        }
        if (round % 5 == 0) {
            bytes += "\x1a";
        }
        const std::string path = dir.write("log", bytes);
        const std::vector<int64_t> starts = LineStarts(path);
        const int64_t mid = starts.empty() ? 0 : starts[starts.size() / 3];
        const SameDateKey_T noVersion = KeyOf(REF, {2, 3, 5, 6, 7, 8}, 12);
        ExpectAgreement(path, BINK_LIKE, {}, {}, {100, 333, LogReader::LARGE_REFILL},
                        {INT64_MAX, mid});
        ExpectAgreement(path, noVersion, UucicoAt(23), {}, {333, LogReader::LARGE_REFILL},
                        {INT64_MAX, mid});
        ExpectAgreement(path, noVersion, {}, "coming up.", {333, LogReader::LARGE_REFILL},
                        {INT64_MAX, mid});
    }
}

} // namespace
} // namespace qv
