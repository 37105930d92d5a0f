// -K on the real program after a run of it was killed in the middle of its
// cut: the killed run is held up inside one call of the cut by a preloaded
// library (tests/support/pause_call_shim.cpp) and killed there with SIGKILL,
// so the journal and the archive copy beside the log are the ones the
// program itself wrote. The next run finds them:
//   - a journal that recorded nothing moved yet, beside a log rewritten in
//     place since (a backup copied over it, the same file): not a line of
//     the new content is lost, the journal is set aside, the run says so and
//     ends with 2; left as it was, the same journal is followed and the cut
//     finished;
//   - a heal held up in its own cut-off (the truncation on a file system
//     that cannot collapse, the collapse where it can) beside a writer that
//     opens the log for each line, as binkd does: no line is lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <linux/magic.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cron_process.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
const std::string Program;
#endif
#ifdef QV_PAUSE_CALL_SHIM
const std::string Shim = QV_PAUSE_CALL_SHIM;
#else
const std::string Shim;
#endif

// Long enough for any machine to see the run stand in it and kill it there.
constexpr int KILL_PAUSE_MS = 60000;
// The heal held up in its cut-off.
constexpr int HEAL_PAUSE_MS = 1500;
constexpr int RUN_MS = 120000;

std::string Lines(const char* Tag, int Count) {
    std::string Text;
    char Line[96];
    for (int N = 0; N < Count; ++N) {
        std::snprintf(Line, sizeof Line, "  08:%02d:%02d  %s line %07d of the mailer log\r\n",
                      N / 60 % 60, N % 60, Tag, N);
        Text += Line;
    }
    return Text;
}

// Lines of the log with the blank lines a collapsing cut leaves aside.
std::string WithoutBlankLines(const std::string& Text) {
    std::string Kept;
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find('\n', Pos);
        End = End == std::string::npos ? Text.size() : End + 1;
        if (Text.find_first_not_of(" \r\n", Pos) < End) Kept.append(Text, Pos, End - Pos);
        Pos = End;
    }
    return Kept;
}

// Where two texts part, for a failure message.
std::string Parting(const std::string& Seen, const std::string& Expected) {
    size_t Same = 0;
    while (Same < Seen.size() && Same < Expected.size() && Seen[Same] == Expected[Same])
        ++Same;
    const size_t From = Same > 150 ? Same - 150 : 0;
    return "they part at byte " + std::to_string(Same) + " of " + std::to_string(Seen.size()) +
           " (expected " + std::to_string(Expected.size()) + "):\n" + Seen.substr(From, 300) +
           "\n---- expected:\n" + Expected.substr(From, 300);
}

// Writes numbered lines to the log as binkd does: the log opened for each
// line (O_APPEND, no lock) and closed again; a line a millisecond in
// sessions of 40 lines with 30 ms between them.
class PerLineWriter {
  public:
    explicit PerLineWriter(std::string Log) : log_(std::move(Log)), thread_([this] { Run(); }) {}
    ~PerLineWriter() { Stop(); }
    // Stops, and gives every byte written, in order.
    const std::string& Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return written_;
    }
    bool Failed() const { return failed_; }
    int Lines() const { return lines_; }
    // The longest an open of the log waited (a cut's lease holds it back).
    std::chrono::milliseconds LongestOpen() const { return longestOpen_; }

  private:
    void Run() {
        char Text[96];
        for (int Line = 0; !stop_; ++Line) {
            std::snprintf(Text, sizeof Text, "  12:%02d:%02d  binkd line %07d, opened for it\r\n",
                          Line / 60 % 60, Line % 60, Line);
            const auto Before = Clock::now();
            const int Fd = ::open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            longestOpen_ = std::max(
                longestOpen_,
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Before));
            const size_t Size = std::strlen(Text);
            const bool Written = Fd >= 0 && ::write(Fd, Text, Size) == ssize_t(Size);
            if (Fd >= 0) ::close(Fd);
            if (!Written) {
                failed_ = true;
                return;
            }
            written_.append(Text, Size);
            ++lines_;
            std::this_thread::sleep_for(std::chrono::milliseconds(Line % 40 == 39 ? 30 : 1));
        }
    }
    std::string log_;
    std::string written_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> lines_{0};
    std::chrono::milliseconds longestOpen_{0};
    std::thread thread_;
};

