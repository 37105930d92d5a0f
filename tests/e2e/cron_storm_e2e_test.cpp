// Runs at once in one program directory, as a sysop's crontab meets the open
// viewer: reports with two templates, statistics, netmail, echomail, an index
// rebuild and two overlapping cuts of a log that its mailer keeps writing,
// all started together while the viewer shows the sample day. Each run must
// deliver its own work and say truthfully how it went.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/cut_blank_lines.h"
#include "tests/support/spawn_to_file.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::TmuxSession;

constexpr int ROUNDS = 3;
constexpr int CUT_DAYS = 2;
constexpr int LOG_DAYS = 8;

// A FrontDoor day line for the day Back days before today.
std::string DayLine(int Back) {
    std::time_t T = std::time(nullptr) - static_cast<std::time_t>(Back) * 86400;
    std::tm Tm{};
    localtime_r(&T, &Tm);
    char Buf[64];
    std::strftime(Buf, sizeof Buf, "----------  %a %d %b %y, FrontDoor 2.12.SW\r\n", &Tm);
    return Buf;
}

// A FrontDoor log of the last LOG_DAYS days; Keep is where the days that a cut
// keeps (today and CUT_DAYS before) begin.
std::string MakeCutLog(size_t& Keep) {
    std::string Log;
    for (int Back = LOG_DAYS - 1; Back >= 0; --Back) {
        if (Back == CUT_DAYS) Keep = Log.size();
        Log += DayLine(Back);
        for (int Call = 0; Call < 300; ++Call) {
            char Line[128];
            std::snprintf(
                Line, sizeof Line,
                "  %02d:%02d:%02d  RING\r\n  %02d:%02d:%02d  CONNECT 33600, day %d call %d\r\n"
                "$ %02d:%02d:%02d  Session completed\r\n",
                Call / 13, Call % 60, 1, Call / 13, Call % 60, 9, Back, Call, Call / 13, Call % 60,
                30);
            Log += Line;
        }
    }
    return Log;
}

