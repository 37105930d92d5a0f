#pragma once
// Netmail as a stored message (n.MSG, the FTS-0001 layout) in the netmail
// directory of the mail system.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/msg_flags.h"
#include "output/msg_id.h"
#include "output/msg_text.h"

namespace qv {

inline constexpr size_t MSG_NAME_LEN = 35;
inline constexpr size_t MSG_SUBJECT_LEN = 71;
inline constexpr size_t MSG_HEADER_SIZE = 190;

struct MsgHeader_T {
    std::string FromName;    // at most 35
    std::string ToName;      // at most 35
    std::string Subject;     // at most 71
    std::string FromAddress; // zone:net/node[.point][@domain]
    std::string ToAddress;   // the same; zone and net may be missing
    MailFlags_T Flags;
};

// The number of the next message in NetmailDir: one more than the highest
// number among the *.MSG names (any case) whose part before ".MSG" is a
// decimal number of up to 32 bits; 1 when there is none. Other names are
// skipped. Nothing when the directory cannot be read or the numbers are used up.
std::optional<uint32_t> NextMessageNumber(const std::string& NetmailDir);

// The complete bytes of a message: the 190-byte header, the
// kludge lines and every line of Text, each line ended by CR LF.
std::string BuildStoredMessage(const MsgHeader_T& Header, std::string_view Text,
                               const MsgStamp_T& Stamp, std::string_view Serial,
                               std::string_view PidText);

// Writes a new message whose text is the content of TextFile into NetmailDir
// (ending with '/'). It never replaces an existing message: the file appears
// under its number only when complete, and a number taken meanwhile moves it
// to the next one. FileName receives the path written (cut to MaxLen).
// MAIL_DIR_MISSING when NetmailDir does not exist (nothing written; the
// caller has checked and reported that already). Any other failure is shown
// and written to the program log with "!".
MailWriteResult_T WriteStoredMessage(const MsgHeader_T& Header, const std::string& TextFile,
                                     const std::string& NetmailDir, std::string_view PidText,
                                     std::string& FileName, size_t MaxLen,
                                     MsgIdSource& Serials = ProgramMsgIds());
// The same with the text itself: a report or statistics made in this process
// is handed over as it is, never through a file another run could take.
MailWriteResult_T WriteStoredMessageText(const MsgHeader_T& Header, std::string_view Text,
                                         const std::string& NetmailDir, std::string_view PidText,
                                         std::string& FileName, size_t MaxLen,
                                         MsgIdSource& Serials = ProgramMsgIds());

} // namespace qv
