// The real programs run as cron runs them (tests/support/cron_process.h:
// no terminal, an environment of its own, every signal at its default, no
// trap): a file-size limit, a reader that went away, two quit signals while
// a log is cut, memory that runs out, a signal before every task got its
// report or index, netmail aimed at the root directory, two runs writing to
// one new text file, and a MSGID state that cannot be written. Each ends
// through the exit procedure and says what failed where cron looks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/cron_sample_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;
using test::UnderSanitizer;

class CronEndsE2E : public test::CronSampleTest {
  protected:
    // The exit procedure ran once: no scratch file of the run, no temporary
    // directory, the end line once in the program log.
    void ExpectExitProcedureRan(const test::CronOutcome& R) {
        for (const auto& E : fs::directory_iterator(Dir.path()))
            EXPECT_NE(E.path().filename().string().rfind("QUORV-", 0), 0u) << E.path();
        EXPECT_FALSE(fs::exists(Dir.file("TEMP/QUORVTMP"))) << R.Out << R.Err;
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
    }
};

// ---- a file-size limit (ulimit -f in the crontab line) ----

TEST_P(CronEndsE2E, AFileSizeLimitFailsTheWriteAndLeavesTheOldFile) {
    const std::string Old(3000, 'o');
    Dir.write("REPORT.TXT", Old);
    test::CronJob Report = Job({"-T:1", "-D:16-12-2026", "-R:T"});
    Report.FileSizeLimit = 4096;
    const test::CronOutcome R = test::RunCronJob(Report, SLOW_MS);
    EXPECT_EQ(R.ExitCode, 2) << Says(R);
    EXPECT_NE(R.Err.find("cannot be written."), std::string::npos) << Says(R);
    EXPECT_EQ(Dir.read("REPORT.TXT"), Old);
    ExpectExitProcedureRan(R);

    // -I: an index that cannot be written is said so; no half index stays.
    ASSERT_EQ(test::RunCronJob(Job({"-I"}), SLOW_MS).ExitCode, 0);
    test::CronJob Reindex = Job({"-I"});
    Reindex.FileSizeLimit = 100;
    const test::CronOutcome I = test::RunCronJob(Reindex, SLOW_MS);
    EXPECT_EQ(I.ExitCode, 2) << Says(I);
    EXPECT_NE(I.Err.find("The index cannot be written"), std::string::npos) << Says(I);
    for (const auto& E : fs::directory_iterator(Dir.path() / "INDEX"))
        EXPECT_EQ(E.path().filename().string().find("qvtmp"), std::string::npos) << E.path();
}

// ---- standard output closed (quorvel -R:T | head -c1) ----

TEST_P(CronEndsE2E, AClosedPipeNeitherKillsTheRunNorLosesTheReport) {
    test::CronJob Report = Job({"-T:1", "-D:16-12-2026", "-R:T"});
    Report.StdoutClosed = true;
    const test::CronOutcome R = test::RunCronJob(Report, SLOW_MS);
    EXPECT_EQ(R.Signal, 0) << Says(R);
    EXPECT_EQ(R.ExitCode, 0) << Says(R);
    EXPECT_NE(Dir.read("REPORT.TXT").find("Call report of"), std::string::npos);
    EXPECT_NE(LogCount("Text file written:"), 0u) << Dir.read("QUORV.LOG");
    ExpectExitProcedureRan(R);

    // The same through a shell pipe and head, its exit code noted.
    test::CronJob Piped = Job({});
    Piped.Argv = {"/bin/sh", "-c", "{ \"$@\"; echo $? >\"$0/RC\"; } | head -c1 >/dev/null",
                  Dir.path().string()};
    for (const std::string& A : Job({"-T:2", "-D:16-12-2026", "-R:T"}).Argv)
        Piped.Argv.push_back(A);
    const test::CronOutcome P = test::RunCronJob(Piped, SLOW_MS);
    EXPECT_EQ(Dir.read("RC"), "0\n") << Says(P);
    EXPECT_NE(Dir.read("REPORT.TXT").find("task 2"), std::string::npos);
}

// ---- two quit signals while a log is cut ----

