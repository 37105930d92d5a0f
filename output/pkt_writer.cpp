/*
 * Builds a mail packet as one byte string in memory and stores it under a free numbered name.
 * WritePacket reads a text file and hands its content to WritePacketText, which calls BuildPacket
 * and then writes the result. BuildPacket evens out the line ends, splits the text into parts and
 * appends one header and one message per part, in either of two formats. The header and message
 * builders append field after field, so the order and width of each append is the file format
 * itself.
 */
#include "output/pkt_writer.h"

#include <filesystem>
#include <set>

#include "foundation/strings.h"
#include "output/msg_address.h"
#include "output/msg_bytes.h"
#include "output/msg_failure.h"
#include "output/msg_file_io.h"
#include "output/msg_writer.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Parsed once in BuildPacket, so the header and every part use the same two addresses.
struct PacketAddrs {
    FtnAddr_T Orig, Dest;
};

// Eight bytes, in this order; the P2K sizes count on it.
void AppendAddress(std::string& out, const FtnAddr_T& a) {
    AppendLe16(out, a.Zone);
    AppendLe16(out, a.Net);
    AppendLe16(out, a.Node);
    AppendLe16(out, a.Point);
}

// The appends add up to the 58 bytes of PKT2_HEADER_SIZE, which nothing here checks: 20 up to the
// packet type, 6 to the revision, 8 for the password, 24 after it. A field added, dropped or
// widened shifts all that follow.
std::string Packet2PlusHeader(const PktMessage_T& m, const PacketAddrs& a, const MsgStamp_T& s) {
    std::string out;
    AppendLe16(out, a.Orig.Node);
    AppendLe16(out, a.Dest.Node);
    AppendLe16(out, s.Date.Year);
    AppendLe16(out, static_cast<uint16_t>(s.Date.Month - 1)); // January is 0
    AppendLe16(out, s.Date.Day);
    AppendLe16(out, s.Time.Hour);
    AppendLe16(out, s.Time.Minute);
    AppendLe16(out, s.Time.Second);
    AppendLe16(out, 0); // baud
    AppendLe16(out, 2); // packet type
    AppendLe16(out, a.Orig.Net);
    AppendLe16(out, a.Dest.Net);
    AppendByte(out, 0xAF); // product code, low byte
    AppendByte(out, 1);    // revision, major
    // The field is exactly 8 bytes: a longer password is cut, a shorter one filled with NULs, so
    // "abc" is followed by five of them.
    std::string password = m.Password.substr(0, PKT_PASSWORD_LEN);
    out += password;
    out.append(PKT_PASSWORD_LEN - password.size(), '\0');
    AppendLe16(out, a.Orig.Zone);
    AppendLe16(out, a.Dest.Zone);
    AppendLe16(out, 0);      // auxiliary net
    // The same word as the one written below, with its bytes swapped: 0x0001 there, 0x0100 here.
    // Readers compare the two to recognise a type 2+ header, so a change to one needs the same
    // change to the other.
    AppendLe16(out, 0x0100); // capability word, validation copy
    AppendByte(out, 0);      // product code, high byte
    AppendByte(out, 45);     // revision, minor
    AppendLe16(out, 0x0001); // capability word: type 2+
    AppendLe16(out, a.Orig.Zone);
    AppendLe16(out, a.Dest.Zone);
    AppendLe16(out, a.Orig.Point);
    AppendLe16(out, a.Dest.Point);
    AppendLe32(out, 0); // product data
    return out;
}

// The widths add up to the 126 bytes announced in the first word: 4 + 8 + 31 + 8 + 31 + 9 + 31 +
// 4. The 9 of the password field is its length byte and 8 characters.
std::string P2KHeader(const PktMessage_T& m, const PacketAddrs& a) {
    std::string out;
    AppendLe16(out, static_cast<uint16_t>(P2K_HEADER_SIZE));
    AppendLe16(out, static_cast<uint16_t>(P2K_MSG_HEADER_SIZE));
    AppendAddress(out, a.Orig);
    AppendLengthPrefixed(out, {}, 0, 31);
    AppendAddress(out, a.Dest);
    AppendLengthPrefixed(out, {}, 0, 31);
    AppendLengthPrefixed(out, m.Password, PKT_PASSWORD_LEN, 9);
    AppendLengthPrefixed(out, {}, 0, 31);
    AppendLe16(out, 2000);
    AppendLe16(out, 5);
    return out;
}

