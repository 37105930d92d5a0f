#include "output/pkt_writer.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "foundation/program_log.h"
#include "output/msg_writer.h"
#include "tests/output/output_test_util.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using test::CrLines;
using test::DwordAt;
using test::WordAt;

const MsgStamp_T kStamp{{5, 3, 2026}, {14, 2, 33, 7}};

PktMessage_T EchoMessage() {
    PktMessage_T m;
    m.FromName = "Quorvel v1.40a6";
    m.ToName = "All";
    m.Subject = "Daily report";
    m.FromAddress = "2:240/10.0";
    m.ToAddress = "2:240/1";
    m.Area = "TEST.AREA";
    m.Origin = "Joe's Box";
    m.Password = "SECRT";
    return m;
}

PktMessage_T NetMessage() {
    PktMessage_T m = EchoMessage();
    m.ToName = "Joe Sysop";
    m.FromAddress = "2:240/10.5@fidonet";
    m.ToAddress = "2:241/1.12345@fidonet";
    m.Area.clear();
    m.Flags.Private = true;
    m.Flags.Local = true;
    m.Flags.Direct = true;
    return m;
}

// Serials 00000001, 00000002, ... so the bytes are known.
std::function<std::string()> CountingSerials() {
    auto n = std::make_shared<uint32_t>(0);
    return [n] { return MsgIdSerialText(++*n); };
}

std::string Build(const PktMessage_T& m, std::string_view text, Mail_T kind) {
    return BuildPacket(m, text, kind, kStamp, "Quorvel v1.40a6", CountingSerials());
}

