#include "setup/config/config_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "foundation/paths.h"
#include "foundation/unique_fd.h"

namespace qv::setup {

namespace {

std::atomic<unsigned> TempCounter{0};

bool WriteAll(int Fd, const char* Data, size_t Size) {
    while (Size > 0) {
        const ssize_t N = ::write(Fd, Data, Size);
        if (N < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        Data += N;
        Size -= static_cast<size_t>(N);
    }
    return true;
}

int CopyInto(int From, int To) {
    std::vector<char> Buffer(65536);
    for (;;) {
        const ssize_t N = ::read(From, Buffer.data(), Buffer.size());
        if (N < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (N == 0) return 0;
        if (!WriteAll(To, Buffer.data(), static_cast<size_t>(N))) return errno;
    }
}

} // namespace

std::string BackupPath(std::string_view Path) {
    return std::string(Path) + ".BAK";
}

int WriteBackupCopy(std::string_view Path) {
    const std::string Source(Path);
    // Not blocking: a pipe put at the file's name must not hang the save.
    UniqueFd In(::open(Source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!In) return errno;
    struct stat St {};
    if (::fstat(In.Get(), &St) != 0) return errno;
    if (!S_ISREG(St.st_mode)) return EINVAL;
    const mode_t Mode = St.st_mode & 07777;
    const std::string Backup = BackupPath(Source);
    const std::string Dir = ExtractDir(Backup);
    const std::string Prefix = (Dir.empty() ? std::string() : AddBackslash(Dir)) + "." +
                               ExtractFileName(Backup).substr(0, 64) + ".qvbak";
    std::string Temp;
    UniqueFd Out;
    for (int Try = 0; Try < 100 && !Out; ++Try) {
        Temp = Prefix + std::to_string(::getpid()) + "-" + std::to_string(TempCounter++);
        Out.Reset(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         Mode & 0600));
        if (!Out && errno != EEXIST) return errno;
    }
    if (!Out) return EEXIST;
    int Error = CopyInto(In.Get(), Out.Get());
    // The umask must not widen or narrow the copy's rights: they are the file's.
    // The copy belongs to the file's owner and group where this process may
    // give it (a run as root): it holds what the file holds. Where it may
    // not, the copy stays this process's own with the same narrow rights.
    if (Error == 0 && (St.st_uid != ::geteuid() || St.st_gid != ::getegid()))
        (void)::fchown(Out.Get(), St.st_uid, St.st_gid);
    if (Error == 0 && ::fchmod(Out.Get(), Mode) != 0) Error = errno;
    if (Error == 0 && ::fsync(Out.Get()) != 0) Error = errno;
    if (const int CloseError = Out.Close(); Error == 0) Error = CloseError;
    if (Error == 0 && ::rename(Temp.c_str(), Backup.c_str()) != 0) Error = errno;
    if (Error != 0) ::unlink(Temp.c_str());
    return Error;
}

} // namespace qv::setup
