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
// tosser drops the messages as dupes. The source says so (StateError), and
// the writers then write no message.
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class MsgIdSource {
  public:
    // Milliseconds since 1970; the system clock unless a test gives its own.
    using Clock = std::function<uint64_t()>;

    // StateFile keeps the last serial between runs; empty: not kept.
    explicit MsgIdSource(std::string StateFile, Clock Now = {});

    uint32_t Next();

    // The errno of the first failure to write the state; 0 when there was
    // none. Serials handed out since may repeat in the next run.
    int StateError() const { return StateError_; }
    const std::string& StateFile() const { return StateFile_; }

  private:
    std::string StateFile_;
    Clock Now_;
    bool HaveLast_ = false;
    uint32_t Last_ = 0;
    int StateError_ = 0;
};

// The program's source, its state file QUORV.MID in the program directory.
MsgIdSource& ProgramMsgIds();

// 8 lowercase hexadecimal digits, most significant first.
std::string MsgIdSerialText(uint32_t Serial);

// The next serial of Source as text.
std::string MakeMsgIdSerial(MsgIdSource& Source);

} // namespace qv
