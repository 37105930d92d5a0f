// The real programs run as cron runs them (tests/support/cron_process.h),
// meeting what the first round of cron tests left out: a second quit signal
// while the first is acted on, standard files that are closed at the start,
// and a MSGID lock that cannot be had by many runs at once. Each run ends
// through its exit procedure once and says what it did not do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/cron_sample_fixture.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::SLOW_MS;

class CronSecondSignalE2E : public test::CronSampleTest {
  protected:
    // Nothing of the run is left: no scratch file, no temporary file of a
    // state, index or message being written, no temporary directory.
    void ExpectNothingLeft(const std::string& What) {
        for (const fs::path& Where : {Dir.path(), Dir.path() / "INDEX", Dir.path() / "NETMAIL"}) {
            std::error_code Ec;
            for (const auto& E : fs::directory_iterator(Where, Ec)) {
                const std::string Name = E.path().filename().string();
                EXPECT_NE(Name.rfind("QUORV-", 0), 0u) << What << ": " << E.path();
                EXPECT_EQ(Name.find("qvtmp"), std::string::npos) << What << ": " << E.path();
            }
        }
        EXPECT_FALSE(fs::exists(Dir.file("TEMP/QUORVTMP"))) << What;
    }
    void ExpectEndedOnce(const test::CronOutcome& R, const std::string& What) {
        EXPECT_EQ(R.Signal, 0) << What << "\n" << Says(R);
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << What << "\n"
                                                                 << Dir.read("QUORV.LOG");
        ExpectNothingLeft(What);
    }

