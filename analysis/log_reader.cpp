#include "analysis/log_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

namespace {
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EOF_MARK = '\x1a';
// Reading backwards refills at least this much at a time.
constexpr size_t BACK_BLOCK = 4096;
// The line-end bitmap covers blocks of this size; the buffer has as many spare
// bytes after its end so that a block never reads past the allocation.
constexpr size_t MASK_BLOCK = 64;
// Skipping searches whole blocks only with refills at least this large.
constexpr size_t SKIP_BLOCK_MIN = 4096;

bool IsLineEnd(char C) {
    return C == CR || C == LF;
}

// Data[I] begins a line: it follows a line end, or the ^Z that a line end
// may carry. From is where the data starts (a line start).
bool AfterLineEnd(const char* Data, size_t From, size_t I) {
    return IsLineEnd(Data[I - 1]) ||
           (Data[I - 1] == EOF_MARK && I - 1 > From && IsLineEnd(Data[I - 2]));
}

// The index of the first CR or LF in P[0..N), or N. The scan of a large log
// spends most of its time here: sixteen bytes at a time where the processor
// allows it.
size_t FindLineEnd(const char* P, size_t N) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(CR);
    const __m128i lf = _mm_set1_epi8(LF);
    for (; i + 16 <= N; i += 16) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf)));
        if (mask != 0) {
            return i + size_t(std::countr_zero(unsigned(mask)));
        }
    }
#endif
    for (; i < N; ++i) {
        if (P[i] == CR || P[i] == LF) {
            return i;
        }
    }
    return N;
}

// The index of the last CR or LF in P[0..N), or N: the start of a line read
// backwards, sixteen bytes at a time where the processor allows it.
size_t FindLastLineEnd(const char* P, size_t N) {
    size_t i = N;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(CR);
    const __m128i lf = _mm_set1_epi8(LF);
    for (; i >= 16; i -= 16) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + i - 16));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, cr), _mm_cmpeq_epi8(w, lf))));
        if (mask != 0) {
            return i - 16 + size_t(std::bit_width(mask)) - 1;
        }
    }
#endif
    while (i-- > 0) {
        if (P[i] == CR || P[i] == LF) {
            return i;
        }
    }
    return N;
}

// The start of the line before the line that starts at T (> From, the line
// start the data begins with).
size_t StartOfLineBefore(const char* Data, size_t From, size_t T) {
    size_t k = T - 1; // the previous line's line end, with the ^Z it may carry
    if (Data[k] == EOF_MARK && k > From && IsLineEnd(Data[k - 1])) {
        --k;
    }
    if (Data[k] == LF && k > From && Data[k - 1] == CR) {
        --k;
    }
    size_t j = k;
    while (j > From && !IsLineEnd(Data[j - 1])) {
        --j;
    }
    if (j > From && j < k && Data[j] == EOF_MARK) {
        ++j; // one ^Z after a line end belongs to it
    }
    return j;
}

// Data[S] begins a line (From is one) in whose first Count bytes no line
// ends.
bool LineStartsAt(const char* Data, size_t From, size_t S, size_t Count) {
    if (S != From) {
        const bool afterEnd =
            IsLineEnd(Data[S - 1]) && !(Data[S - 1] == CR && Data[S] == LF) && Data[S] != EOF_MARK;
        const bool afterMark = Data[S - 1] == EOF_MARK && S - 1 > From && IsLineEnd(Data[S - 2]);
        if (!afterEnd && !afterMark) {
            return false;
        }
    }
    return FindLineEnd(Data + S, Count) == Count;
}
} // namespace

LogReader::LogReader() = default;

LogReader::~LogReader() {
    Close();
}

bool LogReader::Open(const std::string& Path) {
    Close();
    int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = Path;
    refill_ = LARGE_REFILL;
    buf_.resize(LARGE_REFILL + MASK_BLOCK);
    bufStart_ = 0;
    bufLen_ = 0;
    pos_ = 0;
    lineOffset_ = 0;
    return true;
}

