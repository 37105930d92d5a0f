#include "output/log_cut_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/unique_fd.h"

namespace qv {

namespace {

size_t BlockSize = CUT_BLOCK_SIZE;

constexpr std::chrono::milliseconds QUIET_PAUSE{20};
constexpr std::chrono::milliseconds QUIET_LIMIT{3000};

// pread that goes on after a signal; -1 with errno on failure.
ssize_t ReadAt(int Fd, char* Buf, size_t Count, int64_t At) {
    for (;;) {
        const ssize_t N = ::pread(Fd, Buf, Count, At);
        if (N >= 0 || errno != EINTR) return N;
    }
}

// Writes all Count bytes, calling Write(Done) (one write of what is left
// after the first Done bytes) until they are out; 0 or the errno.
template <class WriteFn> int WriteWhole(size_t Count, WriteFn Write) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t N = Write(Done);
        if (N < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (N == 0) return EIO;
        Done += size_t(N);
    }
    return 0;
}

// Writes all Count bytes at At; 0 or the errno.
int WriteAllAt(int Fd, const char* Buf, size_t Count, int64_t At) {
    return WriteWhole(Count, [&](size_t Done) {
        return ::pwrite(Fd, Buf + Done, Count - Done, At + int64_t(Done));
    });
}

int WriteAll(int Fd, const char* Buf, size_t Count) {
    return WriteWhole(Count, [&](size_t Done) { return ::write(Fd, Buf + Done, Count - Done); });
}

// Appends the first Count bytes of the log to the archive copy and puts them
// on disk. On failure the copy is cut back to what it held before, so the
// next run does not archive the same lines a second time.
int AppendHead(int LogFd, int64_t Count, const std::string& ArchiveCopy, mode_t Mode,
               std::vector<char>& Buf) {
    UniqueFd Arc(
        ::open(ArchiveCopy.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, Mode));
    if (!Arc) return errno;
    struct stat St {};
    if (::fstat(Arc.Get(), &St) != 0) return errno;
    if (!S_ISREG(St.st_mode)) return EINVAL;
    const off_t Before = St.st_size;
    int Err = 0;
    for (int64_t At = 0; At < Count && Err == 0;) {
        const size_t Want = size_t(std::min<int64_t>(int64_t(Buf.size()), Count - At));
        const ssize_t N = ReadAt(LogFd, Buf.data(), Want, At);
        if (N < 0) {
            Err = errno;
        } else if (N == 0) {
            Err = EIO; // the log ended before the offset
        } else {
            Err = WriteAll(Arc.Get(), Buf.data(), size_t(N));
            At += N;
        }
    }
    if (Err == 0 && ::fsync(Arc.Get()) != 0) Err = errno;
    if (Err != 0) {
        if (::ftruncate(Arc.Get(), Before) != 0) {
            // Nothing more can be done; the copy keeps a repeated stretch.
        }
        return Err;
    }
    return Arc.Close();
}

// Writers that lock the log for each line (flock or fcntl, either kind) are
// held back while the last bytes are copied and the file is truncated, so not
// even a line written at that very moment can fall between. A lock held for
// longer is not waited for beyond LOCK_WAIT_MS: the cut then goes on without.
class WriterLock {
  public:
    explicit WriterLock(int Fd) : fd_(Fd) {
        const auto Deadline = std::chrono::steady_clock::now() + LOCK_WAIT;
        for (;;) {
            if (!flocked_) flocked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
            if (!fcntlLocked_) {
                struct flock L {};
                L.l_type = F_WRLCK;
                L.l_whence = SEEK_SET;
                fcntlLocked_ = ::fcntl(fd_, F_SETLK, &L) == 0;
            }
            if ((flocked_ && fcntlLocked_) || std::chrono::steady_clock::now() >= Deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~WriterLock() {
        if (fcntlLocked_) {
            struct flock L {};
            L.l_type = F_UNLCK;
            L.l_whence = SEEK_SET;
            ::fcntl(fd_, F_SETLK, &L);
        }
        if (flocked_) ::flock(fd_, LOCK_UN);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

  private:
    static constexpr std::chrono::milliseconds LOCK_WAIT{2000};
    int fd_;
    bool flocked_ = false;
    bool fcntlLocked_ = false;
};

} // namespace

void SetCutBlockSize(size_t Bytes) {
    BlockSize = Bytes == 0 ? CUT_BLOCK_SIZE : Bytes;
}

FileId_T FileIdOf(const std::string& Name) {
    struct stat St {};
    if (::stat(Name.c_str(), &St) != 0) return {};
    return FileId_T{uint64_t(St.st_dev), uint64_t(St.st_ino)};
}

CutFileResult_T CutLogFile(const std::string& Name, int64_t Offset, const std::string& ArchiveCopy,
                           const FileId_T* Expected) {
    CutFileResult_T Result;
    auto Fail = [&Result](CutFileStatus_T Status, int Errno) {
        Result.Status = Status;
        Result.Errno = Errno;
        return Result;
    };

    UniqueFd Log(::open(Name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!Log) return Fail(CutFileStatus_T::NotWritable, errno);
    struct stat St {};
    if (::fstat(Log.Get(), &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
    if (!S_ISREG(St.st_mode)) return Fail(CutFileStatus_T::NotRegular, 0);
    if (St.st_size < Offset) return Fail(CutFileStatus_T::Changed, 0);
    if (Expected && !(*Expected == FileId_T{uint64_t(St.st_dev), uint64_t(St.st_ino)}))
        return Fail(CutFileStatus_T::Changed, 0);
    Result.Kept = St.st_size;
    if (Offset <= 0) return Result;

    std::vector<char> Buf(BlockSize);
    if (!ArchiveCopy.empty()) {
        const int Err = AppendHead(Log.Get(), Offset, ArchiveCopy, St.st_mode & 0777, Buf);
        if (Err != 0) return Fail(CutFileStatus_T::ArchiveError, Err);
        Result.Archived = true;
    }

    // The kept part moves to the front. Reading always runs Offset bytes ahead
    // of writing, so no byte is overwritten before it was read.
    int64_t ReadPos = Offset;
    int64_t WritePos = 0;
    std::optional<WriterLock> Lock;
    // The end has stopped moving when it stood still for a quiet pause (a
    // writer's burst of lines is over); one that never stops is waited for
    // until QUIET_LIMIT, then cut in the next gap.
    bool Quiet = false;
    std::chrono::steady_clock::time_point QuietLimit;
    for (;;) {
        const ssize_t N = ReadAt(Log.Get(), Buf.data(), Buf.size(), ReadPos);
        if (N < 0) return Fail(CutFileStatus_T::ReadError, errno);
        if (N > 0) {
            const int Err = WriteAllAt(Log.Get(), Buf.data(), size_t(N), WritePos);
            if (Err != 0) return Fail(CutFileStatus_T::WriteError, Err);
            ReadPos += N;
            WritePos += N;
            Quiet = false;
            continue;
        }
        // The end was reached: writers that lock are held back from now on;
        // only when the end has stopped moving is the rest dropped, right
        // away, so that a writer's line can hardly fall between.
        if (!Lock) {
            Lock.emplace(Log.Get());
            QuietLimit = std::chrono::steady_clock::now() + QUIET_LIMIT;
            continue;
        }
        if (::fstat(Log.Get(), &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
        if (St.st_size > ReadPos) continue;
        if (!Quiet && std::chrono::steady_clock::now() < QuietLimit) {
            std::this_thread::sleep_for(QUIET_PAUSE);
            Quiet = true;
            continue;
        }
        if (::ftruncate(Log.Get(), WritePos) != 0) return Fail(CutFileStatus_T::WriteError, errno);
        break;
    }
    if (::fdatasync(Log.Get()) != 0) return Fail(CutFileStatus_T::WriteError, errno);
    const int CloseErr = Log.Close();
    if (CloseErr != 0) return Fail(CutFileStatus_T::WriteError, CloseErr);
    Result.Removed = Offset;
    Result.Kept = WritePos;
    return Result;
}

} // namespace qv