// The cut holds the quit signals until it is done; the test holds the log's
// lock as a mailer writing a line would, so the cut waits there. TERM and
// HUP arrive together: one request to end, through the exit procedure.
TEST_P(CronEndsE2E, TwoQuitSignalsDuringACutEndThroughTheExitProcedure) {
    const int Log = ::open(Dir.file("LOGS/LINE1.LOG").c_str(), O_RDWR);
    ASSERT_GE(Log, 0);
    ASSERT_NO_FATAL_FAILURE(LockAsTheMailer(Log));
    test::CronProcess Cut(Job({"-K:1,M"}));
    ASSERT_TRUE(Cut.Started());
    ASSERT_TRUE(CutHasBegun());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(Cut.Pid(), SIGTERM), 0);
    ASSERT_EQ(::kill(Cut.Pid(), SIGHUP), 0);
    const test::CronOutcome R = Cut.Wait(SLOW_MS);
    ::close(Log);
    EXPECT_EQ(R.Signal, 0) << Says(R);
    // Held together, they are taken as the system delivers them: HUP first.
    EXPECT_EQ(R.ExitCode, 128 + SIGHUP) << Says(R);
    EXPECT_NE(R.Err.find("The run was ended by signal 1."), std::string::npos) << Says(R);
    ExpectExitProcedureRan(R);
}

// ---- memory that runs out (ulimit -v) ----

// Address-space limits from where the program cannot even be loaded up to
// where it does its work: wherever memory runs out, the run says so on
// standard error and ends with 2 through its exit procedure - never an
// abort that says nothing. (Only the run time's own start, before the
// program's first line, cannot be helped.)
TEST_P(CronEndsE2E, MemoryThatRunsOutIsSaidAndEndsWithTwo) {
    if (UnderSanitizer()) GTEST_SKIP() << "a sanitizer needs more address space than the limits";
    int OutOfMemory = 0, Done = 0;
    for (rlim_t Kb = 4096; Kb <= 65536 && Done < 3; Kb += 128) {
        fs::remove(Dir.file("QUORV.LOG"));
        test::CronJob Report = Job({"-T:1", "-D:16-12-2026", "-R:T"});
        Report.AddressSpaceLimit = Kb * 1024;
        const test::CronOutcome R = test::RunCronJob(Report, SLOW_MS);
        // The loader gives up with 127 before the program exists (its own
        // "out of memory", or a library it could not map).
        const bool Loaded =
            R.Err.find("error while loading shared libraries") == std::string::npos &&
            !(R.ExitCode == 127 && R.Out.empty());
        // Memory the run time takes before the program starts.
        const bool BeforeMain = R.Signal == SIGABRT && R.Out.empty() &&
                                R.Err == "terminate called without an active exception\n";
        if (!Loaded || BeforeMain) continue;
        if (R.ExitCode == 0) {
            ++Done;
            continue;
        }
        ++OutOfMemory;
        EXPECT_EQ(R.ExitCode, 2) << Kb << " KB: " << Says(R);
        // The threaded build reports it as its run-time error 203.
        EXPECT_NE(R.Err.find(Program().Name == "quorvel2" ? "Runtime error 203 at "
                                                          : "Out of memory: the run ends here."),
                  std::string::npos)
            << Kb << " KB: " << Says(R);
        for (const auto& E : fs::directory_iterator(Dir.path()))
            EXPECT_NE(E.path().filename().string().rfind("QUORV-", 0), 0u) << E.path();
        EXPECT_FALSE(fs::exists(Dir.file("TEMP/QUORVTMP"))) << Kb << " KB";
        if (LogCount("started") > 0) {
            EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << Dir.read("QUORV.LOG");
        }
    }
    EXPECT_GT(OutOfMemory, 0) << "no limit let the program start and then run out";
    EXPECT_GT(Done, 0) << "no limit was enough for the report";
}

// ---- a quit signal before every task got its report or index ----

