#include "output/msg_flags.h"

namespace qv {

namespace {

struct FlagBit {
    bool MailFlags_T::*Flag;
    uint16_t Bit;
};

// Immediate and Direct have no bit; 1024 is never set.
constexpr FlagBit kAttributeBits[] = {
    {&MailFlags_T::Private, 1},
    {&MailFlags_T::Crash, 2},
    {&MailFlags_T::Received, 4},
    {&MailFlags_T::Sent, 8},
    {&MailFlags_T::FileAttach, 16},
    {&MailFlags_T::InTransit, 32},
    {&MailFlags_T::Orphan, 64},
    {&MailFlags_T::KillSent, 128},
    {&MailFlags_T::Local, 256},
    {&MailFlags_T::Hold, 512},
    {&MailFlags_T::FileRequest, 2048},
    {&MailFlags_T::ReturnReceiptRequest, 4096},
    {&MailFlags_T::IsReturnReceipt, 8192},
    {&MailFlags_T::AuditRequest, 16384},
    {&MailFlags_T::FileUpdateRequest, 32768},
};

} // namespace

void ClearMailFlags(MailFlags_T& Flags) {
    Flags = MailFlags_T{};
}

uint16_t MsgAttributeWord(const MailFlags_T& Flags) {
    uint16_t word = 0;
    for (const FlagBit& fb : kAttributeBits)
        if (Flags.*fb.Flag) word |= fb.Bit;
    return word;
}

MailFlags_T MailFlagsFromAttributeWord(uint16_t Word) {
    MailFlags_T flags;
    for (const FlagBit& fb : kAttributeBits)
        if (Word & fb.Bit) flags.*fb.Flag = true;
    return flags;
}

std::string FlagsKludgeText(const MailFlags_T& Flags) {
    if (Flags.Immediate && Flags.Direct) return "FLAGS IMM DIR";
    if (Flags.Immediate) return "FLAGS IMM";
    if (Flags.Direct) return "FLAGS DIR";
    return {};
}

} // namespace qv
