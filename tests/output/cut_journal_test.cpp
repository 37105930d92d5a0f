// The journal of a cut and the next run's healing: what a journal holds reads
// back, a damaged one is never acted on, every stage an interruption can
// leave is finished or taken back, and a cut killed at random moments ends
// with the log exactly the kept part and the archive copy exactly the rest.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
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
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Logs of megabytes compared without printing them whole.
#define EXPECT_SAME(A, B) EXPECT_TRUE((A) == (B))

std::string NumberedLines(int Count, const char* Tag = "line") {
    std::string Text;
    char Line[80];
    for (int N = 1; N <= Count; ++N) {
        std::snprintf(Line, sizeof Line, "%s %07d of a generated mailer log\r\n", Tag, N);
        Text += Line;
    }
    return Text;
}

CutJournal_T SampleJournal() {
    CutJournal_T J;
    J.Stage = CutStage_T::Moving;
    J.LogPath = "/var/log/fido/MAILER.LOG";
    J.Log = {2049, 123456};
    J.Offset = 100000;
    J.Moved = 65536;
    J.CopyPath = "/tmp/QUORVTMP/MAILER.LOG";
    J.Copy = {2049, 777};
    J.CopyBefore = 42;
    J.Sequence = 7;
    return J;
}

bool SameJournal(const CutJournal_T& A, const CutJournal_T& B) {
    return A.Sequence == B.Sequence && A.Stage == B.Stage && A.LogPath == B.LogPath &&
           A.Log == B.Log && A.Offset == B.Offset && A.Moved == B.Moved &&
           A.CopyPath == B.CopyPath && A.Copy == B.Copy && A.CopyBefore == B.CopyBefore &&
           A.SavedLength == B.SavedLength && A.SavedHash == B.SavedHash && A.OldEnd == B.OldEnd &&
           A.TailHash == B.TailHash;
}

TEST(CutJournal, ASlotReadsBackAndAnyDamagedByteMakesItUnusable) {
    const CutJournal_T J = SampleJournal();
    const std::string Slot = EncodeJournalSlot(J);
    ASSERT_EQ(Slot.size(), JOURNAL_SLOT_SIZE);
    CutJournal_T Back;
    ASSERT_TRUE(DecodeJournalSlot(Slot, Back));
    EXPECT_TRUE(SameJournal(J, Back));
    for (size_t At : {size_t(0), size_t(9), size_t(20), size_t(40), size_t(120), size_t(2000),
                      JOURNAL_SLOT_SIZE - 1}) {
        std::string Bad = Slot;
        Bad[At] = char(Bad[At] ^ 0x10);
        EXPECT_FALSE(DecodeJournalSlot(Bad, Back)) << "byte " << At;
    }
    EXPECT_FALSE(DecodeJournalSlot(Slot.substr(0, 100), Back));
}

TEST(CutJournal, NumbersNoCutCanHaveWrittenAreRefusedEvenWithAGoodChecksum) {
    struct Case {
        const char* What;
        void (*Spoil)(CutJournal_T&);
    } Cases[] = {
        {"no offset", [](CutJournal_T& J) { J.Offset = 0; }},
        {"moved below zero", [](CutJournal_T& J) { J.Moved = -5; }},
        {"relative log path", [](CutJournal_T& J) { J.LogPath = "MAILER.LOG"; }},
        {"huge saved block", [](CutJournal_T& J) { J.SavedLength = MAX_SAVED_BLOCK + 1; }},
        {"archiving without a copy",
         [](CutJournal_T& J) {
             J.Stage = CutStage_T::Archiving;
             J.Moved = 0;
             J.CopyPath.clear();
         }},
        {"cut-off at the wrong end",
         [](CutJournal_T& J) {
             J.Stage = CutStage_T::Truncating;
             J.OldEnd = J.Moved + J.Offset + 1;
         }},
    };
    for (const Case& C : Cases) {
        CutJournal_T J = SampleJournal();
        C.Spoil(J);
        CutJournal_T Back;
        EXPECT_FALSE(DecodeJournalSlot(EncodeJournalSlot(J), Back)) << C.What;
    }
}

