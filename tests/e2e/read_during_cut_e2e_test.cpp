// Reports and statistics started while a cut moves the kept days of their log
// to its front: they wait for the cut and read the cut log whole, so their
// figures are those of the uncut log for the days the cut keeps. The test
// takes the log's lock as the cut does and moves the kept days itself, half
// before the readers start and the rest while they wait, so the readers meet
// a half-moved log every time.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/unique_fd.h"
#include "tests/e2e/viewer_fixture.h"
#include "tests/support/cut_blank_lines.h"
#include "tests/support/spawn_to_file.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr int LOG_DAYS = 12;
constexpr int KEPT_BACK = 6; // today and the six days before are kept
constexpr int CALLS_A_DAY = 120;

// Whether another holds the exclusive flock of Path now.
bool HeldExclusive(const std::string& Path) {
    UniqueFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!Fd.Valid() || ::flock(Fd.Get(), LOCK_SH | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

// A FrontDoor date line for the day Back days before today.
std::string DayLine(int Back) {
    std::time_t T = std::time(nullptr) - static_cast<std::time_t>(Back) * 86400;
    std::tm Tm{};
    localtime_r(&T, &Tm);
    char Buf[64];
    std::strftime(Buf, sizeof Buf, "----------  %a %d %b %y, FrontDoor 2.12.SW\r\n", &Tm);
    return Buf;
}

// The log of the last LOG_DAYS days, inbound calls named after their day and
// number; Keep is where the kept days begin.
std::string MakeLog(size_t& Keep, int Calls = CALLS_A_DAY) {
    std::string Log;
    for (int Back = LOG_DAYS - 1; Back >= 0; --Back) {
        if (Back == KEPT_BACK) Keep = Log.size();
        Log += DayLine(Back);
        for (int Call = 0; Call < Calls; ++Call) {
            char Line[256];
            const int H = Call * 24 / Calls, M = Call % 60;
            std::snprintf(Line, sizeof Line,
                          "  %02d:%02d:01  RING\r\n  %02d:%02d:05  CONNECT 33600\r\n"
                          "+ %02d:%02d:09  Box %d-%d, 2:240/%d\r\n"
                          "$ %02d:%02d:40  End of session\r\n",
                          H, M, H, M, H, M, Back, Call, Call + 1, H, M);
            Log += Line;
        }
    }
    return Log;
}

class ReadDuringCutE2E : public test::ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(Dir.path() / "TMP");
        const fs::path Dat = fs::path(Program().Path).parent_path() / "QUORV.DAT";
        if (fs::exists(Dat)) fs::copy_file(Dat, Dir.file("QUORV.DAT"));
        Dir.write("REP.TPL", "@DESC@Report of @REDATE@\r\n@INBOUND@in @SYSTEM,30@ @SESTIME@\r\n");
        Dir.write("STAT.TPL",
                  "@DESC@Statistics of @STATDATE@\r\n@DATA@in @COUNT_I@ out @COUNT_O@\r\n");
        Dir.write("QV.CFG", "MAILER FD\r\nMAILER_LOG " + Dir.file("MAILER.LOG") +
                                "\r\nUSE_INDEX\r\nQV_LOG QUORV.LOG\r\n");
    }

    // Starts the program with Args; its output goes to OUT-<Name>.TXT.
    pid_t Start(const std::string& Name, const std::vector<std::string>& Args,
                const std::string& Config = "QV.CFG") {
        std::vector<std::string> Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + Dir.path().string(),
                                        "TEMP=" + Dir.file("TMP")};
        std::vector<std::string> All = {Program().Path, "-C:" + Dir.file(Config)};
        All.insert(All.end(), Args.begin(), Args.end());
        return test::SpawnToFile(All, Dir.file("OUT-" + Name + ".TXT"), test::OutFileMode::Truncate,
                                 &Env);
    }
    // The run's exit code; -1 when it did not end in time (it is killed).
    static int Wait(pid_t Pid) {
        int Status = 0;
        if (!test::WaitUntil([&] { return waitpid(Pid, &Status, WNOHANG) == Pid; })) {
            ::kill(Pid, SIGKILL);
            waitpid(Pid, &Status, 0);
            return -1;
        }
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    }
    static bool StillRunning(pid_t Pid) {
        int Status = 0;
        return waitpid(Pid, &Status, WNOHANG) == 0;
    }
    std::vector<std::string> Report(const std::string& Out) const {
        return {"-R:T," + Dir.file(Out), "-RT:" + Dir.file("REP.TPL")};
    }
    std::vector<std::string> Statistics(const std::string& Out) const {
        return {"-S7:T," + Dir.file(Out), "-ST:" + Dir.file("STAT.TPL")};
    }
    // Runs the report and the statistics one after the other.
    void Both(const std::string& Suffix) {
        ASSERT_EQ(Wait(Start("rep" + Suffix, Report("REP" + Suffix + ".TXT"))), 0)
            << Dir.read("OUT-rep" + Suffix + ".TXT");
        ASSERT_EQ(Wait(Start("stat" + Suffix, Statistics("STAT" + Suffix + ".TXT"))), 0)
            << Dir.read("OUT-stat" + Suffix + ".TXT");
    }
};