void Word(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

TEST(Type2PlusPacket, EchomailIsByteExact) {
    std::string pkt = Build(EchoMessage(), "Line one\r\nLine two\r\n", Mail_T::EM);
    std::string e;
    Word(e, 10);   // origin node
    Word(e, 1);    // destination node
    Word(e, 2026); // year
    Word(e, 2);    // month, January = 0
    Word(e, 5);    // day
    Word(e, 14);
    Word(e, 2);
    Word(e, 33);
    Word(e, 0);   // baud
    Word(e, 2);   // packet type
    Word(e, 240); // origin net
    Word(e, 240); // destination net
    e += '\xAF';  // product code low
    e += '\x01';  // revision major
    e += std::string("SECRT\0\0\0", 8);
    Word(e, 2); // origin zone
    Word(e, 2); // destination zone
    Word(e, 0); // auxiliary net
    Word(e, 0x0100);
    e += '\0';   // product code high
    e += '\x2D'; // revision minor 45
    Word(e, 0x0001);
    Word(e, 2);
    Word(e, 2);
    Word(e, 0); // origin point
    Word(e, 0); // destination point
    e.append(4, '\0');
    ASSERT_EQ(e.size(), PKT2_HEADER_SIZE);
    Word(e, 2);
    Word(e, 10);
    Word(e, 1);
    Word(e, 240);
    Word(e, 240);
    Word(e, 0); // attributes
    Word(e, 0); // cost
    e += std::string("05 Mar 26  14:02:33\0", 20);
    e += std::string("All\0Quorvel v1.40a6\0Daily report\0", 33);
    e += "AREA:TEST.AREA\r";
    e += "\x01MSGID: 2:240/10.0 00000001\r";
    e += "\x01PID: Quorvel v1.40a6\r";
    e += "\x01"
         "CHRS: IBMPC 2\r";
    e += "Line one\r\nLine two\r\n";
    e += "---\r\n";
    e += " * Origin: Joe's Box (2:240/10)\r";
    e += "SEEN-BY: 240/10\r";
    e += std::string("\0\0\0", 3); // end of message, end of packet
    EXPECT_EQ(pkt, e);
}

TEST(Type2PlusPacket, NetmailWithPointsAndDomains) {
    std::string pkt = Build(NetMessage(), "Hi\r\n", Mail_T::NM);
    EXPECT_EQ(WordAt(pkt, 0), 10);   // origin node
    EXPECT_EQ(WordAt(pkt, 2), 1);    // destination node
    EXPECT_EQ(WordAt(pkt, 20), 240); // origin net
    EXPECT_EQ(WordAt(pkt, 22), 241);
    EXPECT_EQ(WordAt(pkt, 46), 2);
    EXPECT_EQ(WordAt(pkt, 48), 2);
    EXPECT_EQ(WordAt(pkt, 50), 5);     // origin point
    EXPECT_EQ(WordAt(pkt, 52), 12345); // destination point, all five digits
    size_t msg = PKT2_HEADER_SIZE;
    EXPECT_EQ(WordAt(pkt, msg + 10), 1 | 256); // Private, Local; Direct has no bit
    size_t text = msg + 14 + 20;
    text = pkt.find('\0', text) + 1; // to
    text = pkt.find('\0', text) + 1; // from
    text = pkt.find('\0', text) + 1; // subject
    std::vector<std::string> lines = CrLines(std::string_view(pkt).substr(text));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\x01INTL 2:241/1 2:240/10");
    EXPECT_EQ(lines[1], "\x01"
                        "FMPT 5");
    EXPECT_EQ(lines[2], "\x01TOPT 12345");
    EXPECT_EQ(lines[3], "\x01"
                        "FLAGS DIR");
    EXPECT_EQ(lines[4], "\x01MSGID: 2:240/10.5@fidonet 00000001");
    EXPECT_EQ(lines[5], "\x01PID: Quorvel v1.40a6");
    EXPECT_EQ(lines[6], "\x01"
                        "CHRS: IBMPC 2");
    // Netmail has no origin and no SEEN-BY; the text ends with the tear line.
    EXPECT_EQ(pkt.find("Origin"), std::string::npos);
    EXPECT_EQ(pkt.find("SEEN-BY"), std::string::npos);
    EXPECT_EQ(pkt.substr(pkt.size() - 8), std::string("Hi\r\n---\r\n\0\0\0", 12).substr(4));
}

TEST(Type2PlusPacket, NetmailAreaLineOnlyWhenSet) {
    PktMessage_T m = NetMessage();
    m.Area = "   ";
    EXPECT_EQ(Build(m, "x\r\n", Mail_T::NM).find("AREA:"), std::string::npos);
    m.Area = "NETMAIL";
    EXPECT_NE(Build(m, "x\r\n", Mail_T::NM).find("AREA:NETMAIL\r\x01INTL"), std::string::npos);
}

TEST(Type2PlusPacket, PasswordFillsEightBytes) {
    PktMessage_T m = EchoMessage();
    m.Password = "ABCDEFGHIJ";
    EXPECT_EQ(Build(m, "", Mail_T::EM).substr(26, 8), "ABCDEFGH");
    m.Password = "";
    EXPECT_EQ(Build(m, "", Mail_T::EM).substr(26, 8), std::string(8, '\0'));
}

TEST(Type2PlusPacket, TextWithoutFinalLineEndStillGetsItsTearLine) {
    std::string pkt = Build(EchoMessage(), "last line", Mail_T::EM);
    EXPECT_NE(pkt.find("last line\r---\r\n"), std::string::npos);
}

TEST(Type2PlusPacket, ControlBytesFromLogsCannotStartKludges) {
    PktMessage_T m = EchoMessage();
    m.ToName = std::string("Ev\0il", 5);
    m.Subject = "Re\r\x01SEEN-BY: 1/1";
    m.Origin = "Box\r\x01PATH: 1/1";
    std::string pkt = Build(m, std::string("a\r\x01PATH: 9/9\r\nb\0c\r\n", 20), Mail_T::EM);
    std::vector<std::string> lines = CrLines(std::string_view(pkt).substr(PKT2_HEADER_SIZE + 34));
    int kludges = 0;
    for (const std::string& l : lines)
        if (!l.empty() && l[0] == '\x01') ++kludges;
    EXPECT_EQ(kludges, 3); // MSGID PID CHRS
    EXPECT_NE(pkt.find(std::string("Ev il\0", 6)), std::string::npos);
    EXPECT_NE(pkt.find("b c\r\n"), std::string::npos);
}

TEST(PacketSplit, PartsEndAtLineEnds) {
    // Exactly the part size: one part.
    std::string exact = std::string(63998, 'x') + "\r\n";
    EXPECT_EQ(SplitPacketText(exact, 0).size(), 1u);
    // 100 bytes more, all on the line that crosses the limit: still one part.
    std::string crossing = std::string(63990, 'x') + std::string(108, 'y') + "\r\n";
    EXPECT_EQ(SplitPacketText(crossing, 0).size(), 1u);
    // Above 64000 the size is cut to 64000; below 0 it is the default.
    EXPECT_EQ(SplitPacketText(crossing, 1'000'000).size(), 1u);
    EXPECT_EQ(SplitPacketText(crossing, -5).size(), 1u);
    // A part goes on to the end of its line, the LF after the CR included.
    auto parts = SplitPacketText("abcdef\r\ngh\r\n", 3);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], "abcdef\r\n");
    EXPECT_EQ(parts[1], "gh\r\n");
    // An empty text is one empty message, not a packet without one.
    EXPECT_EQ(SplitPacketText("", 0).size(), 1u);
    // A lone LF ends a line too, so a file made on this system is split.
    auto unix = SplitPacketText("abcdef\ngh\n", 3);
    ASSERT_EQ(unix.size(), 2u);
    EXPECT_EQ(unix[0], "abcdef\n");
}