// The mailer that writes the log being cut: one line at a time, and asleep
// (answering with the wake file) while the cut's sleep file exists.
class MailerStandIn {
  public:
    MailerStandIn(std::string Log, std::string Sleep, std::string Awake)
        : log_(std::move(Log)), sleep_(std::move(Sleep)), awake_(std::move(Awake)),
          thread_([this] { run(); }) {}
    ~MailerStandIn() { Stop(); }
    // Everything written, in order.
    const std::string& Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return written_;
    }

  private:
    void run() {
        for (int N = 0; !stop_; ++N) {
            if (fs::exists(sleep_)) {
                if (!fs::exists(awake_)) close(open(awake_.c_str(), O_WRONLY | O_CREAT, 0644));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            std::string Line =
                "  23:59:59  written by the mailer, line " + std::to_string(N) + "\r\n";
            int Fd = open(log_.c_str(), O_WRONLY | O_APPEND);
            if (Fd >= 0) {
                if (write(Fd, Line.data(), Line.size()) == static_cast<ssize_t>(Line.size()))
                    written_ += Line;
                close(Fd);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    std::string log_, sleep_, awake_, written_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct BatchRun {
    std::string Name;
    std::vector<std::string> Args;
    pid_t Pid = -1;
    int Code = -1;
};

// The byte strings that follow each "\1MSGID: " up to the line's end.
void CollectMsgIds(const std::string& Bytes, std::vector<std::string>& Ids) {
    const std::string Kludge = "\x01MSGID: ";
    for (size_t At = Bytes.find(Kludge); At != std::string::npos; At = Bytes.find(Kludge, At + 1)) {
        size_t End = Bytes.find('\r', At);
        Ids.push_back(Bytes.substr(At, End == std::string::npos ? std::string::npos : End - At));
    }
}

class CronStormE2E : public test::SampleSystemTest {
  protected:
    void SetUp() override {
        SampleSystemTest::SetUp();
        if (IsSkipped()) return;
        for (const char* Sub : {"NETMAIL", "OUTBOUND", "CUT", "TMP"})
            fs::create_directories(Dir.path() / Sub);
        fs::copy_file(fs::path(Program().Path).parent_path() / "QUORV.DAT", Dir.file("QUORV.DAT"));
        Dir.write("ONE.TPL", "@DESC@Storm template one for @REDATE@\r\n"
                             "@INBOUND@one: @SYSTEM,30@\r\n");
        Dir.write("TWO.TPL", "@DESC@Storm template two for @REDATE@\r\n"
                             "@OUTBOUND@two: @SYSTEM,30@\r\n");
        Dir.write("CUT.CFG", "MAILER FD\r\n"
                             "MAILER_LOG " +
                                 Dir.file("CUT/MAILER.LOG") +
                                 "\r\n"
                                 "CUT_AFTER_DAYS 2\r\nCUT_DAYS 2\r\n"
                                 "SUSPEND_MAILER " +
                                 Dir.file("SLEEP.SEM") + "," + Dir.file("AWAKE.SEM") +
                                 ",30\r\n"
                                 "QV_LOG QUORV.LOG\r\n");
    }

    pid_t Start(BatchRun& R, int Round) {
        std::vector<std::string> Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + Dir.path().string(),
                                        "TEMP=" + Dir.file("TMP")};
        std::vector<std::string> Args = {Program().Path};
        Args.insert(Args.end(), R.Args.begin(), R.Args.end());
        return test::SpawnToFile(Args,
                                 Dir.file("run-" + R.Name + "-" + std::to_string(Round) + ".txt"),
                                 test::OutFileMode::Truncate, &Env);
    }
};

TEST_F(CronStormE2E, CronRunsBesideTheOpenViewerEachDeliverTheirOwnWork) {
    TmuxSession Viewer(Command());
    ASSERT_TRUE(Viewer.Started());
    ASSERT_TRUE(Viewer.WaitForText("Bit Bucket BBS")) << Viewer.ScreenText();

    const std::string Cfg = "-C:" + Dir.file("QUORV.CFG");
    const std::string Day = "-D:16-12-2026";
    for (int Round = 0; Round < ROUNDS; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        size_t Keep = 0;
        const std::string Original = MakeCutLog(Keep);
        Dir.write("CUT/MAILER.LOG", Original);
        std::vector<BatchRun> Runs = {
            {"report-one", {Cfg, Day, "-R:T," + Dir.file("ONE.TXT"), "-RT:" + Dir.file("ONE.TPL")}},
            {"report-two", {Cfg, Day, "-R:T," + Dir.file("TWO.TXT"), "-RT:" + Dir.file("TWO.TPL")}},
            {"statistics", {Cfg, Day, "-S7:T," + Dir.file("STAT.TXT")}},
            {"netmail", {Cfg, Day, "-R:N"}},
            {"echomail", {Cfg, Day, "-R:E"}},
            {"index", {Cfg, "-I"}},
            {"cut-a", {"-C:" + Dir.file("CUT.CFG"), "-K:M"}},
            {"cut-b", {"-C:" + Dir.file("CUT.CFG"), "-K:M"}},
        };
        MailerStandIn Mailer(Dir.file("CUT/MAILER.LOG"), Dir.file("SLEEP.SEM"),
                             Dir.file("AWAKE.SEM"));
        for (BatchRun& R : Runs)
            R.Pid = Start(R, Round);
        for (BatchRun& R : Runs) {
            ASSERT_GT(R.Pid, 0) << R.Name;
            int Status = 0;
            waitpid(R.Pid, &Status, 0);
            R.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        const std::string Appended = Mailer.Stop();
        for (const BatchRun& R : Runs)
            EXPECT_EQ(R.Code, 0) << R.Name << ":\n"
                                 << Dir.read("run-" + R.Name + "-" + std::to_string(Round) +
                                             ".txt");

        // The cut removed the old days once, and no line the mailer wrote is
        // lost or doubled.
        // (Blank lines at the front where a collapse left the head's rest.)
        EXPECT_TRUE(test::WithoutBlankFront(Dir.read("CUT/MAILER.LOG")) ==
                    Original.substr(Keep) + Appended)
            << "the log after the cuts is not the kept days followed by the mailer's lines";
    }

    // Each file holds its own kind and its own template's text only.
    const std::string One = Dir.read("ONE.TXT"), Two = Dir.read("TWO.TXT"),
                      Stat = Dir.read("STAT.TXT");
    EXPECT_NE(One.find("Storm template one"), std::string::npos);
    EXPECT_EQ(One.find("Storm template two"), std::string::npos);
    EXPECT_EQ(One.find("Call statistics"), std::string::npos);
    EXPECT_NE(Two.find("Storm template two"), std::string::npos);
    EXPECT_EQ(Two.find("Storm template one"), std::string::npos);
    EXPECT_EQ(Two.find("Call statistics"), std::string::npos);
    EXPECT_NE(Stat.find("Call statistics"), std::string::npos);
    EXPECT_EQ(Stat.find("Storm template"), std::string::npos);

    // Every netmail and packet is whole, and no two messages share a MSGID.
    std::vector<std::string> Ids;
    size_t Messages = 0, Packets = 0;
    for (const auto& E : fs::directory_iterator(Dir.path() / "NETMAIL")) {
        const std::string Bytes = test::ReadFileBytes(E.path().string());
        ++Messages;
        ASSERT_GT(Bytes.size(), 190u) << E.path();
        // A stored message's text runs to the end of its file, last line ended.
        EXPECT_EQ(Bytes.substr(Bytes.size() - 2), "\r\n") << E.path() << " is not whole";
        CollectMsgIds(Bytes, Ids);
    }
    for (const auto& E : fs::directory_iterator(Dir.path() / "OUTBOUND")) {
        const std::string Bytes = test::ReadFileBytes(E.path().string());
        ++Packets;
        ASSERT_GT(Bytes.size(), 60u) << E.path();
        EXPECT_EQ(Bytes.substr(Bytes.size() - 2), std::string(2, '\0'))
            << E.path() << " is not whole";
        CollectMsgIds(Bytes, Ids);
    }
    EXPECT_GE(Messages, static_cast<size_t>(ROUNDS));
    EXPECT_GE(Packets, static_cast<size_t>(ROUNDS));
    EXPECT_EQ(std::set<std::string>(Ids.begin(), Ids.end()).size(), Ids.size())
        << "two messages share a MSGID";
    EXPECT_GE(Ids.size(), Messages + Packets);

    // A real tosser takes every packet, and finds no message twice (it would
    // put a dupe into its bad area).
    if (fs::exists("/usr/bin/crashmail")) {
        const std::string Toss = Dir.file("TOSS") + "/";
        for (const char* Sub : {"inb", "outb", "tmp", "pkt", "netmail", "bad", "area"})
            fs::create_directories(Toss + Sub);
        std::string Prefs = "SYSOP \"Hans Mustermann\"\nLOGFILE \"" + Toss +
                            "crashmail.log\"\nLOGLEVEL 6\nDUPEFILE \"" + Toss +
                            "dupes\" 200\nDUPEMODE BAD\nDEFAULTZONE 2\n";
        for (const char* Key : {"INBOUND inb", "OUTBOUND outb", "TEMPDIR tmp", "CREATEPKTDIR tmp",
                                "PACKETDIR pkt", "STATSFILE stats"}) {
            const std::string_view K(Key);
            const size_t Blank = K.find(' ');
            Prefs += std::string(K.substr(0, Blank)) + " \"" + Toss +
                     std::string(K.substr(Blank + 1)) + "\"\n";
        }
        // The sample's packets go from its address to itself, for its own tosser.
        Prefs += "AKA 2:240/1000.0\n"
                 "NETMAIL \"NETMAIL\" 2:240/1000.0 MSG \"" +
                 Toss + "netmail\"\nAREA \"BAD\" 2:240/1000.0 MSG \"" + Toss +
                 "bad\"\nNODE 2:240/1000.0 \"\" \"\" AUTOADD\n"
                 "AREA \"SYSOP.REPORTS\" 2:240/1000.0 MSG \"" +
                 Toss + "area\"\nEXPORT 2:240/1000.0\n";
        test::WriteFileBytes(Toss + "crashmail.prefs", Prefs);
        for (const auto& E : fs::directory_iterator(Dir.path() / "OUTBOUND"))
            fs::copy_file(E.path(), Toss + "inb/" + E.path().filename().string());
        const test::CommandResult Tossed =
            test::RunCommand({"crashmail", "SETTINGS", Toss + "crashmail.prefs", "TOSS"});
        EXPECT_EQ(Tossed.ExitCode, 0) << Tossed.Output;
        EXPECT_TRUE(fs::is_empty(Toss + "inb")) << "a packet left untossed";
        EXPECT_TRUE(fs::is_empty(Toss + "bad")) << test::ReadFileBytes(Toss + "crashmail.log");
        size_t Imported = 0;
        for ([[maybe_unused]] const auto& E : fs::directory_iterator(Toss + "area"))
            ++Imported;
        EXPECT_GE(Imported, Packets); // its high-water mark may take one file
    }

    // The viewer still shows its day and ends cleanly.
    EXPECT_TRUE(Viewer.WaitForText("Bit Bucket BBS")) << Viewer.ScreenText();
    Viewer.SendKeys({"Escape"});
    std::string Screen;
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAndTerminalRestored(Viewer, 30000, Screen));

    // No run, the viewer included, left a scratch file behind.
    for (const auto& E : fs::directory_iterator(Dir.path())) {
        const std::string Name = E.path().filename().string();
        EXPECT_FALSE(Name.rfind("QUORV", 0) == 0 && Name.size() > 4 &&
                     Name.substr(Name.size() - 4) == ".TMP")
            << Name << " left behind";
    }
}

} // namespace
} // namespace qv