// The first task's log is a FIFO: the run waits in its open until the test
// writes it, so the signal comes before the work is done (however slowly
// the test itself is run). What was not made is named; the run ends with
// 128 + the signal.
class CronSignalE2E : public CronEndsE2E {
  protected:
    test::CronOutcome SignalWhileTaskOneIsRead(const std::vector<std::string>& Args) {
        const std::string Log = Dir.read("LOGS/LINE1.LOG");
        fs::remove(Dir.file("LOGS/LINE1.LOG"));
        EXPECT_EQ(::mkfifo(Dir.file("LOGS/LINE1.LOG").c_str(), 0600), 0);
        test::CronProcess Run(Job(Args));
        if (!Run.Started()) return {};
        EXPECT_TRUE(test::WaitUntil([&] { return test::WaitsInOpen(Run.Pid()); }));
        ::kill(Run.Pid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Read and write: the writer needs no reader to open.
        const int Fifo = ::open(Dir.file("LOGS/LINE1.LOG").c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(Fifo, 0);
        (void)!::write(Fifo, Log.data(), Log.size());
        ::close(Fifo);
        return Run.Wait(SLOW_MS);
    }
};

// Every task either got its report or is named as not made: task 1's may be
// made (the signal was acted on after its read), task 2's is not begun.
TEST_P(CronSignalE2E, ReportsNotMadeAreNamed) {
    const test::CronOutcome R = SignalWhileTaskOneIsRead({"-D:16-12-2026", "-R:T", "-T:A"});
    EXPECT_EQ(R.ExitCode, 128 + SIGTERM) << Says(R);
    const std::string Reports = Dir.read("REPORT.TXT");
    for (const std::string Task : {"1", "2"}) {
        const std::string NotMade = "Task " + Task + ": no report, the run was ended.";
        const bool Made = Reports.find("task " + Task + ", for 16.12.2026") != std::string::npos;
        EXPECT_NE(Made, R.Err.find(NotMade) != std::string::npos) << Says(R);
        EXPECT_NE(Made, LogCount(NotMade) > 0) << Dir.read("QUORV.LOG");
    }
    EXPECT_EQ(Reports.find("task 2, for"), std::string::npos) << "task 2 was not begun";
    ExpectExitProcedureRan(R);
}

TEST_P(CronSignalE2E, IndexesNotRebuiltAreNamedAndNoneIsCalledRebuilt) {
    ASSERT_EQ(test::RunCronJob(Job({"-I"}), SLOW_MS).ExitCode, 0);
    fs::remove(Dir.file("QUORV.LOG"));
    const test::CronOutcome R = SignalWhileTaskOneIsRead({"-I"});
    EXPECT_EQ(R.ExitCode, 128 + SIGTERM) << Says(R);
    const std::string Two = Dir.dir() + "INDEX/LINE2.x02";
    EXPECT_NE(R.Err.find("Task 2: " + Two + " was not rebuilt, the run was ended."),
              std::string::npos)
        << Says(R);
    EXPECT_TRUE(fs::exists(Two)) << "the old index of a task not begun stays";
    const std::string One = Dir.dir() + "INDEX/LINE1.x01";
    if (!fs::exists(One)) {
        EXPECT_NE(R.Err.find("Task 1: " + One + " was deleted and not rebuilt"), std::string::npos)
            << Says(R);
    }
    ExpectExitProcedureRan(R);
}

// ---- mail aimed at the root directory ----

TEST_P(CronEndsE2E, NoMailIsWrittenIntoTheRootHoweverItIsSpelt) {
    fs::create_directory_symlink("/", Dir.path() / "ROOTLINK");
    std::set<std::string> Before;
    for (const auto& E : fs::directory_iterator("/"))
        Before.insert(E.path().string());
    struct Case {
        const char* Keyword;
        std::string Path;
        const char* Option;
    };
    const Case Cases[] = {
        {"NETMAIL", "/.", "-R:N"},
        {"NETMAIL", "//", "-R:N"},
        {"NETMAIL", "/tmp/..", "-R:N"},
        {"NETMAIL", Dir.file("ROOTLINK"), "-R:N"},
        {"NETMAIL", "$ENV:QV_UNSET_VARIABLE$/..", "-R:N"},
        {"PKT_PATH", "/tmp/..", "-R:E"},
        {"PKT_PATH", "/./", "-R:E"},
    };
    const std::string Config = Dir.read("QUORV.CFG");
    for (const Case& C : Cases) {
        Dir.write("QUORV.CFG", Config + "\r\n" + C.Keyword + " " + C.Path + "\r\n");
        const test::CronOutcome R =
            test::RunCronJob(Job({"-T:1", "-D:16-12-2026", C.Option}), SLOW_MS);
        EXPECT_EQ(R.ExitCode, 2) << C.Keyword << " " << C.Path << "\n" << Says(R);
        EXPECT_NE(R.Err, "") << C.Keyword << " " << C.Path;
    }
    for (const auto& E : fs::directory_iterator("/")) {
        EXPECT_TRUE(Before.count(E.path().string())) << E.path() << " was written";
        if (!Before.count(E.path().string())) fs::remove(E.path());
    }
}

// ---- two runs at once writing to one text file not there yet ----

TEST_P(CronEndsE2E, TwoRunsWritingToANewTextFileKeepBothReports) {
    for (int Round = 0; Round < 5; ++Round) {
        fs::remove(Dir.file("REPORT.TXT"));
        test::CronProcess One(Job({"-T:1", "-D:16-12-2026", "-R:T"}));
        test::CronProcess Two(Job({"-T:2", "-D:16-12-2026", "-R:T"}));
        const test::CronOutcome A = One.Wait(SLOW_MS), B = Two.Wait(SLOW_MS);
        EXPECT_EQ(A.ExitCode, 0) << Says(A);
        EXPECT_EQ(B.ExitCode, 0) << Says(B);
        const std::string Text = Dir.read("REPORT.TXT");
        EXPECT_NE(Text.find("task 1, for 16.12.2026"), std::string::npos) << Round;
        EXPECT_NE(Text.find("task 2, for 16.12.2026"), std::string::npos) << Round;
    }
}

// ---- a MSGID state that cannot be written ----

// QUORV.MID cannot be replaced (a directory stands in its place, as a state
// that cannot be written on a full disk): no netmail with a serial the next
// run would hand out again; the run ends with 2 and says why.
TEST_P(CronEndsE2E, AMsgidStateThatCannotBeWrittenFailsTheRun) {
    fs::create_directories(Dir.path() / "QUORV.MID" / "in the way");
    const test::CronOutcome R = test::RunCronJob(Job({"-T:1", "-D:16-12-2026", "-R:N"}), SLOW_MS);
    EXPECT_EQ(R.ExitCode, 2) << Says(R);
    EXPECT_NE(R.Err.find("the MSGID serials cannot be kept in " + Dir.dir() + "QUORV.MID"),
              std::string::npos)
        << Says(R);
    EXPECT_TRUE(fs::is_empty(Dir.path() / "NETMAIL"));
    ExpectExitProcedureRan(R);
}

// ---- each program ignores them itself ----

// The signals a process ignores, from the kernel's view of it.
uint64_t IgnoredSignals(int Pid) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("SigIgn:", 0) == 0) return std::stoull(Line.substr(7), nullptr, 16);
    return 0;
}