void LogReader::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    bufLen_ = 0;
    bufStart_ = 0;
    pos_ = 0;
}

int64_t LogReader::FileSize() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return 0;
    }
    return st.st_size;
}

void LogReader::Seek(int64_t Pos) {
    pos_ = std::max<int64_t>(Pos, 0);
}

void LogReader::SetRefillSize(size_t Bytes) {
    refill_ = std::clamp<size_t>(Bytes, 1, LARGE_REFILL);
    if (buf_.size() < refill_ + MASK_BLOCK) {
        buf_.resize(refill_ + MASK_BLOCK);
    }
}

int64_t LogReader::Pread(char* Dst, size_t Count, int64_t At) const {
    size_t done = 0;
    while (done < Count) {
        ssize_t n = ::pread(fd_, Dst + done, Count - done, At + int64_t(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += size_t(n);
    }
    return int64_t(done);
}

bool LogReader::Fill(int64_t At) {
    maskBlock_ = SIZE_MAX;
    bufStart_ = At;
    int64_t n = Pread(buf_.data(), refill_, At);
    bufLen_ = n > 0 ? size_t(n) : 0;
    return bufLen_ > 0;
}

size_t LogReader::NextLineEnd(size_t From) {
    while (From < bufLen_) {
        size_t block = From & ~(MASK_BLOCK - 1);
        if (block != maskBlock_) {
            endMask_ = log_reader_detail::LineEndMask(buf_.data() + block);
            maskBlock_ = block;
        }
        uint64_t m = endMask_ & (~uint64_t(0) << (From - block));
        if (m != 0) {
            size_t e = block + size_t(std::countr_zero(m));
            return e < bufLen_ ? e : bufLen_; // bytes past the data are stale
        }
        From = block + MASK_BLOCK;
    }
    return bufLen_;
}

int64_t LogReader::SkipEofMark(int64_t Pos) const {
    char c = 0;
    if (Pos >= bufStart_ && Pos < bufStart_ + int64_t(bufLen_)) {
        c = buf_[size_t(Pos - bufStart_)];
    } else if (Pread(&c, 1, Pos) != 1) {
        return Pos;
    }
    return c == EOF_MARK ? Pos + 1 : Pos;
}

bool LogReader::ReadLine(std::string_view& Line) {
    // The common case: the whole line and the byte after its end lie in the
    // buffer.
    if (fd_ >= 0 && pos_ >= bufStart_ && pos_ < bufStart_ + int64_t(bufLen_)) {
        size_t from = size_t(pos_ - bufStart_);
        size_t e = NextLineEnd(from);
        if (e + 1 < bufLen_) {
            Line = std::string_view(buf_.data() + from, std::min(e - from, MAX_LOG_LINE));
            lineOffset_ = pos_;
            size_t next = e + 1;
            if (buf_[e] == CR && buf_[next] == LF) {
                ++next;
            }
            pos_ = SkipEofMark(bufStart_ + int64_t(next));
            return true;
        }
    }
    return ReadLineSlow(Line);
}

bool LogReader::ReadLineSlow(std::string_view& Line) {
    if (fd_ < 0) {
        return false;
    }
    line_.clear();
    bool crossed = false;
    int64_t start = pos_;
    bool any = false;
    for (;;) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(bufLen_)) {
            if (!Fill(pos_)) {
                break; // end of file
            }
        }
        const char* base = buf_.data() + (pos_ - bufStart_);
        size_t avail = size_t(bufStart_ + int64_t(bufLen_) - pos_);
        size_t len = FindLineEnd(base, avail);
        const char* cr = len < avail && base[len] == CR ? base + len : nullptr;
        const char* lf = len < avail && base[len] == LF ? base + len : nullptr;
        any = any || len > 0 || cr || lf;
        if (!crossed && (cr || lf)) {
            // The common case: the whole line lies in the buffer.
            Line = std::string_view(base, std::min(len, MAX_LOG_LINE));
            pos_ += int64_t(len) + 1;
            lineOffset_ = start;
            if (cr) {
                // A LF right after the CR belongs to the line end.
                if (size_t(cr - base) + 1 < avail) {
                    if (base[len + 1] == LF) {
                        ++pos_;
                    }
                } else {
                    // The LF may lie in the next block: keep the line before
                    // refilling over it.
                    line_.assign(Line);
                    Line = line_;
                    if (Fill(pos_) && buf_[0] == LF) {
                        ++pos_;
                    }
                }
            }
            pos_ = SkipEofMark(pos_);
            return true;
        }
        if (line_.size() < MAX_LOG_LINE) {
            line_.append(base, std::min(len, MAX_LOG_LINE - line_.size()));
        }
        crossed = true;
        pos_ += int64_t(len);
        if (cr || lf) {
            ++pos_;
            if (cr) {
                if (pos_ >= bufStart_ + int64_t(bufLen_)) {
                    Fill(pos_);
                }
                if (pos_ < bufStart_ + int64_t(bufLen_) && buf_[size_t(pos_ - bufStart_)] == LF) {
                    ++pos_;
                }
            }
            pos_ = SkipEofMark(pos_);
            lineOffset_ = start;
            Line = line_;
            return true;
        }
    }
    // End of file: a last line without a line end, unless it is only the ^Z mark.
    // The mark is the file's last byte: a ^Z kept as the line's last character
    // of a longer line, which was cut, stays.
    lineOffset_ = start;
    if (!line_.empty() && line_.back() == EOF_MARK && pos_ - start == int64_t(line_.size())) {
        line_.pop_back(); // the end-of-file mark is no part of the last line
        if (line_.empty()) {
            any = false;
        }
    }
    if (!any) {
        Line = {};
        return false;
    }
    Line = line_;
    return true;
}