// A text file with LF line ends: each line reaches the tosser with its CR,
// and a large one is split into parts of at most the part size (plus the
// line that crosses it) like any other.
TEST(PacketSplit, LinesEndedByLfAloneGetTheirCrAndAreSplit) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    PktMessage_T m = EchoMessage();
    m.SplitSize = static_cast<int32_t>(text.size() / 2 - 20);
    std::string pkt = Build(m, text, Mail_T::EM);
    EXPECT_NE(pkt.find("[3/3]"), std::string::npos);
    EXPECT_NE(pkt.find("\x01"
                       "CHRS: IBMPC 2\rline 0\r\nline 1\r\n"),
              std::string::npos);
    EXPECT_EQ(pkt.find("line 29\r\n\r"), std::string::npos) << "no CR added twice";
    EXPECT_NE(pkt.find("line 29\r\n---\r\n"), std::string::npos);
    // A mixed text keeps its CR LF and lone CR line ends as they are.
    std::string mixed = Build(EchoMessage(), "a\r\nb\rc\nd", Mail_T::EM);
    EXPECT_NE(mixed.find("\ra\r\nb\rc\r\nd\r---\r\n"), std::string::npos);
}

TEST(PacketSplit, ThreePartsNumberedWithOwnSerialsAndTearLines) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    PktMessage_T m = EchoMessage();
    m.SplitSize = static_cast<int32_t>(text.size() / 2 - 20); // just under half: three parts
    std::string pkt = Build(m, text, Mail_T::EM);
    for (int part = 1; part <= 3; ++part) {
        std::string subject = "Daily report [" + std::to_string(part) + "/3]";
        size_t at = pkt.find(subject + '\0');
        ASSERT_NE(at, std::string::npos) << subject;
        size_t next = pkt.find("\x01MSGID", at);
        EXPECT_EQ(pkt.substr(next, 28),
                  "\x01MSGID: 2:240/10.0 0000000" + std::to_string(part) + "\r");
    }
    EXPECT_EQ(pkt.find("[4/3]"), std::string::npos);
    size_t tears = 0;
    for (size_t p = pkt.find("\r\n---\r\n"); p != std::string::npos;
         p = pkt.find("\r\n---\r\n", p + 1))
        ++tears;
    EXPECT_EQ(tears, 3u);
    // All text arrives, in order, once.
    std::string joined;
    for (std::string_view part : SplitPacketText(text, m.SplitSize))
        joined += part;
    EXPECT_EQ(joined, text);
}

