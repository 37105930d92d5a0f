// -K on the real program, cut after cut, while a writer of our own appends to
// the log the way a mailer, a BBS or any logging program does: one
// descriptor kept open with O_APPEND, no lock, no sleep file. The writer
// keeps its own copy of every line it wrote; afterwards the archive and the
// log together hold the log as it was and every written line, each exactly
// once and in order (the blank lines a collapsing cut leaves aside).
//
// On a file system that collapses ranges (the build tree's, ext4 or XFS) the
// writer writes a line a millisecond and never pauses, through 20 cuts by
// size and 20 by days of each kind of log. On tmpfs the cut goes the other
// way (moving the kept part), which needs a pause to cut in: those tests
// prove that fallback as it was, with the writer's sessions and gaps, and
// its known limit of a line lost at a cut's last moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <linux/magic.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/cut_blank_lines.h"
#include "tests/support/dated_logs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
const std::string Program;
#endif

constexpr int BURST_LINES = 38;

enum class Pace_T : uint8_t {
    NeverStops, // a line a millisecond, no pause ever
    Sessions,   // bursts of BURST_LINES, then a gap of 5 to 60 ms
};

// Appends lines to Log through one descriptor opened for appending, as a
// mailer keeps its log open. OldDate: every eighth line is a date line of
// that (old) day, so a cut by days always finds a date and removes all.
class LiveWriter {
  public:
    LiveWriter(const std::string& Log, Pace_T Pace, std::string OldDate)
        : fd_(::open(Log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)), pace_(Pace),
          oldDate_(std::move(OldDate)), thread_([this] { Run(); }) {}
    ~LiveWriter() { Stop(); }
    // Stops and gives every byte written, in order.
    const std::string& Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return written_;
    }
    bool Opened() const { return fd_ >= 0; }

  private:
    void Run() {
        std::mt19937 Random(20261218);
        for (int Line = 0; !stop_ && fd_ >= 0; ++Line) {
            const std::string Text = !oldDate_.empty() && Line % 8 == 0
                                         ? oldDate_
                                         : "  12:" + std::to_string(10 + Line % 50) + ":00  line " +
                                               std::to_string(Line) + " of the live writer\r\n";
            if (::write(fd_, Text.data(), Text.size()) != ssize_t(Text.size())) return;
            written_ += Text;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (pace_ == Pace_T::Sessions && Line % BURST_LINES == BURST_LINES - 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + Random() % 56));
        }
    }
    int fd_;
    Pace_T pace_;
    std::string oldDate_;
    std::string written_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Kind_T {
    const char* What;
    const char* Letter; // of -K
    const char* Log;    // under the program directory
};

// The FD date line of a day well before the days a cut keeps.
std::string OldDateLine() {
    return test::FormatDay("----------  %a %d %b %y, FrontDoor 2.12.SW\r\n", test::DaysAgo(30));
}

class LiveWriterCuts {
  public:
    explicit LiveWriterCuts(std::unique_ptr<test::TempDir> Where) : dir_(std::move(Where)) {}