bool LogReader::SkipToLineBeginning(std::string_view Prefix, int64_t Limit) {
    if (fd_ < 0 || Prefix.empty()) {
        return false;
    }
    for (;;) {
        if (pos_ >= Limit) {
            pos_ = Limit;
            return false;
        }
        if (pos_ < bufStart_ || pos_ + int64_t(Prefix.size()) >= bufStart_ + int64_t(bufLen_)) {
            if (!Fill(pos_)) {
                return false; // the end of the file
            }
        }
        const char* data = buf_.data();
        const size_t from = size_t(pos_ - bufStart_);
        if (bufLen_ - from <= Prefix.size() || refill_ < SKIP_BLOCK_MIN) {
            // Too little in the buffer to tell (near the end of the file, or
            // small refills): look at this line, then read on line by line.
            char head[MAX_LOG_LINE];
            size_t n = std::min(Prefix.size(), sizeof head);
            if (Pread(head, n, pos_) == int64_t(n) &&
                std::string_view(head, n) == Prefix.substr(0, n)) {
                return true;
            }
            std::string_view line;
            if (!ReadLine(line)) {
                return false;
            }
            continue;
        }
        // Candidates start at the current line start or just after a CR or LF.
        const size_t last = bufLen_ - Prefix.size(); // a candidate must fit
        size_t i = from;
        while (i <= last) {
            if (data[i] == Prefix[0] && (i == from || AfterLineEnd(data, from, i)) &&
                std::string_view(data + i, Prefix.size()) == Prefix) {
                int64_t at = bufStart_ + int64_t(i);
                if (at >= Limit) {
                    pos_ = Limit;
                    return false;
                }
                pos_ = at;
                return true;
            }
            const void* next = std::memchr(data + i + 1, Prefix[0], last - i);
            if (next == nullptr) {
                break;
            }
            i = size_t(static_cast<const char*>(next) - data);
        }
        // None in this block: go on from the start of its last whole line, so
        // that the position stays a line start and that line is looked at again
        // with the bytes after it.
        size_t restart = from;
        size_t k = bufLen_;
        int ends = 0;
        while (k-- > from) {
            if (data[k] == LF && k > from && data[k - 1] == CR) {
                --k; // one CR LF line end
            } else if (data[k] != CR && data[k] != LF) {
                continue;
            }
            if (++ends == 2) {
                restart = k + 1;
                if (data[k] == CR && restart < bufLen_ && data[restart] == LF) {
                    ++restart;
                }
                break;
            }
        }
        if (restart <= from) {
            // At most one line end in the block: step over one line the
            // ordinary way.
            std::string_view line;
            if (!ReadLine(line)) {
                return false;
            }
            continue;
        }
        pos_ = bufStart_ + int64_t(restart);
        if (!Fill(pos_)) {
            return false;
        }
    }
}

