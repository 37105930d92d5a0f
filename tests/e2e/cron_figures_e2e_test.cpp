// The figures of a batch run, run as cron runs it (tests/support/
// cron_process.h): an unknown BBS code fails its task as an unknown MAILER
// code does, a day of 20,000 calls is reported and counted whole, a day
// without a recognised call fails only when its lines name other systems,
// one rate is one figure wherever it is written, a received fax is listed
// where it is counted, and a figure past the 64-bit sums is said.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/cron_sample_fixture.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;

class CronFiguresE2E : public test::CronSampleTest {
  protected:
    // A run of the sample system on 16 December 2026.
    test::CronOutcome Run(const std::vector<std::string>& Args) const {
        std::vector<std::string> All{"-D:16-12-2026"};
        All.insert(All.end(), Args.begin(), Args.end());
        return test::RunCronJob(Job(All), SLOW_MS);
    }
    void Fresh() const {
        for (const char* Name : {"QUORV.LOG", "REPORT.TXT", "STATIST.TXT"})
            fs::remove(Dir.path() / Name);
        fs::remove_all(Dir.path() / "NETMAIL");
        fs::create_directories(Dir.path() / "NETMAIL");
    }
    static size_t Count(const std::string& Text, const std::string& What) {
        size_t N = 0;
        for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1))
            ++N;
        return N;
    }
    // Task's block of the statistics text.
    std::string StatBlock(int Task) const {
        const std::string Text = Dir.read("STATIST.TXT");
        const size_t At = Text.find("Task " + std::to_string(Task) + "\r\n");
        if (At == std::string::npos) return {};
        return Text.substr(At, Text.find("\r\n\r\n", At) - At);
    }
};

// ---- an unknown BBS code ----

// The caller handed to the BBS would be a blank "O:" with the mailer's
// seconds: the task is failed as one with an unknown MAILER code is, and a
// task without BBS callers is still reported.
TEST_P(CronFiguresE2E, AnUnknownBbsCodeFailsTheTaskThatNeedsItsLog) {
    const test::CronOutcome Good = Run({"-T:1", "-R:T"});
    ASSERT_EQ(Good.ExitCode, 0) << Says(Good);
    ASSERT_NE(Dir.read("REPORT.TXT").find("O: Hans Mustermann"), std::string::npos);
    Configure("BBS XYZ\r\n");

    struct Case {
        std::vector<std::string> Args;
        const char* Said; // the summary on standard error
    };
    const Case Cases[] = {
        {{"-T:1", "-R:T"}, "Task 1: no report, its BBS log cannot be read."},
        {{"-T:M", "-R:T"}, "The report lacks the callers of a BBS log that could not be read."},
        {{"-S:T"}, "The statistics lack the callers of a BBS log that could not be read."},
    };
    for (const Case& C : Cases) {
        Fresh();
        const test::CronOutcome R = Run(C.Args);
        const std::string What = C.Args.back() + "\n" + Says(R);
        EXPECT_EQ(R.ExitCode, 2) << What;
        EXPECT_NE(R.Err.find("Task 1: unknown BBS code (BBS), its log is not read."),
                  std::string::npos)
            << What;
        EXPECT_NE(R.Err.find(C.Said), std::string::npos) << What;
        EXPECT_EQ(LogLine("Task 1: unknown BBS code").substr(0, 2), "! ") << What;
        EXPECT_EQ(LogLine(C.Said).substr(0, 2), "! ") << What;
        // The task's own report is not made (mixed and statistics are, and
        // fail).
        if (C.Args.front() == "-T:1") {
            EXPECT_FALSE(fs::exists(Dir.path() / "REPORT.TXT")) << What;
        }
    }

    // A day without a BBS caller fails all the same: the code is wrong every
    // day, and a cron job must not pass on the quiet ones.
    Fresh();
    const test::CronOutcome Two = Run({"-T:2", "-R:T"});
    EXPECT_EQ(Two.ExitCode, 2) << Says(Two);
    EXPECT_NE(Two.Err.find("Task 2: no report, its BBS log cannot be read."), std::string::npos)
        << Says(Two);
    EXPECT_FALSE(fs::exists(Dir.path() / "REPORT.TXT"));
}

// ---- a day of more than 16,000 calls ----

// A FrontDoor day of Calls calls, each with its own address and one file.
std::string BusyFrontDoorDay(int Calls) {
    std::string Log = "----------  Wed 16 Dec 26, FrontDoor 2.12.SW\r\n"
                      "  00:00:00  FrontDoor 2.12.SW; begin of day\r\n";
    const auto Time = [](int S) {
        char Text[16];
        std::snprintf(Text, sizeof Text, "%02d:%02d:%02d", S / 3600, S / 60 % 60, S % 60);
        return std::string(Text);
    };
    for (int I = 0; I < Calls; ++I) {
        const int S = 1 + I * 86000 / Calls; // a call every 4.3 seconds
        const std::string N = std::to_string(I + 1);
        Log += "  " + Time(S) + "  RING\r\n";
        Log += "  " + Time(S + 1) + "  CONNECT 33600/ARQ\r\n";
        Log += "+ " + Time(S + 1) + "  Node " + N + ", 2:240/" + N + "\r\n";
        Log += "* " + Time(S + 2) + "  Rcvd " + N + ".PKT; 1000b, 999 CPS\r\n";
        Log += "$ " + Time(S + 3) + "  Session completed\r\n";
    }
    return Log;
}