TEST(CutJournal, TheNewerSlotHoldsAndATornOneLeavesTheOther) {
    CutJournal_T Old = SampleJournal();
    CutJournal_T New = Old;
    New.Sequence = 8;
    New.Moved = 131072;
    std::string File = EncodeJournalSlot(New) + EncodeJournalSlot(Old);
    JournalRead_T R = ParseJournal(File);
    ASSERT_TRUE(R.Valid) << R.Problem;
    EXPECT_EQ(R.Journal.Moved, 131072);
    File[100] ^= 1; // the newer slot torn while it was written
    R = ParseJournal(File);
    ASSERT_TRUE(R.Valid) << R.Problem;
    EXPECT_EQ(R.Journal.Moved, 65536);
    File[JOURNAL_SLOT_SIZE + 100] ^= 1;
    EXPECT_FALSE(ParseJournal(File).Valid);
}

TEST(CutJournal, ASavedBlockMustMatchItsHash) {
    const std::string Block = NumberedLines(10);
    CutJournal_T J = SampleJournal();
    J.SavedLength = int64_t(Block.size());
    J.SavedHash = HashBytes(Block);
    const std::string File = std::string(JOURNAL_SLOT_SIZE, '\0') + EncodeJournalSlot(J) + Block;
    JournalRead_T R = ParseJournal(File);
    ASSERT_TRUE(R.Valid) << R.Problem;
    EXPECT_EQ(R.Saved, Block);
    std::string Spoiled = File;
    Spoiled.back() ^= 1;
    EXPECT_FALSE(ParseJournal(Spoiled).Valid);
    EXPECT_FALSE(ParseJournal(File.substr(0, File.size() - 1)).Valid) << "cut short";
}

class CutHeal : public ::testing::Test {
  protected:
    // These prove the way a file system that cannot collapse a range cuts
    // (the kept part moved to the front); the collapsing way has its own.
    void SetUp() override {
        SetCutCollapse(false);
        Temp = Dir.dir() + "QUORVTMP/";
        fs::create_directory(Temp);
    }
    void TearDown() override {
        SetCutBlockSize(0);
        SetCutChunkSize(0);
        SetCutCollapse(true);
    }
    std::vector<HealNote_T> Heal() { return HealInterruptedCuts(Temp, milliseconds(500)); }
    // Writes a journal as the interrupted run left it.
    void LeaveJournal(CutJournal_T J) {
        CutJournalFile File;
        ASSERT_EQ(File.Create(Temp, J), 0);
        // The run dies: its descriptor (and lock) go, the journal stays.
    }
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> Names;
        for (const auto& E : fs::directory_iterator(Temp))
            Names.push_back(E.path().filename().string());
        return Names;
    }

    test::TempDir Dir;
    std::string Temp;
};

TEST_F(CutHeal, AnInterruptedArchiveStepIsTakenBackAndTheLogIsUntouched) {
    const std::string Original = NumberedLines(2000);
    const std::string Log = Dir.write("MAILER.LOG", Original);
    const std::string Copy = Dir.write("QUORVTMP/MAILER.LOG", "earlier head\r\n");
    CutJournal_T J;
    J.Stage = CutStage_T::Archiving;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = 50000;
    J.CopyPath = Copy;
    J.Copy = FileIdOf(Copy);
    J.CopyBefore = 14;
    LeaveJournal(J);
    test::WriteFileBytes(Copy, "earlier head\r\n" + Original.substr(0, 3000)); // half appended
    const std::vector<HealNote_T> Notes = Heal();
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
    EXPECT_NE(Notes[0].Text.find("taken back"), std::string::npos) << Notes[0].Text;
    EXPECT_EQ(test::ReadFileBytes(Copy), "earlier head\r\n");
    EXPECT_SAME(test::ReadFileBytes(Log), Original);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"MAILER.LOG"}) << "the journal is gone";
}

// The log as a move left it after Moved bytes: the moved part, then the old
// content from there on.
std::string HalfMoved(const std::string& Original, int64_t Offset, int64_t Moved) {
    return Original.substr(size_t(Offset), size_t(Moved)) + Original.substr(size_t(Moved));
}