    void Configure(bool ByDays) {
        test::TempDir& Dir = *dir_;
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("pack.sh", "arc=\"$1\"; shift; mkdir -p \"${arc%/*}\" || exit 1\n"
                             "for f in \"$@\"; do cat \"$f\" >> \"$arc\" && rm \"$f\" || exit 1; "
                             "printf '%s\\n' \"${f##*/}\" >> \"$arc.list\"; done\n");
        const std::string Rules = ByDays ? "CUT_AFTER_DAYS 14\r\nCUT_DAYS 7\r\n"
                                         : "CUT_SIZE_ABOVE 12000\r\nCUT_TO_SIZE 6000\r\n";
        const std::string Other = ByDays ? "FD,ARC,,,14,7" : "SIZE_ONLY,ARC,12000,6000";
        Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + Rules + "ARC_LOGS Y\r\nARC_PATH " +
                                   Dir.dir() + "ARC\r\nARC_NAME LOGS.ARC\r\nARC_PACKER sh " +
                                   Dir.dir() + "pack.sh @ARCHIVE@ @FILES@\r\nLOG " + Dir.dir() +
                                   "LOGS/OTHER.LOG,\"Other\"," + Other + "\r\n");
    }
    test::CommandResult Cut(const std::string& Letter) {
        test::TempDir& Dir = *dir_;
        return test::RunCommand({"sh", "-c", "cd \"$0\" && exec \"$@\" </dev/null",
                                 Dir.path().string(), "env", "QUORVEL_HOME=" + Dir.path().string(),
                                 "TEMP=" + Dir.dir() + "tmp", Program,
                                 "-C:" + Dir.dir() + "QUORV.CFG", "-K:" + Letter});
    }
    int CutsPacked() const {
        const fs::path List = dir_->path() / "ARC" / "LOGS.ARC.list";
        if (!fs::exists(List)) return 0;
        const std::string Text = dir_->read("ARC/LOGS.ARC.list");
        return int(std::count(Text.begin(), Text.end(), '\n'));
    }

    // Cuts until Wanted cuts were packed (each run cuts and packs once) or
    // time is up; archive + log must then hold the log as it was and every
    // line the writer wrote, once, in order, but for at most MayLose of the
    // writer's lines left out.
    void Prove(const Kind_T& Kind, Pace_T Pace, bool ByDays, int Wanted, size_t MayLose = 0) {
        test::TempDir& Dir = *dir_;
        std::string Original;
        for (int N = 0; N < 300; ++N)
            Original += (ByDays && N % 20 == 0 ? OldDateLine() : std::string()) +
                        "  08:" + std::to_string(10 + N % 50) + ":00  line " + std::to_string(N) +
                        " written before the cuts\r\n";
        const std::string Log = Dir.write(Kind.Log, Original);
        LiveWriter Writer(Log, Pace, ByDays ? OldDateLine() : std::string());
        ASSERT_TRUE(Writer.Opened());
        int Runs = 0;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        std::string Outputs;
        while (CutsPacked() < Wanted && std::chrono::steady_clock::now() < Deadline) {
            // Grown enough for the rule to cut again, and by days to more
            // than two blocks: a log of less than one whole block before its
            // cut point cannot be collapsed and would go the other way.
            while (fs::file_size(Log) < (ByDays ? 12500u : 13000u))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const test::CommandResult R = Cut(Kind.Letter);
            ++Runs;
            ASSERT_EQ(R.ExitCode, 0) << R.Output;
            Outputs = R.Output;
        }
        const std::string Written = Writer.Stop();
        ASSERT_GE(CutsPacked(), Wanted) << Runs << " runs; the last said:\n" << Outputs;
        std::string Whole;
        for (const std::string& Part : {Dir.read("ARC/LOGS.ARC"), Dir.read(Kind.Log)}) {
            // The blank lines a collapse leaves are no lines of the log.
            size_t Pos = 0;
            while (Pos < Part.size()) {
                const size_t End = std::min(Part.find('\n', Pos), Part.size() - 1) + 1;
                const std::string Line = Part.substr(Pos, End - Pos);
                if (Line.find_first_not_of(" \r\n") != std::string::npos) Whole += Line;
                Pos = End;
            }
        }
        std::string Expected = Original + Written;
        // A line taken as lost is left out of what is expected; anything
        // else that differs still fails below.
        if (const auto Lost = LeftOut(Whole, Expected, Original.size());
            MayLose > 0 && Lost && Lost->size() <= MayLose)
            for (const std::string& Line : *Lost)
                Expected.erase(Expected.find(Line, Original.size()), Line.size());
        EXPECT_EQ(Whole.size(), Expected.size()) << "archive + log against all lines ever written";
        size_t Same = 0;
        while (Same < Whole.size() && Same < Expected.size() && Whole[Same] == Expected[Same])
            ++Same;
        const size_t From = Same > 200 ? Same - 200 : 0;
        EXPECT_TRUE(Whole == Expected)
            << "archive + log are not every line once, in order; they part at byte " << Same
            << " of " << Whole.size() << ":\n"
            << Whole.substr(From, 400) << "\n---- expected:\n"
            << Expected.substr(From, 400);
    }

  private:
    // The writer's lines (those of Expected from From on) that Whole leaves
    // out; nothing when Whole is not Expected with only such lines left out
    // (a line doubled, moved or changed).
    static std::optional<std::vector<std::string>>
    LeftOut(const std::string& Whole, const std::string& Expected, size_t From) {
        std::vector<std::string> Lost;
        size_t W = 0;
        for (size_t E = 0; E < Expected.size();) {
            const size_t End = std::min(Expected.find('\n', E), Expected.size() - 1) + 1;
            const std::string_view Line(Expected.data() + E, End - E);
            if (Whole.compare(W, Line.size(), Line) == 0)
                W += Line.size();
            else if (E >= From)
                Lost.emplace_back(Line);
            else
                return std::nullopt;
            E = End;
        }
        if (W != Whole.size()) return std::nullopt;
        return Lost;
    }

    std::unique_ptr<test::TempDir> dir_;
};