// Where the sample system lies: the build tree (a file system that collapses,
// ext4 or XFS) or tmpfs (one that does not: the cut moves the kept part).
enum class Where_T : uint8_t { CollapsingFs, Tmpfs };

bool Collapses(const std::string& Dir) {
    const std::string Probe = Dir + "probe";
    test::WriteFileBytes(Probe, std::string(3 * 4096, 'x'));
    const int Fd = ::open(Probe.c_str(), O_RDWR | O_CLOEXEC);
    const bool Can = Fd >= 0 && ::fallocate(Fd, FALLOC_FL_COLLAPSE_RANGE, 0, 4096) == 0;
    if (Fd >= 0) ::close(Fd);
    fs::remove(Probe);
    return Can;
}

// Whether the process has ended (and waits to be reaped).
bool Ended(pid_t Pid) {
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Line;
    std::getline(Stat, Line);
    const size_t Name = Line.rfind(')');
    return Name == std::string::npos || Line.compare(Name, 3, ") Z") == 0;
}

struct Pause_T {
    std::string Call; // of the shim; empty: none
    int Ms = 0;
};

// The sample system with one mailer log cut by size, its heads archived
// through a packer that appends them to ARC/LOGS.ARC.
class KilledCut {
  public:
    // Empty Why: ready; else why the test cannot be made here.
    std::string Make(Where_T Where, int64_t Above, int64_t To) {
        if (Program.empty()) return "quorvel is not built";
        if (Shim.empty()) return "the pause library is not built";
#if defined(__SANITIZE_THREAD__)
        return "a library preloaded before the ThreadSanitizer run time is not tried";
#endif
        if (Where == Where_T::Tmpfs) {
            struct statfs Fs {};
            if (::statfs("/dev/shm", &Fs) != 0 || Fs.f_type != TMPFS_MAGIC)
                return "no tmpfs at /dev/shm";
            dir_ = std::make_unique<test::TempDir>("/dev/shm");
        } else {
            dir_ = std::make_unique<test::TempDir>(fs::path(QV_BINARY_DIR) / "test-logs");
            if (!Collapses(dir_->dir())) return "the build tree's file system does not collapse";
        }
        test::TempDir& Dir = *dir_;
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("pack.sh", "arc=\"$1\"; shift; mkdir -p \"${arc%/*}\" || exit 1\n"
                             "for f in \"$@\"; do cat \"$f\" >> \"$arc\" && rm \"$f\" || exit 1; "
                             "done\n");
        Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "CUT_SIZE_ABOVE " + std::to_string(Above) +
                                   "\r\nCUT_TO_SIZE " + std::to_string(To) +
                                   "\r\nARC_LOGS Y\r\nARC_PATH " + Dir.dir() +
                                   "ARC\r\nARC_NAME LOGS.ARC\r\nARC_PACKER sh " + Dir.dir() +
                                   "pack.sh @ARCHIVE@ @FILES@\r\n");
        Log = Dir.file("LOGS/LINE1.LOG");
        Mark = Dir.file("PAUSED");
        return {};
    }

    test::CronJob Job(const Pause_T& Pause) const {
        test::CronJob J;
        J.Argv = {Program, "-C:" + dir_->file("QUORV.CFG"), "-K:M"};
        J.Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + dir_->path().string(),
                 "TEMP=" + dir_->file("tmp")};
        if (!Pause.Call.empty()) {
            // A sanitizer's run time wants to come first among the loaded
            // libraries; the preloaded one comes before it here.
            const char* Asan = std::getenv("ASAN_OPTIONS");
            J.Env.push_back("ASAN_OPTIONS=" + std::string(Asan ? Asan : "") +
                            (Asan && *Asan ? ":" : "") + "verify_asan_link_order=0");
            J.Env.push_back("LD_PRELOAD=" + Shim);
            J.Env.push_back("QV_PAUSE_CALL=" + Pause.Call);
            J.Env.push_back("QV_PAUSE_FILE=" + Log);
            J.Env.push_back("QV_PAUSE_MS=" + std::to_string(Pause.Ms));
            J.Env.push_back("QV_PAUSE_MARK=" + Mark);
        }
        return J;
    }

    // A cut of the log killed while it stands in Call: its journal lies
    // beside the log. False (with a failure) when it never got there.
    bool KillInside(const std::string& Call) {
        fs::remove(Mark);
        test::CronProcess Cut(Job({Call, KILL_PAUSE_MS}));
        if (!Cut.Started()) {
            ADD_FAILURE() << "quorvel did not start";
            return false;
        }
        const auto Until = Clock::now() + std::chrono::milliseconds(RUN_MS);
        while (!fs::exists(Mark) && !Ended(Cut.Pid()) && Clock::now() < Until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(Cut.Pid(), SIGKILL);
        const test::CronOutcome R = Cut.Wait(RUN_MS);
        if (R.Signal != SIGKILL || !fs::exists(Mark)) {
            ADD_FAILURE() << "the cut was not killed inside " << Call << ": exit " << R.ExitCode
                          << "\n"
                          << R.Out << R.Err;
            return false;
        }
        fs::remove(Mark);
        return true;
    }

    test::CronOutcome Cut(const Pause_T& Pause = {}) const {
        return test::RunCronJob(Job(Pause), RUN_MS);
    }

    std::string Journal() const {
        struct stat St {};
        if (::stat(Log.c_str(), &St) != 0) return {};
        return dir_->file("LOGS/QUORVCUT." + std::to_string(St.st_dev) + "." +
                          std::to_string(St.st_ino) + ".JNL");
    }
    // The heads packed into the archive.
    std::string Archived() const {
        return fs::exists(dir_->path() / "ARC" / "LOGS.ARC") ? dir_->read("ARC/LOGS.ARC")
                                                             : std::string();
    }
    test::TempDir& Dir() {
        return *dir_;
    }

    std::string Log, Mark;

  private:
    std::unique_ptr<test::TempDir> dir_;
};

