#pragma once
// Whether a log can be read into calls, and if not, why. Reports (-R),
// statistics (-S), the index rebuild (-I) and the cut (-K) all ask this one
// question, so a log that one of them refuses is refused by all, for the
// same reason and in the same words.
#include <cstdint>
#include <string>

namespace qv {

enum class LogUse_T : uint8_t {
    Usable,
    Missing,        // no file of that name
    Unreadable,     // there, but it cannot be opened for reading (Errno says why)
    NotAFile,       // a directory stands there
    UnknownType,    // the MAILER code names no log kind this program reads
    UnknownBbsType, // the BBS code names none
};

struct LogCheck_T {
    LogUse_T Use = LogUse_T::Usable;
    int Errno = 0; // the reason the system gave, for Unreadable
    bool Usable() const { return Use == LogUse_T::Usable; }
};

// The file Name alone: there, a file and readable. Opening neither waits
// (a FIFO) nor changes the file.
LogCheck_T CheckLogFile(const std::string& Name);

// The log of a kind TypeKnown says whether the program knows: an unknown
// code is refused first, as nothing of the log could be read right. Bbs: the
// code is a BBS code.
LogCheck_T CheckLog(const std::string& Name, bool TypeKnown, bool Bbs = false);

// The mailer log of Task for Month, with the task's MAILER code.
LogCheck_T CheckTaskMailerLog(uint8_t Task, uint16_t Month);
// The BBS log of Task for Month (the BBS_LOG line of Task), with Task's BBS
// code.
LogCheck_T CheckTaskBbsLog(uint8_t Task, uint16_t Month);

// Why the log cannot be used, as a phrase that follows the log's name:
// "not found", "cannot be read (Permission denied)", "unknown mailer code".
// Empty for a usable log.
std::string LogCheckReason(const LogCheck_T& Check);

} // namespace qv
