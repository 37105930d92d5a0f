// Cutting a log that another process appends to as fast as it can, and
// cutting that is killed at random moments: afterwards every line, original
// or appended, is in the log or in the archive copy.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "output/log_cut_file.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

constexpr int ORIGINAL_LINES = 20000;

std::string OriginalLine(int N) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "O%06d original line of the mailer log\r\n", N);
    return Text;
}

std::string AppendedLine(int N) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "A%06d appended while cutting\r\n", N);
    return Text;
}

// The log and the offset of line First (counted from 1).
std::string MakeLog(int Lines, int First, int64_t& Offset) {
    std::string Log;
    for (int N = 1; N <= Lines; ++N) {
        if (N == First) Offset = int64_t(Log.size());
        Log += OriginalLine(N);
    }
    return Log;
}

volatile sig_atomic_t StopAppending = 0;
void OnStop(int) {
    StopAppending = 1;
}

// A child that appends numbered lines, one write per line, until SIGTERM;
// then it writes how many it appended to Report and ends. A locking writer
// takes an flock for each line, as a careful logger does.
pid_t StartAppender(const std::string& Path, int Report, bool Locking) {
    // SIGTERM stays blocked until the child has its handler, so a stop that
    // comes early still gets the count.
    sigset_t Term, Old;
    sigemptyset(&Term);
    sigaddset(&Term, SIGTERM);
    sigprocmask(SIG_BLOCK, &Term, &Old);
    const pid_t Pid = fork();
    if (Pid != 0) {
        sigprocmask(SIG_SETMASK, &Old, nullptr);
        return Pid;
    }
    struct sigaction Sa {};
    Sa.sa_handler = OnStop;
    sigaction(SIGTERM, &Sa, nullptr);
    sigprocmask(SIG_SETMASK, &Old, nullptr);
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_APPEND);
    int Count = 0;
    while (Fd >= 0 && !StopAppending) {
        const std::string Line = AppendedLine(Count + 1);
        if (Locking) flock(Fd, LOCK_EX);
        const bool Written = ::write(Fd, Line.data(), Line.size()) == ssize_t(Line.size());
        if (Locking) flock(Fd, LOCK_UN);
        if (!Written) break;
        ++Count;
    }
    if (::write(Report, &Count, sizeof Count) != sizeof Count) _exit(2);
    _exit(0);
}

