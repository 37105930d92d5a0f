#include "output/msg_id.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "foundation/file_utils.h"
#include "foundation/run_env.h"
#include "foundation/unique_fd.h"

namespace qv {

namespace {

uint64_t SystemMillis() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

bool ReadState(const std::string& path, uint32_t& value) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Eight hex digits and a line end; a longer or binary file is damaged and
    // is not read further.
    char buf[10] = {};
    in.read(buf, sizeof buf);
    std::string text(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > 8 && text[8] == '\n') text.resize(8);
    if (text.size() != 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    value = v;
    return true;
}

// Written beside the state file and renamed over it, so a crash leaves the
// old or the new value whole. 0 or the errno.
int WriteState(const std::string& path, uint32_t value) {
    return WriteFileAtomically(path, MsgIdSerialText(value) + "\n");
}

// Held while the state is read, advanced and written back: two runs making
// a message in the same eighth of a second then take turns, and the second
// goes on from the first's serial. The lock is on a file of its own, as the
// state file is replaced by every write. A lock not had (a lock file that
// cannot be opened, or a stopped process holding it beyond the wait) leaves
// Error set: the serial is then no safe one.
class StateLock {
  public:
    StateLock(const std::string& LockPath, std::chrono::milliseconds Wait) {
        fd_.Reset(::open(LockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd_) {
            Error = errno;
            Fault = MsgIdFault_T::LockNotOpened;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + Wait;
        while (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
            const int Failed = errno;
            if (Failed != EWOULDBLOCK && Failed != EINTR) {
                Error = Failed;
                Fault = MsgIdFault_T::LockNotOpened;
                break;
            }
            if (std::chrono::steady_clock::now() >= until) {
                Error = EWOULDBLOCK;
                Fault = MsgIdFault_T::LockHeld;
                break;
            }
            std::this_thread::sleep_for(LOCK_POLL);
        }
        if (Error != 0) fd_.Close();
    }
    // Closing the descriptor gives the lock back.
    ~StateLock() = default;
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    int Error = 0;
    MsgIdFault_T Fault = MsgIdFault_T::None;

  private:
    static constexpr std::chrono::milliseconds LOCK_POLL{2};
    UniqueFd fd_;
};

} // namespace

MsgIdSource::MsgIdSource(std::string StateFile, Clock Now, std::chrono::milliseconds LockWait)
    : StateFile_(std::move(StateFile)), Now_(Now ? std::move(Now) : Clock(SystemMillis)),
      LockWait_(LockWait) {}

void MsgIdSource::Fault(MsgIdFault_T Kind, int Error) {
    if (StateFault_ != MsgIdFault_T::None) return;
    StateFault_ = Kind;
    StateError_ = Error;
}

uint32_t MsgIdSource::Next() {
    // After a fault the serials of this run are not used: no further wait
    // for the lock, and the state stays as the runs that had it left it.
    std::optional<StateLock> lock;
    if (!StateFile_.empty() && StateFault_ == MsgIdFault_T::None) {
        lock.emplace(LockFile(), LockWait_);
        if (lock->Error != 0) {
            Fault(lock->Fault, lock->Error);
            lock.reset();
        }
    }
    // Eighths of a second wrap after about 17 years, well beyond the three
    // years in which a serial must stay unique.
    uint32_t serial = static_cast<uint32_t>(Now_() / 125);
    uint32_t last = 0;
    bool haveLast = HaveLast_;
    if (haveLast) last = Last_;
    if (lock) {
        uint32_t stored = 0;
        if (ReadState(StateFile_, stored) && (!haveLast || stored - last < 0x80000000u)) {
            last = stored;
            haveLast = true;
        }
    }
    // "Later than last" in wrapping arithmetic, so the wrap itself is no jump back.
    if (haveLast && serial - last - 1 >= 0x80000000u) serial = last + 1;
    HaveLast_ = true;
    Last_ = serial;
    if (lock) {
        if (const int Error = WriteState(StateFile_, serial); Error != 0)
            Fault(MsgIdFault_T::StateNotWritten, Error);
    }
    return serial;
}

MsgIdSource& ProgramMsgIds() {
    // Made again when the program directory is (re)set, e.g. after start-up.
    static std::unique_ptr<MsgIdSource> source;
    static std::string sourcePath;
    std::string path = RunEnv.ProgramDir.empty() ? std::string() : RunEnv.ProgramDir + "QUORV.MID";
    if (!source || path != sourcePath) {
        source = std::make_unique<MsgIdSource>(path);
        sourcePath = path;
    }
    return *source;
}

std::string MsgIdSerialText(uint32_t Serial) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", Serial);
    return text;
}

std::string MakeMsgIdSerial(MsgIdSource& Source) {
    return MsgIdSerialText(Source.Next());
}

} // namespace qv
