/*
 * Searches the log file in large blocks through a descriptor of its own and turns a match into a
 * line start and column. Both directions read a block, let BlockSearcher list the matches, find
 * the line start with HitLineStart and ask VisibleAt whether the page's hide setting shows that
 * line. The first match that passes is returned; the page's rows are left as they are, so bringing
 * the hit into view is up to the caller. Neighbouring blocks overlap so that a text across a
 * boundary is still found whole.
 */
#include "viewer/log_viewer_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/highlight_rules.h"
#include "foundation/unique_fd.h"

namespace qv {

namespace {

constexpr size_t SEARCH_BLOCK = size_t(1) << 20;

// Built at compile time and independent of the locale: 'a' (97) becomes 65, while bytes above 127
// stay as they are.
constexpr std::array<char, 256> MakeFoldTable() {
    std::array<char, 256> T{};
    for (int I = 0; I < 256; ++I)
        T[static_cast<size_t>(I)] = static_cast<char>(I >= 'a' && I <= 'z' ? I - 32 : I);
    return T;
}
constexpr std::array<char, 256> FOLD = MakeFoldTable();

// Goes on after short reads until Count bytes are there. A smaller result means the end of the
// file or an error, which callers cannot tell apart.
int64_t ReadAt(int Fd, char* Dst, size_t Count, int64_t At) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t N = ::pread(Fd, Dst + Done, Count - Done, At + static_cast<int64_t>(Done));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<size_t>(N);
    }
    return static_cast<int64_t>(Done);
}

bool IsLineEnd(char C) {
    return C == '\r' || C == '\n';
}

// The start of the line that holds the byte at At: behind the nearest line
// end before it (and behind a ^Z that belongs to that line end).
int64_t LineStartOf(int Fd, int64_t At) {
    std::vector<char> Buf(65536);
    int64_t End = At;
    while (End > 0) {
        const int64_t Start = std::max<int64_t>(0, End - static_cast<int64_t>(Buf.size()));
        const int64_t Got = ReadAt(Fd, Buf.data(), static_cast<size_t>(End - Start), Start);
        if (Got <= 0) return 0;
        for (int64_t I = Got - 1; I >= 0; --I) {
            const char C = Buf[static_cast<size_t>(I)];
            if (IsLineEnd(C)) return Start + I + 1;
            if (C == '\x1a' && I > 0 && IsLineEnd(Buf[static_cast<size_t>(I - 1)]))
                return Start + I + 1;
        }
        End = Start;
    }
    return 0;
}

// Finds a text in blocks of bytes. Without case sensitivity the blocks are
// not copied folded: a Horspool search whose shifts know both cases of each
// letter compares the bytes through the fold where they stand.
class BlockSearcher {
  public:
    BlockSearcher(std::string_view Text, bool CaseSensitive)
        : text_(Text), case_(CaseSensitive), searcher_(text_.begin(), text_.end()) {
        const size_t M = text_.size();
        skip_.fill(M);
        // The last character is left out, since its shift would be 0 and the search would stand
        // still. For ERROR, E shifts by 4, O by 1 and R by 2 (its later place overwrites the 3),
        // other bytes by 5.
        for (size_t I = 0; I + 1 < M; ++I) {
            const unsigned char C = static_cast<unsigned char>(text_[I]);
            skip_[C] = M - 1 - I;
            if (C >= 'A' && C <= 'Z') skip_[C + 32] = M - 1 - I;
        }
    }

    // Offsets (in Block) of every occurrence.
    void FindAll(std::string_view Block, std::vector<size_t>& Out) {
        Out.clear();
        if (case_) {
            auto It = Block.begin();
            for (;;) {
                It = std::search(It, Block.end(), searcher_);
                if (It == Block.end()) break;
                Out.push_back(static_cast<size_t>(It - Block.begin()));
                // Moving on by one byte also finds overlapping matches: "aa" in "aaa" gives 0 and
                // 1.
                ++It;
            }
            return;
        }
        const size_t M = text_.size();
        // Needs a text that is not empty; both finders return before building a searcher for an
        // empty one.
        const char Last = text_[M - 1];
        const char* Hay = Block.data();
        for (size_t I = 0; I + M <= Block.size();) {
            const unsigned char End = static_cast<unsigned char>(Hay[I + M - 1]);
            if (FOLD[End] == Last) {
                size_t J = 0;
                while (J + 1 < M && FOLD[static_cast<unsigned char>(Hay[I + J])] == text_[J])
                    ++J;
                if (J + 1 == M) Out.push_back(I);
            }
            // The shift is looked up with the unfolded byte, which is why skip_ also has entries
            // for the small letters.
            I += skip_[End];
        }
    }

  private:
    // Must stay declared before searcher_, whose iterators point into it and which is initialised
    // after it.
    std::string text_;
    bool case_;
    std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
    std::array<size_t, 256> skip_{};
};