bool LogReader::EndsLine(int64_t Pos) const {
    if (Pos <= 0) {
        return true;
    }
    char c[2] = {0, 0};
    const int64_t n = std::min<int64_t>(2, Pos);
    if (Pread(c + (2 - n), size_t(n), Pos - n) != n) {
        return false;
    }
    // A ^Z ends a line only right after a line end, or as the file's last byte.
    return IsLineEnd(c[1]) || (c[1] == EOF_MARK && (IsLineEnd(c[0]) || Pos >= FileSize()));
}

bool LogReader::LineAt(int64_t Offset, std::string& Line) const {
    Line.clear();
    if (fd_ < 0 || Offset < 0) {
        return false;
    }
    char buf[MAX_LOG_LINE];
    int64_t n = Pread(buf, sizeof buf, Offset);
    if (n <= 0) {
        return false;
    }
    size_t len = FindLineEnd(buf, size_t(n));
    Line.assign(buf, len);
    // Only the file's last byte is the end-of-file mark.
    if (!Line.empty() && Line.back() == EOF_MARK && len == size_t(n) && Offset + n >= FileSize()) {
        Line.pop_back();
    }
    return true;
}

bool LogReader::SkipLinesWithout(std::string_view Text, size_t Column, int64_t Limit) {
    auto without = [Text, Column](std::string_view Line) {
        return Line.size() < Column + Text.size() || Line.compare(Column, Text.size(), Text) != 0;
    };
    if (fd_ < 0 || Text.empty() || Column + Text.size() > MAX_LOG_LINE ||
        refill_ < SKIP_BLOCK_MIN) {
        return SkipLinesWhile(without, Limit);
    }
    bool passed = false;
    bool refilled = false;
    while (pos_ < Limit) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(bufLen_)) {
            if (!Fill(pos_)) {
                break;
            }
            refilled = true;
        }
        if (Limit < bufStart_ + int64_t(bufLen_) || bufLen_ < SKIP_BLOCK_MIN) {
            // The last part before Limit or the end of the file: line by line.
            return SkipLinesWhile(without, Limit) || passed;
        }
        const char* data = buf_.data();
        const size_t from = size_t(pos_ - bufStart_);
        // The lines that lie whole in the buffer, with the byte after their
        // end, end before Tail.
        size_t q = bufLen_ - 1;
        while (q > from && !IsLineEnd(data[q - 1])) {
            --q;
        }
        size_t tail = from;
        if (q > from) {
            tail = q; // after the last CR or LF before the buffer's last byte
            if (data[tail - 1] == CR && data[tail] == LF) {
                ++tail;
            }
            if (tail < bufLen_ && data[tail] == EOF_MARK) {
                ++tail;
            }
        }
        if (tail <= from) {
            // One line fills the buffer: looked at after a refill at its start.
            if (!refilled) {
                Fill(pos_);
                refilled = true;
                continue;
            }
            if (!LineStartsAt(data, from, from, Column) ||
                std::string_view(data + from + Column, Text.size()) != Text) {
                std::string_view line;
                if (ReadLine(line)) {
                    passed = true;
                    refilled = false;
                    continue;
                }
            }
            break;
        }
        // The first line before Tail with Text at Column.
        size_t found = tail;
        for (size_t i = from + Column; i + Text.size() <= tail;) {
            const void* hit = std::memchr(data + i, Text[0], tail - Text.size() + 1 - i);
            if (hit == nullptr) {
                break;
            }
            const size_t o = size_t(static_cast<const char*>(hit) - data);
            if (std::memcmp(data + o, Text.data(), Text.size()) == 0 &&
                LineStartsAt(data, from, o - Column, Column)) {
                found = o - Column;
                break;
            }
            i = o + 1;
        }
        if (found > from) {
            passed = true;
            lineOffset_ = bufStart_ + int64_t(StartOfLineBefore(data, from, found));
            pos_ = bufStart_ + int64_t(found);
        }
        if (found < tail) {
            break;
        }
        refilled = false;
    }
    return passed;
}