    // The first task's log is a FIFO that nobody writes: the run waits in
    // its open of it, as on a lost network file system, and both signals
    // come while it waits, GapMs apart (0: at once). Should the open wait on
    // after them, a writer comes 200 ms later and lets it go on.
    test::CronOutcome TwoSignalsWhileTaskOneIsOpened(const std::vector<std::string>& Args,
                                                     int GapMs) {
        const std::string Log = Dir.read("LOGS/LINE1.LOG");
        const std::string Fifo = Dir.file("LOGS/LINE1.LOG");
        fs::remove(Fifo);
        EXPECT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
        test::CronProcess Run(Job(Args));
        if (!Run.Started()) return {};
        EXPECT_TRUE(test::WaitUntil([&] { return test::WaitsInOpen(Run.Pid()); }));
        ::kill(Run.Pid(), SIGTERM);
        if (GapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(GapMs));
        ::kill(Run.Pid(), SIGHUP);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Read and write: no wait for a reader.
        const int Writer = ::open(Fifo.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(Writer, 0);
        (void)!::write(Writer, Log.data(), Log.size());
        ::close(Writer);
        const test::CronOutcome R = Run.Wait(SLOW_MS);
        fs::remove(Fifo);
        Dir.write("LOGS/LINE1.LOG", Log);
        return R;
    }
    // Held together, the system delivers the lower number first. Under
    // ThreadSanitizer a signal waits until the thread it lands on reaches a
    // call the sanitizer watches, so two signals 50 ms apart may come
    // together as well.
    static bool EndedByOneOfThem(const test::CronOutcome& R, int GapMs) {
#if defined(__SANITIZE_THREAD__)
        constexpr bool THREAD_SANITIZER = true;
#else
        constexpr bool THREAD_SANITIZER = false;
#endif
        const bool MayComeTogether = GapMs == 0 || THREAD_SANITIZER;
        return R.ExitCode == 128 + SIGTERM || (MayComeTogether && R.ExitCode == 128 + SIGHUP);
    }
};

// TERM and HUP at once and 50 ms apart while a log is opened: the run ends once
// through its exit procedure, with the code of the signal it took first, and
// names every report, statistics and index it did not make.
TEST_P(CronSecondSignalE2E, ASecondSignalEndsTheRunAsTheFirstDoes) {
    for (const int GapMs : {0, 50}) {
        const std::string Gap = GapMs == 0 ? "at once" : "50 ms apart";
        {
            fs::remove(Dir.file("QUORV.LOG"));
            fs::remove(Dir.file("REPORT.TXT"));
            const test::CronOutcome R =
                TwoSignalsWhileTaskOneIsOpened({"-D:16-12-2026", "-R:T", "-T:A"}, GapMs);
            EXPECT_TRUE(EndedByOneOfThem(R, GapMs)) << "-R, " << Gap << "\n" << Says(R);
            ExpectEndedOnce(R, "-R, " + Gap);
            // Task 1's open was broken off (its log then reads as unreadable,
            // or the run ends there), task 2's report not begun: neither is
            // made, each is named.
            const std::string Reports = Dir.read("REPORT.TXT");
            for (const std::string Task : {"1", "2"}) {
                EXPECT_EQ(Reports.find("task " + Task + ", for"), std::string::npos) << Reports;
                EXPECT_NE(R.Err.find("Task " + Task + ": no report"), std::string::npos) << Says(R);
            }
            EXPECT_NE(R.Err.find("Task 2: no report, the run was ended."), std::string::npos)
                << Says(R);
        }
        {
            fs::remove(Dir.file("QUORV.LOG"));
            const test::CronOutcome R =
                TwoSignalsWhileTaskOneIsOpened({"-D:16-12-2026", "-S:T"}, GapMs);
            EXPECT_TRUE(EndedByOneOfThem(R, GapMs)) << "-S, " << Gap << "\n" << Says(R);
            ExpectEndedOnce(R, "-S, " + Gap);
            const bool Made = fs::exists(Dir.file("STATIST.TXT"));
            const bool Named =
                R.Err.find("The daily statistics were not finished: the run was ended.") !=
                std::string::npos;
            EXPECT_NE(Made, Named) << Gap << "\n" << Says(R);
            EXPECT_EQ(Named, LogCount("The daily statistics were not finished") == 1)
                << Dir.read("QUORV.LOG");
            fs::remove(Dir.file("STATIST.TXT"));
        }
        {
            ASSERT_EQ(test::RunCronJob(Job({"-I"}), SLOW_MS).ExitCode, 0);
            fs::remove(Dir.file("QUORV.LOG"));
            const test::CronOutcome R = TwoSignalsWhileTaskOneIsOpened({"-I"}, GapMs);
            EXPECT_TRUE(EndedByOneOfThem(R, GapMs)) << "-I, " << Gap << "\n" << Says(R);
            ExpectEndedOnce(R, "-I, " + Gap);
            const std::string Two = Dir.dir() + "INDEX/LINE2.x02";
            EXPECT_NE(R.Err.find("Task 2: " + Two + " was not rebuilt, the run was ended."),
                      std::string::npos)
                << Says(R);
            const std::string One = Dir.dir() + "INDEX/LINE1.x01";
            if (!fs::exists(One)) {
                EXPECT_NE(R.Err.find("Task 1: " + One + " was deleted and not rebuilt"),
                          std::string::npos)
                    << Says(R);
            }
        }
    }
}

// Whether the process catches SIGTERM, from the kernel's view of it.
bool CatchesTerm(pid_t Pid) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(Line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
}

// TERM and HUP at once at every moment of short runs that write netmail (the
// MSGID state, the message) and indexes: never a run killed outright, never
// a temporary file left, the end line always once.
TEST_P(CronSecondSignalE2E, TwoSignalsAtAnyMomentLeaveNothingHalfDone) {
    int Ended = 0;
    for (int DelayMs = 0; DelayMs <= 60; DelayMs += 12) {
        for (const char* Option : {"-R:N", "-I"}) {
            fs::remove(Dir.file("QUORV.LOG"));
            test::CronProcess Run(Job({"-D:16-12-2026", "-T:A", Option}));
            ASSERT_TRUE(Run.Started());
            // From the moment the program catches them (before, a signal
            // ends a process that is not yet the program). Looked for closely:
            // a run of the sample is over in a few milliseconds.
            const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!CatchesTerm(Run.Pid()) && std::chrono::steady_clock::now() < Until)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            ASSERT_TRUE(CatchesTerm(Run.Pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(DelayMs));
            ::kill(Run.Pid(), SIGTERM);
            ::kill(Run.Pid(), SIGHUP);
            const test::CronOutcome R = Run.Wait(SLOW_MS);
            const std::string What =
                std::string(Option) + " after " + std::to_string(DelayMs) + " ms";
            // A run done before the signals came ends with 0.
            EXPECT_TRUE(R.ExitCode == 0 || R.ExitCode == 128 + SIGHUP ||
                        R.ExitCode == 128 + SIGTERM)
                << What << "\n"
                << Says(R);
            if (R.ExitCode > 128) ++Ended;
            ExpectEndedOnce(R, What);
        }
    }
    EXPECT_GT(Ended, 0) << "no run was ended by the signals";
}

// TERM and HUP while a cut waits for a log that its mailer holds: the run
// ends once, and names each mailer log it left uncut. The cut under way is
// finished first (it holds the signals, so both come together); the log it
// never reached is named.
TEST_P(CronSecondSignalE2E, ACutEndedBySignalsNamesTheLogsLeftUncut) {
    const std::string Before[] = {Dir.read("LOGS/LINE1.LOG"), Dir.read("LOGS/LINE2.LOG")};
    const int Log = ::open(Dir.file("LOGS/LINE1.LOG").c_str(), O_RDWR);
    ASSERT_GE(Log, 0);
    ASSERT_NO_FATAL_FAILURE(LockAsTheMailer(Log));
    test::CronProcess Cut(Job({"-K:1,M"}));
    ASSERT_TRUE(Cut.Started());
    ASSERT_TRUE(CutHasBegun());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(Cut.Pid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(Cut.Pid(), SIGHUP);
    const test::CronOutcome R = Cut.Wait(SLOW_MS);
    ::close(Log);
    EXPECT_TRUE(R.ExitCode == 128 + SIGHUP || R.ExitCode == 128 + SIGTERM) << Says(R);
    ExpectEndedOnce(R, "-K");
    int Named = 0;
    for (int Line = 1; Line <= 2; ++Line) {
        const std::string Name = "LOGS/LINE" + std::to_string(Line) + ".LOG";
        const std::string Said = Dir.dir() + Name + ": not cut, the run was ended.";
        const bool IsNamed = R.Err.find(Said) != std::string::npos;
        const bool WasCut = Dir.read(Name) != Before[Line - 1];
        EXPECT_NE(IsNamed, WasCut) << Name << "\n" << Says(R);
        EXPECT_EQ(LogCount(Said), IsNamed ? 1u : 0u) << Dir.read("QUORV.LOG");
        Named += IsNamed;
    }
    EXPECT_GT(Named, 0) << "the signals came before the second log";
}

// ---- standard files closed at the start (>&- 2>&-) ----

// Every line of the program log is one the program wrote: an empty line or
// a marker, the date and time and "QV". Console text in it would break that.
bool OnlyProgramLogLines(const std::string& Log, std::string& Stranger) {
    size_t At = 0;
    while (At < Log.size()) {
        const size_t End = Log.find('\n', At);
        std::string Line = Log.substr(At, End == std::string::npos ? std::string::npos : End - At);
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        At = End == std::string::npos ? Log.size() : End + 1;
        if (Line.empty()) continue;
        // "! 16 Dec 08:01:16 QV   text"
        const bool Ours = Line.size() > 23 && Line[1] == ' ' && std::isdigit(Line[2]) &&
                          std::isdigit(Line[3]) && Line.compare(17, 6, " QV   ") == 0;
        if (!Ours) {
            Stranger = Line;
            return false;
        }
    }
    return true;
}

TEST_P(CronSecondSignalE2E, ClosedStandardFilesTakeNoFileOfTheRun) {
    // The same run with its files open gives the program log to compare.
    ASSERT_EQ(test::RunCronJob(Job({"-T:1", "-D:16-12-2026", "-R:T"}), SLOW_MS).ExitCode, 0);
    std::string Stranger;
    ASSERT_TRUE(OnlyProgramLogLines(Dir.read("QUORV.LOG"), Stranger)) << Stranger;
    struct Case {
        std::vector<std::string> Args;
        const char* Closed;
    };
    const Case Cases[] = {
        {{"-T:1", "-D:16-12-2026", "-R:T"}, ">&- 2>&-"},
        {{"-T:1", "-D:16-12-2026", "-R:T"}, "<&- >&- 2>&-"},
        {{"-T:1", "-D:16-12-2026", "-R:X"}, ">&- 2>&-"}, // refused: failure lines
        {{"-K:1,M"}, ">&- 2>&-"},
        {{"-I"}, "<&- >&-"},
    };
    for (const Case& C : Cases) {
        fs::remove(Dir.file("QUORV.LOG"));
        test::CronJob Closed = Job(C.Args);
        std::vector<std::string> Argv{"/bin/sh", "-c", std::string("exec \"$@\" ") + C.Closed,
                                      "sh"};
        Argv.insert(Argv.end(), Closed.Argv.begin(), Closed.Argv.end());
        Closed.Argv = Argv;
        const test::CronOutcome R = test::RunCronJob(Closed, SLOW_MS);
        const std::string What = C.Args.back() + " " + C.Closed;
        EXPECT_EQ(R.Signal, 0) << What;
        EXPECT_EQ(R.ExitCode, C.Args.back() == "-R:X" ? 2 : 0) << What << "\n" << Says(R);
        const std::string Log = Dir.read("QUORV.LOG");
        EXPECT_TRUE(OnlyProgramLogLines(Log, Stranger)) << What << ": " << Stranger;
        EXPECT_EQ(LogCount(Program().Title + " terminated"), 1u) << What << "\n" << Log;
        // The cut's lock file holds nothing: it is a lock, not a log.
        std::error_code Ec;
        for (const auto& E : fs::recursive_directory_iterator(Dir.path(), Ec))
            if (E.path().filename().string().rfind("QUORVCUT", 0) == 0 && E.is_regular_file()) {
                EXPECT_EQ(fs::file_size(E.path()), 0u) << What << ": " << E.path();
            }
    }
}

// ---- a MSGID lock that cannot be had, by many runs at once ----

// QUORV.MID.LCK is a directory (as a lock file that cannot be opened, left
// by another user's run): no run makes a serial without the lock, so none
// writes a netmail, each ends with 2 and names the file and the reason.
TEST_P(CronSecondSignalE2E, ManyRunsWithoutTheMsgidLockWriteNoMessage) {
    fs::create_directories(Dir.path() / "QUORV.MID.LCK");
    constexpr int RUNS = 50;
    std::vector<std::unique_ptr<test::CronProcess>> Runs;
    for (int I = 0; I < RUNS; ++I)
        Runs.push_back(std::make_unique<test::CronProcess>(
            Job({"-T:" + std::to_string(1 + I % 2), "-D:16-12-2026", "-R:N"})));
    const std::string Said = "Netmail not written: the MSGID lock " + Dir.dir() +
                             "QUORV.MID.LCK cannot be opened (Is a directory)";
    for (auto& Run : Runs) {
        ASSERT_TRUE(Run->Started());
        const test::CronOutcome R = Run->Wait(SLOW_MS * 2);
        EXPECT_EQ(R.ExitCode, 2) << Says(R);
        EXPECT_NE(R.Err.find(Said), std::string::npos) << Says(R);
    }
    EXPECT_TRUE(fs::is_empty(Dir.path() / "NETMAIL"));
    EXPECT_GE(LogCount(Said), size_t{RUNS}) << Dir.read("QUORV.LOG");
    ExpectNothingLeft("lock a directory");
}

INSTANTIATE_TEST_SUITE_P(Builds, CronSecondSignalE2E, ::testing::ValuesIn(test::ViewerPrograms()),
                         test::ProgramName);

} // namespace
} // namespace qv
