#pragma once
// Buffered text files: every log, template and configuration file is read
// through one of these handles, line by line forwards or backwards, and the
// program's own text files are appended to through them.
//
// Lines end at CR LF, CR or LF. One ^Z directly after a line end belongs to
// that line end, and a ^Z as the very last byte of a file is dropped. A line
// holds at most BUF_LINE_MAX characters; the rest of a longer line is read
// and dropped. Reading backwards yields exactly the lines that reading
// forwards yields, and leaves the position at the first byte of the line it
// returned, so that a following forward read returns the same line again.
//
// Handles are numbered 1..MAX_BUF_FILES and are not shared between threads.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline constexpr int MAX_BUF_FILES = 30;
// Bytes held per handle; also the largest refill size.
inline constexpr uint32_t BUF_FILE_CAPACITY = 65536;
inline constexpr uint32_t BUF_DEFAULT_SIZE = BUF_FILE_CAPACITY;
// The longest line handed out; longer lines are cut to this.
inline constexpr size_t BUF_LINE_MAX = 254;

// Results of the open calls besides a handle 1..MAX_BUF_FILES. Callers treat
// every result that is not a positive handle as failure.
inline constexpr int BUF_OPEN_FAILED = 0;
inline constexpr int BUF_NO_FREE_HANDLE = -126;
inline constexpr int BUF_NO_NAME = -127;

using BufOffset_T = int64_t;

// Resets the refill size of every handle; run once at start-up.
void InitBufFileUnit();

// Takes the first free handle (with its buffer); 0 when all are taken.
int BufAllocSlot();

// Opens Path for reading (others may go on writing it). Handle 0 takes a new
// handle; a non-zero Handle is reused (whatever file it had is closed). A
// directory cannot be opened. No file stays open on any failure.
int BufOpenRead(std::string_view Path, int Handle = 0);

// Opens Path for appending, creating it when missing.
int BufOpenAppend(std::string_view Path);

// Writes what is buffered, closes the file and frees the handle. A handle
// not in use is ignored. Result: 0, or the errno of the first write or
// close error of a write handle.
int BufClose(int Handle);

// Reads the next line into S (its capacity is reused). False, with S empty,
// when the end of the file was reached before it.
bool BufReadLn(int Handle, std::string& S);

// The next line as a view that stays valid until the next call on the
// handle; empty at the end of the file (BufEof tells the two apart).
std::string_view BufReadLnView(int Handle);

// Reads at most Max (1..255) characters of the current line into S. True when
// the line end or the end of the file was reached; false when the line was
// cut at Max and goes on (the next call continues it).
bool BufReadLnPart(int Handle, std::string& S, size_t Max);

// Reads the line before the current position and moves the position back to
// its first byte. False, with S empty, at the start of the file. From the
// middle of a line it returns the part of the line before the position.
bool BufReadPrevLn(int Handle, std::string& S);

// Moves a read handle to byte offset Pos. A position inside a line end
// (between CR and LF, or before the ^Z after a line end) moves on to the start
// of the next line. False for a write handle or a handle not in use.
bool BufSeek(int Handle, BufOffset_T Pos);

// The current read position (for a write handle: the file size including
// what is still buffered).
BufOffset_T BufFilePos(int Handle);

// True when no further line can be read. Always false for a write handle.
bool BufEof(int Handle);
// True when the position is at the start of the file. False for a write handle.
bool BufBof(int Handle);

// Appends S and CR LF. False after a write error (the first error sticks and
// is returned by BufClose and BufError).
bool BufWriteLn(int Handle, std::string_view S);
// Writes the buffered bytes out now.
bool BufFlush(int Handle);

// The refill size, 1..BUF_FILE_CAPACITY (larger values are cut); small
// refills keep a bisecting search from reading more than it looks at.
void BufSetSize(int Handle, uint32_t Size);
uint32_t BufGetSize(int Handle);

// The errno of the first read or write error on the handle, 0 when none. A
// read error ends the reading as an end of file would.
int BufError(int Handle);

// Closes a handle when it goes out of scope.
class ScopedBufFile {
  public:
    ScopedBufFile() = default;
    explicit ScopedBufFile(int Handle) : handle_(Handle) {}
    ~ScopedBufFile() { Close(); }
    ScopedBufFile(ScopedBufFile&& Other) noexcept : handle_(Other.Release()) {}
    ScopedBufFile& operator=(ScopedBufFile&& Other) noexcept {
        if (this != &Other) {
            Close();
            handle_ = Other.Release();
        }
        return *this;
    }
    ScopedBufFile(const ScopedBufFile&) = delete;
    ScopedBufFile& operator=(const ScopedBufFile&) = delete;

    int Get() const { return handle_; }
    bool IsOpen() const { return handle_ > 0; }
    int Release() {
        int H = handle_;
        handle_ = 0;
        return H;
    }
    int Close() {
        int Err = handle_ > 0 ? BufClose(handle_) : 0;
        handle_ = 0;
        return Err;
    }

  private:
    int handle_ = 0;
};

} // namespace qv