TEST_P(CronFiguresE2E, ADayOfTwentyThousandCallsIsCountedWhole) {
    Dir.write("LOGS/BUSY.LOG", BusyFrontDoorDay(20000));
    Configure("MAILER_LOG [1] " + Dir.file("LOGS/BUSY.LOG") + "\r\n");

    const test::CronOutcome Text = Run({"-T:1", "-R:T"});
    EXPECT_EQ(Text.ExitCode, 0) << Says(Text);
    const std::string Report = Dir.read("REPORT.TXT");
    EXPECT_NE(Report.find("Inbound calls: 20000 (0 with errors)"), std::string::npos);
    EXPECT_EQ(Count(Report, "Recvd.: "), 20000u);
    EXPECT_NE(Report.find("Node 20000 "), std::string::npos);
    EXPECT_NE(Report.find("Files received: 20000 "), std::string::npos);
    EXPECT_EQ(Text.Err.find("Not enough memory"), std::string::npos) << Says(Text);

    const test::CronOutcome Netmail = Run({"-T:1", "-R:N"});
    EXPECT_EQ(Netmail.ExitCode, 0) << Says(Netmail);
    EXPECT_NE(Dir.read("NETMAIL/1.MSG").find("Inbound calls: 20000 "), std::string::npos);

    const test::CronOutcome Stat = Run({"-T:1", "-S1:T"});
    EXPECT_EQ(Stat.ExitCode, 0) << Says(Stat);
    EXPECT_TRUE(std::regex_search(StatBlock(1), std::regex("Inbound +20000 ")))
        << Dir.read("STATIST.TXT");
    EXPECT_TRUE(std::regex_search(StatBlock(1), std::regex("Received +20000 ")))
        << Dir.read("STATIST.TXT");
    EXPECT_EQ(LogLine("left out"), "") << Dir.read("QUORV.LOG");
}

// ---- a day whose lines gave no call ----

// binkd's log of a busy day, under MAILER BINKD (taken as BINK, BinkleyTerm):
// its lines have BinkleyTerm's dates, but not one call is recognised, while
// they name the nodes called. The code is plainly wrong: the task fails.
TEST_P(CronFiguresE2E, ABinkdDayUnderBinkFailsItsTask) {
    std::string Log;
    for (int I = 0; I < 60; ++I) {
        const std::string At = "16 Dec 1" + std::to_string(I / 10) + ":" + std::to_string(I % 6) +
                               "0:0" + std::to_string(I % 10);
        const std::string Pid = "[" + std::to_string(4000 + I) + "] ";
        const std::string Node = "2:5020/" + std::to_string(100 + I) + "@fidonet";
        Log += "+ " + At + " " + Pid + "call to " + Node + "\r\n";
        Log += "  " + At + " " + Pid + "trying 127.0.0.1 [127.0.0.1]:24554...\r\n";
        Log += "+ " + At + " " + Pid + "outgoing session with 127.0.0.1:24554\r\n";
        Log += "- " + At + " " + Pid + "SYS Node " + std::to_string(I) + "\r\n";
        Log += "+ " + At + " " + Pid + "addr: " + Node + "\r\n";
        Log += "+ " + At + " " + Pid + "done (to " + Node + ", OK, S/R: 0/1 (0/1024 bytes))\r\n";
    }
    Dir.write("LOGS/LINE2.LOG", Log);
    Configure("MAILER [2] BINKD\r\n");

    const test::CronOutcome R = Run({"-T:2", "-R:T"});
    EXPECT_EQ(R.ExitCode, 2) << Says(R);
    EXPECT_NE(R.Err.find("No call of mailer BINK was recognised in the 360 lines of 16.12.2026."),
              std::string::npos)
        << Says(R);
    EXPECT_NE(R.Err.find("Its lines name 2:5020/100: MAILER [2] BINK does not fit this log."),
              std::string::npos)
        << Says(R);
    EXPECT_EQ(LogLine("no call of mailer BINK recognised").substr(0, 2), "! ")
        << Dir.read("QUORV.LOG");
    EXPECT_FALSE(fs::exists(Dir.path() / "REPORT.TXT"));

    Fresh();
    const test::CronOutcome Stat = Run({"-S:T"});
    EXPECT_EQ(Stat.ExitCode, 2) << Says(Stat);
    EXPECT_NE(Stat.Err.find("The statistics lack calls that were not recognised or not read."),
              std::string::npos)
        << Says(Stat);
}