TEST(PacketSplit, SubjectWithCounterStaysInItsField) {
    std::string subject(71, 'S');
    EXPECT_EQ(PartSubject(subject, 1, 1), subject);
    EXPECT_EQ(PartSubject(subject, 2, 3), std::string(65, 'S') + " [2/3]");
    EXPECT_EQ(PartSubject(subject, 10, 12).size(), 71u);
    EXPECT_EQ(PartSubject("Short", 1, 2), "Short [1/2]");
}

TEST(P2KPacket, HeaderAndMessageAreByteExact) {
    PktMessage_T m = EchoMessage();
    m.Format = PKT_T::P2K;
    m.FromAddress = "2:240/10.3";
    m.Flags.Local = true;
    m.Flags.Private = true;
    m.Flags.KillSent = true;
    m.Flags.Crash = true;
    m.Flags.Immediate = true;
    std::string pkt = Build(m, "Body\r\n", Mail_T::EM);
    std::string e;
    Word(e, 126);
    Word(e, 43);
    for (uint16_t v : {2, 240, 10, 3})
        Word(e, v);
    e.append(31, '\0');
    for (uint16_t v : {2, 240, 1, 0})
        Word(e, v);
    e.append(31, '\0');
    e += std::string("\x05SECRT\0\0\0", 9);
    e.append(31, '\0');
    Word(e, 2000);
    Word(e, 5);
    ASSERT_EQ(e.size(), P2K_HEADER_SIZE);
    std::string text = "\x01PID: Quorvel v1.40a6\r\x01"
                       "CHRS: IBMPC 2\rBody\r\n---\r\n"
                       " * Origin: Joe's Box (2:240/10.3)\r";
    for (uint16_t v : {2, 240, 10, 3, 2, 240, 1, 0, 2, 240, 1, 0})
        Word(e, v);
    Word(e, 2026);
    e += std::string("\x03\x05\x0e\x02\x21\x07", 6); // month day hour minute second hundredths
    e += '\x01';                                     // KillSent
    e += '\x11';                                     // Crash, Immediate
    e += static_cast<char>(P2K_FLAG_LOCAL | P2K_FLAG_PRIVATE);
    Word(e, 1);
    Word(e, 1);
    Word(e, static_cast<uint16_t>(text.size()));
    Word(e, 0);
    ASSERT_EQ(e.size(), P2K_HEADER_SIZE + P2K_MSG_HEADER_SIZE);
    e += '\0';
    e += "\x08"
         "00000001";
    e += "\x0fQuorvel v1.40a6";
    e += "\x03"
         "All";
    e += "\x0c"
         "Daily report";
    e += "\x09TEST.AREA";
    for (uint16_t v : {2, 240, 10, 3, 2, 240, 10, 3})
        Word(e, v);
    e += text; // no end marker, no SEEN-BY, no NUL
    EXPECT_EQ(pkt, e);
}

