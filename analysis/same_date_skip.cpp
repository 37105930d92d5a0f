// LogReader::SkipLinesRepeating: the reader's part of a scan that spends
// most of its time on lines it need not read. It finds line ends a 64-byte
// block at a time and keeps to blocks whose lines all end at an LF (with or
// without a CR before it); everything else it leaves to SkipLinesWhile, the
// reference for the reader's line rules.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "analysis/log_line.h"
#include "analysis/log_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QV_SCAN_AVX2 1
#endif

namespace qv {

namespace {

constexpr size_t BLOCK = 64;
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EOF_MARK = '\x1a';

// One bit per byte of a block: its LFs, and its CRs and ^Zs (each must be
// followed by LF for the blocks to pass its lines).
struct BlockEnds_T {
    uint64_t Lf = 0;
    uint64_t CrOrMark = 0;
};

// A text no passed line may hold is looked for by its first and last
// character: a block where it may begin is left to the line-by-line path.
struct Without_T {
    char First = 0;
    char Last = 0;
    size_t Gap = 0; // from the first character to the last
};

// Each way of scanning also compares a line's first SPAN bytes with the
// key's, under its mask: Differs(P) is RepeatsDate's word test. With Forbid
// the places where Without may begin are marked as a CR alone would be.
template <bool Forbid> struct ByteEnds {
    ByteEnds(const SameDateKey_T& Key, const Without_T& W)
        : bytes_(Key.Bytes), mask_(Key.Mask), without_(W) {}
    bool Differs(const char* P) const {
        uint64_t d = 0;
        for (size_t i = 0; i < bytes_.size(); ++i) {
            uint64_t w;
            std::memcpy(&w, P + 8 * i, sizeof w);
            d |= (w ^ bytes_[i]) & mask_[i];
        }
        return d != 0;
    }
    std::array<uint64_t, 3> bytes_;
    std::array<uint64_t, 3> mask_;
    Without_T without_;
    BlockEnds_T operator()(const char* P) const {
        BlockEnds_T m;
        for (unsigned k = 0; k < BLOCK; ++k) {
            const bool may =
                Forbid && P[k] == without_.First && P[k + without_.Gap] == without_.Last;
            m.Lf |= uint64_t(P[k] == LF) << k;
            m.CrOrMark |= uint64_t(P[k] == CR || P[k] == EOF_MARK || may) << k;
        }
        return m;
    }
};

#if defined(__SSE2__)
template <bool Forbid> struct Sse2Ends {
    Sse2Ends(const SameDateKey_T& Key, const Without_T& W) : without_(W) {
        bytes_[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Key.Bytes.data()));
        mask_[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Key.Mask.data()));
        bytes_[1] = _mm_set_epi64x(0, int64_t(Key.Bytes[2]));
        mask_[1] = _mm_set_epi64x(0, int64_t(Key.Mask[2]));
    }
    bool Differs(const char* P) const {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16));
        const __m128i d = _mm_or_si128(_mm_and_si128(_mm_xor_si128(a, bytes_[0]), mask_[0]),
                                       _mm_and_si128(_mm_xor_si128(b, bytes_[1]), mask_[1]));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) != 0xFFFF;
    }
    __m128i bytes_[2];
    __m128i mask_[2];
    Without_T without_;
    BlockEnds_T operator()(const char* P) const {
        const __m128i cr = _mm_set1_epi8(CR);
        const __m128i lf = _mm_set1_epi8(LF);
        const __m128i z = _mm_set1_epi8(EOF_MARK);
        BlockEnds_T m;
        for (int k = 0; k < 64; k += 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + k));
            __m128i crz = _mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, z));
            if constexpr (Forbid) {
                const __m128i t =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + k + without_.Gap));
                crz = _mm_or_si128(crz,
                                   _mm_and_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8(without_.First)),
                                                 _mm_cmpeq_epi8(t, _mm_set1_epi8(without_.Last))));
            }
            m.Lf |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(w, lf)))) << k;
            m.CrOrMark |= uint64_t(uint32_t(_mm_movemask_epi8(crz))) << k;
        }
        return m;
    }
};
#endif