// Waits (at most 10 s) until the file has grown by a few lines.
void WaitForGrowth(const std::string& Path) {
    const auto From = std::filesystem::file_size(Path);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(Path) < From + 200 &&
           std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

int StopAppender(pid_t Pid, int Report) {
    kill(Pid, SIGTERM);
    int Count = -1;
    if (::read(Report, &Count, sizeof Count) != sizeof Count) Count = -1;
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return Count;
}

struct Check_T {
    int Missing = 0;
    int Doubled = 0;
};

// Every original line and each of the Appended lines must occur in Text, whole;
// broken lines (where a cut was interrupted) are not counted.
Check_T CheckLines(const std::string& Text, int Appended) {
    std::vector<int> Original(ORIGINAL_LINES + 1), Added(size_t(Appended) + 1);
    size_t Pos = 0;
    while (Pos < Text.size()) {
        size_t End = Text.find("\r\n", Pos);
        End = End == std::string::npos ? Text.size() : End + 2;
        const std::string_view Line(Text.data() + Pos, End - Pos);
        Pos = End;
        if (Line.size() < 8 || (Line[0] != 'O' && Line[0] != 'A')) continue;
        int N = 0;
        bool Digits = true;
        for (size_t K = 1; K <= 6; ++K) {
            Digits = Digits && Line[K] >= '0' && Line[K] <= '9';
            N = N * 10 + (Line[K] - '0');
        }
        if (!Digits) continue;
        std::vector<int>& Counts = Line[0] == 'O' ? Original : Added;
        if (N < 1 || size_t(N) >= Counts.size()) continue;
        if (Line != (Line[0] == 'O' ? OriginalLine(N) : AppendedLine(N))) continue;
        ++Counts[size_t(N)];
    }
    Check_T C;
    for (const std::vector<int>* Counts : {&Original, &Added})
        for (size_t N = 1; N < Counts->size(); ++N) {
            if ((*Counts)[N] == 0) ++C.Missing;
            if ((*Counts)[N] > 1) ++C.Doubled;
        }
    return C;
}

class CutReliability : public ::testing::Test {
  protected:
    void TearDown() override { SetCutBlockSize(0); }
    test::TempDir Dir;
};

TEST_F(CutReliability, ALockingWriterAppendingAsFastAsItCanLosesNoLineAndNoneIsDoubled) {
    SetCutBlockSize(4096);
    for (int Trial = 0; Trial < 20; ++Trial) {
        int64_t Offset = 0;
        const std::string Original = MakeLog(ORIGINAL_LINES, 5001, Offset);
        const std::string Log = Dir.write("MAILER.LOG", Original);
        const std::string Archive = Dir.file("archive" + std::to_string(Trial));
        int Pipe[2];
        ASSERT_EQ(pipe(Pipe), 0);
        const pid_t Pid = StartAppender(Log, Pipe[1], true);
        close(Pipe[1]);
        // The writer is at work when the cut starts and still after it ended.
        WaitForGrowth(Log);
        const CutFileResult_T Result = CutLogFile(Log, Offset, Archive);
        WaitForGrowth(Log);
        const int Appended = StopAppender(Pid, Pipe[0]);
        close(Pipe[0]);
        ASSERT_EQ(Result.Status, CutFileStatus_T::Done) << "trial " << Trial;
        ASSERT_GT(Appended, 0);
        const std::string Kept = test::ReadFileBytes(Log);
        const std::string Head = test::ReadFileBytes(Archive);
        EXPECT_EQ(Head, Original.substr(0, size_t(Offset)));
        const Check_T C = CheckLines(Head + Kept, Appended);
        EXPECT_EQ(C.Missing, 0) << "trial " << Trial << ", " << Appended << " appended";
        EXPECT_EQ(C.Doubled, 0) << "trial " << Trial;
        // After the line of blanks a collapse leaves in place of the head's rest.
        const size_t First = Kept.find_first_not_of(" \r\n");
        EXPECT_EQ(Kept.substr(First, 7), "O005001");
    }
}

// The cutter is killed (SIGKILL) at random moments, archive or not, while
// the writer appends: whatever moment it hit, every line is still in the log
// or in the archive copy (a stretch may be there twice).
TEST_F(CutReliability, AKilledCutLosesNoLine) {
    SetCutBlockSize(512);
    std::mt19937 Random(20261217);
    int Interrupted = 0;
    for (int Trial = 0; Trial < 40; ++Trial) {
        int64_t Offset = 0;
        const std::string Original = MakeLog(ORIGINAL_LINES, 5001, Offset);
        const std::string Log = Dir.write("MAILER.LOG", Original);
        const bool Archive = Trial % 4 != 3;
        const std::string Copy = Dir.file("archive" + std::to_string(Trial));
        int Pipe[2];
        ASSERT_EQ(pipe(Pipe), 0);
        const pid_t Appender = StartAppender(Log, Pipe[1], true);
        close(Pipe[1]);
        WaitForGrowth(Log);
        const pid_t Cutter = fork();
        if (Cutter == 0) {
            const CutFileResult_T Result = CutLogFile(Log, Offset, Archive ? Copy : "");
            _exit(Result.Status == CutFileStatus_T::Done ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(Random() % 6000));
        kill(Cutter, SIGKILL);
        int Status = 0;
        waitpid(Cutter, &Status, 0);
        if (WIFSIGNALED(Status))
            ++Interrupted;
        else
            EXPECT_EQ(WEXITSTATUS(Status), 0) << "trial " << Trial;
        const int Appended = StopAppender(Appender, Pipe[0]);
        close(Pipe[0]);
        ASSERT_GE(Appended, 0) << "trial " << Trial;
        const std::string Head =
            Archive ? test::ReadFileBytes(Copy) : Original.substr(0, size_t(Offset));
        EXPECT_EQ(Original.compare(0, Head.size(), Head), 0) << "the archive copy is the head";
        const Check_T C = CheckLines(Head + test::ReadFileBytes(Log), Appended);
        EXPECT_EQ(C.Missing, 0) << "trial " << Trial;
    }
    EXPECT_GE(Interrupted, 5) << "the kills should hit cuts in progress";
}

} // namespace
} // namespace qv