// The three flag bytes of a P2K message header, one flag at a time, with the
// values of the published Type 2000 definition (the third byte: Local 1,
// Sent 2, Private 4, Orphan 8).
TEST(P2KPacket, EachFlagHasItsBitInItsByte) {
    struct Case {
        bool MailFlags_T::*Flag;
        size_t Byte; // 32, 33 or 34
        uint8_t Bit;
    };
    const Case cases[] = {
        {&MailFlags_T::KillSent, 32, 1},    {&MailFlags_T::FileAttach, 32, 2},
        {&MailFlags_T::FileRequest, 32, 4}, {&MailFlags_T::Reserved1, 32, 8},
        {&MailFlags_T::Reserved2, 32, 16},  {&MailFlags_T::Crash, 33, 1},
        {&MailFlags_T::Hold, 33, 2},        {&MailFlags_T::Direct, 33, 4},
        {&MailFlags_T::Reserved3, 33, 8},   {&MailFlags_T::Immediate, 33, 16},
        {&MailFlags_T::Local, 34, 1},       {&MailFlags_T::Sent, 34, 2},
        {&MailFlags_T::Private, 34, 4},     {&MailFlags_T::Orphan, 34, 8},
    };
    for (const Case& c : cases) {
        PktMessage_T m = EchoMessage();
        m.Format = PKT_T::P2K;
        m.Flags.*c.Flag = true;
        std::string pkt = Build(m, "Body\r\n", Mail_T::EM);
        for (size_t byte = 32; byte <= 34; ++byte)
            EXPECT_EQ(static_cast<uint8_t>(pkt.at(P2K_HEADER_SIZE + byte)),
                      byte == c.Byte ? c.Bit : 0)
                << "byte " << byte << ", bit " << int(c.Bit);
    }
    // Flags without a place in these bytes set none of them.
    PktMessage_T m = EchoMessage();
    m.Format = PKT_T::P2K;
    m.Flags.Received = m.Flags.InTransit = m.Flags.ReturnReceiptRequest = true;
    std::string pkt = Build(m, "Body\r\n", Mail_T::EM);
    EXPECT_EQ(pkt.substr(P2K_HEADER_SIZE + 32, 3), std::string(3, '\0'));
}

TEST(P2KPacket, EachPartCarriesTheLengthOfItsOwnText) {
    PktMessage_T m = NetMessage();
    m.Format = PKT_T::P2K;
    m.SplitSize = 10;
    std::string pkt = Build(m, "first line\r\nsecond line is longer\r\n", Mail_T::NM);
    size_t at = P2K_HEADER_SIZE;
    std::vector<std::string> subjects;
    for (int part = 0; part < 2; ++part) {
        uint32_t length = DwordAt(pkt, at + 39);
        size_t pos = at + P2K_MSG_HEADER_SIZE;
        std::vector<std::string> strings;
        for (int s = 0; s < 6; ++s) {
            size_t len = static_cast<unsigned char>(pkt.at(pos));
            strings.push_back(pkt.substr(pos + 1, len));
            pos += 1 + len;
        }
        EXPECT_EQ(strings[5], ""); // netmail: no area
        subjects.push_back(strings[4]);
        pos += 16;
        std::string text = pkt.substr(pos, length);
        EXPECT_EQ(text.rfind("\x01PID: ", 0), 0u);
        EXPECT_EQ(text.substr(text.size() - 5), "---\r\n");
        at = pos + length;
    }
    EXPECT_EQ(at, pkt.size()); // the second message follows the first whole one
    EXPECT_EQ(subjects, (std::vector<std::string>{"Daily report [1/2]", "Daily report [2/2]"}));
}

class WritePacketTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    MsgIdSource serials{""};
    std::string textFile = dir.write("report.txt", "Report line\r\n");

    std::vector<std::string> Names(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.file(sub)))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(WritePacketTest, NumbersPacketsAndLeavesNoScratch) {
    std::filesystem::create_directory(dir.file("out"));
    std::string name;
    // No trailing '/': it is added.
    ASSERT_EQ(WritePacket(EchoMessage(), textFile, dir.file("out"), "PID", name, 255, Mail_T::EM,
                          serials),
              MAIL_WRITTEN);
    EXPECT_EQ(name, dir.file("out") + "/00000001.PKT");
    ASSERT_EQ(WritePacket(EchoMessage(), textFile, dir.file("out"), "PID", name, 255, Mail_T::EM,
                          serials),
              MAIL_WRITTEN);
    EXPECT_EQ(name, dir.file("out") + "/00000002.PKT");
    test::WriteFileBytes(dir.file("out/00000003.pkt"), "tosser's own");
    ASSERT_EQ(WritePacket(EchoMessage(), textFile, dir.file("out"), "PID", name, 255, Mail_T::EM,
                          serials),
              MAIL_WRITTEN);
    EXPECT_EQ(name, dir.file("out") + "/00000004.PKT");
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"00000001.PKT", "00000002.PKT",
                                                      "00000003.pkt", "00000004.PKT"}));
    EXPECT_EQ(test::ReadFileBytes(dir.file("out/00000003.pkt")), "tosser's own");
    std::string pkt = test::ReadFileBytes(name);
    EXPECT_EQ(pkt.substr(pkt.size() - 3), std::string(3, '\0'));
}

