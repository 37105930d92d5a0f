// A library a test preloads into the real program (LD_PRELOAD) to hold it up
// inside one system call on one file, as a run stopped by the scheduler, a
// swamped machine or a stalled disk would be held up there. The pause comes
// before the call is made: to a writer, a run held up there looks like a run
// held up inside the call.
//
// Set by the environment of the program:
//   QV_PAUSE_CALL  ftruncate: a truncation of the file
//                  collapse:  an fallocate with FALLOC_FL_COLLAPSE_RANGE
//                  pwrite0:   a pwrite at offset 0 (a cut moving the kept
//                             part writes its first bytes there)
//   QV_PAUSE_FILE  the file (compared by device and inode when the call comes)
//   QV_PAUSE_MS    how long the pause lasts
//   QV_PAUSE_MARK  a file created when the pause begins, for the test to wait on
// Only the first such call of the process is held up; without QV_PAUSE_CALL
// every call goes straight on. The library is built without the sanitizers,
// so it can be preloaded into the programs of every build.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

enum class Call_T { Ftruncate, Collapse, Pwrite0 };

std::atomic<bool> Paused{false};

bool Wanted(Call_T Call) {
    const char* Name = std::getenv("QV_PAUSE_CALL");
    if (Name == nullptr) return false;
    switch (Call) {
    case Call_T::Ftruncate:
        return std::strcmp(Name, "ftruncate") == 0;
    case Call_T::Collapse:
        return std::strcmp(Name, "collapse") == 0;
    case Call_T::Pwrite0:
        return std::strcmp(Name, "pwrite0") == 0;
    }
    return false;
}

bool IsTheFile(int Fd) {
    const char* Path = std::getenv("QV_PAUSE_FILE");
    struct stat Named {
    }, Open{};
    return Path != nullptr && ::stat(Path, &Named) == 0 && ::fstat(Fd, &Open) == 0 &&
           Named.st_dev == Open.st_dev && Named.st_ino == Open.st_ino;
}

void PauseIfWanted(Call_T Call, int Fd) {
    if (Paused.load() || !Wanted(Call) || !IsTheFile(Fd) || Paused.exchange(true)) return;
    const int SavedErrno = errno;
    if (const char* Mark = std::getenv("QV_PAUSE_MARK")) {
        const int M = ::open(Mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (M >= 0) ::close(M);
    }
    const char* Ms = std::getenv("QV_PAUSE_MS");
    const long Pause = Ms ? std::strtol(Ms, nullptr, 10) : 0;
    struct timespec Left {
        Pause / 1000, (Pause % 1000) * 1000000
    };
    while (::nanosleep(&Left, &Left) != 0 && errno == EINTR) {}
    errno = SavedErrno;
}

template <class Fn> Fn Next(const char* Name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, Name));
}

} // namespace

extern "C" {

int ftruncate(int Fd, off_t Length) noexcept {
    PauseIfWanted(Call_T::Ftruncate, Fd);
    static const auto Real = Next<int (*)(int, off_t)>("ftruncate");
    return Real(Fd, Length);
}

int ftruncate64(int Fd, off64_t Length) noexcept {
    PauseIfWanted(Call_T::Ftruncate, Fd);
    static const auto Real = Next<int (*)(int, off64_t)>("ftruncate64");
    return Real(Fd, Length);
}

int fallocate(int Fd, int Mode, off_t Offset, off_t Length) {
    if (Mode & FALLOC_FL_COLLAPSE_RANGE) PauseIfWanted(Call_T::Collapse, Fd);
    static const auto Real = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    return Real(Fd, Mode, Offset, Length);
}

int fallocate64(int Fd, int Mode, off64_t Offset, off64_t Length) {
    if (Mode & FALLOC_FL_COLLAPSE_RANGE) PauseIfWanted(Call_T::Collapse, Fd);
    static const auto Real = Next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    return Real(Fd, Mode, Offset, Length);
}

ssize_t pwrite(int Fd, const void* Buf, size_t Count, off_t Offset) {
    if (Offset == 0) PauseIfWanted(Call_T::Pwrite0, Fd);
    static const auto Real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return Real(Fd, Buf, Count, Offset);
}

ssize_t pwrite64(int Fd, const void* Buf, size_t Count, off64_t Offset) {
    if (Offset == 0) PauseIfWanted(Call_T::Pwrite0, Fd);
    static const auto Real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Real(Fd, Buf, Count, Offset);
}

} // extern "C"
