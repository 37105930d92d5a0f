#include "output/log_cut_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/unique_fd.h"
#include "output/cut_journal.h"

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

// Appends the first Count bytes of the log to the archive copy Arc and puts
// them on disk. On failure the copy is cut back to Before, so the next run
// does not archive the same lines a second time.
int AppendHead(int LogFd, int64_t Count, int Arc, off_t Before, std::vector<char>& Buf) {
    int Err = 0;
    for (int64_t At = 0; At < Count && Err == 0;) {
        const size_t Want = size_t(std::min<int64_t>(int64_t(Buf.size()), Count - At));
        const ssize_t N = ReadAt(LogFd, Buf.data(), Want, At);
        if (N < 0) {
            Err = errno;
        } else if (N == 0) {
            Err = EIO; // the log ended before the offset
        } else {
            Err = WriteAll(Arc, Buf.data(), size_t(N));
            At += N;
        }
    }
    if (Err == 0 && ::fsync(Arc) != 0) Err = errno;
    if (Err != 0 && ::ftruncate(Arc, Before) != 0) {
        // Nothing more can be done; the copy keeps a repeated stretch.
    }
    return Err;
}

// Reads until Count bytes are in or the file ends; the bytes read or -1.
int64_t ReadFull(int Fd, char* Buf, size_t Count, int64_t At) {
    size_t Done = 0;
    while (Done < Count) {
        const ssize_t N = ReadAt(Fd, Buf + Done, Count - Done, At + int64_t(Done));
        if (N < 0) return -1;
        if (N == 0) break;
        Done += size_t(N);
    }
    return int64_t(Done);
}

// Writers that lock the log for each line (flock or fcntl, either kind) are
// held back while the last bytes are copied and the file is truncated, so not
// even a line written at that very moment can fall between. A lock held for
// longer is not waited for beyond LOCK_WAIT_MS: the cut then goes on without.
class WriterLock {
  public:
    // FlockHeld: the caller holds the flock already (on a descriptor of its own).
    WriterLock(int Fd, bool FlockHeld) : fd_(Fd), flocked_(FlockHeld), ownFlock_(!FlockHeld) {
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
        if (flocked_ && ownFlock_) ::flock(fd_, LOCK_UN);
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

  private:
    static constexpr std::chrono::milliseconds LOCK_WAIT{2000};
    int fd_;
    bool flocked_ = false;
    bool ownFlock_ = true;
    bool fcntlLocked_ = false;
};

// A write that is under way (begun, but its bytes not yet counted in the
// file's size - it may wait for the disk, as a write into a page being synced
// does) holds the file's lock in the kernel: an fallocate that changes
// nothing takes that lock too, and so returns only once such a write is
// done and the size shows it. Without it a size looked at meanwhile misses
// the write, and a truncation right after would drop its line. A file
// system without fallocate leaves the size as it is.
void WaitForWritesUnderWay(int Fd) {
#ifdef FALLOC_FL_KEEP_SIZE
    if (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, 0, 1) != 0) {
        // Not offered here: nothing to wait for by this means.
    }
#else
    (void)Fd;
#endif
}