TEST_F(WritePacketTest, MissingDirectoryAndUnreadableText) {
    std::string name = "old";
    EXPECT_EQ(WritePacket(EchoMessage(), textFile, dir.file("none"), "PID", name, 255, Mail_T::EM,
                          serials),
              MAIL_DIR_MISSING);
    EXPECT_EQ(name, "");
    std::filesystem::create_directory(dir.file("out"));
    EXPECT_EQ(WritePacket(EchoMessage(), dir.file("none.txt"), dir.file("out"), "PID", name, 255,
                          Mail_T::EM, serials),
              MAIL_WRITE_FAILED);
    EXPECT_TRUE(Names("out").empty());
}

// A packet that could not be written is an error in the program log (and a
// result the batch run turns into exit code 2); the password never is logged.
TEST_F(WritePacketTest, FailureIsLoggedWithoutThePassword) {
    std::string logPath = dir.file("QV.LOG");
    ASSERT_TRUE(OpenProgramLog(logPath));
    std::filesystem::create_directory(dir.file("out"));
    PktMessage_T m = EchoMessage();
    m.Password = "SECRT";
    std::string name;
    EXPECT_EQ(WritePacket(m, dir.file("gone.txt"), dir.file("out"), "PID", name, 255, Mail_T::EM,
                          serials),
              MAIL_WRITE_FAILED);
    CloseProgramLog();
    std::string log = test::ReadFileBytes(logPath);
    EXPECT_EQ(log.rfind("! ", 0), 0u) << log;
    EXPECT_NE(log.find("Packet not written"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRT"), std::string::npos);
}

// The password in the header is no more readable than the configuration.
TEST_F(WritePacketTest, PacketWithPasswordKeepsTheConfigurationsRights) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.file("out"));
    std::string config = dir.write("QUORV.CFG", "PKT_PASSWORD SECRT\r\n");
    fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto rights = [](const std::string& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    PktMessage_T m = EchoMessage();
    m.RightsOf = config;
    std::string name;
    ASSERT_EQ(WritePacket(m, textFile, dir.file("out"), "PID", name, 255, Mail_T::EM, serials),
              MAIL_WRITTEN);
    EXPECT_EQ(rights(name) & (fs::perms::others_all | fs::perms::group_write), fs::perms::none);
    m.RightsOf.clear();
    ASSERT_EQ(WritePacket(m, textFile, dir.file("out"), "PID", name, 255, Mail_T::EM, serials),
              MAIL_WRITTEN);
    EXPECT_EQ(rights(name) & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    m.Password.clear(); // nothing secret: the usual rights
    ASSERT_EQ(WritePacket(m, textFile, dir.file("out"), "PID", name, 255, Mail_T::EM, serials),
              MAIL_WRITTEN);
    EXPECT_NE(rights(name) & fs::perms::owner_read, fs::perms::none);
}

TEST(NextPacketName, FirstFreeInAnyCase) {
    test::TempDir dir;
    EXPECT_EQ(NextPacketName(dir.dir()), dir.dir() + "00000001.PKT");
    dir.write("00000001.pkt", "");
    dir.write("00000003.PKT", "");
    EXPECT_EQ(NextPacketName(dir.dir()), dir.dir() + "00000002.PKT");
    EXPECT_EQ(NextPacketName(dir.dir(), 3), dir.dir() + "00000004.PKT");
}

} // namespace
} // namespace qv