std::string Says(const test::CronOutcome& R) {
    return "exit " + std::to_string(R.ExitCode) + ", signal " + std::to_string(R.Signal) +
           "\n--- stdout\n" + R.Out + "--- stderr\n" + R.Err;
}

// A run killed early in moving the kept part to the front (on tmpfs, where
// the cut moves it; the head removed is larger than the part a journal saves
// before it is written, so the journal records only: nothing moved yet). Left
// as it was, the next run finishes the cut; rewritten in place with other
// lines, the log keeps every one of them, and the run says why it did not
// follow the journal and ends with 2.
TEST(BatchCutKilled, AJournalWithNothingMovedIsFollowedOnlyWhereTheLogBearsItOut) {
    const std::string Old = Lines("old", 210000); // 10.9 MB
    const std::string Restored = Lines("restored", 250000);
    for (const bool Rewritten : {false, true}) {
        SCOPED_TRACE(Rewritten ? "the log rewritten in place" : "the log as the run left it");
        KilledCut K;
        if (const std::string Why = K.Make(Where_T::Tmpfs, 1000000, 100000); !Why.empty())
            GTEST_SKIP() << Why;
        K.Dir().write("LOGS/LINE1.LOG", Old);
        struct stat Before {};
        ASSERT_EQ(::stat(K.Log.c_str(), &Before), 0);
        ASSERT_TRUE(K.KillInside("pwrite0"));
        const std::string Journal = K.Journal();
        ASSERT_TRUE(fs::exists(Journal)) << "the killed run's journal";
        const std::string Head = K.Dir().read("tmp/QUORVTMP/LINE1.LOG");
        ASSERT_GT(Head.size(), 8u * 1024 * 1024) << "the head went to the archive copy";
        ASSERT_TRUE(Head == Old.substr(0, Head.size())) << "the log's first bytes";

        if (Rewritten) test::WriteFileBytes(K.Log, Restored);
        struct stat St {};
        ASSERT_EQ(::stat(K.Log.c_str(), &St), 0);
        ASSERT_EQ(St.st_ino, Before.st_ino) << "the same file";

        const test::CronOutcome R = K.Cut();
        const std::string Said = R.Out + R.Err;
        const std::string Now = K.Dir().read("LOGS/LINE1.LOG");
        if (Rewritten) {
            EXPECT_EQ(R.ExitCode, 2) << Says(R);
            EXPECT_TRUE(Now == Restored)
                << "not a line of the new content lost; " << Parting(Now, Restored);
            EXPECT_TRUE(K.Archived() == Head) << "the head archived once, and nothing else";
            EXPECT_TRUE(fs::exists(Journal + ".BAD"));
            EXPECT_NE(Said.find("Cut journal ignored (kept as " + Journal + ".BAD)"),
                      std::string::npos)
                << Says(R);
            EXPECT_NE(Said.find("does not show what the journal records"), std::string::npos)
                << Says(R);
            EXPECT_NE(Said.find("its removed head is in " + K.Dir().file("tmp/QUORVTMP/LINE1.LOG")),
                      std::string::npos)
                << Says(R);
            EXPECT_NE(Said.find(" is not cut while its cut journal is set aside"),
                      std::string::npos)
                << Says(R);
        } else {
            EXPECT_EQ(R.ExitCode, 0) << Says(R);
            EXPECT_NE(Said.find("The interrupted cut of " + K.Log + " was finished (" +
                                std::to_string(Old.size() - Head.size()) + " bytes kept)"),
                      std::string::npos)
                << Says(R);
            EXPECT_TRUE(Now == Old.substr(Head.size())) << Parting(Now, Old.substr(Head.size()));
            EXPECT_TRUE(K.Archived() == Head) << "the head archived once";
            EXPECT_FALSE(fs::exists(Journal));
            EXPECT_FALSE(fs::exists(Journal + ".BAD"));
        }
    }
}