// A write lease on the log for its cut-off. It is granted only while no
// other open file of the log exists, and while it is held every other
// program's open of the log waits for it: for a writer that opens its log
// for each line (binkd does; so do many mailers and BBSs), the last look at
// the end and the cut-off become one step. A writer that keeps its log open
// leaves no moment for it; not being the log's owner, or a file system
// without leases, neither: the cut-off then follows the look at once, as
// before. The lease's break is told by SIGIO, whose default would end the
// run: it is ignored while the lease stands.
class CutOffLease {
  public:
    explicit CutOffLease(int Fd) : fd_(Fd) {
        struct sigaction Ignore {};
        Ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&Ignore.sa_mask);
        if (::sigaction(SIGIO, &Ignore, &saved_) != 0) return;
        restore_ = true;
        // An opener that is there only for a line is gone within
        // microseconds; a few short tries give it the room, and cost a
        // writer that keeps the log open (which refuses every try) no more
        // than a millisecond before the end is looked at again.
        for (int Try = 0; Try < LEASE_TRIES; ++Try) {
            if (::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0) {
                held_ = true;
                return;
            }
            if (errno != EAGAIN && errno != EBUSY) return;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    ~CutOffLease() {
        Release();
        if (restore_) ::sigaction(SIGIO, &saved_, nullptr);
    }
    // Still held, and no opener is waiting for it to be given up.
    bool Intact() const { return held_ && ::fcntl(fd_, F_GETLEASE) == F_WRLCK; }
    // Gives the lease up; false when it was no longer there: the system took
    // it away after the lease-break time, and an opener went on meanwhile.
    bool Release() {
        if (!held_) return true;
        held_ = false;
        return ::fcntl(fd_, F_SETLEASE, F_UNLCK) == 0 || errno != EAGAIN;
    }
    CutOffLease(const CutOffLease&) = delete;
    CutOffLease& operator=(const CutOffLease&) = delete;
    bool Held() const { return held_; }

  private:
    static constexpr int LEASE_TRIES = 8;
    int fd_;
    bool held_ = false;
    bool restore_ = false;
    struct sigaction saved_ {};
};

// Bytes compared to tell what a journal records from what the log shows.
constexpr int64_t CHECK_BYTES = 4096;

size_t ChunkSize = CUT_CHUNK_SIZE;

// Reads Count bytes at At into Out; false when they are not all there.
bool ReadExact(int Fd, std::string& Out, int64_t Count, int64_t At) {
    Out.resize(size_t(Count));
    return ReadFull(Fd, Out.data(), Out.size(), At) == Count;
}

struct MoveResult_T {
    CutFileStatus_T Status = CutFileStatus_T::Done;
    int Errno = 0;
};

bool CollapseOn = true;
std::chrono::milliseconds CutOffPause{};

// The first Count bytes from At hash to Hash (Count 0: nothing to compare).
bool BytesHashTo(int Fd, int64_t At, int64_t Count, uint64_t Hash) {
    std::string Bytes;
    return Count == 0 || (ReadExact(Fd, Bytes, Count, At) && HashBytes(Bytes) == Hash);
}

// Records what the log holds on either side of the cut, for a restart to
// tell the log it was made for from one rewritten meanwhile.
bool TakeFingerprint(int Fd, int64_t Size, CutJournal_T& J) {
    std::string Bytes;
    J.HeadTailLength = std::min(CHECK_BYTES, J.Offset);
    if (!ReadExact(Fd, Bytes, J.HeadTailLength, J.Offset - J.HeadTailLength)) return false;
    J.HeadTailHash = HashBytes(Bytes);
    J.KeptLength = std::min(CHECK_BYTES, Size - J.Offset);
    if (!ReadExact(Fd, Bytes, J.KeptLength, J.Offset)) return false;
    J.KeptHash = HashBytes(Bytes);
    return true;
}

bool FingerprintBearsOut(int Fd, const CutJournal_T& J) {
    return BytesHashTo(Fd, J.Offset - J.HeadTailLength, J.HeadTailLength, J.HeadTailHash) &&
           BytesHashTo(Fd, J.Offset, J.KeptLength, J.KeptHash);
}

// The rest of the head that a collapse of whole blocks leaves, less than a
// block of old lines before the cut, is written over with blanks rather than
// left as it is: left, it would begin the log with the broken tail of a line
// (which a reader may take for a line of its own, with a wrong date or call
// in it) and hold lines the archive copy has as well. The blanks are lines
// of at most BLANK_LINE bytes, each ending in the line end the log uses
// before the cut: every log reader passes over a blank line as over an empty
// one - no kind of log gives it a meaning, none takes a date, a call or an
// end from it, a cut by days finds no date in it (see the tests of every
// built-in kind and a definition file's log). Short lines, because a line of
// thousands of blanks is what no log holds, and some kinds' column rules are
// not made for it.
//
// BlankEnd: 1 LF, 2 CR LF, 3 CR.
constexpr std::string_view BLANK_ENDS[] = {"", "\n", "\r\n", "\r"};
constexpr int64_t BLANK_LINE = 80;

uint8_t BlankEndOf(std::string_view Rest) {
    while (!Rest.empty() && Rest.back() == '\x1a')
        Rest.remove_suffix(1);
    if (Rest.ends_with("\r\n")) return 2;
    if (Rest.ends_with('\n')) return 1;
    if (Rest.ends_with('\r')) return 3;
    return Rest.find("\r\n") != std::string_view::npos ? 2 : 1;
}

// Length bytes of blank lines, the last one ending at the cut.
std::string BlankLines(int64_t Length, uint8_t End) {
    if (Length <= 0) return {};
    const std::string_view Tail = BLANK_ENDS[End < 4 ? End : 1];
    std::string Out(size_t(Length), ' ');
    for (int64_t LineEnd = Length; LineEnd > 0; LineEnd -= BLANK_LINE) {
        if (LineEnd >= int64_t(Tail.size()))
            Out.replace(size_t(LineEnd) - Tail.size(), Tail.size(), Tail);
        else
            Out[size_t(LineEnd) - 1] = '\n';
    }
    return Out;
}

// Where the head can be collapsed: the largest multiple of the file's block
// size within it that does not reach the end of the file (the file system
// refuses a range that does); 0 when not even one block.
int64_t CollapsePoint(const struct stat& St, int64_t Offset) {
    if (!CollapseOn) return 0;
    const int64_t Block = St.st_blksize > 0 ? int64_t(St.st_blksize) : 4096;
    int64_t At = Offset / Block * Block;
    if (At >= St.st_size) At -= Block;
    return At > 0 ? At : 0;
}

// Fills in the journal's collapse record: the log's first bytes now, and as
// they will be once the blanks are written and the head collapsed. False
// when the two cannot be told apart (a log whose bytes repeat every so many
// blocks) - a restart could not see whether the collapse was made - or when
// the bytes cannot be read.
bool PlanCollapse(int Fd, int64_t Size, int64_t At, CutJournal_T& J) {
    J.CollapseAt = At;
    J.CheckLength = std::min({CHECK_BYTES, At, Size - At});
    std::string First, Rest;
    const int64_t RestEnd = std::max(J.Offset, At + J.CheckLength);
    if (!ReadExact(Fd, First, J.CheckLength, 0) || !ReadExact(Fd, Rest, RestEnd - At, At))
        return false;
    J.BlankEnd = BlankEndOf(std::string_view(Rest).substr(0, size_t(J.Offset - At)));
    const std::string Shifted =
        BlankLines(J.Offset - At, J.BlankEnd) + Rest.substr(size_t(J.Offset - At));
    J.HeadHash = HashBytes(First);
    J.ShiftHash = HashBytes(std::string_view(Shifted).substr(0, size_t(J.CheckLength)));
    return J.HeadHash != J.ShiftHash;
}

// The blanks, then the collapse in one call. The blanks overwrite only old
// lines of the head (archived already, when archived), so a collapse the
// file system refuses leaves the cut to go the other way. 0, or the errno of
// the refusal (-1: the blanks could not be written).
int CollapseHead(int Fd, const CutJournal_T& J) {
    const std::string Blank = BlankLines(J.Offset - J.CollapseAt, J.BlankEnd);
    if (WriteAllAt(Fd, Blank.data(), Blank.size(), J.CollapseAt) != 0 || ::fdatasync(Fd) != 0)
        return -1;
#ifdef FALLOC_FL_COLLAPSE_RANGE
    if (::fallocate(Fd, FALLOC_FL_COLLAPSE_RANGE, 0, J.CollapseAt) != 0) return errno;
    // The collapse on disk before its journal goes.
    if (::fdatasync(Fd) != 0) return -1;
    return 0;
#else
    return EOPNOTSUPP;
#endif
}

// Moves the kept part of the log to the front, from Journal.Moved on, and
// cuts the log off after it. Reading always runs Offset bytes ahead of
// writing, so no byte is overwritten before it was read.
//
// With a journal (File open) a restart from the recorded point J.Moved reads
// its source from J.Moved + Offset on and compares the bytes just before it,
// so writing may run ahead of the record by Offset less those bytes; then the
// log is synced and the journal updated (a commit). A cut that removes more
// than a chunk so commits once every Offset bytes; a smaller one saves each
// chunk in the journal before it writes it over its own source.
//
// The end: a writer that appends without any lock (a mailer writing a
// session's lines, a BBS) can only be kept from losing a line by cutting the
// log off in the very moment after the end was seen standing still. So all
// that takes time comes first - the moved bytes synced, the journal told
// where the end stands - and then the end is looked at again: unchanged, the
// log is cut off at once; moved on, the new bytes are moved as well (without
// a further sync: like the writer's own lines they reach the disk with the
// system's writeback) and the end is looked at again once it has stood still
// for a quiet pause (until QUIET_LIMIT), so that the cut falls between two
// of the writer's bursts.
MoveResult_T MoveKeptPart(int Fd, CutJournal_T& J, CutJournalFile& File, bool LogLocked) {
    auto Fail = [](CutFileStatus_T Status, int Errno) { return MoveResult_T{Status, Errno}; };
    const bool Journal = File.Open();
    const int64_t Offset = J.Offset;
    const bool SaveChunks = Journal && Offset < int64_t(ChunkSize) + CHECK_BYTES;
    // How far writing may run ahead of the recorded point.
    const int64_t Reach = Offset - std::min(CHECK_BYTES, Offset);
    int64_t W = J.Moved;
    std::vector<char> Buf(SaveChunks ? ChunkSize : BlockSize);
    // Puts what was moved on disk and records it; the journal is back in the
    // stage of moving.
    auto Commit = [&]() -> int {
        if (!Journal || (W == J.Moved && J.Stage == CutStage_T::Moving)) return 0;
        if (W != J.Moved && ::fdatasync(Fd) != 0) return errno;
        J.Stage = CutStage_T::Moving;
        J.Moved = W;
        J.SavedLength = 0;
        return File.Update(J);
    };
    std::optional<WriterLock> Lock;
    // The end has stopped moving when it stood still for a quiet pause (a
    // writer's burst of lines is over); one that never stops is waited for
    // until QUIET_LIMIT, then cut in the next gap.
    bool Quiet = false;
    // The journal records the end as it stood (stage Truncating), and the
    // moved bytes are on disk: from now on the log is cut off as soon as the
    // end is seen unchanged.
    bool Settled = false;
    bool TryLease = true;
    bool LeaseLost = false;
    std::chrono::steady_clock::time_point QuietLimit;
    struct stat St {};
    for (;;) {
        const int64_t Room = Journal ? J.Moved + Reach - W : int64_t(Buf.size());
        if (Room <= 0 && W > J.Moved) {
            // A restart would read what comes next: record the point first.
            if (const int Err = Commit(); Err != 0) return Fail(CutFileStatus_T::JournalError, Err);
            Settled = false;
            continue;
        }
        if (SaveChunks && (!Settled || Room <= 0)) {
            const int64_t N = ReadFull(Fd, Buf.data(), Buf.size(), W + Offset);
            if (N < 0) return Fail(CutFileStatus_T::ReadError, errno);
            if (N > 0) {
                const std::string_view Chunk(Buf.data(), size_t(N));
                if (const int Err = File.SaveBlock(Chunk); Err != 0)
                    return Fail(CutFileStatus_T::JournalError, Err);
                J.Stage = CutStage_T::Moving;
                J.SavedLength = N;
                J.SavedHash = HashBytes(Chunk);
                if (const int Err = File.Update(J); Err != 0)
                    return Fail(CutFileStatus_T::JournalError, Err);
                if (const int Err = WriteAllAt(Fd, Buf.data(), size_t(N), W); Err != 0)
                    return Fail(CutFileStatus_T::WriteError, Err);
                W += N;
                if (const int Err = Commit(); Err != 0)
                    return Fail(CutFileStatus_T::JournalError, Err);
                Quiet = false;
                Settled = false;
                continue;
            }
        } else {
            const size_t Want = size_t(std::min<int64_t>(std::min(BlockSize, Buf.size()), Room));
            const ssize_t N = ReadAt(Fd, Buf.data(), Want, W + Offset);
            if (N < 0) return Fail(CutFileStatus_T::ReadError, errno);
            if (N > 0) {
                if (const int Err = WriteAllAt(Fd, Buf.data(), size_t(N), W); Err != 0)
                    return Fail(CutFileStatus_T::WriteError, Err);
                W += N;
                Quiet = false;
                continue;
            }
        }
        // The end was reached: writers that lock are held back from now on.
        if (!Lock) {
            Lock.emplace(Fd, LogLocked);
            QuietLimit = std::chrono::steady_clock::now() + QUIET_LIMIT;
            continue;
        }
        WaitForWritesUnderWay(Fd);
        if (::fstat(Fd, &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
        if (St.st_size > W + Offset) continue;
        if (!Quiet && std::chrono::steady_clock::now() < QuietLimit) {
            std::this_thread::sleep_for(QUIET_PAUSE);
            Quiet = true;
            continue;
        }
        if (Settled) {
            // Unchanged since the journal was brought up to date (and, when
            // lines came meanwhile, quiet again): cut now - under the lease
            // where it can be had, the end looked at once more within it.
            // A lease refused once is not tried again: a writer that keeps
            // the log open would refuse it to every further try as well.
            std::optional<CutOffLease> Lease =
                TryLease ? std::make_optional<CutOffLease>(Fd) : std::nullopt;
            TryLease = Lease && Lease->Held();
            if (TryLease) {
                if (::fstat(Fd, &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
                if (St.st_size > W + Offset) continue;
            } else if (Lease) {
                // The tries took time: the end is looked at again.
                WaitForWritesUnderWay(Fd);
                if (::fstat(Fd, &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
                if (St.st_size > W + Offset) continue;
            }
            if (CutOffPause.count() > 0) {
                std::this_thread::sleep_for(CutOffPause);
                CutOffPause = {};
            }
            // An opener waits for the lease to be given up: it is let in,
            // and the end looked at again.
            if (Lease && Lease->Held() && !Lease->Intact()) continue;
            if (::ftruncate(Fd, W) != 0) return Fail(CutFileStatus_T::WriteError, errno);
            // Held up beyond the lease-break time (the run stopped, the
            // machine swamped), the lease was taken away and the opener went
            // on: its lines may have fallen to the cut-off. Said, not hidden.
            LeaseLost = Lease && !Lease->Release();
            break;
        }
        if (Journal) {
            if (const int Err = Commit(); Err != 0) return Fail(CutFileStatus_T::JournalError, Err);
            // What the end looks like before the cut-off: the next run tells
            // a cut-off that was not made from lines appended after it.
            const int64_t End = W + Offset;
            const int64_t K = std::min(CHECK_BYTES, Offset);
            std::string Tail;
            if (!ReadExact(Fd, Tail, K, End - K)) return Fail(CutFileStatus_T::ReadError, EIO);
            J.Stage = CutStage_T::Truncating;
            J.OldEnd = End;
            J.TailHash = HashBytes(Tail);
            if (const int Err = File.Update(J); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
        }
        Settled = true; // and the end is looked at once more
    }
    if (::fdatasync(Fd) != 0) return Fail(CutFileStatus_T::WriteError, errno);
    J.Moved = W;
    if (const int Err = File.Remove(); Err != 0) return Fail(CutFileStatus_T::JournalError, Err);
    if (LeaseLost) return Fail(CutFileStatus_T::LeaseLost, 0);
    return {};
}

// The caller's descriptor of the log, shared (one open file, so the lease
// below can be had), when it is open for writing and Name still names it.
UniqueFd SharedLogFd(int Fd, const std::string& Name) {
    if (Fd < 0) return {};
    const int Flags = ::fcntl(Fd, F_GETFL);
    struct stat Open {
    }, Named{};
    if (Flags < 0 || (Flags & O_ACCMODE) != O_RDWR || ::fstat(Fd, &Open) != 0 ||
        ::stat(Name.c_str(), &Named) != 0 || Open.st_dev != Named.st_dev ||
        Open.st_ino != Named.st_ino)
        return {};
    return UniqueFd(::fcntl(Fd, F_DUPFD_CLOEXEC, 0));
}

std::string AbsolutePath(const std::string& Name) {
    std::error_code Error;
    const std::filesystem::path P = std::filesystem::absolute(Name, Error);
    return Error ? Name : P.lexically_normal().string();
}

} // namespace

void SetCutBlockSize(size_t Bytes) {
    BlockSize = Bytes == 0 ? CUT_BLOCK_SIZE : Bytes;
}

void SetCutChunkSize(size_t Bytes) {
    ChunkSize = Bytes == 0 ? CUT_CHUNK_SIZE : Bytes;
}

void SetCutCollapse(bool On) {
    CollapseOn = On;
}

void PauseBeforeNextCutOff(std::chrono::milliseconds Pause) {
    CutOffPause = Pause;
}

FileId_T FileIdOf(const std::string& Name) {
    struct stat St {};
    if (::stat(Name.c_str(), &St) != 0) return {};
    return FileId_T{uint64_t(St.st_dev), uint64_t(St.st_ino)};
}

CutFileResult_T CutLogFile(const std::string& Name, int64_t Offset, const std::string& ArchiveCopy,
                           const CutFileOptions_T& Options) {
    CutFileResult_T Result;
    auto Fail = [&Result](CutFileStatus_T Status, int Errno) {
        Result.Status = Status;
        Result.Errno = Errno;
        return Result;
    };

    UniqueFd Log = SharedLogFd(Options.LogFd, Name);
    if (!Log) Log = UniqueFd(::open(Name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!Log) return Fail(CutFileStatus_T::NotWritable, errno);
    struct stat St {};
    if (::fstat(Log.Get(), &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
    if (!S_ISREG(St.st_mode)) return Fail(CutFileStatus_T::NotRegular, 0);
    if (St.st_size < Offset) return Fail(CutFileStatus_T::Changed, 0);
    const FileId_T Id{uint64_t(St.st_dev), uint64_t(St.st_ino)};
    if (Options.Expected && !(*Options.Expected == Id)) return Fail(CutFileStatus_T::Changed, 0);
    Result.Kept = St.st_size;
    if (Offset <= 0) return Result;

    CutJournal_T J;
    J.LogPath = AbsolutePath(Name);
    J.Log = Id;
    J.Offset = Offset;
    if (!TakeFingerprint(Log.Get(), St.st_size, J)) return Fail(CutFileStatus_T::ReadError, EIO);
    const int64_t CollapseAt = CollapsePoint(St, Offset);
    const bool Collapse = CollapseAt > 0 && PlanCollapse(Log.Get(), St.st_size, CollapseAt, J);
    const CutStage_T LogStage = Collapse ? CutStage_T::Collapsing : CutStage_T::Moving;
    CutJournalFile File;
    const bool Journal = !Options.JournalDir.empty();
    std::vector<char> Buf(BlockSize);
    if (!ArchiveCopy.empty()) {
        UniqueFd Arc(::open(ArchiveCopy.c_str(),
                            O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                            St.st_mode & 0777));
        if (!Arc) return Fail(CutFileStatus_T::ArchiveError, errno);
        struct stat ArcSt {};
        if (::fstat(Arc.Get(), &ArcSt) != 0) return Fail(CutFileStatus_T::ArchiveError, errno);
        if (!S_ISREG(ArcSt.st_mode)) return Fail(CutFileStatus_T::ArchiveError, EINVAL);
        J.Stage = CutStage_T::Archiving;
        J.CopyPath = AbsolutePath(ArchiveCopy);
        J.Copy = FileId_T{uint64_t(ArcSt.st_dev), uint64_t(ArcSt.st_ino)};
        J.CopyBefore = ArcSt.st_size;
        if (Journal) {
            if (const int Err = File.Create(Options.JournalDir, J); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
        }
        int Err = AppendHead(Log.Get(), Offset, Arc.Get(), ArcSt.st_size, Buf);
        if (Err == 0) Err = Arc.Close();
        if (Err != 0) {
            File.Remove();
            return Fail(CutFileStatus_T::ArchiveError, Err);
        }
        J.Stage = LogStage;
        if (const int JErr = File.Update(J); JErr != 0) {
            // The head stays out of the copy, as the log keeps it.
            UniqueFd Back(::open(ArchiveCopy.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
            if (Back && ::ftruncate(Back.Get(), ArcSt.st_size) == 0) File.Remove();
            return Fail(CutFileStatus_T::JournalError, JErr);
        }
        Result.Archived = true;
    } else if (Journal) {
        J.Stage = LogStage;
        if (const int Err = File.Create(Options.JournalDir, J); Err != 0)
            return Fail(CutFileStatus_T::JournalError, Err);
    }

    if (Collapse) {
        const int Refused = CollapseHead(Log.Get(), J);
        if (Refused < 0) return Fail(CutFileStatus_T::WriteError, EIO);
        if (Refused == 0) {
            if (const int Err = File.Remove(); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
            if (::fstat(Log.Get(), &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
            Result.Removed = CollapseAt;
            Result.Kept = St.st_size;
            Result.Collapsed = true;
            return Result;
        }
        // Refused: the other way, from the start. The blanks lie in the head.
        if (!TakeFingerprint(Log.Get(), Offset + J.KeptLength, J))
            return Fail(CutFileStatus_T::ReadError, EIO);
        J.Stage = CutStage_T::Moving;
        if (const int Err = File.Update(J); Err != 0)
            return Fail(CutFileStatus_T::JournalError, Err);
    }

    const MoveResult_T Moved = MoveKeptPart(Log.Get(), J, File, Options.LogLocked);
    if (Moved.Status != CutFileStatus_T::Done && Moved.Status != CutFileStatus_T::LeaseLost)
        return Fail(Moved.Status, Moved.Errno);
    const int CloseErr = Log.Close();
    if (CloseErr != 0) return Fail(CutFileStatus_T::WriteError, CloseErr);
    Result.Removed = Offset;
    Result.Kept = J.Moved;
    if (Moved.Status == CutFileStatus_T::LeaseLost) return Fail(Moved.Status, 0);
    return Result;
}

CutFileResult_T FinishCut(int LogFd, CutJournal_T& J, const std::string& Saved,
                          CutJournalFile& File, bool LogLocked) {
    CutFileResult_T Result;
    auto Fail = [&Result](CutFileStatus_T Status, int Errno) {
        Result.Status = Status;
        Result.Errno = Errno;
        return Result;
    };
    struct stat St {};
    if (::fstat(LogFd, &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
    const int64_t Size = St.st_size;
    Result.Archived = !J.CopyPath.empty();
    Result.Removed = J.Offset;
    if (J.Stage == CutStage_T::Collapsing) {
        // The log's first bytes tell which side of the collapse it is on.
        std::string First;
        if (!ReadExact(LogFd, First, J.CheckLength, 0))
            return Fail(CutFileStatus_T::Unverifiable, 0);
        const uint64_t Hash = HashBytes(First);
        if (Hash == J.ShiftHash) {
            // Made (the blanks first, so it is whole).
            Result.Kept = Size;
            Result.Removed = J.CollapseAt;
            Result.Collapsed = true;
            if (const int Err = File.Remove(); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
            return Result;
        }
        if (Hash != J.HeadHash || Size < J.Offset + J.KeptLength ||
            !BytesHashTo(LogFd, J.Offset, J.KeptLength, J.KeptHash))
            return Fail(CutFileStatus_T::Unverifiable, 0);
        const int Refused = CollapseHead(LogFd, J);
        if (Refused < 0) return Fail(CutFileStatus_T::WriteError, EIO);
        if (Refused == 0) {
            if (const int Err = File.Remove(); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
            if (::fstat(LogFd, &St) != 0) return Fail(CutFileStatus_T::ReadError, errno);
            Result.Kept = St.st_size;
            Result.Removed = J.CollapseAt;
            Result.Collapsed = true;
            return Result;
        }
        if (!TakeFingerprint(LogFd, J.Offset + J.KeptLength, J))
            return Fail(CutFileStatus_T::ReadError, EIO);
        J.Stage = CutStage_T::Moving;
        if (const int Err = File.Update(J); Err != 0)
            return Fail(CutFileStatus_T::JournalError, Err);
    }
    if (J.Stage == CutStage_T::Truncating) {
        if (Size < J.Moved) return Fail(CutFileStatus_T::Unverifiable, 0);
        bool CutOff = true;
        const int64_t K = std::min(CHECK_BYTES, J.OldEnd - J.Moved);
        std::string Tail;
        if (Size >= J.OldEnd && ReadExact(LogFd, Tail, K, J.OldEnd - K))
            CutOff = HashBytes(Tail) != J.TailHash;
        if (CutOff) {
            // Made; what follows the kept part was appended after it.
            Result.Kept = Size;
            if (const int Err = File.Remove(); Err != 0)
                return Fail(CutFileStatus_T::JournalError, Err);
            return Result;
        }
        J.Stage = CutStage_T::Moving; // the old end is still there: move on from it
    }
    if (J.Stage != CutStage_T::Moving || Size < J.Moved + J.Offset)
        return Fail(CutFileStatus_T::Unverifiable, 0);
    if (J.SavedLength > 0) {
        // The saved chunk may have been written in part: it is written again,
        // but only when its source is there: the part of it that writing the
        // chunk cannot have touched must still hold the same bytes.
        const int64_t Len = J.SavedLength;
        if (int64_t(Saved.size()) != Len || HashBytes(Saved) != J.SavedHash)
            return Fail(CutFileStatus_T::Unverifiable, 0);
        const int64_t Source = J.Moved + J.Offset;
        const int64_t End = Source + Len;
        if (Size < End) return Fail(CutFileStatus_T::Unverifiable, 0);
        const int64_t From = std::max(J.Moved + std::max(Len, J.Offset), End - CHECK_BYTES);
        std::string Untouched;
        if (!ReadExact(LogFd, Untouched, End - From, From) ||
            Untouched != std::string_view(Saved).substr(size_t(From - Source)))
            return Fail(CutFileStatus_T::Unverifiable, 0);
        if (const int Err = WriteAllAt(LogFd, Saved.data(), Saved.size(), J.Moved); Err != 0)
            return Fail(CutFileStatus_T::WriteError, Err);
        if (::fdatasync(LogFd) != 0) return Fail(CutFileStatus_T::WriteError, errno);
        J.Moved += J.SavedLength;
        J.SavedLength = 0;
        if (const int Err = File.Update(J); Err != 0)
            return Fail(CutFileStatus_T::JournalError, Err);
    }
    // Nothing recorded as moved yet: the bytes on either side of the cut must
    // be the ones the journal was made for (a log rewritten in place since
    // holds other lines there, and moving them would lose its head).
    if (J.Moved == 0 && !FingerprintBearsOut(LogFd, J))
        return Fail(CutFileStatus_T::Unverifiable, 0);
    // The last bytes moved must equal their source, which lies where nothing
    // has been written yet.
    const int64_t K = std::min({CHECK_BYTES, J.Moved, J.Offset});
    std::string Moved, Source;
    if (K > 0 && (!ReadExact(LogFd, Moved, K, J.Moved - K) ||
                  !ReadExact(LogFd, Source, K, J.Moved + J.Offset - K) || Moved != Source))
        return Fail(CutFileStatus_T::Unverifiable, 0);
    const MoveResult_T Done = MoveKeptPart(LogFd, J, File, LogLocked);
    if (Done.Status != CutFileStatus_T::Done) return Fail(Done.Status, Done.Errno);
    Result.Kept = J.Moved;
    return Result;
}

} // namespace qv
