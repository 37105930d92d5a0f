// What we write is read back by a real tosser, crashmail: packets are tossed
// into its areas, and a netmail directory we wrote is scanned and exported.
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/day_loader.h"
#include "analysis/session.h"
#include "analysis/temp_files.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "output/msg_writer.h"
#include "output/pkt_writer.h"
#include "output/report.h"
#include "tests/output/output_test_util.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::CrLines;
using test::FieldAt;
using test::WordAt;

// Walks PATH entry by entry, as posix_spawnp will later search it. For "/a:/b" pos goes 0, 3, 6,
// and 6 is past the length of 5, so the loop ends. An unset PATH becomes one empty entry and gives
// false.
bool HaveCrashmail() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t pos = 0;
    while (pos <= dirs.size()) {
        size_t end = dirs.find(':', pos);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(pos, end - pos) + "/crashmail";
        // The end > pos test passes over empty entries, which would otherwise turn into a lookup
        // of "/crashmail" in the root directory.
        if (end > pos && access(candidate.c_str(), X_OK) == 0) return true;
        pos = end + 1;
    }
    return false;
}

// Runs crashmail without a shell; its console output goes to Log.
int RunCrashmail(const std::string& prefs, const std::string& command, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout is opened first, because the next action copies that descriptor to
    // stderr. O_APPEND keeps the output of earlier runs when one test tosses twice into the same
    // console file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv wants writable char pointers, so the constant words and the const parameters are copied
    // into local strings that live until the spawn has returned.
    std::string name = "crashmail", settings = "SETTINGS";
    std::string p = prefs, c = command;
    char* argv[] = {name.data(), settings.data(), p.data(), c.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno; nonzero means no
    // child to wait for, hence the early -1.
    int rc = posix_spawnp(&pid, "crashmail", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1 too, so a caller comparing with 0
    // accepts a normal, successful exit and nothing else.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A message as crashmail stored it (*.msg, FTS-0001 header).
struct StoredMsg {
    std::string File, From, To, Subject, Text;
    uint16_t DestNode, OrigNode, OrigNet, DestNet, DestZone, OrigZone, DestPoint, OrigPoint;
};

// Returns the messages in order of their number, whatever order the directory lists them in. Tests
// rely on this when they index the result or join the parts of a split message.
std::vector<StoredMsg> ReadMsgDir(const std::string& dir) {
    std::vector<std::pair<unsigned long, StoredMsg>> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // The size test demands at least one character before the extension. The comparison is
        // case-sensitive, so a file named n.MSG is not picked up.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".msg") continue;
        std::string bytes = test::ReadFileBytes(e.path().string());
        // The header takes 190 bytes and the text begins right after it; a shorter file is passed
        // over before the fixed offsets are read.
        if (bytes.size() < 190) continue;
        StoredMsg m;
        m.File = name;
        m.From = FieldAt(bytes, 0, 36);
        m.To = FieldAt(bytes, 36, 36);
        m.Subject = FieldAt(bytes, 72, 72);
        m.DestNode = WordAt(bytes, 166);
        m.OrigNode = WordAt(bytes, 168);
        m.OrigNet = WordAt(bytes, 172);
        m.DestNet = WordAt(bytes, 174);
        m.DestZone = WordAt(bytes, 176);
        m.OrigZone = WordAt(bytes, 178);
        m.DestPoint = WordAt(bytes, 180);
        m.OrigPoint = WordAt(bytes, 182);
        m.Text = bytes.substr(190);
        // The text ends at the first NUL. Without one, find gives npos and substr keeps
        // everything.
        m.Text = m.Text.substr(0, m.Text.find('\0'));
        // stoul reads the leading digits and stops at the dot, so "10.msg" sorts as 10, after
        // "2.msg"; by name it would come first. A name that starts with no number would throw.
        found.emplace_back(std::stoul(name), std::move(m));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StoredMsg> msgs;
    for (auto& f : found)
        msgs.push_back(std::move(f.second));
    return msgs;
}

// Compares whole lines, where a plain find would also accept a longer line: "FMPT 5" must not be
// satisfied by "FMPT 55".
bool HasLine(const std::string& text, const std::string& line) {
    auto lines = CrLines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Serves as program name and as sender name. The scan test spells it out in the log line it
// expects, so both have to change together.
constexpr const char* kPid = "Quorvel v1.40a6";
// Holds bytes above 0x7F, an empty line and CR LF ends, and the tests look for it in one piece, so
// a change to any of these in transit shows. A hex escape swallows all hex digits that follow, so
// keep a letter from a to f from directly following one.
constexpr const char* kBody = "Calls today: 12\r\nGr\x81\xe1 aus M\x81nchen\r\n\r\nLast line\r\n";

// The system of the peer settings file: our address 2:240/1 receives,
// 2:240/10 is the linked sender; NOROUTE imports netmail to its points.
class CrashmailTest : public ::testing::Test {
  protected:
    // Members are initialised in this order, and those below take their paths from dir, so it has
    // to stay first.
    test::TempDir dir;
    MsgIdSource serials{dir.file("QUORV.MID")};
    std::string sys = dir.dir() + "sys/";
    std::string prefs = sys + "crashmail.prefs";
    std::string textFile = dir.write("report.txt", kBody);

    void SetUp() override {
        // The skip leaves SetUp at once and the test body is not run.
        if (!HaveCrashmail()) GTEST_SKIP() << "crashmail is not installed";
        for (const char* sub : {"inb", "outb", "tmp", "pkt", "netmail", "bad", "areas/test"})
            fs::create_directories(sys + sub);
        std::string settings = test::ReadFileBytes(QV_TEST_DATA_DIR "/crashmail.prefs");
        ASSERT_FALSE(settings.empty());
        // Each round searches from the start again, so the loop ends only because the inserted
        // path does not itself contain the placeholder. The 5 is the placeholder's length.
        for (size_t at; (at = settings.find("@DIR@")) != std::string::npos;)
            settings.replace(at, 5, dir.dir() + "sys");
        test::WriteFileBytes(prefs, settings + "NOROUTE\n");
    }

    // An exit code of 0 is not enough: a packet left in the inbound or moved to the bad area also
    // fails the test. The ASSERT needs a void function and leaves only Toss, so the caller carries
    // on and reports its own mismatches.
    void Toss() {
        ASSERT_EQ(RunCrashmail(prefs, "TOSS", sys + "console.txt"), 0)
            << test::ReadFileBytes(sys + "console.txt");
        EXPECT_TRUE(fs::is_empty(sys + "inb")) << "packet left untossed";
        EXPECT_TRUE(fs::is_empty(sys + "bad")) << test::ReadFileBytes(sys + "crashmail.log");
    }

    std::string Log() const { return test::ReadFileBytes(sys + "crashmail.log"); }

    // Writes M as a packet into crashmail's inbound, tosses it, and gives the
    // messages that arrived in the folder Arrived (below the peer system).
    std::vector<StoredMsg> TossPacket(const PktMessage_T& M, const std::string& Text, Mail_T Kind,
                                      const std::string& Arrived) {
        std::string name;
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. After
        // a failed write the toss still runs, and the caller's message count then fails as well.
        EXPECT_EQ(WritePacket(M, Text, sys + "inb/", kPid, name, 255, Kind, serials), MAIL_WRITTEN);
        Toss();
        return ReadMsgDir(sys + Arrived);
    }
};

// Base message for the packet tests, sent from the linked address to the tosser's own; the netmail
// test changes the names and addresses and clears the area.
PktMessage_T Echomail() {
    PktMessage_T m;
    m.FromName = kPid;
    m.ToName = "All";
    m.Subject = "Daily report of Joe's Box";
    m.FromAddress = "2:240/10";
    m.ToAddress = "2:240/1";
    m.Area = "TEST.AREA";
    m.Origin = "Joe's Box";
    return m;
}

TEST_F(CrashmailTest, EchomailPacketIsTossedIntoItsArea) {
    auto msgs = TossPacket(Echomail(), textFile, Mail_T::EM, "areas/test");
    ASSERT_EQ(msgs.size(), 1u) << Log();
    const StoredMsg& m = msgs[0];
    EXPECT_EQ(m.From, kPid);
    EXPECT_EQ(m.To, "All");
    EXPECT_EQ(m.Subject, "Daily report of Joe's Box");
    EXPECT_NE(m.Text.find(kBody), std::string::npos) << m.Text;
    EXPECT_TRUE(HasLine(m.Text, " * Origin: Joe's Box (2:240/10)")) << m.Text;
    // Only the start of the line is checked, up to the space after the address, since the serial
    // behind it varies.
    EXPECT_NE(m.Text.find("\x01MSGID: 2:240/10 "), std::string::npos);
    EXPECT_TRUE(HasLine(m.Text, std::string("\x01PID: ") + kPid));
    EXPECT_NE(Log().find("from 2:240/10.0"), std::string::npos) << Log();
}

TEST_F(CrashmailTest, LargeEchomailArrivesAsNumberedPartsWithoutDupes) {
    std::string big;
    for (int i = 0; i < 300; ++i)
        big += "Session line " + std::to_string(i) + "\r\n";
    std::string bigFile = dir.write("big.txt", big);
    PktMessage_T m = Echomail();
    // The text has 10*16 + 90*17 + 200*18 = 5290 bytes, so the limit is 1763 + 10 = 1773. Two such
    // parts hold 3546 bytes, too few; three hold 5319. Without the extra 10, three parts would be
    // one byte short.
    m.SplitSize = static_cast<int32_t>(big.size() / 3 + 10);
    auto msgs = TossPacket(m, bigFile, Mail_T::EM, "areas/test");
    ASSERT_EQ(msgs.size(), 3u) << Log();
    std::string joined;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(msgs[i].Subject, "Daily report of Joe's Box [" + std::to_string(i + 1) + "/3]");
        // The text between the kludges and the tear line.
        std::string text = msgs[i].Text;
        // The literal is split because the C of CHRS is a hex digit and would be read as part of
        // the escape. The 15 is the length of the searched text, control byte and CR included, so
        // start is the first byte of the body.
        size_t start = text.find("\x01"
                                 "CHRS: IBMPC 2\r") +
                       15;
        joined += text.substr(start, text.find("---\r\n") - start);
    }
    // Equality of the joined parts shows that no line was lost, repeated, cut or moved between
    // parts.
    EXPECT_EQ(joined, big);
}

TEST_F(CrashmailTest, NetmailPacketWithPointsAndDomainsArrivesWhole) {
    PktMessage_T m = Echomail();
    m.ToName = "Joe Sysop";
    m.Subject = "Netmail report";
    m.FromAddress = "2:240/10.5@fidonet";
    // A point of 12345 does not fit in one byte, so the checks below would notice a point cut to
    // its low byte.
    m.ToAddress = "2:240/1.12345@fidonet";
    m.Area.clear();
    m.Flags.Private = true;
    m.Flags.Local = true;
    auto msgs = TossPacket(m, textFile, Mail_T::NM, "netmail");
    ASSERT_EQ(msgs.size(), 1u) << Log();
    const StoredMsg& got = msgs[0];
    EXPECT_EQ(got.From, kPid);
    EXPECT_EQ(got.To, "Joe Sysop");
    EXPECT_EQ(got.Subject, "Netmail report");
    EXPECT_NE(got.Text.find(kBody), std::string::npos);
    EXPECT_EQ(got.OrigZone, 2);
    EXPECT_EQ(got.OrigNet, 240);
    EXPECT_EQ(got.OrigNode, 10);
    EXPECT_EQ(got.OrigPoint, 5);
    EXPECT_EQ(got.DestZone, 2);
    EXPECT_EQ(got.DestNet, 240);
    EXPECT_EQ(got.DestNode, 1);
    EXPECT_EQ(got.DestPoint, 12345);
    // INTL carries zone, net and node without point or domain; the points travel in the FMPT and
    // TOPT lines checked next.
    EXPECT_TRUE(HasLine(got.Text, "\x01INTL 2:240/1 2:240/10"));
    EXPECT_TRUE(HasLine(got.Text, "\x01"
                                  "FMPT 5"));
    EXPECT_TRUE(HasLine(got.Text, "\x01TOPT 12345"));
}

// Our stored messages are exported by a crashmail that scans our netmail
// directory (system 2:240/10), and the packet it makes arrives at the peer.
TEST_F(CrashmailTest, StoredNetmailIsScannedExportedAndArrives) {
    std::string nm = dir.dir() + "ournetmail/";
    std::string scan = dir.dir() + "scan/";
    for (const char* sub : {"inb", "outb", "tmp", "pkt", "bad"})
        fs::create_directories(scan + sub);
    fs::create_directories(nm);
    std::string scanPrefs = scan + "crashmail.prefs";
    // This system takes our sending address as its AKA and our message directory as its netmail
    // area, so the scan reads exactly the files written below. The route sends every destination
    // to 2:240/1.0, which covers point 7 of that node.
    test::WriteFileBytes(scanPrefs, "SYSOP \"Joe Sysop\"\n"
                                    "LOGFILE \"" +
                                        scan +
                                        "crashmail.log\"\n"
                                        "LOGLEVEL 6\n"
                                        "DEFAULTZONE 2\n"
                                        "INBOUND \"" +
                                        scan +
                                        "inb\"\n"
                                        "OUTBOUND \"" +
                                        scan +
                                        "outb\"\n"
                                        "TEMPDIR \"" +
                                        scan +
                                        "tmp\"\n"
                                        "CREATEPKTDIR \"" +
                                        scan +
                                        "tmp\"\n"
                                        "PACKETDIR \"" +
                                        scan +
                                        "pkt\"\n"
                                        "STATSFILE \"" +
                                        scan +
                                        "stats\"\n"
                                        "AKA 2:240/10.0\n"
                                        "NETMAIL \"NETMAIL\" 2:240/10.0 MSG \"" +
                                        nm +
                                        "\"\n"
                                        "AREA \"BAD\" 2:240/10.0 MSG \"" +
                                        scan +
                                        "bad\"\n"
                                        "NODE 2:240/1.0 \"\" \"\"\n"
                                        "ROUTE \"*:*/*.*\" \"2:240/1.0\" 2:240/10.0\n");
    MsgHeader_T h;
    h.FromName = kPid;
    h.ToName = "Joe Sysop";
    h.Subject = "Netmail report";
    h.FromAddress = "2:240/10.12345@fidonet";
    h.ToAddress = "2:240/1.7";
    h.Flags.Private = true;
    h.Flags.Local = true;
    std::string first, second;
    // crashmail keeps its high-water mark in 1.msg and never exports it.
    ASSERT_EQ(WriteStoredMessage(h, textFile, nm, kPid, first, 255, serials), MAIL_WRITTEN);
    // The same header is written twice so that the second copy gets number 2; that is the one the
    // scan is expected to export.
    ASSERT_EQ(WriteStoredMessage(h, textFile, nm, kPid, second, 255, serials), MAIL_WRITTEN);
    ASSERT_EQ(second, nm + "2.MSG");
    // We name our messages n.MSG on purpose: the names the program makes keep
    // their designed spelling, and the new-mail check and our own numbering
    // find *.MSG in any case. crashmail on Linux lists *.msg in any case too,
    // but then opens each message as "<n>.msg" in lower case, so on a
    // case-sensitive file system it would miss ours. The rename stands in for
    // the case-insensitive file system such a tosser expects; the bytes it
    // reads are exactly the ones we wrote.
    fs::rename(nm + "1.MSG", nm + "1.msg");
    fs::rename(nm + "2.MSG", nm + "2.msg");

    ASSERT_EQ(RunCrashmail(scanPrefs, "SCAN", scan + "console.txt"), 0);
    std::string scanLog = test::ReadFileBytes(scan + "crashmail.log");
    EXPECT_NE(scanLog.find("Exporting message #2 from \"Quorvel v1.40a6\" to \"Joe Sysop\" at "
                           "2:240/1.7"),
              std::string::npos)
        << scanLog;
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(scan + "outb"))
        out.push_back(e.path());
    // Exactly one outbound file shows that message 1 was not exported into a packet of its own,
    // and makes out[0] below well defined.
    ASSERT_EQ(out.size(), 1u) << scanLog;

    // The copy gets a .pkt name in the peer's inbound; Toss then insists that the inbound is
    // empty, so a packet that was not picked up fails here.
    fs::copy_file(out[0], sys + "inb/00000001.pkt");
    Toss();
    auto msgs = ReadMsgDir(sys + "netmail");
    ASSERT_EQ(msgs.size(), 1u) << Log();
    const StoredMsg& got = msgs[0];
    EXPECT_EQ(got.From, kPid);
    EXPECT_EQ(got.To, "Joe Sysop");
    EXPECT_EQ(got.Subject, "Netmail report");
    EXPECT_NE(got.Text.find(kBody), std::string::npos) << got.Text;
    EXPECT_EQ(got.OrigNet, 240);
    EXPECT_EQ(got.OrigNode, 10);
    EXPECT_EQ(got.OrigPoint, 12345);
    EXPECT_EQ(got.DestNode, 1);
    EXPECT_EQ(got.DestPoint, 7);
    EXPECT_TRUE(HasLine(got.Text, "\x01INTL 2:240/1 2:240/10"));
    EXPECT_NE(got.Text.find("\x01MSGID: 2:240/10.12345@fidonet "), std::string::npos);
}

// A report of a day made by the program and posted as a netmail packet and as
// an echomail: crashmail tosses both to where they belong. We post as
// 2:240/10 to the tosser's own address 2:240/1.
TEST_F(CrashmailTest, ReportsPostedAsNetmailAndEchomailArrive) {
    // The clock stands at a later day than ViewDate, so the expected 15.12.1999 in subject and
    // text proves that the report takes the viewed day and not today.
    ScopedClockOverride clock{Date_T{10, 1, 2000}};
    ResetConfigRecords();
    RunEnv.ProgramDir = dir.dir();
    RunEnv.WorkMode = ModeAuto;
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    InitDayLoaderUnit();
    ViewDate = Date_T{15, 12, 1999};
    TaskCfg[1].MailerLog =
        dir.write("FD.LOG", test::ReadFileBytes(QV_TEST_DATA_DIR "/report_day.log"));
    TaskCfg[1].MailerType = MAILER_FD;
    // Entry 0 is the tosser's own address. The origin node 10 expected below can therefore only
    // come from one of the other entries.
    AkaTable[0] = "2:240/1";
    AkaTable[1] = "2:240/10"; // PKT_AKA
    AkaTable[2] = "2:240/10"; // the AKA of zone 2
    AkaCount = 2;
    CfgStrings.PktPath = sys + "inb/";
    CfgStrings.ReportTemplate = dir.write("R.TPL", "@DESC@Report for @FRNAME@ of @REDATE@\n"
                                                   "@INBOUND@@SESTIME@ @SYSTEM@ @IFILES@\n");
    CfgStrings.RepNmSubj = "Report of $DATE$";
    CfgStrings.RepEmSubj = "Daily report";
    CfgStrings.PktArea = "TEST.AREA";
    CfgStrings.PktOrigin = "Joe's Box";
    // Makes the netmail report a packet in PktPath, the peer's inbound, where Toss can find it.
    Options.CreateNmAsPkt = 1;
    ReportTo = {{"Joe Sysop", "2:240/1", ""}};
    OutputEnv_T Env;
    Env.Pid = kPid;

    ASSERT_EQ(ReportForTask(1, Outp_NM, Env), Delivery_T::Delivered);
    // Each report is tossed before the next is posted, so a packet left behind is blamed on the
    // right one.
    Toss();
    auto netmail = ReadMsgDir(sys + "netmail");
    ASSERT_EQ(netmail.size(), 1u) << Log();
    EXPECT_EQ(netmail[0].To, "Joe Sysop");
    EXPECT_EQ(netmail[0].Subject, "Report of 15.12.1999");
    EXPECT_EQ(netmail[0].OrigNode, 10);
    EXPECT_TRUE(HasLine(netmail[0].Text, "Report for Joe of 15.12.1999")) << netmail[0].Text;
    // The system name in the log itself looks like template macros. It must arrive as it stands,
    // which shows that inserted values are not expanded a second time.
    EXPECT_TRUE(HasLine(netmail[0].Text, " 14:02:40 @SYSOP@ $ENV:HOME$ 3")) << netmail[0].Text;

    ASSERT_EQ(ReportForTask(1, Outp_EM, Env), Delivery_T::Delivered);
    Toss();
    auto echo = ReadMsgDir(sys + "areas/test");
    ASSERT_EQ(echo.size(), 1u) << Log();
    EXPECT_EQ(echo[0].To, "All");
    EXPECT_EQ(echo[0].Subject, "Daily report");
    EXPECT_TRUE(HasLine(echo[0].Text, "Report for All of 15.12.1999")) << echo[0].Text;
    EXPECT_TRUE(HasLine(echo[0].Text, " * Origin: Joe's Box (2:240/10)")) << echo[0].Text;

    // Sessions, recipients and settings are globals that outlive the fixture, so they are cleared
    // for the tests that follow in the same process.
    FreeAllSessions();
    ReportTo.clear();
    ResetConfigRecords();
}

} // namespace
} // namespace qv