#if defined(QV_SCAN_AVX2)
// Compiled for AVX2 whatever the build's baseline; used only when the
// processor has it. No lambdas inside: they would not be compiled for AVX2.
template <bool Forbid> struct Avx2Ends {
    __attribute__((target("avx2"))) Avx2Ends(const SameDateKey_T& Key, const Without_T& W) {
        alignas(32) uint64_t b[4] = {Key.Bytes[0], Key.Bytes[1], Key.Bytes[2], 0};
        alignas(32) uint64_t m[4] = {Key.Mask[0], Key.Mask[1], Key.Mask[2], 0};
        bytes_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(b));
        mask_ = _mm256_load_si256(reinterpret_cast<const __m256i*>(m));
        first_ = _mm256_set1_epi8(W.First);
        last_ = _mm256_set1_epi8(W.Last);
        gap_ = W.Gap;
    }
    __attribute__((target("avx2"))) bool Differs(const char* P) const {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
        return !_mm256_testz_si256(_mm256_xor_si256(w, bytes_), mask_);
    }
    __m256i bytes_;
    __m256i mask_;
    __m256i first_;
    __m256i last_;
    size_t gap_ = 0;
    __attribute__((target("avx2"))) BlockEnds_T operator()(const char* P) const {
        const __m256i cr = _mm256_set1_epi8(CR);
        const __m256i lf = _mm256_set1_epi8(LF);
        const __m256i z = _mm256_set1_epi8(EOF_MARK);
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32));
        __m256i crzLo = _mm256_or_si256(_mm256_cmpeq_epi8(lo, cr), _mm256_cmpeq_epi8(lo, z));
        __m256i crzHi = _mm256_or_si256(_mm256_cmpeq_epi8(hi, cr), _mm256_cmpeq_epi8(hi, z));
        if constexpr (Forbid) {
            const __m256i tLo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + gap_));
            const __m256i tHi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32 + gap_));
            crzLo = _mm256_or_si256(crzLo, _mm256_and_si256(_mm256_cmpeq_epi8(lo, first_),
                                                            _mm256_cmpeq_epi8(tLo, last_)));
            crzHi = _mm256_or_si256(crzHi, _mm256_and_si256(_mm256_cmpeq_epi8(hi, first_),
                                                            _mm256_cmpeq_epi8(tHi, last_)));
        }
        const uint64_t lfLo = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf)));
        const uint64_t lfHi = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf)));
        const uint64_t crzBitsLo = uint32_t(_mm256_movemask_epi8(crzLo));
        const uint64_t crzBitsHi = uint32_t(_mm256_movemask_epi8(crzHi));
        return {lfLo | lfHi << 32, crzBitsLo | crzBitsHi << 32};
    }
};
#endif

struct BlockPass_T {
    enum Why_T { REFUSED, LIMIT, UNUSUAL, BUFFER_END };
    Why_T Why = LIMIT;
    size_t From = 0;          // the line start where the pass stopped
    size_t Block = 0;         // the block it stopped in
    size_t Last = SIZE_MAX;   // the last line passed
    size_t Marked = SIZE_MAX; // the last passed line with the mark
};

