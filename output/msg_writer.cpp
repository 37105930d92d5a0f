#include "output/msg_writer.h"

#include <algorithm>
#include <filesystem>

#include "foundation/strings.h"
#include "output/msg_address.h"
#include "output/msg_bytes.h"
#include "output/msg_failure.h"
#include "output/msg_file_io.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The number of a "<digits>.MSG" name in any case; nothing for other names.
std::optional<uint32_t> MessageNumberOf(std::string_view name) {
    if (name.size() < 5 || UpCaseAscii(name.substr(name.size() - 4)) != ".MSG") return std::nullopt;
    std::string_view stem = name.substr(0, name.size() - 4);
    if (stem.empty() || stem.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : stem) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

void AppendTextLines(std::string& out, std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        out.append(text.substr(pos, end - pos));
        out += "\r\n";
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        pos = end + 1;
    }
}

} // namespace

std::optional<uint32_t> NextMessageNumber(const std::string& NetmailDir) {
    std::error_code ec;
    fs::directory_iterator it(NetmailDir, ec);
    if (ec) return std::nullopt;
    uint32_t highest = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return std::nullopt;
        if (auto n = MessageNumberOf(it->path().filename().string()); n && *n > highest)
            highest = *n;
    }
    if (highest == 0xFFFFFFFFu) return std::nullopt;
    return highest + 1;
}

std::string BuildStoredMessage(const MsgHeader_T& Header, std::string_view Text,
                               const MsgStamp_T& Stamp, std::string_view Serial,
                               std::string_view PidText) {
    FtnAddr_T orig = ParseFtnAddress(Header.FromAddress);
    FtnAddr_T dest = ParseFtnAddressFrom(Header.ToAddress, orig);

    std::string out;
    out.reserve(MSG_HEADER_SIZE + 256 + Text.size() + Text.size() / 16);
    AppendNulPadded(out, Header.FromName, 36);
    AppendNulPadded(out, Header.ToName, 36);
    AppendNulPadded(out, Header.Subject, 72);
    AppendNulPadded(out, FtsDateText(Stamp), 20);
    AppendLe16(out, 0); // times read
    AppendLe16(out, dest.Node);
    AppendLe16(out, orig.Node);
    AppendLe16(out, 0); // cost
    AppendLe16(out, orig.Net);
    AppendLe16(out, dest.Net);
    out.append(8, '\0'); // zones and points: readers take them from the kludges
    AppendLe16(out, 0);  // reply to
    AppendLe16(out, MsgAttributeWord(Header.Flags));
    AppendLe16(out, 0); // next reply

    auto kludge = [&out](std::string_view line) {
        out += '\x01';
        out += line;
        out += "\r\n";
    };
    kludge("INTL " + FormatFtn3D(dest) + " " + FormatFtn3D(orig));
    if (orig.Point != 0) kludge("FMPT " + std::to_string(orig.Point));
    if (dest.Point != 0) kludge("TOPT " + std::to_string(dest.Point));
    if (std::string flags = FlagsKludgeText(Header.Flags); !flags.empty()) kludge(flags);
    kludge("MSGID: " + CleanFieldText(Header.FromAddress, 255) + " " + std::string(Serial));
    kludge("PID: " + CleanFieldText(PidText, 255));
    kludge("CHRS: IBMPC 2");
    AppendTextLines(out, CleanBodyText(Text));
    return out;
}

MailWriteResult_T WriteStoredMessage(const MsgHeader_T& Header, const std::string& TextFile,
                                     const std::string& NetmailDir, std::string_view PidText,
                                     std::string& FileName, size_t MaxLen, MsgIdSource& Serials) {
    FileName.clear();
    if (ExistingDirWithSlash(NetmailDir).empty()) return MAIL_DIR_MISSING;
    std::string text;
    if (!ReadMailTextOrReport(TextFile, text, "Netmail", "Netmail")) return MAIL_WRITE_FAILED;
    return WriteStoredMessageText(Header, text, NetmailDir, PidText, FileName, MaxLen, Serials);
}

MailWriteResult_T WriteStoredMessageText(const MsgHeader_T& Header, std::string_view Text,
                                         const std::string& NetmailDir, std::string_view PidText,
                                         std::string& FileName, size_t MaxLen,
                                         MsgIdSource& Serials) {
    FileName.clear();
    std::string dir = ExistingDirWithSlash(NetmailDir);
    if (dir.empty()) return MAIL_DIR_MISSING;
    std::string bytes =
        BuildStoredMessage(Header, Text, CurrentMsgStamp(), MakeMsgIdSerial(Serials), PidText);
    if (!SerialsKeptOrReport(Serials, "Netmail", "Netmail")) return MAIL_WRITE_FAILED;
    // The directory is looked at again right before each try, so a number
    // another writer took meanwhile (in whatever case) is not used twice.
    auto findFree = [&dir](uint64_t from, std::error_code& ec) -> FreeName_T {
        std::optional<uint32_t> scanned = NextMessageNumber(dir);
        if (!scanned) {
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
            return {};
        }
        uint64_t number = std::max<uint64_t>(*scanned, from);
        if (number > 0xFFFFFFFFu) return {};
        return {dir + std::to_string(number) + ".MSG", number};
    };
    std::string path;
    std::error_code ec;
    if (WriteUnderFreeName(dir, bytes, 0666, findFree, path, ec)) {
        FileName = path.substr(0, MaxLen);
        return MAIL_WRITTEN;
    }
    ReportMailFailure(WithReason("Netmail not written to " + dir, ec),
                      WithReason("Netmail nicht geschrieben nach " + dir, ec));
    return MAIL_WRITE_FAILED;
}

} // namespace qv
