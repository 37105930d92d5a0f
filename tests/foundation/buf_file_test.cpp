#include "foundation/buf_file.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

int CountOpenFds() {
    int N = 0;
    for ([[maybe_unused]] auto& E : std::filesystem::directory_iterator("/proc/self/fd"))
        ++N;
    return N;
}

Lines ReadForward(const std::string& Path, uint32_t BufSize = BUF_DEFAULT_SIZE) {
    ScopedBufFile F(BufOpenRead(Path));
    EXPECT_GT(F.Get(), 0);
    BufSetSize(F.Get(), BufSize);
    Lines Out;
    std::string S;
    while (BufReadLn(F.Get(), S))
        Out.push_back(S);
    EXPECT_TRUE(S.empty());
    EXPECT_TRUE(BufEof(F.Get()));
    return Out;
}

Lines ReadBackward(const std::string& Path, uint32_t BufSize = BUF_DEFAULT_SIZE) {
    ScopedBufFile F(BufOpenRead(Path));
    EXPECT_GT(F.Get(), 0);
    BufSetSize(F.Get(), BufSize);
    BufSeek(F.Get(), static_cast<BufOffset_T>(std::filesystem::file_size(Path)));
    Lines Out;
    std::string S;
    while (BufReadPrevLn(F.Get(), S))
        Out.insert(Out.begin(), S);
    EXPECT_TRUE(S.empty());
    EXPECT_TRUE(BufBof(F.Get()));
    return Out;
}

struct LineCase {
    const char* Name;
    std::string Bytes;
    Lines Expected;
};

const std::vector<LineCase>& LineCases() {
    static const std::vector<LineCase> Cases = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"lf", "one\ntwo\n", {"one", "two"}},
        {"cr", "one\rtwo\r", {"one", "two"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"crlf_eof_mark", "a\r\nb\r\n\x1a", {"a", "b"}},
        {"lf_eof_mark", "a\nb\n\x1a", {"a", "b"}},
        {"final_eof_mark_without_line_end", "a\r\nb\x1a", {"a", "b"}},
        {"only_eof_mark", "\x1a", {}},
        {"empty_file", "", {}},
        {"single_byte", "x", {"x"}},
        {"empty_lines_crlf", "\r\n\r\n", {"", ""}},
        {"empty_line_lf", "a\n\nb", {"a", "", "b"}},
        {"cr_cr_lf", "a\r\r\nb", {"a", "", "b"}},
        {"lf_cr", "a\n\rb", {"a", "", "b"}},
        {"eof_mark_inside_line", "a\x1a b\r\n", {"a\x1a b"}},
        {"two_eof_marks", "a\r\n\x1a\x1a", {"a"}},
        {"eof_mark_then_appended_lines",
         "a\r\n\x1a"
         "b\r\nc\r\n",
         {"a", "b", "c"}},
        {"cr_eof_mark_lf", "a\r\x1a\nb", {"a", "", "b"}},
        {"eof_mark_starting_a_line",
         "a\r\n\x1a\x1a"
         "b\n",
         {"a", "\x1a"
               "b"}},
        {"last_line_without_end", "first\r\nlast", {"first", "last"}},
    };
    return Cases;
}

class BufFileLineEnds : public ::testing::TestWithParam<uint32_t> {};