TEST_F(CutHeal, AnInterruptedMoveIsFinishedFromWhereTheJournalSaysInEitherKindOfChunk) {
    const std::string Original = NumberedLines(6000);
    struct Case {
        int64_t Offset, Moved;
        size_t Chunk;
    } Cases[] = {
        {100000, 0, 16384},     // nothing moved yet
        {100000, 32768, 16384}, // chunks moved in place
        {20000, 40000, 65536},  // chunks saved in the journal first
    };
    for (const Case& C : Cases) {
        SetCutChunkSize(C.Chunk);
        const std::string Log = Dir.write("MAILER.LOG", HalfMoved(Original, C.Offset, C.Moved));
        CutJournal_T J;
        J.LogPath = Log;
        J.Log = FileIdOf(Log);
        J.Offset = C.Offset;
        J.Moved = C.Moved;
        LeaveJournal(J);
        const std::vector<HealNote_T> Notes = Heal();
        ASSERT_EQ(Notes.size(), 1u);
        EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
        EXPECT_SAME(test::ReadFileBytes(Log), Original.substr(size_t(C.Offset)))
            << "offset " << C.Offset << ", moved " << C.Moved;
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(CutHeal, ASavedChunkWrittenInPartIsWrittenAgain) {
    const std::string Original = NumberedLines(3000);
    const int64_t Offset = 5000, Moved = 40000, Chunk = 30000;
    std::string Now = HalfMoved(Original, Offset, Moved);
    // The chunk's first 7000 bytes reached the log before the kill.
    const std::string Saved = Original.substr(size_t(Moved + Offset), size_t(Chunk));
    Now.replace(size_t(Moved), 7000, Saved.substr(0, 7000));
    const std::string Log = Dir.write("MAILER.LOG", Now);
    CutJournal_T J;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = Offset;
    J.Moved = Moved;
    {
        CutJournalFile File;
        ASSERT_EQ(File.Create(Temp, J), 0);
        ASSERT_EQ(File.SaveBlock(Saved), 0);
        J.SavedLength = Chunk;
        J.SavedHash = HashBytes(Saved);
        ASSERT_EQ(File.Update(J), 0);
    }
    const std::vector<HealNote_T> Notes = Heal();
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
    EXPECT_SAME(test::ReadFileBytes(Log), Original.substr(size_t(Offset)));
}

TEST_F(CutHeal, AnInterruptedCutOffIsMadeUnlessItWasMadeAndLinesFollowed) {
    const std::string Original = NumberedLines(3000);
    const int64_t Offset = 60000;
    const int64_t Kept = int64_t(Original.size()) - Offset;
    const std::string Tail = Original.substr(size_t(Original.size()) - 4096);
    for (const bool CutOffMade : {false, true}) {
        const std::string Appended = NumberedLines(5, "appended");
        // Not made: the moved part, the old end; made: the kept part and
        // lines a writer appended since.
        const std::string Now = CutOffMade ? Original.substr(size_t(Offset)) + Appended
                                           : HalfMoved(Original, Offset, Kept);
        const std::string Log = Dir.write("MAILER.LOG", Now);
        CutJournal_T J;
        J.Stage = CutStage_T::Truncating;
        J.LogPath = Log;
        J.Log = FileIdOf(Log);
        J.Offset = Offset;
        J.Moved = Kept;
        J.OldEnd = Kept + Offset;
        J.TailHash = HashBytes(Tail);
        LeaveJournal(J);
        const std::vector<HealNote_T> Notes = Heal();
        ASSERT_EQ(Notes.size(), 1u);
        EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
        EXPECT_SAME(test::ReadFileBytes(Log),
                    Original.substr(size_t(Offset)) + (CutOffMade ? Appended : ""))
            << (CutOffMade ? "made" : "not made");
    }
}

TEST_F(CutHeal, AJournalTheLogDoesNotBearOutMovesNothingAndIsSetAside) {
    const std::string Original = NumberedLines(3000);
    struct Case {
        const char* What;
        int64_t Moved; // what the journal claims
        bool Replaced; // another file has the log's name by now
    } Cases[] = {
        {"bytes claimed moved that were not", 30000, false},
        {"the log replaced", 0, true},
    };
    for (const Case& C : Cases) {
        const std::string Log = Dir.write("MAILER.LOG", Original);
        CutJournal_T J;
        J.LogPath = Log;
        J.Log = FileIdOf(Log);
        J.Offset = 70000;
        J.Moved = C.Moved;
        LeaveJournal(J);
        if (C.Replaced) fs::rename(Dir.write("NEW.LOG", Original), Log);
        const std::vector<HealNote_T> Notes = Heal();
        ASSERT_EQ(Notes.size(), 1u) << C.What;
        EXPECT_TRUE(Notes[0].Failed) << C.What;
        EXPECT_NE(Notes[0].Text.find(".BAD"), std::string::npos) << Notes[0].Text;
        EXPECT_SAME(test::ReadFileBytes(Log), Original) << C.What;
        EXPECT_TRUE(Heal().empty()) << "set aside, not reported again: " << C.What;
        for (const std::string& Name : TempFiles())
            fs::remove(fs::path(Temp) / Name);
    }
}

TEST_F(CutHeal, ASavedChunkWhoseSourceIsNotInTheLogIsNotWritten) {
    const std::string Original = NumberedLines(3000);
    const std::string Log = Dir.write("MAILER.LOG", Original); // nothing was moved
    CutJournal_T J;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = 5000;
    J.Moved = 40000;
    const std::string Saved = NumberedLines(700, "other");
    {
        CutJournalFile File;
        ASSERT_EQ(File.Create(Temp, J), 0);
        ASSERT_EQ(File.SaveBlock(Saved), 0);
        J.SavedLength = int64_t(Saved.size());
        J.SavedHash = HashBytes(Saved);
        ASSERT_EQ(File.Update(J), 0);
    }
    const std::vector<HealNote_T> Notes = Heal();
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_TRUE(Notes[0].Failed) << Notes[0].Text;
    EXPECT_SAME(test::ReadFileBytes(Log), Original);
}

TEST_F(CutHeal, ADamagedJournalIsIgnoredWithAMessage) {
    const std::string Original = NumberedLines(300);
    const std::string Log = Dir.write("MAILER.LOG", Original);
    const std::string Name = JournalFileName(FileIdOf(Log));
    Dir.write("QUORVTMP/" + Name, std::string(3000, 'x'));
    const std::vector<HealNote_T> Notes = Heal();
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_TRUE(Notes[0].Failed);
    EXPECT_NE(Notes[0].Text.find("ignored"), std::string::npos) << Notes[0].Text;
    EXPECT_SAME(test::ReadFileBytes(Log), Original);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{Name + ".BAD"});
}

TEST_F(CutHeal, AJournalOfACutStillRunningIsLeftToIt) {
    const std::string Original = NumberedLines(3000);
    const std::string Log = Dir.write("MAILER.LOG", HalfMoved(Original, 70000, 20000));
    CutJournal_T J;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = 70000;
    J.Moved = 20000;
    CutJournalFile Running; // holds the journal's lock, as a live cut does
    ASSERT_EQ(Running.Create(Temp, J), 0);
    EXPECT_TRUE(Heal().empty());
    EXPECT_SAME(test::ReadFileBytes(Log), HalfMoved(Original, 70000, 20000));
    EXPECT_EQ(TempFiles().size(), 1u);
}

// A cut with archiving is killed (SIGKILL) at a random moment; the next run
// heals it and, when the log was left whole and uncut, cuts it again. Then
// the archive copy followed by the log is the original byte for byte, and
// the log is exactly the kept part.
void KillTrials(test::TempDir& Dir, const std::string& Temp, int64_t Offset, int Trials,
                unsigned Seed) {
    const std::string Original = NumberedLines(60000); // about 3 MB
    const std::string Log = Dir.file("MAILER.LOG");
    const std::string Copy = Temp + "MAILER.LOG";
    CutFileOptions_T Options;
    Options.JournalDir = Temp;
    // How long a whole cut takes here, to spread the kills over it.
    test::WriteFileBytes(Log, Original);
    const auto Start = std::chrono::steady_clock::now();
    ASSERT_EQ(CutLogFile(Log, Offset, Copy, Options).Status, CutFileStatus_T::Done);
    const auto Whole = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - Start)
                           .count();
    std::mt19937 Random(Seed);
    int Killed = 0;
    for (int Trial = 0; Trial < Trials; ++Trial) {
        test::WriteFileBytes(Log, Original);
        fs::remove(Copy);
        const pid_t Cutter = fork();
        if (Cutter == 0)
            _exit(CutLogFile(Log, Offset, Copy, Options).Status == CutFileStatus_T::Done ? 0 : 1);
        std::this_thread::sleep_for(
            std::chrono::microseconds(Random() % uint64_t(Whole * 12 / 10 + 1)));
        kill(Cutter, SIGKILL);
        int Status = 0;
        waitpid(Cutter, &Status, 0);
        if (WIFSIGNALED(Status)) ++Killed;
        for (const HealNote_T& Note : HealInterruptedCuts(Temp, milliseconds(500)))
            EXPECT_FALSE(Note.Failed) << Note.Text;
        if (test::ReadFileBytes(Log) == Original) {
            // Untouched or taken back: the next run cuts it.
            ASSERT_EQ(CutLogFile(Log, Offset, Copy, Options).Status, CutFileStatus_T::Done);
        }
        const std::string Kept = test::ReadFileBytes(Log);
        const std::string Head = fs::exists(Copy) ? test::ReadFileBytes(Copy) : std::string();
        ASSERT_TRUE(Kept == Original.substr(size_t(Offset))) << "trial " << Trial;
        ASSERT_TRUE(Head + Kept == Original) << "trial " << Trial;
    }
    EXPECT_GE(Killed, Trials / 4) << "the kills should hit cuts in progress";
}