uint8_t P2KFlags1(const MailFlags_T& f) {
    return static_cast<uint8_t>((f.KillSent ? 1 : 0) | (f.FileAttach ? 2 : 0) |
                                (f.FileRequest ? 4 : 0) | (f.Reserved1 ? 8 : 0) |
                                (f.Reserved2 ? 16 : 0));
}

// Each flag owns one bit, so they add up: Crash and Direct give 1 + 4 = 5.
uint8_t P2KFlags2(const MailFlags_T& f) {
    return static_cast<uint8_t>((f.Crash ? 1 : 0) | (f.Hold ? 2 : 0) | (f.Direct ? 4 : 0) |
                                (f.Reserved3 ? 8 : 0) | (f.Immediate ? 16 : 0));
}

uint8_t P2KFlags3(const MailFlags_T& f) {
    return static_cast<uint8_t>((f.Local ? P2K_FLAG_LOCAL : 0) | (f.Sent ? P2K_FLAG_SENT : 0) |
                                (f.Private ? P2K_FLAG_PRIVATE : 0) |
                                (f.Orphan ? P2K_FLAG_ORPHAN : 0));
}

// The body as a tosser reads it: a line ended by LF alone (a text file made
// on this system) gets its CR, which ends a line in a message; the rest is
// copied as it stands.
std::string PacketBodyText(std::string_view text) {
    std::string clean = CleanBodyText(text);
    // Text without any LF needs no change, even when its lines end in CR alone.
    if (clean.find('\n') == std::string::npos) return clean;
    std::string out;
    out.reserve(clean.size() + clean.size() / 32);
    for (size_t i = 0; i < clean.size(); ++i) {
        // "a\nb\r\n" becomes "a\r\nb\r\n": only the first LF lacks its CR. The test for i == 0
        // comes first because there is no byte before the first one.
        if (clean[i] == '\n' && (i == 0 || clean[i - 1] != '\r')) out += '\r';
        out += clean[i];
    }
    return out;
}

// Echomail gets its AREA line even with an empty tag; netmail gets one only when Area holds more
// than spaces. Only the type 2+ messages ask this.
bool AreaLineWanted(const PktMessage_T& m, Mail_T kind) {
    if (kind == Mail_T::EM) return true;
    return m.Area.find_first_not_of(' ') != std::string::npos;
}

// The body of one part: its bytes, with a line end added when the text stops
// inside a line, so the tear line always stands on a line of its own.
std::string BodyOf(std::string_view part) {
    std::string body(part);
    if (!body.empty() && body.back() != '\r' && body.back() != '\n') body += '\r';
    return body;
}

// Netmail ends with the tear line alone. Echomail adds the origin line, and in the PKT format a
// SEEN-BY line with the sender's own net and node, so 2:240/5 gives "SEEN-BY: 240/5".
std::string ClosingLines(const PktMessage_T& m, const PacketAddrs& a, Mail_T kind) {
    std::string out = "---\r\n";
    if (kind == Mail_T::EM) {
        out += " * Origin: " + CleanFieldText(m.Origin, PKT_ORIGIN_LEN) + " (" +
               CleanFieldText(StripZeroPoint(m.FromAddress), 255) + ")\r";
        if (m.Format == PKT_T::PKT)
            out +=
                "SEEN-BY: " + std::to_string(a.Orig.Net) + "/" + std::to_string(a.Orig.Node) + "\r";
    }
    return out;
}

