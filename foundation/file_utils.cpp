#include "foundation/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/national_case.h"
#include "platform/clock.h"
#include "platform/end_request.h"

namespace qv {
namespace {

constexpr size_t IO_BLOCK = 65536;
// How often a waiting loop looks again; short enough to feel immediate.
constexpr int64_t WAIT_POLL_MS = 50;

bool HasNul(std::string_view S) {
    return S.find('\0') != std::string_view::npos;
}

int OpenRetry(const std::string& Path, int Flags, mode_t Mode = 0) {
    int Fd;
    do {
        Fd = ::open(Path.c_str(), Flags, Mode);
    } while (Fd < 0 && errno == EINTR);
    return Fd;
}

// Reads up to Count bytes; fewer only at the end of the file. -1 on an error.
ssize_t ReadFull(int Fd, char* Dest, size_t Count) {
    size_t Done = 0;
    while (Done < Count) {
        ssize_t N = ::read(Fd, Dest + Done, Count - Done);
        if (N < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (N == 0) break;
        Done += static_cast<size_t>(N);
    }
    return static_cast<ssize_t>(Done);
}

bool WriteFull(int Fd, const char* Src, size_t Count) {
    while (Count > 0) {
        ssize_t N = ::write(Fd, Src, Count);
        if (N < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Src += N;
        Count -= static_cast<size_t>(N);
    }
    return true;
}

bool HasWildcard(std::string_view Name) {
    return Name.find_first_of("*?") != std::string_view::npos;
}

// A DOS file pattern as an fnmatch pattern: only '*' and '?' are special.
std::string ToFnmatchPattern(std::string_view Pattern) {
    if (Pattern == "*.*") return "*";
    std::string R;
    for (char C : Pattern) {
        if (C == '[' || C == ']' || C == '\\') R += '\\';
        R += C;
    }
    return R;
}

bool IsNonDirectory(const std::string& Path) {
    struct stat St {};
    return ::stat(Path.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool WildcardFileExists(std::string_view Name) {
    size_t Slash = Name.rfind('/');
    std::string Dir =
        Slash == std::string_view::npos ? "." : std::string(Name.substr(0, Slash + 1));
    std::string Pattern =
        ToFnmatchPattern(Slash == std::string_view::npos ? Name : Name.substr(Slash + 1));
    std::unique_ptr<DIR, int (*)(DIR*)> D(::opendir(Dir.c_str()), ::closedir);
    if (!D) return false;
    while (const dirent* E = ::readdir(D.get())) {
        std::string_view EntryName = E->d_name;
        if (EntryName == "." || EntryName == "..") continue;
        if (::fnmatch(Pattern.c_str(), E->d_name, FNM_CASEFOLD) != 0) continue;
        if (E->d_type == DT_DIR) continue;
        if (E->d_type == DT_REG) return true;
        if (IsNonDirectory(Dir + "/" + E->d_name)) return true;
    }
    return false;
}

std::string DirOf(const std::string& Path) {
    size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

std::string BaseOf(const std::string& Path) {
    size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::atomic<unsigned> TempCounter{0};

} // namespace

bool IsNotPrinter(std::string_view Name) {
    return !(Name.size() == 4 && UpCaseNational(Name[0]) == 'L' && UpCaseNational(Name[1]) == 'P' &&
             UpCaseNational(Name[2]) == 'T' && Name[3] >= '1' && Name[3] <= '9');
}

int64_t GetFileSize(std::string_view Name) {
    if (Name.empty() || HasNul(Name)) return 0;
    struct stat St {};
    if (::stat(std::string(Name).c_str(), &St) != 0 || !S_ISREG(St.st_mode)) return 0;
    return St.st_size;
}

bool FileExists(std::string_view Name) {
    if (Name.empty() || HasNul(Name)) return false;
    size_t Slash = Name.rfind('/');
    std::string_view FilePart = Slash == std::string_view::npos ? Name : Name.substr(Slash + 1);
    if (FilePart.empty()) return false;
    if (HasWildcard(FilePart)) return WildcardFileExists(Name);
    return IsNonDirectory(std::string(Name));
}

bool DirExists(std::string_view Dir) {
    if (Dir.empty() || HasNul(Dir)) return false;
    struct stat St {};
    return ::stat(std::string(Dir).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

int DeleteFile(std::string_view Name) {
    if (Name.empty() || HasNul(Name)) return ENOENT;
    return ::unlink(std::string(Name).c_str()) == 0 ? 0 : errno;
}

int64_t FindTextInFile(std::string_view Path, std::string_view Text) {
    if (Path.empty() || HasNul(Path)) return TEXT_SEARCH_FAILED;
    UniqueFd F(OpenRetry(std::string(Path), O_RDONLY | O_CLOEXEC));
    if (!F) return TEXT_SEARCH_FAILED;
    if (Text.empty()) return TEXT_NOT_FOUND;
    SkipTable_T Table;
    BuildSkipTable(Text, Table);
    // Each block starts with the last Text.size() - 1 bytes of the one before,
    // so that an occurrence across the seam is found.
    const size_t Keep = Text.size() - 1;
    std::vector<char> Block(std::max(IO_BLOCK, Text.size() * 2));
    size_t Held = 0;       // bytes carried over at the front of Block
    int64_t HeldStart = 0; // file offset of Block[0]
    for (;;) {
        ssize_t N = ReadFull(F.Get(), Block.data() + Held, Block.size() - Held);
        if (N < 0) return TEXT_SEARCH_FAILED;
        size_t Len = Held + static_cast<size_t>(N);
        int64_t Hit = SearchBuffer(std::string_view(Block.data(), Len), Table, Text);
        if (Hit != SEARCH_NOT_FOUND) return HeldStart + Hit;
        if (static_cast<size_t>(N) < Block.size() - Held) return TEXT_NOT_FOUND;
        size_t Carry = std::min(Keep, Len);
        std::memmove(Block.data(), Block.data() + Len - Carry, Carry);
        HeldStart += static_cast<int64_t>(Len - Carry);
        Held = Carry;
    }
}

bool CreateDirPath(std::string_view Path) {
    if (Path.empty() || HasNul(Path)) return false;
    std::string P(Path);
    for (size_t I = 1; I <= P.size(); ++I) {
        if (I < P.size() && P[I] != '/') continue;
        if (P[I - 1] == '/') continue; // "//" or a trailing '/'
        std::string Prefix = P.substr(0, I);
        if (DirExists(Prefix)) continue;
        if (::mkdir(Prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return DirExists(P);
}

namespace {

// Runs that end while this one makes the directory: each can remove it once.
constexpr int PRIVATE_DIR_TRIES = 100;

} // namespace

bool MakePrivateDir(const std::string& Dir) {
    if (Dir.empty()) return false;
    std::string Path = Dir;
    while (Path.size() > 1 && (Path.back() == '/' || Path.back() == '\\'))
        Path.pop_back();
    const size_t Slash = Path.rfind('/');
    if (Slash != std::string::npos && Slash > 0) CreateDirPath(Path.substr(0, Slash));
    struct stat Info {};
    // Another run's end removes the directory when it is empty: between the
    // mkdir that found it there and the look at it, it may be gone. It is
    // then made again.
    for (int Try = 0;; ++Try) {
        if (::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (::lstat(Path.c_str(), &Info) == 0) break;
        if (errno != ENOENT || Try == PRIVATE_DIR_TRIES) return false;
    }
    if (!S_ISDIR(Info.st_mode) || Info.st_uid != ::geteuid()) return false;
    return (Info.st_mode & 077) == 0 || ::chmod(Path.c_str(), 0700) == 0;
}

namespace {

// Opens Source for a copy to Dest: 0, or the result the copy ends with.
int OpenCopySource(std::string_view Source, std::string_view Dest, UniqueFd& In,
                   struct stat& SrcSt) {
    if (Source.empty() || HasNul(Source)) return ENOENT;
    if (Dest.empty() || HasNul(Dest)) return COPY_DEST_ERROR + ENOENT;
    In.Reset(OpenRetry(std::string(Source), O_RDONLY | O_CLOEXEC));
    if (!In) return errno;
    if (::fstat(In.Get(), &SrcSt) != 0) return errno;
    if (S_ISDIR(SrcSt.st_mode)) return EISDIR;
    struct stat DstSt {};
    if (::stat(std::string(Dest).c_str(), &DstSt) == 0 && DstSt.st_dev == SrcSt.st_dev &&
        DstSt.st_ino == SrcSt.st_ino)
        return COPY_SAME_FILE;
    return 0;
}

} // namespace

int CopyFile(std::string_view Source, std::string_view Dest) {
    UniqueFd In;
    struct stat SrcSt {};
    if (int Err = OpenCopySource(Source, Dest, In, SrcSt)) return Err;

    AtomicFileWriter Out(Dest, SrcSt.st_mode & 0777);
    if (!Out.Ok()) return COPY_DEST_ERROR + Out.Error();
    std::vector<char> Buf(IO_BLOCK);
    for (;;) {
        ssize_t N = ReadFull(In.Get(), Buf.data(), Buf.size());
        if (N < 0) {
            int Err = errno;
            Out.Discard();
            return Err;
        }
        if (N == 0) break;
        if (!Out.Write(std::string_view(Buf.data(), static_cast<size_t>(N))))
            return COPY_DEST_ERROR + Out.Error();
    }
    int Err = Out.Commit();
    return Err ? COPY_DEST_ERROR + Err : 0;
}

int AppendFile(std::string_view Source, std::string_view Dest) {
    UniqueFd In;
    struct stat SrcSt {};
    if (int Err = OpenCopySource(Source, Dest, In, SrcSt)) return Err;
    UniqueFd Out(OpenRetry(std::string(Dest), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                           SrcSt.st_mode & 0777));
    if (!Out) return COPY_DEST_ERROR + errno;
    // The name may have been replaced by the source since the look above.
    struct stat DstSt {};
    if (::fstat(Out.Get(), &DstSt) != 0) return COPY_DEST_ERROR + errno;
    if (DstSt.st_dev == SrcSt.st_dev && DstSt.st_ino == SrcSt.st_ino) return COPY_SAME_FILE;
    std::vector<char> Buf(IO_BLOCK);
    for (;;) {
        ssize_t N = ReadFull(In.Get(), Buf.data(), Buf.size());
        if (N < 0) return errno;
        if (N == 0) break;
        if (!WriteFull(Out.Get(), Buf.data(), static_cast<size_t>(N)))
            return COPY_DEST_ERROR + errno;
    }
    int Err = Out.Close();
    return Err ? COPY_DEST_ERROR + Err : 0;
}

bool CreateEmptyFile(std::string_view Name) {
    if (Name.empty() || HasNul(Name)) return false;
    UniqueFd F(
        OpenRetry(std::string(Name), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    return F && F.Close() == 0;
}

bool WaitForFile(std::string_view Name, uint16_t Seconds, const std::function<void()>& Idle) {
    platform::Clock& Clock = platform::CurrentClock();
    const int64_t Deadline = Clock.NowMs() + (Seconds / 2 + 1) * 2000LL;
    // A quit signal ends the wait at once (the run then ends with its code).
    while (!FileExists(Name) && Clock.NowMs() < Deadline && !platform::EndRequested()) {
        if (Idle) Idle();
        Clock.SleepMs(WAIT_POLL_MS);
    }
    return FileExists(Name);
}

// ---- AtomicFileWriter ---------------------------------------------------------

AtomicFileWriter::AtomicFileWriter(std::string_view TargetPath, unsigned NewFileMode)
    : target_(TargetPath) {
    if (target_.empty() || HasNul(target_)) {
        error_ = ENOENT;
        return;
    }
    mode_t Mode = static_cast<mode_t>(NewFileMode & 0777);
    bool KeepMode = false;
    struct stat St {};
    if (::lstat(target_.c_str(), &St) == 0 && S_ISLNK(St.st_mode)) {
        // Replace the file the link points to, not the link.
        if (char* Real = ::realpath(target_.c_str(), nullptr)) {
            target_ = Real;
            std::free(Real);
        }
    }
    if (::stat(target_.c_str(), &St) == 0) {
        if (S_ISDIR(St.st_mode)) {
            error_ = EISDIR;
            return;
        }
        if (!S_ISREG(St.st_mode)) { // a device or pipe is never replaced by a file
            error_ = EINVAL;
            return;
        }
        Mode = St.st_mode & 07777;
        KeepMode = true;
    }
    // The temporary name must fit where the target's name fits: a long name
    // gives only its beginning to it.
    const std::string Dir = DirOf(target_), Base = BaseOf(target_).substr(0, 64);
    for (int Try = 0; Try < 100; ++Try) {
        temp_ = Dir + "." + Base + ".qvtmp" + std::to_string(::getpid()) + "-" +
                std::to_string(TempCounter.fetch_add(1));
        int Fd = OpenRetry(temp_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, Mode);
        if (Fd >= 0) {
            fd_.Reset(Fd);
            break;
        }
        if (errno != EEXIST) break;
    }
    if (!fd_) {
        error_ = errno ? errno : EEXIST;
        temp_.clear();
        return;
    }
    // The umask may have narrowed the kept mode; a failure here is not worth
    // losing the content for.
    if (KeepMode) (void)::fchmod(fd_.Get(), Mode);
    // The replacement belongs to whom the file belonged: a run as root must
    // not take a user's file away from him. Only root (or a change of group
    // among one's own) can do that; OwnerKept tells whether it worked.
    if (KeepMode && (St.st_uid != ::geteuid() || St.st_gid != ::getegid())) {
        owner_kept_ = ::fchown(fd_.Get(), St.st_uid, St.st_gid) == 0;
        // fchown may clear the set-id bits: the mode is set once more.
        if (owner_kept_) (void)::fchmod(fd_.Get(), Mode);
    }
    buffer_.reserve(IO_BLOCK);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!done_) Discard();
}

bool AtomicFileWriter::FlushBuffer() {
    if (error_ == 0 && !buffer_.empty() && !WriteFull(fd_.Get(), buffer_.data(), buffer_.size()))
        error_ = errno;
    buffer_.clear();
    return error_ == 0;
}

bool AtomicFileWriter::Write(std::string_view Bytes) {
    if (error_ != 0 || done_) return false;
    if (buffer_.size() + Bytes.size() > IO_BLOCK && !FlushBuffer()) return false;
    if (Bytes.size() >= IO_BLOCK) {
        if (!WriteFull(fd_.Get(), Bytes.data(), Bytes.size())) error_ = errno;
        return error_ == 0;
    }
    buffer_.append(Bytes);
    return true;
}

bool AtomicFileWriter::WriteLine(std::string_view Line) {
    return Write(Line) && Write("\r\n");
}

namespace {

int RenameOver(const char* From, const char* To) {
    return ::rename(From, To);
}

// A rename that never replaces; where the file system has none, a hard link
// does the same (the temporary name then goes separately).
int RenameNoReplace(const char* From, const char* To) {
    if (::renameat2(AT_FDCWD, From, AT_FDCWD, To, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(From, To) != 0) return -1;
    ::unlink(From);
    return 0;
}

} // namespace

int AtomicFileWriter::CommitBy(int (*Place)(const char* From, const char* To)) {
    if (done_) return error_ ? error_ : EINVAL;
    FlushBuffer();
    if (error_ == 0 && ::fsync(fd_.Get()) != 0) error_ = errno;
    int CloseErr = fd_.Close();
    if (error_ == 0) error_ = CloseErr;
    if (error_ == 0 && Place(temp_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0 && !temp_.empty()) ::unlink(temp_.c_str());
    done_ = true;
    return error_;
}

int AtomicFileWriter::Commit() {
    return CommitBy(RenameOver);
}

int AtomicFileWriter::CommitNew() {
    return CommitBy(RenameNoReplace);
}

void AtomicFileWriter::Discard() {
    if (done_) return;
    fd_.Close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    buffer_.clear();
    done_ = true;
}

int WriteFileAtomically(std::string_view Path, std::string_view Bytes) {
    AtomicFileWriter W(Path);
    if (!W.Write(Bytes)) return W.Error();
    return W.Commit();
}

int CreateFileWhole(std::string_view Path, std::string_view Bytes) {
    AtomicFileWriter W(Path);
    if (!W.Write(Bytes)) return W.Error();
    return W.CommitNew();
}

} // namespace qv
