// The cut that collapses the head where the file system can: the head goes
// to the archive copy once, the log keeps its file and every kept byte, the
// rest of the head below a block becomes one line of blanks; a writer that
// keeps the log open and never pauses loses nothing; a cut killed at any
// moment ends whole after the next run, never archiving the head twice; and
// the journal's faults found on the old way are mended.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>

#include "output/cut_heal.h"
#include "output/cut_journal.h"
#include "output/log_cut_file.h"
#include "tests/support/cut_blank_lines.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

#define EXPECT_SAME(A, B) EXPECT_TRUE((A) == (B))
#define ASSERT_SAME(A, B) ASSERT_TRUE((A) == (B))

std::string Lines(int From, int Count, const char* Tag = "line") {
    std::string Text;
    char Line[80];
    for (int N = From; N < From + Count; ++N) {
        std::snprintf(Line, sizeof Line, "%s %07d of a generated mailer log\r\n", Tag, N);
        Text += Line;
    }
    return Text;
}

// Whether the directory lies on a file system that collapses ranges; the
// collapse tests prove nothing elsewhere.
bool CanCollapse(const std::string& Dir) {
    const std::string Probe = Dir + "probe";
    test::WriteFileBytes(Probe, std::string(3 * 4096, 'x'));
    const int Fd = ::open(Probe.c_str(), O_RDWR);
    const bool Can = Fd >= 0 && ::fallocate(Fd, FALLOC_FL_COLLAPSE_RANGE, 0, 4096) == 0;
    if (Fd >= 0) ::close(Fd);
    fs::remove(Probe);
    return Can;
}

class CutCollapse : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CanCollapse(Dir.dir())) GTEST_SKIP() << "no collapsing file system at " << Dir.dir();
        Temp = Dir.dir() + "QUORVTMP/";
        fs::create_directory(Temp);
    }
    void TearDown() override {
        SetCutCollapse(true);
        PauseBeforeNextCutOff(milliseconds(0));
    }
    CutFileOptions_T WithJournal() const {
        CutFileOptions_T Options;
        Options.JournalDir = Temp;
        return Options;
    }
    test::TempDir Dir;
    std::string Temp;
};

TEST_F(CutCollapse, TheHeadGoesOnceToTheCopyAndTheLogKeepsItsFileAndEveryKeptByte) {
    const std::string Original = Lines(1, 6000); // about 240 KB
    const int64_t LineSize = int64_t(Lines(1, 1).size());
    int64_t Aligned = LineSize; // a line start on a block boundary
    while (Aligned % 4096 != 0)
        Aligned += LineSize;
    struct Case {
        const char* What;
        int64_t Offset;
        bool Archive;
        bool Collapsed;
    } Cases[] = {
        {"a cut inside a block, archived", LineSize * 2000, true, true},
        {"a cut inside a block, not archived", LineSize * 2000, false, true},
        {"a cut on a block boundary", Aligned, true, true},
        {"every line removed", int64_t(Original.size()), true, true},
        {"less than a block: the bytes are moved", LineSize * 40, true, false},
    };
    for (const Case& C : Cases) {
        const std::string Log = Dir.write("MAILER.LOG", Original);
        const FileId_T Before = FileIdOf(Log);
        const std::string Copy = Temp + "MAILER.LOG";
        fs::remove(Copy);
        const CutFileResult_T R =
            CutLogFile(Log, C.Offset, C.Archive ? Copy : std::string(), WithJournal());
        ASSERT_EQ(R.Status, CutFileStatus_T::Done) << C.What;
        EXPECT_EQ(R.Collapsed, C.Collapsed) << C.What;
        EXPECT_TRUE(FileIdOf(Log) == Before) << C.What;
        size_t Blank = 0;
        const std::string Kept = test::ReadFileBytes(Log);
        EXPECT_SAME(test::WithoutBlankFront(Kept, &Blank), Original.substr(size_t(C.Offset)))
            << C.What;
        EXPECT_LT(Blank, 4096u) << C.What;
        if (!C.Collapsed) {
            EXPECT_EQ(Blank, 0u) << C.What;
        }
        if (C.Collapsed && C.Offset % 4096 != 0) {
            EXPECT_EQ(Blank, size_t(C.Offset % 4096)) << "the rest of the head, blanked";
        }
        EXPECT_EQ(Kept.size(), size_t(R.Kept)) << C.What;
        if (C.Archive) {
            EXPECT_SAME(test::ReadFileBytes(Copy), Original.substr(0, size_t(C.Offset)));
        }
        EXPECT_FALSE(fs::exists(Temp + JournalFileName(Before))) << C.What;
    }
}

