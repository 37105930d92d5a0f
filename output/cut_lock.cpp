/*
 * Polls for an exclusive flock on a file until it is won, the wait runs out or the run is asked to
 * end. The descriptor stays in a local until then, so an early return closes it and leaves the
 * object holding nothing.
 */
#include "output/cut_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/end_request.h"

namespace qv {

LockWait_T FileLock::Take(const std::string& Path, std::chrono::milliseconds Wait, bool Create) {
    using Clock = std::chrono::steady_clock;
    LockWait_T Result;
    // Given up first: flock belongs to the open file, so a lock still held here would block the
    // new descriptor on the same path.
    fd_.Close();
    const int Flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | (Create ? O_CREAT : 0);
    UniqueFd Fd(::open(Path.c_str(), Flags | O_RDWR, 0644));
    if (!Fd && (errno == EACCES || errno == EROFS || errno == ETXTBSY || errno == EISDIR))
        Fd = UniqueFd(::open(Path.c_str(), Flags | O_RDONLY, 0644));
    if (!Fd) {
        Result.Errno = errno;
        return Result;
    }
    const auto Start = Clock::now();
    for (;;) {
        if (::flock(Fd.Get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Result.Errno = errno;
            return Result;
        }
        // Looked at only after a failed try, so a Wait of 0 still makes one attempt.
        Result.Waited = true;
        Result.Ended = platform::EndRequested();
        if (Result.Ended || Clock::now() - Start >= Wait) {
            Result.Took =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start);
            return Result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Result.Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start);
    Result.Taken = true;
    fd_ = std::move(Fd);
    return Result;
}

} // namespace qv
