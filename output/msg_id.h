#pragma once
// MSGID serials. A serial must not repeat for the same origin address, also
// across runs: each is at least the clock in eighths of a second and at least
// one more than the last serial handed out, which is kept in a small state
// file, so two runs a second apart (or in the same second) never share one.
// Runs at the same time take turns: the state is read, advanced and written
// back under a lock (flock on the state file's name + ".LCK"), so two
// processes making a message in the same eighth of a second get two serials.
// A state that cannot be kept (a full disk, a directory not writable) is no
// small matter: the next run would hand out the same serials again, and a
// tosser drops the messages as dupes. Neither is a lock that cannot be had
// (the lock file cannot be opened, or another run holds it beyond the wait):
// a serial made without it may be the one a run beside it makes. The source
// says so (StateFault), makes no further try until the fault is cleared, and
// the writers then write no message.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

// Why the serials could not be kept; the first fault of a run stays.
enum class MsgIdFault_T : uint8_t {
    None,
    StateNotWritten, // the state file could not be replaced (StateFile)
    LockNotOpened,   // the lock file could not be opened (LockFile)
    LockHeld,        // another run held the lock beyond the wait (LockFile)
};

class MsgIdSource {
  public:
    // Milliseconds since 1970; the system clock unless a test gives its own.
    using Clock = std::function<uint64_t()>;

    // How long a serial waits for a run that holds the lock. A run holds it
    // for a read and a rename; one that holds it longer has stopped.
    static constexpr std::chrono::milliseconds LOCK_WAIT{10000};

    // StateFile keeps the last serial between runs; empty: not kept.
    explicit MsgIdSource(std::string StateFile, Clock Now = {},
                         std::chrono::milliseconds LockWait = LOCK_WAIT);

    uint32_t Next();

    // The errno of the first fault (EWOULDBLOCK for a lock held beyond the
    // wait); 0 when there was none. Serials handed out since may repeat.
    int StateError() const { return StateError_; }
    MsgIdFault_T StateFault() const { return StateFault_; }
    const std::string& StateFile() const { return StateFile_; }
    std::string LockFile() const { return StateFile_ + ".LCK"; }
    std::chrono::milliseconds LockWait() const { return LockWait_; }
    // Once the message the fault spoilt was given up: the next message tries
    // the lock and the state afresh (a viewer open for days outlives a full
    // disk or a stopped run).
    void ClearFault() {
        StateFault_ = MsgIdFault_T::None;
        StateError_ = 0;
    }

  private:
    void Fault(MsgIdFault_T Kind, int Error);

    std::string StateFile_;
    Clock Now_;
    std::chrono::milliseconds LockWait_;
    bool HaveLast_ = false;
    uint32_t Last_ = 0;
    int StateError_ = 0;
    MsgIdFault_T StateFault_ = MsgIdFault_T::None;
};

// The program's source, its state file QUORV.MID in the program directory.
MsgIdSource& ProgramMsgIds();

// 8 lowercase hexadecimal digits, most significant first.
std::string MsgIdSerialText(uint32_t Serial);

// The next serial of Source as text.
std::string MakeMsgIdSerial(MsgIdSource& Source);

} // namespace qv
