#pragma once
// Reading a log line by line, forwards and backwards, with exact byte offsets of
// the line starts: the day index stores those offsets and the session records
// keep the offset of the line that began the call.
//
// Mailer logs are the one input read by the gigabyte, so they have this reader
// of their own besides the buffered files: large refills, line ends found a
// block at a time, and a skip from one date line to the next that does not
// look at the lines between; it takes none of the buffered files' handles.
//
// A line ends at CR LF, CR or LF; one ^Z right after a line end belongs to that
// line end and a final ^Z is dropped, as the buffered files of the foundation
// read them (the two must agree on every offset). Lines are returned cut
// to MAX_LOG_LINE characters (the rest of a longer line is skipped), so a
// 10 MB line costs no more memory than a short one.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

inline constexpr size_t MAX_LOG_LINE = 254;

struct SameDateKey_T;
struct LineMark_T;

// How SkipLinesRepeating finds the line ends of a 64-byte block: with the
// widest vector instructions the processor has (AVX2 where present, chosen
// once at run time), or as named (tests try each; all find the same).
enum class BlockScan { Best, Bytes, Sse2, Avx2 };
// Whether this build and processor can scan blocks the way Way does.
bool CanScanBlocks(BlockScan Way);

class LogReader {
  public:
    LogReader();
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    bool Open(const std::string& Path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // The current size of the file (asked anew each time; the mailer may be
    // appending).
    int64_t FileSize() const;
    // The file offset of P, a byte in the buffer (of a line that a skip hands
    // to its test).
    int64_t OffsetOf(const char* P) const { return bufStart_ + (P - buf_.data()); }
    // Offset of the next line to be read.
    int64_t Position() const { return pos_; }
    // Offset of the line the last ReadLine or ReadPrevLine returned.
    int64_t LineOffset() const { return lineOffset_; }
    void Seek(int64_t Pos);

    // The next line (cut to MAX_LOG_LINE); false at the end of the file. The view
    // stays valid until the next call on this reader.
    bool ReadLine(std::string_view& Line);
    // The line before the current position, cut as ReadLine cuts it; the
    // position moves to that line's start. False at the start of the file.
    bool ReadPrevLine(std::string_view& Line);

    // Moves to the start of the next line (from the current position, which is
    // a line start) that begins with Prefix, without reading the lines in
    // between. Stops at Limit (a line start) or at the end of the file: false
    // then, with the position there.
    bool SkipToLineBeginning(std::string_view Prefix, int64_t Limit);

    // Moves on over the lines (from the current position, a line start)
    // for which Keep(Line) is true, Line cut as ReadLine cuts it, without
    // returning to the caller for each: the lines of a day that a scan need
    // not look at. Stops before the first line Keep refuses, at Limit (a line
    // start), at the end of the file, or before a line that does not lie
    // whole in the buffer after a refill (ReadLine reads that one). True when
    // at least one line was passed; LineOffset is then the last one's.
    template <typename Keep> bool SkipLinesWhile(Keep&& K, int64_t Limit);

    // Moves on over the lines (from the current position, a line start)
    // that do not have Text at Column (counted from 0, within the line as
    // ReadLine cuts it), finding Text's first character with memchr and
    // looking at no other line: the lines between two dated lines of a log
    // whose dates stand on lines of their own. Stops as SkipLinesWhile with
    // a test for Text stops; true when a line was passed, LineOffset then
    // the last one's. Text holds no CR or LF.
    bool SkipLinesWithout(std::string_view Text, size_t Column, int64_t Limit);

    // SkipLinesWhile with RepeatsDate(Line, Key) as the test: the lines of a
    // day outside the loaded one in a log that dates every line. The lines
    // are found a 64-byte block at a time, by the bits of its LFs; a block
    // with a CR or ^Z not followed by LF, and the lines at the buffer's end,
    // go through SkipLinesWhile. MarkedAt := the offset of the
    // last passed line that carries Mark (unchanged when none does). A line
    // that holds Without (as cut by ReadLine; not one character, no CR or
    // LF; empty: no such test) is not passed either, nor one that holds
    // Key.Names.
    bool SkipLinesRepeating(const SameDateKey_T& Key, const LineMark_T& Mark,
                            std::string_view Without, int64_t Limit, int64_t& MarkedAt,
                            BlockScan Way = BlockScan::Best);

    // Pos is the start of the file or follows a line end (or the ^Z of one):
    // false in the middle of a line, such as after a last line that the
    // mailer has not finished writing.
    bool EndsLine(int64_t Pos) const;

    // The line that starts at Offset (cut as ReadLine cuts it), without moving
    // the position. False when nothing can be read there.
    bool LineAt(int64_t Offset, std::string& Line) const;

    // Bytes per refill: small while a log is bisected, large for scanning.
    void SetRefillSize(size_t Bytes);
    static constexpr size_t LARGE_REFILL = 256 * 1024;
    static constexpr size_t SMALL_REFILL = 256;

  private:
    bool Fill(int64_t At);
    // Makes the buffer hold the Need bytes before End (fewer at the file's
    // start), refilling it with a block that ends a little after End when it
    // does not. False when the file has no byte End - 1.
    bool HoldBefore(int64_t End, size_t Need);
    bool ReadLineSlow(std::string_view& Line);
    // The buffer index of the first CR or LF at or after From; bufLen_ when
    // the buffer holds none.
    size_t NextLineEnd(size_t From);
    int64_t Pread(char* Dst, size_t Count, int64_t At) const;
    // Pos, or Pos + 1 when a ^Z stands there (one ^Z after a line end
    // belongs to that line end).
    int64_t SkipEofMark(int64_t Pos) const;

    int fd_ = -1;
    std::string path_;
    std::vector<char> buf_;
    size_t refill_ = LARGE_REFILL;
    int64_t bufStart_ = 0; // file offset of buf_[0]
    size_t bufLen_ = 0;
    int64_t pos_ = 0;
    int64_t lineOffset_ = 0;
    std::string line_; // a line that crossed a buffer boundary
    // Line ends of one 64-byte block of the buffer, one bit per byte.
    uint64_t endMask_ = 0;
    size_t maskBlock_ = SIZE_MAX;
};

namespace log_reader_detail {

// One bit per byte of the 64 at P that is a CR or LF.
inline uint64_t LineEndMask(const char* P) {
#if defined(__SSE2__)
    // Written out for the four loads: a loop here stays a loop with a shift
    // by a variable count.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    auto ends = [&](int K) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * K));
        return uint64_t(uint32_t(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf)))));
    };
    return ends(0) | ends(1) << 16 | ends(2) << 32 | ends(3) << 48;
