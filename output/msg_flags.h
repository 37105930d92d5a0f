#pragma once
// The attribute flags of a FidoNet message, their bits in a stored message or
// packed message, and the FLAGS kludge for the two that have no bit.
#include <cstdint>
#include <string>

namespace qv {

struct MailFlags_T {
    bool Crash = false;
    bool Hold = false;
    bool Private = false;
    bool Local = false;
    bool FileAttach = false;
    bool FileRequest = false;
    bool Immediate = false;
    bool Direct = false;
    bool Received = false;
    bool Sent = false;
    bool InTransit = false;
    bool Orphan = false;
    bool KillSent = false;
    bool ReturnReceiptRequest = false;
    bool IsReturnReceipt = false;
    bool AuditRequest = false;
    bool FileUpdateRequest = false;
    // Kept for the record layout; nothing sets them.
    bool Reserved1 = false;
    bool Reserved2 = false;
    bool Reserved3 = false;
    friend bool operator==(const MailFlags_T&, const MailFlags_T&) = default;
};

void ClearMailFlags(MailFlags_T& Flags);

// The 16-bit attribute word of a *.MSG header or a packed message.
uint16_t MsgAttributeWord(const MailFlags_T& Flags);
MailFlags_T MailFlagsFromAttributeWord(uint16_t Word);

// "FLAGS IMM", "FLAGS DIR", "FLAGS IMM DIR", or empty when neither is set.
std::string FlagsKludgeText(const MailFlags_T& Flags);

// What a writer of messages or packets reports back. A failure has already
// been shown and logged; the batch caller turns it into exit code 2.
enum MailWriteResult_T : uint8_t {
    MAIL_WRITTEN = 0,
    MAIL_DIR_MISSING = 1,
    MAIL_WRITE_FAILED = 2,
};

} // namespace qv