const auto KindNames = [](const ::testing::TestParamInfo<Kind_T>& Info) {
    return std::string(Info.param.What);
};
const auto Kinds =
    ::testing::Values(Kind_T{"Mailer", "M", "LOGS/LINE1.LOG"}, Kind_T{"Bbs", "B", "LOGS/RA.LOG"},
                      Kind_T{"LogList", "L", "LOGS/OTHER.LOG"});

// On a directory of the build tree, a file system that collapses (the suite
// is meant to run on one; elsewhere these are skipped).
class BatchCutLiveWriter : public ::testing::TestWithParam<Kind_T> {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        auto Dir = std::make_unique<test::TempDir>(fs::path(QV_BINARY_DIR) / "test-logs");
        const std::string Probe = Dir->write("probe", std::string(3 * 4096, 'x'));
        const int Fd = ::open(Probe.c_str(), O_RDWR | O_CLOEXEC);
        const bool Collapses = Fd >= 0 && ::fallocate(Fd, FALLOC_FL_COLLAPSE_RANGE, 0, 4096) == 0;
        if (Fd >= 0) ::close(Fd);
        fs::remove(Probe);
        if (!Collapses) GTEST_SKIP() << "the build tree's file system does not collapse ranges";
        Cuts = std::make_unique<LiveWriterCuts>(std::move(Dir));
    }
    std::unique_ptr<LiveWriterCuts> Cuts;
};

TEST_P(BatchCutLiveWriter, TwentyCutsBySizeLoseNoLineOfAWriterThatNeverPauses) {
    Cuts->Configure(false);
    Cuts->Prove(GetParam(), Pace_T::NeverStops, false, 20);
}

TEST_P(BatchCutLiveWriter, TwentyCutsByDaysLoseNoLineOfAWriterThatNeverPauses) {
    Cuts->Configure(true);
    Cuts->Prove(GetParam(), Pace_T::NeverStops, true, 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchCutLiveWriter, Kinds, KindNames);

// On tmpfs, which cannot collapse: the cut moves the kept part and cuts off
// in a writer's pause. A line the writer appends between the cut's last look
// at the end and its truncation is lost, which a loaded machine can make
// happen: that is the way's known limit (the README's table says which
// writers are safe where), so one lost line is taken, and no more.
class BatchCutLiveWriterFallback : public ::testing::TestWithParam<Kind_T> {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        struct statfs Fs {};
        if (::statfs("/dev/shm", &Fs) != 0 || Fs.f_type != TMPFS_MAGIC)
            GTEST_SKIP() << "no tmpfs at /dev/shm";
        Cuts = std::make_unique<LiveWriterCuts>(std::make_unique<test::TempDir>("/dev/shm"));
    }
    std::unique_ptr<LiveWriterCuts> Cuts;
};

TEST_P(BatchCutLiveWriterFallback,
       OnTheFallbackPathCutsBySizeLoseAtMostOneLineOfAWriterWithPauses) {
    Cuts->Configure(false);
    Cuts->Prove(GetParam(), Pace_T::Sessions, false, 12, 1);
}

TEST_P(BatchCutLiveWriterFallback,
       OnTheFallbackPathCutsByDaysLoseAtMostOneLineOfAWriterWithPauses) {
    Cuts->Configure(true);
    Cuts->Prove(GetParam(), Pace_T::Sessions, true, 12, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchCutLiveWriterFallback, Kinds, KindNames);

} // namespace
} // namespace qv
