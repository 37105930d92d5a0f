#include "output/msg_writer.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "foundation/dates.h"
#include "foundation/program_log.h"
#include "output/msg_file_io.h"
#include "output/msg_reader.h"
#include "tests/output/output_test_util.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using test::CrLines;
using test::FieldAt;
using test::WordAt;

const MsgStamp_T kStamp{{5, 3, 2026}, {14, 2, 33, 0}};

MsgHeader_T SampleHeader() {
    MsgHeader_T h;
    h.FromName = "Quorvel v1.40a6";
    h.ToName = "Joe Sysop";
    h.Subject = "Daily report";
    h.FromAddress = "9:99/10.5";
    h.ToAddress = "9:99/20";
    h.Flags.Private = true;
    h.Flags.Local = true;
    h.Flags.Crash = true;
    h.Flags.Immediate = true;
    return h;
}

std::string Padded(std::string_view text, size_t width) {
    std::string s(text);
    s.resize(width, '\0');
    return s;
}

TEST(StoredMessage, HeaderAndTextAreByteExact) {
    std::string msg = BuildStoredMessage(SampleHeader(), "Line one\r\nLine two\r\n", kStamp,
                                         "0badcafe", "Quorvel v1.40a6");
    std::string expected;
    expected += Padded("Quorvel v1.40a6", 36);
    expected += Padded("Joe Sysop", 36);
    expected += Padded("Daily report", 72);
    expected += Padded("05 Mar 26  14:02:33", 20);
    auto word = [&expected](uint16_t v) {
        expected += static_cast<char>(v & 0xFF);
        expected += static_cast<char>(v >> 8);
    };
    word(0);  // times read
    word(20); // destination node
    word(10); // origin node
    word(0);  // cost
    word(99); // origin net
    word(99); // destination net
    expected.append(8, '\0');
    word(0);           // reply to
    word(1 | 2 | 256); // Private, Crash, Local
    word(0);           // next reply
    ASSERT_EQ(expected.size(), MSG_HEADER_SIZE);
    expected += "\x01INTL 9:99/20 9:99/10\r\n";
    expected += "\x01"
                "FMPT 5\r\n";
    expected += "\x01"
                "FLAGS IMM\r\n";
    expected += "\x01MSGID: 9:99/10.5 0badcafe\r\n";
    expected += "\x01PID: Quorvel v1.40a6\r\n";
    expected += "\x01"
                "CHRS: IBMPC 2\r\n";
    expected += "Line one\r\nLine two\r\n";
    EXPECT_EQ(msg, expected); // no NUL after the text: it ends with the file
}

struct AddressCase {
    const char* From;
    const char* To;
    uint16_t OrigNet, OrigNode, DestNet, DestNode;
    const char* Intl;
    const char* Fmpt; // "" when there is none
    const char* Topt;
};

class StoredMessageAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(StoredMessageAddresses, GiveHeaderFieldsAndKludges) {
    const AddressCase& c = GetParam();
    MsgHeader_T h = SampleHeader();
    h.FromAddress = c.From;
    h.ToAddress = c.To;
    std::string msg = BuildStoredMessage(h, "", kStamp, "00000001", "PID");
    EXPECT_EQ(WordAt(msg, 172), c.OrigNet);
    EXPECT_EQ(WordAt(msg, 168), c.OrigNode);
    EXPECT_EQ(WordAt(msg, 174), c.DestNet);
    EXPECT_EQ(WordAt(msg, 166), c.DestNode);
    std::vector<std::string> lines = CrLines(std::string_view(msg).substr(MSG_HEADER_SIZE));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("\x01INTL ") + c.Intl);
    std::string fmpt, topt;
    for (const std::string& l : lines) {
        if (l.rfind("\x01"
                    "FMPT ",
                    0) == 0)
            fmpt = l.substr(6);
        if (l.rfind("\x01TOPT ", 0) == 0) topt = l.substr(6);
    }
    EXPECT_EQ(fmpt, c.Fmpt);
    EXPECT_EQ(topt, c.Topt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredMessageAddresses,
    ::testing::Values(
        AddressCase{"9:99/10.5", "9:99/20", 99, 10, 99, 20, "9:99/20 9:99/10", "5", ""},
        // A bare node number or net/node takes the rest from the origin.
        AddressCase{"9:99/10", "20", 99, 10, 99, 20, "9:99/20 9:99/10", "", ""},
        AddressCase{"9:99/10", "98/20", 99, 10, 98, 20, "9:98/20 9:99/10", "", ""},
        // Domains are dropped and five-digit points kept whole.
        AddressCase{"2:240/1.5@fidonet", "2:240/7.12345@fidonet", 240, 1, 240, 7, "2:240/7 2:240/1",
                    "5", "12345"},
        AddressCase{"2:2400/1000.65535", "21:1/100.0@fsxnet", 2400, 1000, 1, 100,
                    "21:1/100 2:2400/1000", "65535", ""},
        // A point of 0 or one that is no number is no point.
        AddressCase{"2:240/1.0", "2:240/2.x", 240, 1, 240, 2, "2:240/2 2:240/1", "", ""}));

TEST(StoredMessage, NameFieldsKeepOneNulAndCutLongTexts) {
    MsgHeader_T h = SampleHeader();
    h.FromName = std::string(35, 'F');
    h.ToName = std::string(50, 'T');
    h.Subject = std::string(100, 'S');
    std::string msg = BuildStoredMessage(h, "", kStamp, "00000001", "PID");
    EXPECT_EQ(msg.substr(0, 36), std::string(35, 'F') + '\0');
    EXPECT_EQ(msg.substr(36, 36), std::string(35, 'T') + '\0');
    EXPECT_EQ(msg.substr(72, 72), std::string(71, 'S') + '\0');
    EXPECT_EQ(msg.substr(144, 20), std::string("05 Mar 26  14:02:33") + '\0');
}

TEST(StoredMessage, FlagsKludgeAndAttributeBits) {
    struct Case {
        bool Immediate, Direct;
        const char* Line; // "" when there is none
    } cases[] = {{true, false, "FLAGS IMM"},
                 {false, true, "FLAGS DIR"},
                 {true, true, "FLAGS IMM DIR"},
                 {false, false, ""}};
    for (const Case& c : cases) {
        MsgHeader_T h;
        h.FromAddress = "1:2/3";
        h.ToAddress = "1:2/4";
        h.Flags.Immediate = c.Immediate;
        h.Flags.Direct = c.Direct;
        std::string msg = BuildStoredMessage(h, "", kStamp, "00000001", "PID");
        EXPECT_EQ(WordAt(msg, 186), 0) << c.Line; // neither has an attribute bit
        std::string found;
        for (const std::string& l : CrLines(std::string_view(msg).substr(MSG_HEADER_SIZE)))
            if (l.rfind("\x01"
                        "FLAGS",
                        0) == 0)
                found = l.substr(1);
        EXPECT_EQ(found, c.Line);
    }
}

// A remote system's name or a log line may hold ^A, CR or NUL bytes; none of
// them may start a kludge line or cut a field short.
TEST(StoredMessage, ControlBytesFromLogsCannotStartKludges) {
    MsgHeader_T h = SampleHeader();
    h.ToName = "Evil\r\x01MSGID: 1:1/1 x";
    h.Subject = "Hi\x01PID: fake\0tail";
    h.Subject.append("\0tail", 5);
    std::string text = "ok\r\x01INTL 1:1/1 1:1/2\r\nx\x01y\nz\0w\r\n";
    text.append(std::string("\0\x01", 2));
    std::string msg = BuildStoredMessage(h, text, kStamp, "00000001", "P\rID");
    EXPECT_EQ(FieldAt(msg, 36, 36), "Evil  MSGID: 1:1/1 x");
    EXPECT_EQ(msg.substr(72, 72).find('\x01'), std::string::npos);
    int kludges = 0;
    for (const std::string& l : CrLines(std::string_view(msg).substr(MSG_HEADER_SIZE)))
        if (!l.empty() && l[0] == '\x01') ++kludges;
    EXPECT_EQ(kludges, 6); // INTL FMPT FLAGS MSGID PID CHRS: our own only
    std::string body = msg.substr(MSG_HEADER_SIZE);
    EXPECT_EQ(body.find('\0'), std::string::npos);
    EXPECT_NE(body.find("\x01PID: P ID\r\n"), std::string::npos);
}

