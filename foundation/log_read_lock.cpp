#include "foundation/log_read_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/end_request.h"

namespace qv {

ReadLock_T LogReadLock::Take(const std::string& Path, std::chrono::milliseconds Wait) {
    using Clock = std::chrono::steady_clock;
    waited_ = std::chrono::milliseconds(0);
    if (Held() && path_ == Path) return ReadLock_T::Held;
    Release();
    // Non-blocking: a FIFO named as a log must not hang the open.
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!Fd) return ReadLock_T::NoFile;
    const auto Start = Clock::now();
    // Short steps first: a writer that locks the log for a line lets go at
    // once; a cut takes longer, and is looked at less often.
    auto Step = std::chrono::milliseconds(1);
    ReadLock_T Result = ReadLock_T::Held;
    for (;;) {
        if (::flock(Fd.Get(), LOCK_SH | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Result = ReadLock_T::NotLocked;
            break;
        }
        if (platform::EndRequested()) {
            Result = ReadLock_T::EndRequested;
            break;
        }
        if (Clock::now() - Start >= Wait) {
            Result = ReadLock_T::NotLocked;
            break;
        }
        std::this_thread::sleep_for(Step);
        Step = std::min(Step * 2, std::chrono::milliseconds(20));
    }
    waited_ = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start);
    if (Result == ReadLock_T::Held) {
        fd_ = std::move(Fd);
        path_ = Path;
    }
    return Result;
}

void LogReadLock::Release() {
    fd_.Close();
    path_.clear();
}

} // namespace qv