// The same lines come out forwards and backwards, whatever the refill size
// (small sizes put every line end across a refill boundary somewhere).
TEST_P(BufFileLineEnds, ForwardAndBackwardGiveTheSameLines) {
    test::TempDir Dir;
    for (const auto& C : LineCases()) {
        SCOPED_TRACE(C.Name);
        std::string Path = Dir.write(C.Name, C.Bytes);
        EXPECT_EQ(ReadForward(Path, GetParam()), C.Expected);
        EXPECT_EQ(ReadBackward(Path, GetParam()), C.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(RefillSizes, BufFileLineEnds,
                         ::testing::Values(1u, 2u, 3u, 5u, 64u, BUF_DEFAULT_SIZE));

// Random files made of line-end bytes, ^Z and text: the backward read must
// agree with the forward read on every one of them.
TEST(BufFile, BackwardAgreesWithForwardOnRandomLineEndSoup) {
    test::TempDir Dir;
    const char Alphabet[] = {'a', 'b', '\r', '\n', '\x1a'};
    uint32_t Seed = 7;
    auto Next = [&] { return (Seed = Seed * 1103515245u + 12345u) >> 8; };
    for (int Round = 0; Round < 1500; ++Round) {
        std::string Bytes;
        size_t Len = Next() % 24;
        for (size_t I = 0; I < Len; ++I)
            Bytes += Alphabet[Next() % 5];
        std::string Path = Dir.write("soup", Bytes);
        uint32_t Size = 1 + Next() % 6;
        Lines Forward = ReadForward(Path, Size);
        ASSERT_EQ(ReadBackward(Path, Size), Forward) << ::testing::PrintToString(Bytes);
    }
}

TEST(BufFile, LongLinesAreCutTo254AndTheNextLineFollows) {
    test::TempDir Dir;
    std::string L254(254, 'a'), L255(255, 'b'), L300(300, 'c'), Huge(200000, 'd');
    L300[253] = 'X';
    L300[254] = 'Y';
    std::string Path =
        Dir.write("long", L254 + "\r\n" + L255 + "\n" + L300 + "\r" + Huge + "\r\nend\r\n");
    Lines Expected = {L254, L255.substr(0, 254), L300.substr(0, 254), Huge.substr(0, 254), "end"};
    for (uint32_t Size : {7u, 1000u, BUF_DEFAULT_SIZE}) {
        EXPECT_EQ(ReadForward(Path, Size), Expected);
        EXPECT_EQ(ReadBackward(Path, Size), Expected);
    }
    EXPECT_EQ(Expected[2].back(), 'X');
}

// Every line start reached forwards is also reached backwards, and a forward
// read after a backward one returns the same line again.
TEST(BufFile, BackwardStepsStopAtTheLineStartsOfTheForwardRead) {
    test::TempDir Dir;
    std::string Path = Dir.write("mixed", "first\r\nsecond\nthird\rfourth\r\n\r\nsixth\r\n\x1a");
    ScopedBufFile F(BufOpenRead(Path));
    std::vector<BufOffset_T> Starts;
    Lines Forward;
    std::string S;
    for (;;) {
        BufOffset_T Pos = BufFilePos(F.Get());
        if (!BufReadLn(F.Get(), S)) break;
        Starts.push_back(Pos);
        Forward.push_back(S);
    }
    ASSERT_EQ(Forward.size(), 6u);
    EXPECT_EQ(Starts, (std::vector<BufOffset_T>{0, 7, 14, 20, 28, 30}));
    for (size_t I = Forward.size(); I-- > 0;) {
        ASSERT_TRUE(BufReadPrevLn(F.Get(), S));
        EXPECT_EQ(S, Forward[I]);
        EXPECT_EQ(BufFilePos(F.Get()), Starts[I]);
    }
    EXPECT_TRUE(BufBof(F.Get()));
    EXPECT_FALSE(BufReadPrevLn(F.Get(), S));
    EXPECT_EQ(S, "");

    // From every line start: back one line, then forwards again.
    for (size_t I = 1; I < Starts.size(); ++I) {
        BufSeek(F.Get(), Starts[I]);
        ASSERT_TRUE(BufReadPrevLn(F.Get(), S));
        EXPECT_EQ(S, Forward[I - 1]);
        ASSERT_TRUE(BufReadLn(F.Get(), S));
        EXPECT_EQ(S, Forward[I - 1]);
        ASSERT_TRUE(BufReadLn(F.Get(), S));
        EXPECT_EQ(S, Forward[I]);
    }
}

TEST(BufFile, BackwardReadReturnsTheFirstByteOfTheFile) {
    test::TempDir Dir;
    for (std::string Bytes : {"X\r\nabc", "X\nabc\n", "Xy\rz"}) {
        std::string Path = Dir.write("f", Bytes);
        Lines Back = ReadBackward(Path);
        ASSERT_FALSE(Back.empty());
        EXPECT_EQ(Back.front()[0], 'X');
    }
}

TEST(BufFile, SeekIntoTheMiddleOfALine) {
    test::TempDir Dir;
    std::string Path = Dir.write("f", "alpha\r\nbravo\r\ncharlie\r\n");
    ScopedBufFile F(BufOpenRead(Path));
    std::string S;

    BufSeek(F.Get(), 9); // "av|o"
    EXPECT_EQ(BufFilePos(F.Get()), 9);
    BufReadLn(F.Get(), S);
    EXPECT_EQ(S, "avo");
    BufReadLn(F.Get(), S);
    EXPECT_EQ(S, "charlie");

    BufSeek(F.Get(), 9); // backwards from there: the part of the line before
    ASSERT_TRUE(BufReadPrevLn(F.Get(), S));
    EXPECT_EQ(S, "br");
    EXPECT_EQ(BufFilePos(F.Get()), 7);
    BufReadPrevLn(F.Get(), S);
    EXPECT_EQ(S, "alpha");

    // Onto the LF of a CR LF: that is still the line end, not an empty line.
    BufSeek(F.Get(), 6);
    EXPECT_EQ(BufFilePos(F.Get()), 7);
    BufReadLn(F.Get(), S);
    EXPECT_EQ(S, "bravo");
    BufSeek(F.Get(), 6);
    BufReadPrevLn(F.Get(), S);
    EXPECT_EQ(S, "alpha");

    // Onto the CR: an empty rest of the line.
    BufSeek(F.Get(), 5);
    BufReadLn(F.Get(), S);
    EXPECT_EQ(S, "");
    BufReadLn(F.Get(), S);
    EXPECT_EQ(S, "bravo");

    // Beyond the end.
    BufSeek(F.Get(), 1000);
    EXPECT_TRUE(BufEof(F.Get()));
    EXPECT_FALSE(BufReadLn(F.Get(), S));
}

TEST(BufFile, BackwardReadAfterTheFileWasCutUnderneath) {
    test::TempDir Dir;
    std::string Path = Dir.write("f", "one\r\ntwo\r\nthree\r\nfour\r\n");
    ScopedBufFile F(BufOpenRead(Path));
    std::string S;
    std::filesystem::resize_file(Path, 10); // "one\r\ntwo\r\n"
    BufSeek(F.Get(), 27);                   // the old end
    ASSERT_TRUE(BufReadPrevLn(F.Get(), S));
    EXPECT_EQ(S, "two");
    ASSERT_TRUE(BufReadPrevLn(F.Get(), S));
    EXPECT_EQ(S, "one");
    EXPECT_FALSE(BufReadPrevLn(F.Get(), S));
    EXPECT_TRUE(BufBof(F.Get()));

    std::filesystem::resize_file(Path, 0);
    BufSeek(F.Get(), 8);
    EXPECT_FALSE(BufReadPrevLn(F.Get(), S));
    EXPECT_TRUE(BufBof(F.Get()));
    EXPECT_FALSE(BufReadLn(F.Get(), S));
}

TEST(BufFile, ReadLinePartContinuesACutLine) {
    test::TempDir Dir;
    std::string Hundred;
    for (int I = 0; I < 100; ++I)
        Hundred += static_cast<char>('0' + I % 10);
    std::string Path = Dir.write("f", Hundred + "\r\nabc\nlast");
    ScopedBufFile F(BufOpenRead(Path));
    std::string S;
    EXPECT_FALSE(BufReadLnPart(F.Get(), S, 77));
    EXPECT_EQ(S, Hundred.substr(0, 77));
    EXPECT_TRUE(BufReadLnPart(F.Get(), S, 77));
    EXPECT_EQ(S, Hundred.substr(77));
    EXPECT_TRUE(BufReadLnPart(F.Get(), S, 3)); // exactly Max characters, then the end
    EXPECT_EQ(S, "abc");
    EXPECT_TRUE(BufReadLnPart(F.Get(), S, 77));
    EXPECT_EQ(S, "last");
    EXPECT_TRUE(BufEof(F.Get()));
    EXPECT_TRUE(BufReadLnPart(F.Get(), S, 77));
    EXPECT_EQ(S, "");
}

TEST(BufFile, EofIsExactAtRefillBoundaries) {
    test::TempDir Dir;
    // Files whose size is a multiple of the refill size: no extra empty line.
    for (uint32_t Size : {1u, 2u, 4u, 8u}) {
        std::string Path = Dir.write("f", "abc\ndef\n");
        ScopedBufFile F(BufOpenRead(Path));
        BufSetSize(F.Get(), Size);
        int Count = 0;
        std::string S;
        while (!BufEof(F.Get())) {
            BufReadLn(F.Get(), S);
            ++Count;
        }
        EXPECT_EQ(Count, 2) << "refill size " << Size;
    }
}

TEST(BufFile, ViewHandsOutTheLineWithoutCopyingIntoTheCaller) {
    test::TempDir Dir;
    ScopedBufFile F(BufOpenRead(Dir.write("f", "one\ntwo\n")));
    EXPECT_EQ(BufReadLnView(F.Get()), "one");
    EXPECT_EQ(BufReadLnView(F.Get()), "two");
    EXPECT_EQ(BufReadLnView(F.Get()), "");
    EXPECT_TRUE(BufEof(F.Get()));
}

TEST(BufFile, OpenResults) {
    test::TempDir Dir;
    EXPECT_EQ(BufOpenRead(Dir.file("missing")), BUF_OPEN_FAILED);
    EXPECT_EQ(BufOpenRead(""), BUF_NO_NAME);
    EXPECT_EQ(BufOpenRead(Dir.dir()), BUF_OPEN_FAILED);
    EXPECT_EQ(BufOpenAppend(Dir.file("no/such/dir/x")), BUF_OPEN_FAILED);
    // None of the failures kept a handle.
    std::string Path = Dir.write("f", "x\n");
    std::vector<ScopedBufFile> Open;
    for (int I = 0; I < MAX_BUF_FILES; ++I) {
        Open.emplace_back(BufOpenRead(Path));
        ASSERT_EQ(Open.back().Get(), I + 1);
    }
}

TEST(BufFile, OpenWithoutAFreeHandleLeavesNoFileOpen) {
    test::TempDir Dir;
    std::string Path = Dir.write("f", "x\n");
    std::vector<ScopedBufFile> Open;
    for (int I = 0; I < MAX_BUF_FILES; ++I)
        Open.emplace_back(BufOpenRead(Path));
    int Fds = CountOpenFds();
    EXPECT_EQ(BufOpenRead(Path), BUF_NO_FREE_HANDLE);
    EXPECT_EQ(BufOpenAppend(Dir.file("new")), BUF_NO_FREE_HANDLE);
    EXPECT_EQ(BufAllocSlot(), 0);
    EXPECT_EQ(CountOpenFds(), Fds);
    EXPECT_FALSE(std::filesystem::exists(Dir.file("new")));
    // Closing one frees exactly that handle.
    int Freed = Open[4].Get();
    Open[4].Close();
    ScopedBufFile Again(BufOpenRead(Path));
    EXPECT_EQ(Again.Get(), Freed);
}

TEST(BufFile, ReopenOnAHandleAndCloseOfAFreeHandle) {
    test::TempDir Dir;
    std::string A = Dir.write("a", "from a\n"), B = Dir.write("b", "from b\n");
    int H = BufOpenRead(A);
    ASSERT_GT(H, 0);
    int Fds = CountOpenFds();
    EXPECT_EQ(BufOpenRead(B, H), H);
    EXPECT_EQ(CountOpenFds(), Fds); // the first file was closed
    std::string S;
    BufReadLn(H, S);
    EXPECT_EQ(S, "from b");
    EXPECT_EQ(BufClose(H), 0);
    EXPECT_EQ(BufClose(H), 0); // not in use any more: ignored
    EXPECT_FALSE(BufReadLn(H, S));
    EXPECT_EQ(CountOpenFds(), Fds - 1);
}

TEST(BufFile, RefillSizeIsClampedAndNotInheritedByTheNextUser) {
    test::TempDir Dir;
    std::string Path = Dir.write("f", "x\n");
    int H = BufOpenRead(Path);
    BufSetSize(H, 0);
    EXPECT_EQ(BufGetSize(H), 1u);
    BufSetSize(H, 1'000'000);
    EXPECT_EQ(BufGetSize(H), BUF_FILE_CAPACITY);
    BufSetSize(H, 16);
    BufClose(H);
    int H2 = BufOpenRead(Path);
    EXPECT_EQ(H2, H);
    EXPECT_EQ(BufGetSize(H2), BUF_DEFAULT_SIZE);
    BufClose(H2);
}

TEST(BufFile, AppendAddsCrLfLinesBehindTheOldContent) {
    test::TempDir Dir;
    std::string Path = Dir.write("log", "old\r\n");
    int H = BufOpenAppend(Path);
    ASSERT_GT(H, 0);
    EXPECT_EQ(BufFilePos(H), 5);
    EXPECT_FALSE(BufSeek(H, 0));
    EXPECT_FALSE(BufEof(H));
    EXPECT_FALSE(BufBof(H));
    EXPECT_TRUE(BufWriteLn(H, "new"));
    EXPECT_TRUE(BufWriteLn(H, ""));
    EXPECT_EQ(BufFilePos(H), 12);
    EXPECT_EQ(BufClose(H), 0);
    EXPECT_EQ(Dir.read("log"), "old\r\nnew\r\n\r\n");

    // Created when missing; more than one buffer's worth.
    int H2 = BufOpenAppend(Dir.file("fresh"));
    ASSERT_GT(H2, 0);
    BufSetSize(H2, 100);
    std::string Expected;
    for (int I = 0; I < 1000; ++I) {
        std::string L = "line " + std::to_string(I);
        BufWriteLn(H2, L);
        Expected += L + "\r\n";
    }
    EXPECT_EQ(BufClose(H2), 0);
    EXPECT_EQ(Dir.read("fresh"), Expected);
}

TEST(BufFile, WriteErrorsAreReportedNotSwallowed) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    int H = BufOpenAppend("/dev/full");
    ASSERT_GT(H, 0);
    EXPECT_TRUE(BufWriteLn(H, "buffered only"));
    EXPECT_FALSE(BufFlush(H));
    EXPECT_NE(BufError(H), 0);
    EXPECT_FALSE(BufWriteLn(H, "after the error"));
    EXPECT_NE(BufClose(H), 0);
}

// Hostile logs: a 10 MB line of every byte value but the line ends, and
// random binary blocks. Lines come out cut, both ways alike, and the line
// after the monster is read whole.
TEST(BufFile, HugeLinesAndBinaryGarbageAreCutNeverOverflow) {
    test::TempDir Dir;
    uint32_t Seed = 99;
    auto Next = [&] { return (Seed = Seed * 1103515245u + 12345u) >> 8; };

    std::string Monster(10u * 1024 * 1024, '\0');
    for (size_t I = 0; I < Monster.size(); ++I) {
        auto B = static_cast<unsigned char>(Next());
        Monster[I] = static_cast<char>(B == '\r' || B == '\n' ? 0 : B);
    }
    Monster[0] = 'M';
    std::string Path = Dir.write("monster", "before\r\n" + Monster + "\r\nafter\r\n");
    const Lines Expected = {"before", Monster.substr(0, BUF_LINE_MAX), "after"};
    EXPECT_EQ(ReadForward(Path), Expected);
    EXPECT_EQ(ReadBackward(Path), Expected);
    {
        ScopedBufFile F(BufOpenRead(Path));
        std::string Part;
        BufReadLn(F.Get(), Part);
        EXPECT_FALSE(BufReadLnPart(F.Get(), Part, 255));
        EXPECT_EQ(Part, Monster.substr(0, 255));
    }

    for (int Round = 0; Round < 40; ++Round) {
        std::string Bytes(Next() % 3000, '\0');
        for (char& C : Bytes)
            C = static_cast<char>(Next());
        Path = Dir.write("garbage", Bytes);
        const uint32_t Size = Round % 2 ? 1 + Next() % 300 : BUF_DEFAULT_SIZE;
        const Lines Forward = ReadForward(Path, Size);
        for (const auto& L : Forward)
            ASSERT_LE(L.size(), BUF_LINE_MAX);
        ASSERT_EQ(ReadBackward(Path, Size), Forward) << "round " << Round;
    }
}

// A large log read backwards from its end to its first line gives every line
// that was written, in order. Line lengths vary from empty to beyond the cut.
TEST(BufFile, LargeFileReadBackwardsCompletely) {
    test::TempDir Dir;
    const size_t Target = 25u * 1024 * 1024;
    std::string Bytes;
    Bytes.reserve(Target + 1024);
    std::vector<size_t> Hashes;
    uint32_t Seed = 12345;
    const char* Ends[] = {"\r\n", "\n", "\r"};
    std::hash<std::string_view> H;
    while (Bytes.size() < Target) {
        Seed = Seed * 1103515245u + 12345u;
        size_t Len = (Seed >> 8) % 120;
        if ((Seed & 0xff) == 7) Len = 300 + (Seed >> 20) % 2000;
        size_t Start = Bytes.size();
        for (size_t I = 0; I < Len; ++I)
            Bytes += static_cast<char>('a' + (Seed + I * 7) % 26);
        Hashes.push_back(H(std::string_view(Bytes).substr(Start, std::min<size_t>(Len, 254))));
        // A CR followed by an empty line ended by LF would read as one CR LF.
        const char* End = Ends[(Seed >> 4) % 3];
        if (Len == 0 && Start > 0 && Bytes[Start - 1] == '\r') End = "\r";
        Bytes += End;
    }
    std::string Path = Dir.write("big.log", Bytes);

    ScopedBufFile F(BufOpenRead(Path));
    BufSeek(F.Get(), static_cast<BufOffset_T>(Bytes.size()));
    std::string S;
    size_t N = Hashes.size();
    while (BufReadPrevLn(F.Get(), S)) {
        ASSERT_GT(N, 0u);
        --N;
        ASSERT_EQ(H(S), Hashes[N]) << "line " << N;
    }
    EXPECT_EQ(N, 0u);
    EXPECT_TRUE(BufBof(F.Get()));
}

} // namespace
} // namespace qv