TEST(StoredMessage, TextLinesGetCrLfWhateverTheirEnds) {
    MsgHeader_T h = SampleHeader();
    std::string msg = BuildStoredMessage(h, "a\rb\nc\r\nd", kStamp, "00000001", "PID");
    EXPECT_EQ(msg.substr(msg.size() - 12), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(NextMessageNumber, HighestNumberPlusOneInAnyCase) {
    test::TempDir dir;
    EXPECT_EQ(NextMessageNumber(dir.dir()), 1u);
    dir.write("1.MSG", "x");
    dir.write("17.msg", "x");
    EXPECT_EQ(NextMessageNumber(dir.dir()), 18u);
    dir.write("0099.Msg", "x");
    dir.write("lastread", "x");
    dir.write("abc.MSG", "x"); // not numbers: skipped
    dir.write("40000.MSG.bak", "x");
    dir.write("12a.MSG", "x");
    EXPECT_EQ(NextMessageNumber(dir.dir()), 100u);
    // Numbers past 16 bits are read whole.
    dir.write("4000000000.MSG", "x");
    EXPECT_EQ(NextMessageNumber(dir.dir()), 4000000001u);
    dir.write("4294967295.msg", "x");
    EXPECT_EQ(NextMessageNumber(dir.dir()), std::nullopt);
    EXPECT_EQ(NextMessageNumber(dir.dir() + "missing/"), std::nullopt);
}

class WriteStoredMessageTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    MsgIdSource serials{""};
    std::string netmail = dir.dir() + "netmail/";
    std::string textFile = dir.write("report.txt", "Report line\r\n");

    void SetUp() override { std::filesystem::create_directory(netmail); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(netmail))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(WriteStoredMessageTest, WritesNextNumberAndNeverReplacesAMessage) {
    test::WriteFileBytes(netmail + "5.msg", "someone else's message");
    ScopedClockOverride clock({5, 3, 2026}, {14, 2, 33, 0});
    std::string name;
    ASSERT_EQ(WriteStoredMessage(SampleHeader(), textFile, netmail, "PID", name, 255, serials),
              MAIL_WRITTEN);
    EXPECT_EQ(name, netmail + "6.MSG");
    ASSERT_EQ(WriteStoredMessage(SampleHeader(), textFile, netmail, "PID", name, 255, serials),
              MAIL_WRITTEN);
    EXPECT_EQ(name, netmail + "7.MSG");
    EXPECT_EQ(test::ReadFileBytes(netmail + "5.msg"), "someone else's message");
    EXPECT_EQ(Names(), (std::vector<std::string>{"5.msg", "6.MSG", "7.MSG"})); // no scratch left
    std::string msg = test::ReadFileBytes(netmail + "6.MSG");
    EXPECT_EQ(FieldAt(msg, 144, 20), "05 Mar 26  14:02:33");
    EXPECT_EQ(msg.substr(msg.size() - 13), "Report line\r\n");
    // Every message gets its own serial.
    std::string other = test::ReadFileBytes(netmail + "7.MSG");
    EXPECT_NE(msg.substr(MSG_HEADER_SIZE), other.substr(MSG_HEADER_SIZE));
    EXPECT_EQ(name.size(), (netmail + "7.MSG").size());
    WriteStoredMessage(SampleHeader(), textFile, netmail, "PID", name, 10, serials);
    EXPECT_EQ(name, (netmail + "8.MSG").substr(0, 10));
}

TEST_F(WriteStoredMessageTest, MissingDirectoryOrTextWritesNothing) {
    std::string logPath = dir.file("QV.LOG");
    ASSERT_TRUE(OpenProgramLog(logPath));
    std::string name = "old";
    EXPECT_EQ(WriteStoredMessage(SampleHeader(), textFile, dir.dir() + "nothere/", "PID", name, 255,
                                 serials),
              MAIL_DIR_MISSING);
    EXPECT_EQ(name, "");
    EXPECT_EQ(WriteStoredMessage(SampleHeader(), dir.dir() + "no-such.txt", netmail, "PID", name,
                                 255, serials),
              MAIL_WRITE_FAILED);
    EXPECT_TRUE(Names().empty());
    CloseProgramLog();
    // The missing directory is the caller's to report; the failed write is ours.
    std::string log = test::ReadFileBytes(logPath);
    EXPECT_EQ(log.rfind("! ", 0), 0u) << log;
    EXPECT_NE(log.find("Netmail not written: cannot read"), std::string::npos) << log;
}

// A MSGID lock that cannot be had spoils the message it was wanted for, said
// with the lock file and the reason; the next message tries afresh, so a
// viewer that stays open writes again once the lock can be had.
TEST_F(WriteStoredMessageTest, AMsgidLockThatCannotBeHadFailsThatMessageOnly) {
    std::string logPath = dir.file("QV.LOG");
    ASSERT_TRUE(OpenProgramLog(logPath));
    const std::string state = dir.file("QUORV.MID");
    std::filesystem::create_directory(state + ".LCK");
    MsgIdSource locked(state);
    std::string name;
    EXPECT_EQ(WriteStoredMessage(SampleHeader(), textFile, netmail, "PID", name, 255, locked),
              MAIL_WRITE_FAILED);
    EXPECT_TRUE(Names().empty());
    std::filesystem::remove(state + ".LCK");
    EXPECT_EQ(WriteStoredMessage(SampleHeader(), textFile, netmail, "PID", name, 255, locked),
              MAIL_WRITTEN);
    EXPECT_EQ(Names(), (std::vector<std::string>{"1.MSG"}));
    CloseProgramLog();
    const std::string log = test::ReadFileBytes(logPath);
    EXPECT_NE(log.find("! "), std::string::npos) << log;
    EXPECT_NE(log.find("Netmail not written: the MSGID lock " + state +
                       ".LCK cannot be opened (Is a directory)"),
              std::string::npos)
        << log;
}

TEST_F(WriteStoredMessageTest, WrittenHeaderReadsBack) {
    MsgHeader_T h = SampleHeader();
    h.Flags.KillSent = true;
    std::string name;
    ASSERT_EQ(WriteStoredMessage(h, textFile, netmail, "PID", name, 255, serials), MAIL_WRITTEN);
    MailFlags_T flags;
    ASSERT_TRUE(ReadMsgAttributes(name, flags));
    MailFlags_T expected = h.Flags;
    expected.Immediate = false; // kept as a kludge, not as a bit
    EXPECT_EQ(flags, expected);
    std::string to;
    EXPECT_EQ(ReadMsgToName(to, name), 0);
    EXPECT_EQ(to, "Joe Sysop");
}

// A message or packet takes its name only when that name is free, and only
// complete: an existing file of that name is never replaced.
TEST(PlaceUnderNewName, TakesOnlyAFreeName) {
    test::TempDir dir;
    std::string temp;
    std::error_code ec;
    ASSERT_TRUE(WriteTempFile(dir.dir(), "new content", temp, ec));
    EXPECT_EQ(temp.substr(dir.dir().size(), 2), "QV");
    EXPECT_EQ(temp.substr(temp.size() - 4), ".TMP");
    std::string taken = dir.write("1.MSG", "old content");
    EXPECT_EQ(PlaceUnderNewName(temp, taken, ec), PlaceResult_T::NameTaken);
    EXPECT_EQ(dir.read("1.MSG"), "old content");
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(PlaceUnderNewName(temp, dir.file("2.MSG"), ec), PlaceResult_T::Placed);
    EXPECT_EQ(dir.read("2.MSG"), "new content");
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(WriteTempFile(dir.dir() + "missing/", "x", temp, ec));
    EXPECT_TRUE(ec);
}

// The write-then-name step of both writers: names taken meanwhile are passed
// over, and a file that cannot be placed leaves nothing behind and says why,
// so the caller reports a failure and never a written message.
TEST(WriteUnderFreeName, PassesTakenNamesAndLeavesNothingWhenItFails) {
    test::TempDir dir;
    dir.write("1.MSG", "first");
    dir.write("2.MSG", "second");
    std::vector<uint64_t> asked;
    // A finder that does not look at the directory: the taken names must be
    // found out by the placement itself.
    auto naive = [&](uint64_t from, std::error_code&) -> FreeName_T {
        asked.push_back(from);
        return {dir.file(std::to_string(from) + ".MSG"), from};
    };
    std::string placed;
    std::error_code ec;
    ASSERT_TRUE(WriteUnderFreeName(dir.dir(), "third", 0666, naive, placed, ec));
    EXPECT_EQ(placed, dir.file("3.MSG"));
    EXPECT_EQ(asked, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(dir.read("1.MSG"), "first");
    EXPECT_EQ(dir.read("3.MSG"), "third");

    auto count = [&] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.dir())) {
            (void)e;
            ++n;
        }
        return n;
    };
    // The name lies in a directory that is not there: placing fails.
    auto missing = [&](uint64_t from, std::error_code&) -> FreeName_T {
        return {dir.dir() + "gone/" + std::to_string(from) + ".MSG", from};
    };
    EXPECT_FALSE(WriteUnderFreeName(dir.dir(), "lost", 0666, missing, placed, ec));
    EXPECT_TRUE(ec);
    EXPECT_EQ(placed, "");
    EXPECT_EQ(count(), 3u) << "scratch file left behind";
    // No free name at all.
    auto none = [](uint64_t, std::error_code&) { return FreeName_T{}; };
    EXPECT_FALSE(WriteUnderFreeName(dir.dir(), "lost", 0666, none, placed, ec));
    EXPECT_TRUE(ec);
    EXPECT_EQ(count(), 3u);
    // The directory itself is gone.
    EXPECT_FALSE(WriteUnderFreeName(dir.dir() + "gone/", "lost", 0666, naive, placed, ec));
    EXPECT_TRUE(ec);
}