// Passes the lines from From (a line start) of the Len bytes at Data that
// repeat Key's date, up to Stop, within the blocks that lie whole in the
// data with the byte after them and have no CR but right before an LF.
// Reads up to a block's worth of bytes past a line's end (the buffer's
// spare bytes): the key's and the mark's words whatever the line's length.
// Instantiated for whether the key looks at a version column and whether
// there is a mark, so that each loop holds only what it tests.
template <class Ends, bool Version, bool Marking>
inline BlockPass_T PassBlocks(const char* Data, size_t From, size_t Stop, size_t Len,
                              const SameDateKey_T& Key, const LineMark_T& Mark,
                              const Without_T& Without) {
    // RepeatsDate's test, its key in locals that stay in registers (a key in
    // memory is read again for every line: the buffer's chars may alias it).
    const Ends scan(Key, Without);
    const size_t length = Key.Length;
    const size_t versionAt = Version ? Key.VersionAt : 0;
    const char v0 = Key.VersionChars[0], v1 = Key.VersionChars[1];
    const size_t markAt = Marking ? Mark.At : 0, markLength = Mark.Length;
    const uint64_t fold = Mark.Fold, markMask = Mark.Mask, markBytes = Mark.Bytes;
    auto word = [Data](size_t At) {
        uint64_t w;
        std::memcpy(&w, Data + At, sizeof w);
        return w;
    };
    auto atLeast = [Data](size_t At, size_t Raw, size_t N) {
        return Raw > N || (Raw == N && Data[At + Raw - 1] != CR);
    };
    auto repeats = [&](size_t At, size_t Raw) {
        const bool differs = scan.Differs(Data + At);
        bool names = false;
        if constexpr (Version) {
            const char c = Data[At + versionAt];
            names = c == v0 || c == v1;
        }
        return !differs && !names && atLeast(At, Raw, length);
    };

    BlockPass_T r;
    size_t block = From & ~(BLOCK - 1);
    uint64_t ends = 0;
    // Block := B with its LFs in Ends; false when B and the byte after it do
    // not lie in the data, or a CR or ^Z in it is not followed by LF.
    auto enter = [&](size_t B) {
        block = B;
        if (B + BLOCK >= Len) {
            r.Why = BlockPass_T::BUFFER_END;
            return false;
        }
        const BlockEnds_T m = scan(Data + B);
        const uint64_t beforeLf = m.Lf >> 1 | uint64_t(Data[B + BLOCK] == LF) << 63;
        if ((m.CrOrMark & ~beforeLf) != 0) {
            r.Why = BlockPass_T::UNUSUAL;
            return false;
        }
        ends = m.Lf;
        return true;
    };
    size_t from = From;
    size_t last = SIZE_MAX;
    size_t marked = SIZE_MAX;
    if (enter(block)) {
        ends &= ~uint64_t(0) << (from - block);
        while (from < Stop) {
            bool inData = true;
            while (ends == 0 && (inData = enter(block + BLOCK))) {}
            if (!inData) {
                break;
            }
            const size_t e = block + size_t(std::countr_zero(ends));
            ends &= ends - 1;
            // The line is E - From long, one less with a CR before the LF:
            // only a line exactly Length long needs a look at that byte.
            const size_t raw = e - from;
            if (!repeats(from, raw)) {
                r.Why = BlockPass_T::REFUSED;
                break;
            }
            if constexpr (Marking) {
                const bool has = ((word(from + markAt) | fold) & markMask) == markBytes &&
                                 atLeast(from, raw, markLength);
                marked = has ? from : marked;
            }
            last = from;
            from = e + 1;
        }
    }
    // One ^Z after a line end belongs to it: followed by LF it passed the
    // blocks' test, and it began a line too short to repeat the date.
    if (last != SIZE_MAX && Data[from] == EOF_MARK) {
        ++from;
    }
    r.From = from;
    r.Block = block;
    r.Last = last;
    r.Marked = marked;
    return r;
}

template <template <bool> class Ends, bool Forbid>
inline BlockPass_T PassWith(const char* Data, size_t From, size_t Stop, size_t Len,
                            const SameDateKey_T& Key, const LineMark_T& Mark,
                            const Without_T& Without) {
    using E = Ends<Forbid>;
    const bool version = Key.VersionAt != SIZE_MAX;
    if (Mark.At != SIZE_MAX) {
        return version ? PassBlocks<E, true, true>(Data, From, Stop, Len, Key, Mark, Without)
                       : PassBlocks<E, false, true>(Data, From, Stop, Len, Key, Mark, Without);
    }
    return version ? PassBlocks<E, true, false>(Data, From, Stop, Len, Key, Mark, Without)
                   : PassBlocks<E, false, false>(Data, From, Stop, Len, Key, Mark, Without);
}

template <template <bool> class Ends>
inline BlockPass_T PassWith(const char* Data, size_t From, size_t Stop, size_t Len,
                            const SameDateKey_T& Key, const LineMark_T& Mark,
                            const Without_T& Without) {
    return Without.Gap != 0 ? PassWith<Ends, true>(Data, From, Stop, Len, Key, Mark, Without)
                            : PassWith<Ends, false>(Data, From, Stop, Len, Key, Mark, Without);
}

#if defined(QV_SCAN_AVX2)
// The whole loop compiled for AVX2, the block scan inlined into it.
__attribute__((target("avx2"), flatten)) BlockPass_T
PassAvx2(const char* Data, size_t From, size_t Stop, size_t Len, const SameDateKey_T& Key,
         const LineMark_T& Mark, const Without_T& Without) {
    return PassWith<Avx2Ends>(Data, From, Stop, Len, Key, Mark, Without);
}
#endif

BlockScan BestScan() {
#if defined(QV_SCAN_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        return BlockScan::Avx2;
    }
#endif
#if defined(__SSE2__)
    return BlockScan::Sse2;