TEST_F(CutCollapse, TheLineOfBlanksEndsAsTheLogsLinesEnd) {
    for (const std::string End : {"\r\n", "\n", "\r"}) {
        std::string Original;
        for (int N = 0; N < 400; ++N)
            Original += "  12:00:00  line " + std::to_string(1000 + N) + " ends its way" + End;
        const int64_t Offset = int64_t(Original.find("line 1300")) - 12;
        const std::string Log = Dir.write("MAILER.LOG", Original);
        ASSERT_TRUE(CutLogFile(Log, Offset, "").Collapsed);
        const std::string Kept = test::ReadFileBytes(Log);
        const size_t Blank = Kept.size() - (Original.size() - size_t(Offset));
        EXPECT_EQ(Kept.substr(Blank), Original.substr(size_t(Offset)));
        // Blank lines of 80 bytes, the first one shorter, each ending as the
        // log's lines end.
        std::string Expected;
        for (size_t Line = Blank % 80; Line <= Blank; Line += 80)
            if (Line > 0) Expected += std::string(Line - (Expected.size() + End.size()), ' ') + End;
        EXPECT_EQ(Kept.substr(0, Blank), Expected);
    }
}

TEST_F(CutCollapse, SwitchedOffTheCutGoesTheOtherWayAndLeavesNoBlankLine) {
    SetCutCollapse(false);
    const std::string Original = Lines(1, 6000);
    const std::string Log = Dir.write("MAILER.LOG", Original);
    const CutFileResult_T R = CutLogFile(Log, 100000, Temp + "MAILER.LOG", WithJournal());
    ASSERT_EQ(R.Status, CutFileStatus_T::Done);
    EXPECT_FALSE(R.Collapsed);
    EXPECT_SAME(test::ReadFileBytes(Log), Original.substr(100000));
}