bool VisibleAt(ViewerPage_T& Page, int64_t LineStart) {
    std::string Line;
    if (!Page.File.LineAt(LineStart, Line)) return false;
    // The line is judged on its own, without the state of lines tested before it.
    LastShownLineEmpty = 0;
    const bool Visible = IsPageLineVisible(Page, Line);
    LastShownLineEmpty = 0;
    return Visible;
}

// The line start of a hit at Block offset I of a block read from Base.
int64_t HitLineStart(int Fd, const char* Block, int64_t Base, size_t I) {
    for (size_t J = I; J > 0; --J) {
        const char C = Block[J - 1];
        if (IsLineEnd(C)) return Base + static_cast<int64_t>(J);
        if (C == '\x1a' && J >= 2 && IsLineEnd(Block[J - 2])) return Base + static_cast<int64_t>(J);
    }
    // No line end in the block before the match: the line began earlier, so the search for its
    // start goes on in the file before Base.
    return LineStartOf(Fd, Base);
}

} // namespace

char FoldSearchChar(char C) {
    return FOLD[static_cast<unsigned char>(C)];
}

bool FindTextForward(ViewerPage_T& Page, std::string_view Text, bool CaseSensitive, int64_t From,
                     TextHit_T& Hit, int64_t Until) {
    if (Text.empty()) return false;
    UniqueFd Fd(::open(Page.File.Path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!Fd) return false;
    BlockSearcher Searcher(Text, CaseSensitive);
    std::vector<char> Buf(SEARCH_BLOCK + Text.size());
    std::vector<size_t> Found;
    for (int64_t Pos = From; Pos < Until; Pos += static_cast<int64_t>(SEARCH_BLOCK)) {
        const int64_t Got = ReadAt(Fd.Get(), Buf.data(), Buf.size(), Pos);
        if (Got < static_cast<int64_t>(Text.size())) return false;
        Searcher.FindAll(std::string_view(Buf.data(), static_cast<size_t>(Got)), Found);
        for (size_t I : Found) {
            // A hit that starts in the overlap belongs to the next block.
            if (I >= SEARCH_BLOCK) break;
            // From is a line start, so a match in the first block with no line end before it lies
            // in that very line and needs no reading backwards.
            const int64_t Start = Pos == From && std::none_of(Buf.data(), Buf.data() + I, IsLineEnd)
                                      ? From
                                      : HitLineStart(Fd.Get(), Buf.data(), Pos, I);
            if (!VisibleAt(Page, Start)) continue;
            Hit.LineStart = Start;
            // With Pos 1000, I 210 and a line start of 1200, the column is 1210 - 1200 + 1 = 11.
            Hit.Column = Pos + static_cast<int64_t>(I) - Start + 1;
            return true;
        }
        // A buffer that was not filled means there is nothing further to read.
        if (Got < static_cast<int64_t>(Buf.size())) return false;
    }
    return false;
}

bool FindTextBackward(ViewerPage_T& Page, std::string_view Text, bool CaseSensitive, int64_t Before,
                      TextHit_T& Hit, int64_t Since) {
    if (Text.empty() || Before <= 0) return false;
    UniqueFd Fd(::open(Page.File.Path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!Fd) return false;
    BlockSearcher Searcher(Text, CaseSensitive);
    std::vector<char> Buf(SEARCH_BLOCK + Text.size());
    std::vector<size_t> Found;
    // Each block ends where the one after it began, plus the overlap that
    // lets a text across the boundary be found once.
    int64_t Limit = Before;
    while (Limit > std::max<int64_t>(Since, 0)) {
        const int64_t Start = std::max<int64_t>(0, Limit - static_cast<int64_t>(SEARCH_BLOCK));
        // A text of 5 bytes that starts just before Limit needs 4 bytes from behind it, hence size
        // - 1. The first block stops at Before, so nothing from that line on is matched.
        const int64_t End =
            Limit == Before
                ? Before
                : std::min<int64_t>(Before, Limit + static_cast<int64_t>(Text.size()) - 1);
        const int64_t Got = ReadAt(Fd.Get(), Buf.data(), static_cast<size_t>(End - Start), Start);
        if (Got <= 0) return false;
        Searcher.FindAll(std::string_view(Buf.data(), static_cast<size_t>(Got)), Found);
        // Taken from the back, so of several matches in a line the last one gives the column.
        for (auto It = Found.rbegin(); It != Found.rend(); ++It) {
            const int64_t At = Start + static_cast<int64_t>(*It);
            // A match from Limit on was already tried with the block read before.
            if (At >= Limit) continue;
            const int64_t LineStart = HitLineStart(Fd.Get(), Buf.data(), Start, *It);
            if (!VisibleAt(Page, LineStart)) continue;
            Hit.LineStart = LineStart;
            Hit.Column = At - LineStart + 1;
            return true;
        }
        Limit = Start;
    }
    return false;
}

} // namespace qv