bool LogReader::HoldBefore(int64_t End, size_t Need) {
    const int64_t from = End - std::min<int64_t>(int64_t(Need), End);
    if (from >= bufStart_ && End <= bufStart_ + int64_t(bufLen_)) {
        return true;
    }
    // A block that ends a little after End: the lines a backward step lands
    // on are mostly read forwards next (a page drawn from its new top), and
    // they are then in the buffer already.
    const size_t block = std::max(refill_, BACK_BLOCK);
    const size_t ahead = block / 4;
    const int64_t lo = std::min(from, std::max<int64_t>(0, End - int64_t(block - ahead)));
    maskBlock_ = SIZE_MAX;
    bufStart_ = lo;
    const int64_t n = Pread(buf_.data(), block, lo);
    bufLen_ = n > 0 ? size_t(n) : 0;
    return End <= bufStart_ + int64_t(bufLen_);
}

bool LogReader::ReadPrevLine(std::string_view& Line) {
    if (fd_ < 0 || pos_ <= 0) {
        return false;
    }
    // The line end of the previous line, with the ^Z that may follow it or
    // end the file (a file may end with both: CR LF ^Z ^Z), takes at most the
    // four bytes before the position.
    constexpr size_t TAIL = 4;
    int64_t end = pos_;
    if (!HoldBefore(end, TAIL)) {
        // A position past the end (a damaged index, a log cut meanwhile)
        // reads back from the file's end: stepping back over bytes that are
        // not there would look through gigabytes for a line end.
        end = std::min(end, FileSize());
        if (end <= 0 || !HoldBefore(end, TAIL)) {
            return false;
        }
    }
    auto byte = [&](int64_t At) { return At >= 0 ? buf_[size_t(At - bufStart_)] : '\0'; };
    if (byte(end - 1) == EOF_MARK && end >= FileSize()) {
        if (--end == 0) {
            return false;
        }
    }
    if (byte(end - 1) == EOF_MARK && end >= 2 && IsLineEnd(byte(end - 2))) {
        --end;
    }
    if (byte(end - 1) == LF) {
        --end;
        if (end > 0 && byte(end - 1) == CR) {
            --end;
        }
    } else if (byte(end - 1) == CR) {
        --end;
    }
    // The start of that line: the byte after the CR or LF before it, found
    // in the buffer, which is refilled further back only for a line longer
    // than the buffer holds.
    int64_t start = 0;
    int64_t at = end;
    while (at > 0) {
        if (!HoldBefore(at, 1)) {
            return false; // the file shrank under us
        }
        const size_t n = size_t(at - bufStart_);
        const size_t e = FindLastLineEnd(buf_.data(), n);
        if (e < n) {
            start = bufStart_ + int64_t(e) + 1;
            break;
        }
        at = bufStart_;
    }
    // Cut as a forward read cuts: the line's first MAX_LOG_LINE characters;
    // a ^Z right after the line end before belongs to that line end.
    const size_t len = size_t(std::max<int64_t>(end - start, 0));
    const size_t keep = std::min(len, MAX_LOG_LINE + 1);
    if (keep > 0 && !HoldBefore(start + int64_t(keep), keep)) {
        return false;
    }
    if (start > 0 && keep > 0 && byte(start) == EOF_MARK) {
        ++start;
    }
    const size_t cut = std::min(size_t(std::max<int64_t>(end - start, 0)), MAX_LOG_LINE);
    Line = cut > 0 ? std::string_view(buf_.data() + (start - bufStart_), cut) : std::string_view();
    pos_ = start;
    lineOffset_ = start;
    return true;
}

} // namespace qv
