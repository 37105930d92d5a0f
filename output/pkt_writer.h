#pragma once
// Mail packets for the tosser: a type 2+ packet (58-byte header, packed
// messages) or a P2K packet (126-byte header, 43-byte message headers) holding
// one message, split into numbered parts when its text is large.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_records.h"
#include "output/msg_flags.h"
#include "output/msg_id.h"
#include "output/msg_text.h"

namespace qv {

enum class Mail_T : uint8_t { NM = 0, EM = 1 };

inline constexpr int32_t PKT_MAX_PART = 64000;
inline constexpr size_t PKT_AREA_LEN = 80;
inline constexpr size_t PKT_ORIGIN_LEN = 66;
inline constexpr size_t PKT_PASSWORD_LEN = 8;
inline constexpr size_t PKT2_HEADER_SIZE = 58;
inline constexpr size_t P2K_HEADER_SIZE = 126;
inline constexpr size_t P2K_MSG_HEADER_SIZE = 43;

// The third flag byte of a P2K message header, as the Type 2000 packet
// definition gives it: Local 1, Sent 2, Private 4, Orphan 8.
inline constexpr uint8_t P2K_FLAG_LOCAL = 1;
inline constexpr uint8_t P2K_FLAG_SENT = 2;
inline constexpr uint8_t P2K_FLAG_PRIVATE = 4;
inline constexpr uint8_t P2K_FLAG_ORPHAN = 8;

struct PktMessage_T {
    std::string FromName;    // at most 35
    std::string ToName;      // at most 35
    std::string Subject;     // at most 71, with a part suffix included
    std::string FromAddress; // zone:net/node[.point][@domain]
    std::string ToAddress;
    std::string Area;   // echo tag, or NM_AREA for netmail; at most 80
    std::string Origin; // origin line text; at most 66
    MailFlags_T Flags;
    std::string Password;  // at most 8; never logged
    int32_t SplitSize = 0; // largest text part; 0 (or out of range): 64000
    PKT_T Format = PKT_T::PKT;
    // A packet that holds a password gets no wider rights than this file
    // (the configuration); owner-only when it is not given.
    std::string RightsOf;
};

// The text cut into parts of SplitSize bytes, each carried on to the end of
// the line it stops in (up to and including the next CR, and an LF right
// after it, or a lone LF). An empty text is one empty part.
std::vector<std::string_view> SplitPacketText(std::string_view Text, int32_t SplitSize);

// The subject of part Part of Parts: " [Part/Parts]" added when Parts > 1,
// the subject cut so that the whole stays within 71 characters.
std::string PartSubject(std::string_view Subject, size_t Part, size_t Parts);

// The complete packet bytes. NextSerial gives each part its MSGID serial.
// The text is copied as it stands, except that a line ended by LF alone
// gets a CR before the LF.
std::string BuildPacket(const PktMessage_T& Message, std::string_view Text, Mail_T Kind,
                        const MsgStamp_T& Stamp, std::string_view PidText,
                        const std::function<std::string()>& NextSerial);

// The path of the first free packet name 00000001.PKT, 00000002.PKT, ... in
// PktDir (existing names compared in any case); empty when none is free.
std::string NextPacketName(const std::string& PktDir, uint32_t From = 1);

// Writes a new packet with the content of TextFile into PktDir. The packet
// appears under its .PKT name only when complete, so a tosser never takes
// half of one. MAIL_DIR_MISSING when PktDir does not exist (nothing written;
// the caller reports it). FileName receives the packet's path (cut to MaxLen). A failure is shown
// and written to the program log with "!" (the password never is).
MailWriteResult_T WritePacket(const PktMessage_T& Message, const std::string& TextFile,
                              const std::string& PktDir, std::string_view PidText,
                              std::string& FileName, size_t MaxLen, Mail_T Kind,
                              MsgIdSource& Serials = ProgramMsgIds());
// The same with the text itself (a report or statistics made in this process).
MailWriteResult_T WritePacketText(const PktMessage_T& Message, std::string_view Text,
                                  const std::string& PktDir, std::string_view PidText,
                                  std::string& FileName, size_t MaxLen, Mail_T Kind,
                                  MsgIdSource& Serials = ProgramMsgIds());

} // namespace qv
