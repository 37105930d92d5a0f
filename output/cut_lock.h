#pragma once
// One cut at a time: a run that cuts logs holds an flock on QUORVCUT.LCK in
// the program directory from before it reads the first log to the end of its
// archive step, and an flock on each log while it reads and cuts it (which
// also keeps out a run of another program directory). A lock held by another
// run is waited for a bounded time. The lock file is never deleted: a file
// deleted while another run waits on it would let a third one in beside it.
#include <chrono>
#include <string>

#include "foundation/unique_fd.h"

namespace qv {

inline constexpr const char* CUT_LOCK_FILE = "QUORVCUT.LCK";
inline constexpr std::chrono::milliseconds CUT_LOCK_WAIT{std::chrono::minutes(5)};

struct LockWait_T {
    bool Taken = false;
    bool Waited = false; // another run held it for a while
    std::chrono::milliseconds Took{0};
    int Errno = 0;      // the file could not be opened (or locked)
    bool Ended = false; // a quit signal ended the wait
};

// An exclusive flock on a file, released when this goes out of scope.
class FileLock {
  public:
    // Opens Path (created with mode 0644 when Create) and takes its lock,
    // waiting at most Wait while another holds it; a quit signal (the end of
    // the run requested) ends the wait at once.
    LockWait_T Take(const std::string& Path, std::chrono::milliseconds Wait, bool Create);
    bool Held() const { return fd_.Valid(); }
    // The descriptor the lock is held on: opened for reading and writing
    // where the file allows it, so that the cut of a log can work through
    // this one open file alone (the lease of its last step needs that).
    int Fd() const { return fd_.Get(); }
    void Release() { fd_.Close(); }

  private:
    UniqueFd fd_;
};

} // namespace qv