// A run killed in its cut (on tmpfs as it begins to move the kept part;
// where the file system collapses, right before the collapse), and the next
// run that finishes the cut held up for HEAL_PAUSE_MS in its cut-off (the
// truncation after the move; the collapse), while a writer opens the log for
// each line: archive and log hold the log as it was and every written line
// once, in order.
struct HealCase_T {
    const char* What;
    Where_T Where;
    const char* Killed; // where the first run is killed
    const char* Held;   // where the heal is held up
};

void PrintTo(const HealCase_T& Case, std::ostream* Out) {
    *Out << Case.What;
}

class BatchCutKilledHeal : public ::testing::TestWithParam<HealCase_T> {};

TEST_P(BatchCutKilledHeal, AHealHeldUpInItsCutOffLosesNoLineOfAWriterThatOpensForEachLine) {
    const HealCase_T& Case = GetParam();
    KilledCut K;
    if (const std::string Why = K.Make(Case.Where, 600000, 60000); !Why.empty())
        GTEST_SKIP() << Why;
    const std::string Old = Lines("old", 16000); // 830 KB
    K.Dir().write("LOGS/LINE1.LOG", Old);
    ASSERT_TRUE(K.KillInside(Case.Killed));
    ASSERT_TRUE(fs::exists(K.Journal())) << "the killed run's journal";

    PerLineWriter Writer(K.Log);
    while (Writer.Lines() < 100 && !Writer.Failed())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const test::CronOutcome R = K.Cut({Case.Held, HEAL_PAUSE_MS});
    const bool Paused = fs::exists(K.Mark);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // a line after the run
    const std::string Written = Writer.Stop();
    ASSERT_FALSE(Writer.Failed());
    EXPECT_EQ(R.ExitCode, 0) << Says(R);
    EXPECT_NE((R.Out + R.Err).find("The interrupted cut of " + K.Log + " was finished"),
              std::string::npos)
        << Says(R);
    EXPECT_TRUE(Paused) << "the heal was held up in its " << Case.Held;
    EXPECT_FALSE(fs::exists(K.Journal()));
    const std::string Whole = WithoutBlankLines(K.Archived() + K.Dir().read("LOGS/LINE1.LOG"));
    const std::string Expected = Old + Written;
    EXPECT_TRUE(Whole == Expected)
        << "archive + log are not every line once, in order; " << Parting(Whole, Expected);
    std::cout << "[          ] " << Case.What << ": the writer wrote " << Writer.Lines()
              << " lines; its longest wait to open the log was " << Writer.LongestOpen().count()
              << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(
    CutOffs, BatchCutKilledHeal,
    ::testing::Values(HealCase_T{"TruncationOnTmpfs", Where_T::Tmpfs, "pwrite0", "ftruncate"},
                      HealCase_T{"Collapse", Where_T::CollapsingFs, "collapse", "collapse"}),
    [](const ::testing::TestParamInfo<HealCase_T>& Info) { return std::string(Info.param.What); });

} // namespace
} // namespace qv
