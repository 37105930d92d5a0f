#include "foundation/scratch_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace qv {

namespace {

constexpr std::string_view SCRATCH_STEM = "QUORV";
constexpr std::string_view SCRATCH_EXT = ".TMP";
constexpr std::string_view TEMP_MARK = ".qvtmp";

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// A process id of 1..INT_MAX written in decimal without a leading zero; 0
// otherwise.
int ParsePid(std::string_view Digits) {
    if (Digits.empty() || Digits.size() > 10 || Digits.front() == '0') return 0;
    long long Value = 0;
    for (char C : Digits) {
        if (!IsDigit(C)) return 0;
        Value = Value * 10 + (C - '0');
    }
    return Value <= INT_MAX ? static_cast<int>(Value) : 0;
}

// "QUORV" ["2" | two digits] "-" pid ".TMP"
int ScratchOwner(std::string_view Name) {
    if (Name.size() <= SCRATCH_STEM.size() + SCRATCH_EXT.size() ||
        Name.substr(0, SCRATCH_STEM.size()) != SCRATCH_STEM ||
        Name.substr(Name.size() - SCRATCH_EXT.size()) != SCRATCH_EXT)
        return 0;
    std::string_view Middle =
        Name.substr(SCRATCH_STEM.size(), Name.size() - SCRATCH_STEM.size() - SCRATCH_EXT.size());
    const size_t Dash = Middle.find('-');
    if (Dash == std::string_view::npos) return 0;
    const std::string_view Kind = Middle.substr(0, Dash);
    const bool KnownKind =
        Kind.empty() || Kind == "2" || (Kind.size() == 2 && IsDigit(Kind[0]) && IsDigit(Kind[1]));
    return KnownKind ? ParsePid(Middle.substr(Dash + 1)) : 0;
}

// "." name ".qvtmp" pid "-" counter
int TempOwner(std::string_view Name) {
    if (Name.empty() || Name.front() != '.') return 0;
    const size_t Mark = Name.rfind(TEMP_MARK);
    if (Mark == std::string_view::npos || Mark == 0) return 0;
    const std::string_view Tail = Name.substr(Mark + TEMP_MARK.size());
    const size_t Dash = Tail.find('-');
    if (Dash == std::string_view::npos || Dash + 1 >= Tail.size()) return 0;
    for (char C : Tail.substr(Dash + 1))
        if (!IsDigit(C)) return 0;
    return ParsePid(Tail.substr(0, Dash));
}

struct DirCloser {
    void operator()(DIR* D) const {
        if (D != nullptr) ::closedir(D);
    }
};

} // namespace

std::string OwnScratchName(std::string_view Dir, std::string_view Stem) {
    std::string Name(Dir);
    Name += Stem;
    Name += '-';
    Name += std::to_string(::getpid());
    Name += SCRATCH_EXT;
    return Name;
}

std::FILE* CreateScratchFile(const std::string& Path) {
    if (Path.empty() || Path.find('\0') != std::string::npos) {
        errno = ENOENT;
        return nullptr;
    }
    // Only this process makes files of its own id; what stands there is an
    // earlier process's leftover or this run's previous scratch.
    if (::unlink(Path.c_str()) != 0 && errno != ENOENT) return nullptr;
    int Fd;
    do {
        Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) return nullptr;
    std::FILE* F = ::fdopen(Fd, "wb");
    if (F == nullptr) {
        const int Err = errno;
        ::close(Fd);
        ::unlink(Path.c_str());
        errno = Err;
    }
    return F;
}

int LeftoverOwner(std::string_view FileName) {
    if (const int Pid = ScratchOwner(FileName); Pid != 0) return Pid;
    return TempOwner(FileName);
}

bool ProcessGone(int Pid) {
    return Pid > 0 && ::kill(Pid, 0) != 0 && errno == ESRCH;
}

int RemoveDeadLeftovers(std::string_view Dir) {
    std::string Path(Dir);
    if (Path.empty()) return 0;
    if (Path.back() != '/') Path += '/';
    std::unique_ptr<DIR, DirCloser> D(::opendir(Path.c_str()));
    if (!D) return 0;
    const int Own = ::getpid();
    int Removed = 0;
    while (const dirent* E = ::readdir(D.get())) {
        const std::string_view Name = E->d_name;
        const int Pid = LeftoverOwner(Name);
        if (Pid == 0 || Pid == Own || !ProcessGone(Pid)) continue;
        const std::string Full = Path + std::string(Name);
        struct stat St {};
        // Only plain files: a directory or a device of such a name is no
        // leftover of ours.
        if (::lstat(Full.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) continue;
        if (::unlink(Full.c_str()) == 0) ++Removed;
    }
    return Removed;
}

} // namespace qv