// All three programs, started from a shell that ignores nothing, ignore
// SIGPIPE and SIGXFSZ themselves: a write then fails instead of ending them.
TEST(WriteSignalsE2E, EveryProgramIgnoresTheSignalsOfAFailedWriteItself) {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::vector<std::pair<std::string, std::string>> Programs;
    for (const test::ViewerProgram& P : test::ViewerPrograms())
        Programs.emplace_back(P.Name, P.Path);
#ifdef QV_PROGRAM_QV_SETUP
    Programs.emplace_back("qv_setup", QV_PROGRAM_QV_SETUP);
#endif
    const uint64_t Both = (uint64_t{1} << (SIGPIPE - 1)) | (uint64_t{1} << (SIGXFSZ - 1));
    for (const auto& [Name, Path] : Programs) {
        if (Path.empty()) continue;
        test::TempDir Dir;
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        test::TmuxSession S(
            {"sh", "-c", "cd \"$0\" && QUORVEL_HOME=\"$0\" \"$1\" \"$0/QUORV.CFG\"; exec sleep 60",
             Dir.path().string(), Path},
            80, 25);
        ASSERT_TRUE(S.Started());
        int Pid = -1;
        ASSERT_TRUE(test::WaitUntil([&] { return (Pid = S.FindProcess(Name)) > 0; })) << Name;
        EXPECT_EQ(IgnoredSignals(S.PanePid()) & Both, 0u) << "the shell ignores nothing";
        EXPECT_TRUE(test::WaitUntil([&] { return (IgnoredSignals(Pid) & Both) == Both; }))
            << Name << " SigIgn " << std::hex << IgnoredSignals(Pid);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, CronEndsE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);
INSTANTIATE_TEST_SUITE_P(Builds, CronSignalE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
