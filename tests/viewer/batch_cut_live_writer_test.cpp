// -K on the real program, cut after cut, while a writer of our own appends to
// the log the way a mailer, a BBS or any logging program does: no lock, no
// sleep file, bursts of lines (a session) at a line a millisecond, never a
// pause for the cut. The writer keeps its own copy of every line it wrote;
// afterwards the archive and the log together hold the log as it was and
// every written line, each exactly once and in order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
constexpr int CUTS_WANTED = 12;

// Appends bursts of lines to Log through one descriptor opened for
// appending, as a mailer keeps its log open: a line a millisecond, then a
// gap of 5 to 60 ms before the next session's burst.
class LiveWriter {
  public:
    explicit LiveWriter(const std::string& Log)
        : fd_(::open(Log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)), thread_([this] { Run(); }) {}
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
        for (int Burst = 0; !stop_ && fd_ >= 0; ++Burst) {
            for (int Line = 0; Line < BURST_LINES; ++Line) {
                const std::string Text = "  12:" + std::to_string(10 + Line) + ":00  session " +
                                         std::to_string(Burst) + " line " + std::to_string(Line) +
                                         " of the live writer\r\n";
                if (::write(fd_, Text.data(), Text.size()) != ssize_t(Text.size())) return;
                written_ += Text;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + Random() % 56));
        }
    }
    int fd_;
    std::string written_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Kind_T {
    const char* What;
    const char* Letter; // of -K
    const char* Log;    // under the program directory
};

class BatchCutLiveWriter : public ::testing::TestWithParam<Kind_T> {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("pack.sh", "arc=\"$1\"; shift; mkdir -p \"${arc%/*}\" || exit 1\n"
                             "for f in \"$@\"; do cat \"$f\" >> \"$arc\" && rm \"$f\" || exit 1; "
                             "printf '%s\\n' \"${f##*/}\" >> \"$arc.list\"; done\n");
        Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") +
                                   "CUT_SIZE_ABOVE 12000\r\nCUT_TO_SIZE 6000\r\n"
                                   "ARC_LOGS Y\r\nARC_PATH " +
                                   Dir.dir() + "ARC\r\nARC_NAME LOGS.ARC\r\nARC_PACKER sh " +
                                   Dir.dir() + "pack.sh @ARCHIVE@ @FILES@\r\nLOG " + Dir.dir() +
                                   "LOGS/OTHER.LOG,\"Other\",SIZE_ONLY,ARC,12000,6000\r\n");
    }
    test::CommandResult Cut(const std::string& Letter) {
        return test::RunCommand({"sh", "-c", "cd \"$0\" && exec \"$@\" </dev/null",
                                 Dir.path().string(), "env", "QUORVEL_HOME=" + Dir.path().string(),
                                 "TEMP=" + Dir.dir() + "tmp", Program,
                                 "-C:" + Dir.dir() + "QUORV.CFG", "-K:" + Letter});
    }
    test::TempDir Dir;
};

TEST_P(BatchCutLiveWriter, CutsBySizeLoseNoLineOfAWriterThatNeverStops) {
    const Kind_T Kind = GetParam();
    std::string Original;
    for (int N = 0; N < 300; ++N)
        Original += "  08:" + std::to_string(10 + N % 50) + ":00  line " + std::to_string(N) +
                    " written before the cuts\r\n";
    const std::string Log = Dir.write(Kind.Log, Original);
    LiveWriter Writer(Log);
    ASSERT_TRUE(Writer.Opened());
    int Runs = 0;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    std::string Outputs;
    while (Runs < 200 && std::chrono::steady_clock::now() < Deadline) {
        const test::CommandResult R = Cut(Kind.Letter);
        ++Runs;
        ASSERT_EQ(R.ExitCode, 0) << R.Output;
        Outputs = R.Output;
        const std::string List = fs::exists(Dir.path() / "ARC" / "LOGS.ARC.list")
                                     ? Dir.read("ARC/LOGS.ARC.list")
                                     : std::string();
        if (std::count(List.begin(), List.end(), '\n') >= CUTS_WANTED) break;
    }
    const std::string Written = Writer.Stop();
    const std::string List = Dir.read("ARC/LOGS.ARC.list");
    ASSERT_GE(std::count(List.begin(), List.end(), '\n'), CUTS_WANTED)
        << Runs << " runs; the last said:\n"
        << Outputs;
    const std::string Whole = Dir.read("ARC/LOGS.ARC") + Dir.read(Kind.Log);
    const std::string Expected = Original + Written;
    EXPECT_EQ(Whole.size(), Expected.size()) << "archive + log against all lines ever written";
    size_t Same = 0;
    while (Same < Whole.size() && Same < Expected.size() && Whole[Same] == Expected[Same])
        ++Same;
    const size_t From = Same > 200 ? Same - 200 : 0;
    EXPECT_TRUE(Whole == Expected)
        << "archive + log are not every line once, in order; they part at byte " << Same << " of "
        << Whole.size() << " (archive " << Dir.read("ARC/LOGS.ARC").size() << "):\n"
        << Whole.substr(From, 400) << "\n---- expected:\n"
        << Expected.substr(From, 400);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchCutLiveWriter,
                         ::testing::Values(Kind_T{"Mailer", "M", "LOGS/LINE1.LOG"},
                                           Kind_T{"Bbs", "B", "LOGS/RA.LOG"},
                                           Kind_T{"LogList", "L", "LOGS/OTHER.LOG"}),
                         [](const ::testing::TestParamInfo<Kind_T>& Info) {
                             return std::string(Info.param.What);
                         });

} // namespace
} // namespace qv