// A FrontDoor day of its start and end lines alone is a quiet day of the
// right mailer: the warning stays one, and the run ends with 0.
TEST_P(CronFiguresE2E, AQuietFrontDoorDayStaysAWarning) {
    std::string Log = Dir.read("LOGS/LINE1.LOG");
    const size_t Day = Log.find("----------  Wed 16 Dec 26");
    ASSERT_NE(Day, std::string::npos);
    Log = Log.substr(0, Day) + "----------  Wed 16 Dec 26, FrontDoor 2.12.SW\r\n"
                               "  00:00:05  FrontDoor 2.12.SW; begin of day\r\n"
                               "  12:00:00  Rescanning the outbound of 2:240/1000.0@fidonet\r\n"
                               "  23:59:58  FrontDoor 2.12.SW; end of day\r\n";
    // The system's own address (an AKA line) in a line is no other system.
    Dir.write("LOGS/LINE1.LOG", Log);

    for (const char* Args : {"-R:T", "-S:T"}) {
        Fresh();
        const test::CronOutcome R = Run({"-T:1", Args});
        EXPECT_EQ(R.ExitCode, 0) << Args << Says(R);
        EXPECT_NE(R.Err.find("No call of mailer FD was recognised in the 4 lines of 16.12.2026."),
                  std::string::npos)
            << Args << Says(R);
        EXPECT_EQ(LogLine("no call of mailer FD recognised").substr(0, 2), ": ")
            << Args << Dir.read("QUORV.LOG");
    }
    EXPECT_NE(Dir.read("STATIST.TXT").find("16.12.2026"), std::string::npos);
}

// ---- one figure for one rate; the fax where it is counted ----

TEST_P(CronFiguresE2E, ReportAndStatisticsShowOneFigureForOneRate) {
    ASSERT_EQ(Run({"-T:2", "-R:T"}).ExitCode, 0);
    ASSERT_EQ(Run({"-S:T"}).ExitCode, 0);
    // The rate of task 2's received files, in the report and in its block of
    // the statistics: cut alike, never rounded in one and cut in the other.
    std::smatch Report;
    const std::string Text = Dir.read("REPORT.TXT");
    ASSERT_TRUE(
        std::regex_search(Text, Report, std::regex("Files received: 2 \\(\\d+ KB, (\\d+) cps")))
        << Text;
    std::smatch Stat;
    const std::string Block = StatBlock(2);
    ASSERT_TRUE(std::regex_search(Block, Stat, std::regex("Received +2 +\\d+ +(\\d+)"))) << Block;
    EXPECT_EQ(Report[1].str(), Stat[1].str());

    // The fax of task 1 counts as a received file: the report lists it.
    ASSERT_EQ(Run({"-T:1", "-R:T"}).ExitCode, 0);
    const std::string One = Dir.read("REPORT.TXT").substr(Text.size());
    ASSERT_NE(One.find("Files received: 4 "), std::string::npos) << One;
    EXPECT_EQ(Count(One, "Recvd.: "), 4u) << One;
    EXPECT_NE(One.find("Recvd.: FAX/FAX00001.FAX"), std::string::npos) << One;
}

// ---- figures past the 64-bit sums ----

// A fabricated log: a file of 9e18 bytes twice (the day's sum passes 2^63)
// at a rate past 2^32 - 1. The rate is written whole; the held sum is said.
TEST_P(CronFiguresE2E, AFigurePastItsLimitIsWrittenWholeOrSaid) {
    std::string Log = Dir.read("LOGS/LINE1.LOG");
    const size_t At = Log.rfind("* 09:11:02  Rcvd 0000FFFE.MO0; 12800b, 2840 CPS");
    ASSERT_NE(At, std::string::npos);
    Log.insert(At, "* 09:11:01  Rcvd HUGE1.PKT; 9000000000000000000b, 8589934592000 CPS\r\n"
                   "* 09:11:01  Rcvd HUGE2.PKT; 9000000000000000000b, 8589934592000 CPS\r\n");
    Dir.write("LOGS/LINE1.LOG", Log);

    const test::CronOutcome R = Run({"-T:1", "-R:T"});
    EXPECT_EQ(R.ExitCode, 0) << Says(R);
    const std::string Report = Dir.read("REPORT.TXT");
    EXPECT_NE(Report.find("9000000000000000000b 8589934592000 cps"), std::string::npos) << Report;
    EXPECT_NE(R.Err.find("sums of the log pass 2^63"), std::string::npos) << Says(R);
    EXPECT_EQ(LogLine("sums of the log pass 2^63").substr(0, 2), "! ") << Dir.read("QUORV.LOG");
}

INSTANTIATE_TEST_SUITE_P(Builds, CronFiguresE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
