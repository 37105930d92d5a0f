#pragma once
// A log that may be cut is read under a shared flock of it. A cut holds the
// log's flock exclusively from reading it to the end of its truncate, so a
// reader that starts while a cut moves the kept days waits for it and then
// reads the cut log whole; a cut that starts while a log is read waits for the
// read. The lock is held only while a log is read (a day, a period, a report's
// reads), never while the viewer waits for a key.
//
// flock belongs to the open file, not to the process: a run that holds the
// exclusive lock on one descriptor and asks for the shared one on another
// waits for itself. A run that cuts takes no read lock until its cut is done.
#include <chrono>
#include <cstdint>
#include <string>

#include "foundation/unique_fd.h"

namespace qv {

enum class ReadLock_T : uint8_t {
    Held,         // the shared lock is held
    NoFile,       // the log cannot be opened; the read itself says why
    EndRequested, // an end of the run was asked for while waiting
    NotLocked,    // held exclusively for longer than the wait, or the file
                  // system has no locks: the log is read without
};

// A cut of ours holds the lock for seconds; a lock held longer is another
// program's, and the read does not wait for it for ever.
inline constexpr std::chrono::milliseconds LOG_READ_LOCK_WAIT{std::chrono::minutes(5)};

class LogReadLock {
  public:
    // Takes the shared lock of Path (kept when it is held for Path already,
    // released first when it is held for another file), waiting at most Wait
    // while another holds it exclusively. A requested end of the run ends the
    // wait at once.
    ReadLock_T Take(const std::string& Path, std::chrono::milliseconds Wait = LOG_READ_LOCK_WAIT);
    void Release();
    bool Held() const { return fd_.Valid(); }
    const std::string& Path() const { return path_; }
    // How long the last Take waited.
    std::chrono::milliseconds Waited() const { return waited_; }

  private:
    UniqueFd fd_;
    std::string path_;
    std::chrono::milliseconds waited_{0};
};

} // namespace qv