// A child that appends numbered lines through one descriptor kept open with
// O_APPEND and no lock, as fast as it can, until SIGTERM; then it writes how
// many it appended to Report. PerLine: it opens the log for each line
// instead (binkd's way).
pid_t StartWriter(const std::string& Path, int Report, bool PerLine) {
    sigset_t Term, Old;
    sigemptyset(&Term);
    sigaddset(&Term, SIGTERM);
    sigprocmask(SIG_BLOCK, &Term, &Old);
    const pid_t Pid = fork();
    if (Pid != 0) {
        sigprocmask(SIG_SETMASK, &Old, nullptr);
        return Pid;
    }
    int Fd = PerLine ? -1 : ::open(Path.c_str(), O_WRONLY | O_APPEND);
    int Count = 0;
    for (;;) {
        sigset_t Pending;
        sigpending(&Pending);
        if (sigismember(&Pending, SIGTERM)) break;
        if (PerLine) Fd = ::open(Path.c_str(), O_WRONLY | O_APPEND);
        const std::string Line = Lines(Count + 1, 1, "appended");
        const bool Written =
            Fd >= 0 && ::write(Fd, Line.data(), Line.size()) == ssize_t(Line.size());
        if (PerLine && Fd >= 0) ::close(Fd);
        if (!Written) break;
        ++Count;
        // A busy writer's pace, never a pause of its own: without one the
        // writer outruns a slow cutter (a sanitizer build) and the log only
        // grows.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (::write(Report, &Count, sizeof Count) != sizeof Count) _exit(2);
    _exit(0);
}

int StopWriter(pid_t Pid, int Report) {
    kill(Pid, SIGTERM);
    int Count = -1;
    if (::read(Report, &Count, sizeof Count) != sizeof Count) Count = -1;
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return Count;
}

// All that is in the archive and the log, blank lines aside, against the
// original and the Appended lines the writer wrote: each once, in order.
void ExpectEveryLineOnce(const std::string& Whole, const std::string& Original, int Appended) {
    std::string Text;
    size_t Pos = 0;
    while (Pos < Whole.size()) {
        size_t End = Whole.find('\n', Pos);
        End = End == std::string::npos ? Whole.size() : End + 1;
        const std::string_view Line(Whole.data() + Pos, End - Pos);
        if (Line.find_first_not_of(" \r\n") != std::string_view::npos) Text += Line;
        Pos = End;
    }
    const std::string Expected = Original + Lines(1, Appended, "appended");
    size_t Same = 0;
    while (Same < Text.size() && Same < Expected.size() && Text[Same] == Expected[Same])
        ++Same;
    EXPECT_TRUE(Text == Expected) << "they part at byte " << Same << " of " << Expected.size()
                                  << ": " << Text.substr(Same > 60 ? Same - 60 : 0, 160);
}

TEST_F(CutCollapse, AWriterThatKeepsTheLogOpenAndNeverPausesLosesNothingInTwentyCuts) {
    const std::string Original = Lines(1, 2000, "original");
    const std::string Log = Dir.write("MAILER.LOG", Original);
    const std::string Copy = Temp + "MAILER.LOG";
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Writer = StartWriter(Log, Pipe[1], false);
    close(Pipe[1]);
    int Collapsed = 0;
    for (int Cut = 0; Cut < 20; ++Cut) {
        // Grown by more than a block, then about half of it goes (a line
        // start found the way a cut by size finds it).
        while (fs::file_size(Log) < 3 * 4096)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::string Now = test::ReadFileBytes(Log);
        const size_t At = Now.find('\n', Now.size() / 2) + 1;
        const CutFileResult_T R = CutLogFile(Log, int64_t(At), Copy, WithJournal());
        ASSERT_EQ(R.Status, CutFileStatus_T::Done) << "cut " << Cut;
        Collapsed += R.Collapsed;
    }
    const int Appended = StopWriter(Writer, Pipe[0]);
    close(Pipe[0]);
    EXPECT_EQ(Collapsed, 20);
    ExpectEveryLineOnce(test::ReadFileBytes(Copy) + test::ReadFileBytes(Log), Original, Appended);
}

TEST_F(CutCollapse, ACollapsingCutKilledAtRandomMomentsEndsWholeAndTheHeadIsNeverArchivedTwice) {
    const std::string Original = Lines(1, 60000); // about 3 MB
    const std::string Log = Dir.file("MAILER.LOG");
    const std::string Copy = Temp + "MAILER.LOG";
    std::mt19937 Random(20261218);
    int Killed = 0, Collapsed = 0;
    for (int Trial = 0; Trial < 30; ++Trial) {
        const int64_t Offset = int64_t(Lines(1, 1).size()) * int64_t(1000 + Random() % 58000);
        test::WriteFileBytes(Log, Original);
        fs::remove(Copy);
        const pid_t Cutter = fork();
        if (Cutter == 0)
            _exit(CutLogFile(Log, Offset, Copy, WithJournal()).Status == CutFileStatus_T::Done ? 0
                                                                                               : 1);
        std::this_thread::sleep_for(std::chrono::microseconds(Random() % 12000));
        kill(Cutter, SIGKILL);
        int Status = 0;
        waitpid(Cutter, &Status, 0);
        Killed += WIFSIGNALED(Status);
        for (const HealNote_T& Note : HealInterruptedCuts(Temp, milliseconds(500)))
            EXPECT_FALSE(Note.Failed) << Note.Text;
        if (test::ReadFileBytes(Log) == Original) {
            const CutFileResult_T R = CutLogFile(Log, Offset, Copy, WithJournal());
            ASSERT_EQ(R.Status, CutFileStatus_T::Done);
        }
        const std::string Kept = test::ReadFileBytes(Log);
        Collapsed += Kept.size() != Original.size() - size_t(Offset);
        ASSERT_SAME(test::WithoutBlankFront(Kept), Original.substr(size_t(Offset)))
            << "trial " << Trial;
        ASSERT_SAME(test::ReadFileBytes(Copy), Original.substr(0, size_t(Offset)))
            << "trial " << Trial;
        ASSERT_EQ(std::distance(fs::directory_iterator(Temp), fs::directory_iterator()), 1)
            << "no journal left";
    }
    EXPECT_GE(Killed, 5) << "the kills should hit cuts in progress";
    EXPECT_GE(Collapsed, 25);
}

// A journal in the collapsing stage, as a run killed before or after the
// collapse call leaves it: the next run finishes or recognises it; a log
// rewritten since is set aside.
TEST_F(CutCollapse, ACollapseJournalIsFinishedOrRecognisedButNeverCollapsedTwice) {
    const std::string Original = Lines(1, 4000);
    const int64_t Offset = int64_t(Lines(1, 1500).size());
    for (const char* When : {"before the call", "after the call", "log rewritten"}) {
        const std::string Log = Dir.write("MAILER.LOG", Original);
        // A cut that collapses and leaves its journal: made by a child whose
        // journal is kept when it is killed right after the call.
        CutJournal_T J;
        J.Stage = CutStage_T::Collapsing;
        J.LogPath = Log;
        J.Log = FileIdOf(Log);
        J.Offset = Offset;
        J.CollapseAt = Offset / 4096 * 4096;
        J.CheckLength = 4096;
        const std::string Rest =
            Original.substr(size_t(J.CollapseAt), size_t(Offset - J.CollapseAt));
        std::string Blanked(Rest.size(), ' ');
        for (size_t End = Blanked.size(); End >= 2; End = End > 80 ? End - 80 : 0)
            Blanked.replace(End - 2, 2, "\r\n");
        const std::string After = Blanked + Original.substr(size_t(Offset));
        J.HeadHash = HashBytes(std::string_view(Original).substr(0, 4096));
        J.ShiftHash = HashBytes(std::string_view(After).substr(0, 4096));
        J.BlankEnd = 2;
        J.KeptLength = 4096;
        J.KeptHash = HashBytes(std::string_view(Original).substr(size_t(Offset), 4096));
        J.HeadTailLength = 4096;
        J.HeadTailHash = HashBytes(std::string_view(Original).substr(size_t(Offset) - 4096, 4096));
        {
            CutJournalFile File;
            ASSERT_EQ(File.Create(Temp, J), 0);
        }
        const std::string Now = std::string(When) == "after the call"  ? After
                                : std::string(When) == "log rewritten" ? Lines(1, 4000, "other")
                                                                       : Original;
        test::WriteFileBytes(Log, Now);
        const std::vector<HealNote_T> Notes = HealInterruptedCuts(Temp, milliseconds(500));
        ASSERT_EQ(Notes.size(), 1u) << When;
        if (std::string(When) == "log rewritten") {
            EXPECT_TRUE(Notes[0].Failed) << Notes[0].Text;
            EXPECT_SAME(test::ReadFileBytes(Log), Now);
        } else {
            EXPECT_FALSE(Notes[0].Failed) << When << ": " << Notes[0].Text;
            EXPECT_SAME(test::ReadFileBytes(Log), After) << When;
            EXPECT_TRUE(Notes[0].Changed == J.Log);
        }
        for (const auto& E : fs::directory_iterator(Temp))
            fs::remove(E.path());
    }
}

// A journal that recorded nothing moved yet (the run killed early in the
// move): followed on the log it was made for, but not on one since rewritten
// in place with other content (a backup copied over it, the same file).
TEST_F(CutCollapse, AJournalWithNothingMovedIsFollowedOnlyWhereTheLogBearsItOut) {
    const std::string Original = Lines(1, 4000);
    const std::string Backup = Lines(1, 9000, "backup");
    const int64_t Offset = int64_t(Lines(1, 2000).size());
    for (const bool Rewritten : {false, true}) {
        const std::string Log = Dir.write("MAILER.LOG", Original);
        CutJournal_T J; // as a cut writes it before it moves the first byte
        J.Stage = CutStage_T::Moving;
        J.LogPath = Log;
        J.Log = FileIdOf(Log);
        J.Offset = Offset;
        J.HeadTailLength = 4096;
        J.HeadTailHash = HashBytes(std::string_view(Original).substr(size_t(Offset) - 4096, 4096));
        J.KeptLength = 4096;
        J.KeptHash = HashBytes(std::string_view(Original).substr(size_t(Offset), 4096));
        {
            CutJournalFile File;
            ASSERT_EQ(File.Create(Temp, J), 0);
        }
        if (Rewritten) test::WriteFileBytes(Log, Backup);
        ASSERT_TRUE(FileIdOf(Log) == J.Log) << "the same file, rewritten in place";
        const std::vector<HealNote_T> Notes = HealInterruptedCuts(Temp, milliseconds(500));
        ASSERT_EQ(Notes.size(), 1u);
        EXPECT_EQ(Notes[0].Failed, Rewritten) << Notes[0].Text;
        EXPECT_EQ(Notes[0].SetAside, Rewritten) << Notes[0].Text;
        EXPECT_SAME(test::ReadFileBytes(Log), Rewritten ? Backup : Original.substr(size_t(Offset)))
            << (Rewritten ? "not a byte of the new content lost" : "the cut finished");
        for (const auto& E : fs::directory_iterator(Temp))
            fs::remove(E.path());
    }
}

// A heal finishes its cut through one open file of the log, so it can have
// the write lease for its cut-off as a cut has: a writer that opens the log
// for each line waits while the cut-off is held up, and loses nothing.
TEST_F(CutCollapse, AHealHeldUpInItsCutOffLosesNoLineOfAWriterThatOpensForEachLine) {
    SetCutCollapse(false);
    const std::string Original = Lines(1, 4000, "original");
    const std::string Log = Dir.write("LOGS/MAILER.LOG", Original);
    const int64_t Offset = 100000;
    CutJournal_T J;
    J.Stage = CutStage_T::Moving;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = Offset;
    {
        CutJournalFile File;
        ASSERT_EQ(File.Create(JournalDirOf(Log), J), 0);
    }
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Writer = StartWriter(Log, Pipe[1], true);
    close(Pipe[1]);
    while (fs::file_size(Log) < Original.size() + 2000)
        std::this_thread::sleep_for(milliseconds(1));
    PauseBeforeNextCutOff(milliseconds(1500));
    const std::vector<HealNote_T> Notes = HealCutOfLog(Log, milliseconds(2000));
    std::this_thread::sleep_for(milliseconds(50));
    const int Appended = StopWriter(Writer, Pipe[0]);
    close(Pipe[0]);
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
    ExpectEveryLineOnce(test::ReadFileBytes(Log), Original.substr(size_t(Offset)), Appended);
}

TEST_F(CutCollapse, AJournalNeverRenamedIntoPlaceBesideItsLogIsRemoved) {
    const std::string Log = Dir.write("LOGS/MAILER.LOG", Lines(1, 100));
    const std::string Left = JournalDirOf(Log) + JournalFileName(FileIdOf(Log)) + ".4242.new";
    test::WriteFileBytes(Left, "half a journal");
    EXPECT_TRUE(HealCutOfLog(Log, milliseconds(100)).empty());
    EXPECT_FALSE(fs::exists(Left));
}

} // namespace
} // namespace qv