// The fixed words come first, then the date and three NUL-terminated names, then the text with its
// control lines in front. The AREA line has to open the text, because that is where a tosser looks
// for it.
std::string Packed2PlusMessage(const PktMessage_T& m, const PacketAddrs& a, Mail_T kind,
                               const MsgStamp_T& stamp, std::string_view pid, std::string_view part,
                               const std::string& subject, const std::string& serial) {
    std::string out;
    AppendLe16(out, 2);
    AppendLe16(out, a.Orig.Node);
    AppendLe16(out, a.Dest.Node);
    AppendLe16(out, a.Orig.Net);
    AppendLe16(out, a.Dest.Net);
    AppendLe16(out, MsgAttributeWord(m.Flags));
    AppendLe16(out, 0); // cost
    AppendNulPadded(out, FtsDateText(stamp), 20);
    AppendNulTerminated(out, m.ToName, MSG_NAME_LEN);
    AppendNulTerminated(out, m.FromName, MSG_NAME_LEN);
    AppendNulTerminated(out, subject, MSG_SUBJECT_LEN);

    if (AreaLineWanted(m, kind)) out += "AREA:" + CleanFieldText(m.Area, PKT_AREA_LEN) + "\r";
    // The message header above carries net and node only. Zones travel in INTL, destination first,
    // and points in FMPT and TOPT, which are left out for point 0: a sender 2:240/5.3 gives FMPT
    // 3.
    if (kind == Mail_T::NM) {
        out += "\x01INTL " + FormatFtn3D(a.Dest) + " " + FormatFtn3D(a.Orig) + "\r";
        // The literal is split after \x01 because F is a hex digit: joined, "\x01F" would be read
        // as the single character 0x1F. The C of CHRS needs the same split.
        if (a.Orig.Point != 0)
            out += "\x01"
                   "FMPT " +
                   std::to_string(a.Orig.Point) + "\r";
        if (a.Dest.Point != 0) out += "\x01TOPT " + std::to_string(a.Dest.Point) + "\r";
        if (std::string flags = FlagsKludgeText(m.Flags); !flags.empty())
            out += "\x01" + flags + "\r";
    }
    out += "\x01MSGID: " + CleanFieldText(m.FromAddress, 255) + " " + serial + "\r";
    out += "\x01PID: " + CleanFieldText(pid, 255) + "\r";
    out += "\x01"
           "CHRS: IBMPC 2\r";
    out += BodyOf(part);
    out += ClosingLines(m, a, kind);
    // This NUL ends the message; the next part or the packet's end marker follows directly.
    out += '\0';
    return out;
}

std::string P2KMessage(const PktMessage_T& m, const PacketAddrs& a, Mail_T kind,
                       const MsgStamp_T& stamp, std::string_view pid, std::string_view part,
                       const std::string& subject, const std::string& serial) {
    // The text is built before the header, which has to state its length. The serial and the area
    // go into header fields here, so there is no MSGID or AREA line, and no NUL closes the text.
    std::string text = "\x01PID: " + CleanFieldText(pid, 255) + "\r";
    text += "\x01"
            "CHRS: IBMPC 2\r";
    text += BodyOf(part);
    text += ClosingLines(m, a, kind);

    std::string out;
    AppendAddress(out, a.Orig);
    AppendAddress(out, a.Dest);
    AppendAddress(out, a.Dest);
    AppendLe16(out, stamp.Date.Year);
    AppendByte(out, static_cast<uint8_t>(stamp.Date.Month));
    AppendByte(out, static_cast<uint8_t>(stamp.Date.Day));
    AppendByte(out, static_cast<uint8_t>(stamp.Time.Hour));
    AppendByte(out, static_cast<uint8_t>(stamp.Time.Minute));
    AppendByte(out, static_cast<uint8_t>(stamp.Time.Second));
    AppendByte(out, static_cast<uint8_t>(stamp.Time.Hundredths));
    AppendByte(out, P2KFlags1(m.Flags));
    AppendByte(out, P2KFlags2(m.Flags));
    AppendByte(out, P2KFlags3(m.Flags));
    AppendLe16(out, 1);
    AppendLe16(out, 1);
    // The fixed part ends here at 43 bytes, P2K_MSG_HEADER_SIZE: 24 of addresses, 8 of date and
    // time, 3 of flags, 4 for two words and 4 for this length. The fields after it vary in length.
    AppendLe32(out, static_cast<uint32_t>(text.size()));

    AppendLengthPrefixed(out, {}, 0);
    AppendLengthPrefixed(out, serial, 8);
    AppendLengthPrefixed(out, m.FromName, MSG_NAME_LEN);
    AppendLengthPrefixed(out, m.ToName, MSG_NAME_LEN);
    AppendLengthPrefixed(out, subject, MSG_SUBJECT_LEN);
    AppendLengthPrefixed(out, kind == Mail_T::EM ? std::string_view(m.Area) : std::string_view{},
                         PKT_AREA_LEN);
    AppendAddress(out, a.Orig);
    AppendAddress(out, a.Orig);
    out += text;
    return out;
}