#else
    return BlockScan::Bytes;
#endif
}

BlockPass_T Pass(BlockScan Way, const char* Data, size_t From, size_t Stop, size_t Len,
                 const SameDateKey_T& Key, const LineMark_T& Mark, const Without_T& Without) {
    switch (Way) {
#if defined(QV_SCAN_AVX2)
    case BlockScan::Avx2:
        return PassAvx2(Data, From, Stop, Len, Key, Mark, Without);
#endif
#if defined(__SSE2__)
    case BlockScan::Sse2:
        return PassWith<Sse2Ends>(Data, From, Stop, Len, Key, Mark, Without);
#endif
    default:
        return PassWith<ByteEnds>(Data, From, Stop, Len, Key, Mark, Without);
    }
}

} // namespace

bool CanScanBlocks(BlockScan Way) {
    switch (Way) {
    case BlockScan::Best:
    case BlockScan::Bytes:
        return true;
    case BlockScan::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case BlockScan::Avx2:
        return BestScan() == BlockScan::Avx2;
    }
    return false;
}

bool LogReader::SkipLinesRepeating(const SameDateKey_T& Key, const LineMark_T& Mark,
                                   std::string_view Without, int64_t Limit, int64_t& MarkedAt,
                                   BlockScan Way) {
    // A definition file's mailer may name itself anywhere: its lines are
    // kept from the blocks as a text no passed line holds. (RepeatsDate
    // looks for it line by line.)
    bool twoTexts = false;
    if (!Key.Names.empty()) {
        twoTexts = !Without.empty() && Without != Key.Names;
        Without = twoTexts ? Without : Key.Names;
    }
    // The line-by-line path passes the lines that start before Resume, then
    // hands back to the blocks.
    int64_t resume = INT64_MAX;
    bool yielded = false;
    auto repeats = [&](std::string_view Line) {
        const int64_t at = OffsetOf(Line.data());
        if (at >= resume) {
            yielded = true;
            return false;
        }
        if (!RepeatsDate(Line, Key) ||
            (!Without.empty() && Line.find(Without) != std::string_view::npos)) {
            return false;
        }
        MarkedAt = HasMark(Line, Mark) ? at : MarkedAt;
        return true;
    };
    // The blocks read the words of a line's first 64 bytes whatever its
    // length.
    // A line of a ^Z alone must not pass them.
    if (Key.Length < 2 || Key.Length > MAX_LOG_LINE ||
        (Key.VersionAt != SIZE_MAX && Key.VersionAt >= BLOCK) ||
        (Mark.At != SIZE_MAX && (Mark.At + 8 > BLOCK || Mark.Length > MAX_LOG_LINE)) ||
        Without.size() == 1 || Without.size() > BLOCK || twoTexts) {
        return SkipLinesWhile(repeats, Limit);
    }
    Without_T without;
    if (!Without.empty()) {
        without = {Without.front(), Without.back(), Without.size() - 1};
    }
    static const BlockScan best = BestScan();
    if (Way == BlockScan::Best || !CanScanBlocks(Way)) {
        Way = best;
    }
    bool passed = false;
    while (fd_ >= 0 && pos_ < Limit) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(bufLen_)) {
            if (!Fill(pos_)) {
                break;
            }
        }
        const size_t stop = size_t(std::min<int64_t>(Limit - bufStart_, int64_t(bufLen_)));
        const BlockPass_T r =
            Pass(Way, buf_.data(), size_t(pos_ - bufStart_), stop, bufLen_, Key, Mark, without);
        if (r.Last != SIZE_MAX) {
            passed = true;
            lineOffset_ = bufStart_ + int64_t(r.Last);
            pos_ = bufStart_ + int64_t(r.From);
            if (r.Marked != SIZE_MAX) {
                MarkedAt = bufStart_ + int64_t(r.Marked);
            }
        }
        if (r.Why == BlockPass_T::REFUSED || r.Why == BlockPass_T::LIMIT) {
            break;
        }
        // The unusual block's lines, or those at the buffer's end, the
        // reference way.
        resume = r.Why == BlockPass_T::UNUSUAL ? bufStart_ + int64_t(r.Block + BLOCK) : pos_ + 1;
        yielded = false;
        passed = SkipLinesWhile(repeats, Limit) || passed;
        if (!yielded) {
            break;
        }
    }
    return passed;
}

} // namespace qv