TEST(ReadMsgHeader, ShortAndMissingFiles) {
    test::TempDir dir;
    MailFlags_T flags;
    flags.Crash = true;
    std::string shortMsg = dir.write("1.MSG", std::string(187, '\xFF'));
    EXPECT_FALSE(ReadMsgAttributes(shortMsg, flags));
    EXPECT_EQ(flags, MailFlags_T{});
    std::string full = std::string(186, '\0') + "\x02\x02";
    EXPECT_TRUE(ReadMsgAttributes(dir.write("2.MSG", full), flags));
    EXPECT_TRUE(flags.Crash);
    EXPECT_TRUE(flags.Hold);
    EXPECT_FALSE(flags.Private);

    std::string to = "x";
    EXPECT_EQ(ReadMsgToName(to, dir.write("3.MSG", std::string(40, 'A'))), 40);
    EXPECT_EQ(to, "");
    EXPECT_EQ(ReadMsgToName(to, dir.write("4.MSG", "")), 0);
    EXPECT_EQ(to, "");
    EXPECT_NE(ReadMsgToName(to, dir.file("none.MSG")), 0);
    EXPECT_EQ(ReadMsgToName(to, dir.write("5.MSG", std::string(36, 'F') + std::string(36, 'T'))),
              0);
    EXPECT_EQ(to, std::string(36, 'T')); // no NUL: all 36
}

} // namespace
} // namespace qv