TEST_F(ReadDuringCutE2E, ReportAndStatisticsStartedDuringACutReadTheCutLogWhole) {
    size_t Keep = 0;
    const std::string Log = MakeLog(Keep);
    const std::string Kept = Log.substr(Keep);
    ASSERT_GT(Kept.size(), Keep) << "the kept part overwrites what it is moved over";
    Dir.write("MAILER.LOG", Log);
    // The figures of the uncut log (twice: the second run reads through the
    // index the first one wrote, as every run after it does).
    ASSERT_NO_FATAL_FAILURE(Both("0"));
    ASSERT_NO_FATAL_FAILURE(Both("1"));
    const std::string Rep = Dir.read("REP1.TXT"), Stat = Dir.read("STAT1.TXT");
    ASSERT_EQ(Rep, Dir.read("REP0.TXT"));
    ASSERT_EQ(Stat, Dir.read("STAT0.TXT"));
    ASSERT_NE(Rep.find("in Box 0-119"), std::string::npos) << Rep;
    ASSERT_NE(Stat.find("in " + std::to_string(7 * CALLS_A_DAY) + " out 0"), std::string::npos)
        << Stat;

    // The cut: the log's lock, as the cut holds it, and half the kept days
    // moved to the front.
    UniqueFd Fd(::open(Dir.file("MAILER.LOG").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(Fd.Valid());
    ASSERT_EQ(::flock(Fd.Get(), LOCK_EX), 0);
    const size_t Half = Kept.size() / 2;
    ASSERT_EQ(::pwrite(Fd.Get(), Kept.data(), Half, 0), ssize_t(Half));

    // What a reader that does not wait sees: a copy of the half-moved log
    // gives other figures.
    fs::copy_file(Dir.file("MAILER.LOG"), Dir.file("HALF.LOG"));
    {
        const std::string Cfg = Dir.read("QV.CFG");
        Dir.write("QV.CFG", "MAILER FD\r\nMAILER_LOG " + Dir.file("HALF.LOG") +
                                "\r\nUSE_INDEX\r\nQV_LOG QUORV.LOG\r\n");
        ASSERT_NO_FATAL_FAILURE(Both("H"));
        Dir.write("QV.CFG", Cfg);
        EXPECT_NE(Dir.read("STATH.TXT"), Stat) << "the half-moved log gives the uncut figures";
    }

    const pid_t RepPid = Start("rep2", Report("REP2.TXT"));
    const pid_t StatPid = Start("stat2", Statistics("STAT2.TXT"));
    ASSERT_GT(RepPid, 0);
    ASSERT_GT(StatPid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(StillRunning(RepPid)) << "the report did not wait for the cut";
    EXPECT_TRUE(StillRunning(StatPid)) << "the statistics did not wait for the cut";

    // The rest of the move and the cut-off, then the lock let go.
    ASSERT_EQ(::pwrite(Fd.Get(), Kept.data() + Half, Kept.size() - Half, off_t(Half)),
              ssize_t(Kept.size() - Half));
    ASSERT_EQ(::ftruncate(Fd.Get(), off_t(Kept.size())), 0);
    Fd.Close();

    EXPECT_EQ(Wait(RepPid), 0) << Dir.read("OUT-rep2.TXT");
    EXPECT_EQ(Wait(StatPid), 0) << Dir.read("OUT-stat2.TXT");
    EXPECT_EQ(Dir.read("REP2.TXT"), Rep);
    EXPECT_EQ(Dir.read("STAT2.TXT"), Stat);
    // And every run after the cut, through the index the cut left behind.
    ASSERT_NO_FATAL_FAILURE(Both("3"));
    EXPECT_EQ(Dir.read("REP3.TXT"), Rep);
    EXPECT_EQ(Dir.read("STAT3.TXT"), Stat);
}

// A run waiting for a cut ends on a quit signal, with 128 + the signal, and
// writes no figures.
TEST_F(ReadDuringCutE2E, QuitSignalEndsTheWaitForACut) {
    size_t Keep = 0;
    Dir.write("MAILER.LOG", MakeLog(Keep));
    UniqueFd Fd(::open(Dir.file("MAILER.LOG").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(Fd.Valid());
    ASSERT_EQ(::flock(Fd.Get(), LOCK_EX), 0);
    const pid_t Pid = Start("stat", Statistics("STAT.TXT"));
    ASSERT_GT(Pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(StillRunning(Pid));
    const auto Sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(Pid, SIGTERM), 0);
    EXPECT_EQ(Wait(Pid), 128 + SIGTERM) << Dir.read("OUT-stat.TXT");
    EXPECT_LT(std::chrono::steady_clock::now() - Sent, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(Dir.file("STAT.TXT")) &&
                 Dir.read("STAT.TXT").find("in ") != std::string::npos)
        << Dir.read("STAT.TXT");
}

// One run that reports, makes statistics and then cuts the log it read: it
// lets the log's lock go after its reads, so its cut does not wait for it.
TEST_F(ReadDuringCutE2E, RunThatReadsThenCutsDoesNotWaitForItself) {
    size_t Keep = 0;
    const std::string Log = MakeLog(Keep);
    Dir.write("MAILER.LOG", Log);
    Dir.write("QV.CFG", Dir.read("QV.CFG") + "CUT_AFTER_DAYS " + std::to_string(KEPT_BACK) +
                            "\r\nCUT_DAYS " + std::to_string(KEPT_BACK) + "\r\n");
    const auto Start = std::chrono::steady_clock::now();
    std::vector<std::string> Args = Report("REP.TXT");
    for (const std::string& A : Statistics("STAT.TXT"))
        Args.push_back(A);
    Args.push_back("-K:M");
    const pid_t Pid = this->Start("all", Args);
    ASSERT_GT(Pid, 0);
    EXPECT_EQ(Wait(Pid), 0) << Dir.read("OUT-all.TXT");
    // A run that waited for its own lock would wait until the lock's time
    // limit (minutes); a busy machine or a sanitizer build takes seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(60))
        << Dir.read("OUT-all.TXT");
    const std::string Out = Dir.read("OUT-all.TXT");
    EXPECT_EQ(Out.find("locked by another program"), std::string::npos) << Out;
    EXPECT_EQ(test::WithoutBlankFront(Dir.read("MAILER.LOG")), Log.substr(Keep)) << Out;
    EXPECT_NE(Dir.read("STAT.TXT").find("in " + std::to_string(7 * CALLS_A_DAY) + " out 0"),
              std::string::npos);
}

// The same beside the program's own cut: a -K that moves megabytes of kept
// days, and a report and statistics started as soon as it holds the log; all
// three end well, the log is its kept days and the figures are the uncut
// log's. The move is quick, so a reader that did not wait would mostly read
// before or after it: the half-moved log above is what shows that one up.
TEST_F(ReadDuringCutE2E, StatisticsBesideARealCutGiveTheUncutFigures) {
    constexpr int CALLS = 6000;
    size_t Keep = 0;
    const std::string Log = MakeLog(Keep, CALLS);
    Dir.write("MAILER.LOG", Log);
    ASSERT_NO_FATAL_FAILURE(Both("0"));
    const std::string Rep = Dir.read("REP0.TXT"), Stat = Dir.read("STAT0.TXT");
    ASSERT_NE(Stat.find("in " + std::to_string(7 * CALLS) + " out 0"), std::string::npos) << Stat;
    Dir.write("CUT.CFG", Dir.read("QV.CFG") + "CUT_AFTER_DAYS " + std::to_string(KEPT_BACK) +
                             "\r\nCUT_DAYS " + std::to_string(KEPT_BACK) + "\r\n");
    const pid_t Cut = Start("cut", {"-K:M"}, "CUT.CFG");
    ASSERT_GT(Cut, 0);
    // As soon as the cut holds the log (or has ended).
    bool Seen = false;
    int CutStatus = 0;
    bool CutEnded = false;
    test::WaitUntil([&] {
        Seen = HeldExclusive(Dir.file("MAILER.LOG"));
        CutEnded = !Seen && waitpid(Cut, &CutStatus, WNOHANG) == Cut;
        return Seen || CutEnded;
    });
    const pid_t RepPid = Start("rep2", Report("REP2.TXT"));
    const pid_t StatPid = Start("stat2", Statistics("STAT2.TXT"));
    EXPECT_EQ(Wait(RepPid), 0) << Dir.read("OUT-rep2.TXT");
    EXPECT_EQ(Wait(StatPid), 0) << Dir.read("OUT-stat2.TXT");
    if (!CutEnded) {
        EXPECT_EQ(Wait(Cut), 0) << Dir.read("OUT-cut.TXT");
    }
    // Less a block's blank lines at the front where the head was collapsed.
    const std::string After = test::WithoutBlankFront(Dir.read("MAILER.LOG"));
    EXPECT_EQ(After.size(), Log.size() - Keep) << Dir.read("OUT-cut.TXT");
    EXPECT_TRUE(After == Log.substr(Keep)) << "the log is not its kept days";
    EXPECT_EQ(Dir.read("REP2.TXT"), Rep);
    EXPECT_EQ(Dir.read("STAT2.TXT"), Stat);
    RecordProperty("readers_started_during_the_cut", Seen ? "yes" : "no");
}

} // namespace
} // namespace qv