TEST_F(CutHeal, OnTheFallbackPathACutKilledAtRandomMomentsEndsWholeWhenMuchIsRemoved) {
    SetCutBlockSize(4096);
    SetCutChunkSize(64 * 1024);
    KillTrials(Dir, Temp, 1000000, 12, 27);
}

TEST_F(CutHeal, OnTheFallbackPathACutKilledAtRandomMomentsEndsWholeWhenLittleIsRemoved) {
    SetCutBlockSize(4096);
    SetCutChunkSize(256 * 1024);
    KillTrials(Dir, Temp, 1030, 12, 28);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// A cut's journal lies beside its log, so that a run of another program
// directory (another temporary directory) finds and finishes it; a journal
// whose name now stands for another run's journal is not removed by name.
TEST_F(CutHeal, AJournalBesideTheLogIsFoundByAnyRunAndOnlyItsOwnFileIsRemoved) {
    const std::string Original = NumberedLines(6000);
    const int64_t Offset = 100000, Moved = 32768;
    const std::string Log = Dir.write("LOGS/MAILER.LOG", HalfMoved(Original, Offset, Moved));
    EXPECT_EQ(JournalDirOf(Log), Dir.dir() + "LOGS/");
    CutJournal_T J;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = Offset;
    J.Moved = Moved;
    {
        CutJournalFile File;
        ASSERT_EQ(File.Create(JournalDirOf(Log), J), 0);
    }
    EXPECT_TRUE(Heal().empty()) << "not in this run's temporary directory";
    const std::vector<HealNote_T> Notes = HealCutOfLog(Log, milliseconds(500));
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_FALSE(Notes[0].Failed) << Notes[0].Text;
    EXPECT_TRUE(Notes[0].Changed == J.Log);
    EXPECT_SAME(test::ReadFileBytes(Log), Original.substr(size_t(Offset)));
    EXPECT_FALSE(fs::exists(JournalDirOf(Log) + JournalFileName(J.Log)));

    // A journal replaced under its name (a new cut's) stays when the old
    // one's holder removes "its" journal.
    CutJournalFile Old;
    ASSERT_EQ(Old.Create(Temp, J), 0);
    const std::string Path = Temp + JournalFileName(J.Log);
    const std::string Other = Path + ".other";
    test::WriteFileBytes(Other, "another run's journal");
    ASSERT_EQ(::rename(Other.c_str(), Path.c_str()), 0);
    EXPECT_EQ(Old.Remove(), 0);
    EXPECT_EQ(test::ReadFileBytes(Path), "another run's journal");
}

} // namespace
} // namespace qv