// The rights of a new packet: the password in its header must not become
// readable by anyone who cannot read the configuration.
unsigned PacketMode(const PktMessage_T& m) {
    // Without a password there is nothing to hide, so no restriction is asked for.
    if (m.Password.empty()) return 0666;
    std::error_code ec;
    if (!m.RightsOf.empty()) {
        fs::file_status st = fs::status(m.RightsOf, ec);
        // Only read and write bits are taken over: a file with 0750 gives 0640.
        if (!ec && fs::exists(st)) return static_cast<unsigned>(st.permissions() & fs::perms(0666));
    }
    // Also reached when RightsOf is named but missing or its status cannot be read.
    return 0600;
}

} // namespace

// The parts are views into Text, which must outlive them. Joined in order they give Text again,
// with no byte lost or doubled.
std::vector<std::string_view> SplitPacketText(std::string_view Text, int32_t SplitSize) {
    // 0, a negative size and 70000 all become 64000.
    size_t chunk = SplitSize <= 0 || SplitSize > PKT_MAX_PART ? static_cast<size_t>(PKT_MAX_PART)
                                                              : static_cast<size_t>(SplitSize);
    std::vector<std::string_view> parts;
    size_t pos = 0;
    // The body runs once before the test, which gives an empty text its one empty part.
    do {
        // A part may exceed chunk by the rest of a line. With chunk 5, "ab\r\ncd\r\nef" stops
        // after the c and carries on to byte 8, leaving "ef" for the second part. Text without
        // line ends stays in one part.
        size_t end = std::min(pos + chunk, Text.size());
        // Carry on to the end of the line the chunk stops in.
        while (end < Text.size()) {
            char c = Text[end++];
            if (c == '\n') break;
            if (c == '\r') {
                // A CR LF pair stays together, so no part starts with a stray LF.
                if (end < Text.size() && Text[end] == '\n') ++end;
                break;
            }
        }
        parts.push_back(Text.substr(pos, end - pos));
        pos = end;
    } while (pos < Text.size());
    return parts;
}

std::string PartSubject(std::string_view Subject, size_t Part, size_t Parts) {
    std::string clean = CleanFieldText(Subject, MSG_SUBJECT_LEN);
    if (Parts < 2) return clean;
    // Part counts from 1. " [2/3]" takes 6 characters and leaves 65 of the 71 for the subject.
    std::string suffix = " [" + std::to_string(Part) + "/" + std::to_string(Parts) + "]";
    return FitWithSuffix(clean, suffix, MSG_SUBJECT_LEN);
}