#else
    uint64_t m = 0;
    for (int k = 0; k < 64; ++k) {
        if (P[k] == '\r' || P[k] == '\n') {
            m |= uint64_t(1) << k;
        }
    }
    return m;
#endif
}

} // namespace log_reader_detail

template <typename Keep> bool LogReader::SkipLinesWhile(Keep&& K, int64_t Limit) {
    using log_reader_detail::LineEndMask;
    bool passed = false;
    bool refilled = false;
    while (fd_ >= 0 && pos_ < Limit) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(bufLen_)) {
            if (!Fill(pos_)) {
                break;
            }
            refilled = true;
        }
        // The lines of the buffer one after the other, their ends found a
        // block of 64 bytes at a time (the buffer has 64 spare bytes).
        const char* data = buf_.data();
        const size_t stop = size_t(std::min<int64_t>(Limit - bufStart_, int64_t(bufLen_)));
        size_t from = size_t(pos_ - bufStart_);
        size_t block = from & ~size_t(63);
        uint64_t mask = LineEndMask(data + block) & (~uint64_t(0) << (from - block));
        size_t last = SIZE_MAX;
        bool whole = true;
        while (from < stop) {
            while (mask == 0 && block + 64 < bufLen_) {
                block += 64;
                mask = LineEndMask(data + block);
            }
            const size_t e = mask != 0 ? block + size_t(std::countr_zero(mask)) : bufLen_;
            if (e + 1 >= bufLen_) {
                whole = false; // the line, or the byte after its end, lies beyond
                break;
            }
            const size_t len = e - from < MAX_LOG_LINE ? e - from : MAX_LOG_LINE;
            if (!K(std::string_view(data + from, len))) {
                break;
            }
            last = from;
            size_t next = e + 1 + size_t(data[e] == '\r' && data[e + 1] == '\n');
            if (next >= bufLen_) {
                from = next;
                whole = false;
                break;
            }
            from = next + size_t(data[next] == '\x1a'); // one ^Z after a line end belongs to it
            if (from >= block + 64) {
                block = from & ~size_t(63);
                mask = LineEndMask(data + block);
            }
            mask &= ~uint64_t(0) << (from - block);
        }
        if (last != SIZE_MAX) {
            passed = true;
            refilled = false;
            lineOffset_ = bufStart_ + int64_t(last);
        }
        pos_ = bufStart_ + int64_t(from);
        if (whole) {
            break; // a refused line, or Limit
        }
        if (pos_ >= bufStart_ + int64_t(bufLen_)) {
            pos_ = SkipEofMark(pos_);
            continue;
        }
        if (refilled || !Fill(pos_)) {
            break; // a line longer than the buffer: ReadLine reads it
        }
        refilled = true;
    }
    return passed;
}

} // namespace qv