std::string BuildPacket(const PktMessage_T& Message, std::string_view Text, Mail_T Kind,
                        const MsgStamp_T& Stamp, std::string_view PidText,
                        const std::function<std::string()>& NextSerial) {
    PacketAddrs addrs{ParseFtnAddress(Message.FromAddress), ParseFtnAddress(Message.ToAddress)};
    // parts points into body, so body has to stay alive and unchanged until the loop is done.
    std::string body = PacketBodyText(Text);
    std::vector<std::string_view> parts = SplitPacketText(body, Message.SplitSize);
    bool p2k = Message.Format == PKT_T::P2K;
    std::string out = p2k ? P2KHeader(Message, addrs) : Packet2PlusHeader(Message, addrs, Stamp);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string subject = PartSubject(Message.Subject, i + 1, parts.size());
        // Drawn inside the loop, because each part is a message of its own and needs its own
        // MSGID.
        std::string serial = NextSerial();
        out += p2k ? P2KMessage(Message, addrs, Kind, Stamp, PidText, parts[i], subject, serial)
                   : Packed2PlusMessage(Message, addrs, Kind, Stamp, PidText, parts[i], subject,
                                        serial);
    }
    // A zero word where the next message would start with its type 2 ends a type 2+ packet.
    if (!p2k) out.append(2, '\0');
    return out;
}

// PktDir must end in a slash, since the name is appended to it directly.
std::string NextPacketName(const std::string& PktDir, uint32_t From) {
    std::set<std::string> taken;
    std::error_code ec;
    for (fs::directory_iterator it(PktDir, ec), end; !ec && it != end; it.increment(ec))
        taken.insert(UpCaseAscii(it->path().filename().string()));
    for (uint32_t n = From == 0 ? 1 : From; n <= 99999999u; ++n) {
        char name[16];
        // Eight digits with leading zeros: 42 gives 00000042.PKT, 12 characters and a NUL.
        std::snprintf(name, sizeof name, "%08u.PKT", n);
        if (!taken.count(name)) return PktDir + name;
    }
    return {};
}

MailWriteResult_T WritePacket(const PktMessage_T& Message, const std::string& TextFile,
                              const std::string& PktDir, std::string_view PidText,
                              std::string& FileName, size_t MaxLen, Mail_T Kind,
                              MsgIdSource& Serials) {
    FileName.clear();
    // Tested before the text is read, so a missing directory is returned as such even when the
    // text file is unreadable too.
    if (ExistingDirWithSlash(PktDir).empty()) return MAIL_DIR_MISSING;
    std::string text;
    if (!ReadMailTextOrReport(TextFile, text, "Packet", "Paket")) return MAIL_WRITE_FAILED;
    return WritePacketText(Message, text, PktDir, PidText, FileName, MaxLen, Kind, Serials);
}

MailWriteResult_T WritePacketText(const PktMessage_T& Message, std::string_view Text,
                                  const std::string& PktDir, std::string_view PidText,
                                  std::string& FileName, size_t MaxLen, Mail_T Kind,
                                  MsgIdSource& Serials) {
    FileName.clear();
    std::string dir = ExistingDirWithSlash(PktDir);
    if (dir.empty()) return MAIL_DIR_MISSING;
    std::string bytes = BuildPacket(Message, Text, Kind, CurrentMsgStamp(), PidText,
                                    [&Serials] { return MakeMsgIdSerial(Serials); });
    // Building the packet has drawn its serials. If they could not be kept, the packet is not
    // written.
    if (!SerialsKeptOrReport(Serials, "Packet", "Paket")) return MAIL_WRITE_FAILED;
    auto findFree = [&dir](uint64_t from, std::error_code&) -> FreeName_T {
        // Tested before the cast to 32 bits, which would turn 4294967297 into 1.
        if (from > 99999999u) return {};
        std::string path = NextPacketName(dir, static_cast<uint32_t>(from));
        if (path.empty()) return {};
        // The last 12 characters are the file name and its first 8 the number: 00000042.PKT gives
        // 42.
        return {path, std::stoull(path.substr(path.size() - 12, 8))};
    };
    std::string path;
    std::error_code ec;
    if (WriteUnderFreeName(dir, bytes, PacketMode(Message), findFree, path, ec)) {
        // Only the path handed back is cut; the file keeps its full name.
        FileName = path.substr(0, MaxLen);
        return MAIL_WRITTEN;
    }
    ReportMailFailure(WithReason("Packet not written to " + dir, ec),
                      WithReason("Paket nicht geschrieben nach " + dir, ec));
    return MAIL_WRITE_FAILED;
}

} // namespace qv
