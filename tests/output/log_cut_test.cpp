// Cutting logs by days and by size: where a log is cut, what stays, what goes
// to the archive copy, and what the run says when something fails.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "analysis/log_line.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/archive_name.h"
#include "output/cut_lock.h"
#include "output/log_cut_file.h"
#include "output/log_cut_offsets.h"
#include "output/log_cutting.h"
#include "tests/support/cut_blank_lines.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const Date_T Today{16, 12, 2026};

std::string Fixture(const std::string& Name) {
    return test::ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/cut/" + Name);
}

std::string FdDateLine(const Date_T& D) {
    static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char Text[80];
    std::snprintf(Text, sizeof Text, "----------  Mon %02u %s %02u, FrontDoor 2.12.SW\r\n", D.Day,
                  Months[D.Month - 1], D.Year % 100);
    return Text;
}

// An FD log whose first date lies Days days before Today, one date line and
// one line of Filler bytes per day.
std::string FdLogOfDays(int Days, size_t Filler = 60) {
    std::string Log;
    Date_T D = Today;
    for (int I = 0; I < Days; ++I)
        DecDate(D);
    for (int I = 0; I <= Days; ++I, IncDate(D))
        Log += FdDateLine(D) + "  08:00:00  " + std::string(Filler, 'x') + "\r\n";
    return Log;
}

class LogCut : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfigRecords();
        RunEnv.ProgramDir = Dir.dir();
        RunEnv.TempDir = Dir.dir() + "QUORVTMP/";
        fs::create_directory(Dir.path() / "QUORVTMP");
        fs::permissions(Dir.path() / "QUORVTMP", fs::perms::owner_all);
        RunEnv.WorkMode = ModeAuto;
        SetMailerLogType(MAILER_FD);
        Run.Today = Today;
    }
    void TearDown() override { CloseProgramLog(); }

    test::TempDir Dir;
    CutRun_T Run;
    ScopedClockOverride Clock{Today};
};

TEST_F(LogCut, AgeIsCountedFromTheFirstDatedLineAlsoBeyondAYear) {
    struct Case {
        std::string Log;
        int32_t Age;
    } Cases[] = {
        {FdLogOfDays(20), 20},
        {FdLogOfDays(0), 0},
        {"  08:00:00  no date anywhere\r\n", 0},
        {"", 0},
        {"\x01\x02\xff garbage\r\n" + FdLogOfDays(3), 3},
    };
    for (const Case& C : Cases) {
        const std::string Log = Dir.write("AGE.LOG", C.Log);
        EXPECT_EQ(AgeOfLog(Log, MAILER_FD, Today), C.Age) << C.Log.substr(0, 40);
    }
    // 400 days back: read as such, not as "no date".
    const std::string Old = Dir.write("OLD.LOG", FdDateLine(Date_T{12, 11, 25}) +
                                                     "  08:00:00  a year and more ago\r\n");
    EXPECT_EQ(AgeOfLog(Old, MAILER_FD, Today), 399);
    EXPECT_EQ(AgeOfLog(Dir.file("MISSING.LOG"), MAILER_FD, Today), 0);
}

TEST_F(LogCut, DaysKeepTodayAndTheDaysBefore) {
    const std::string Log = Dir.write("D.LOG", FdLogOfDays(20));
    const CutOffset_T Cut = DayCutOffset(Log, MAILER_FD, 7, Today);
    ASSERT_EQ(Cut.Status, ScanStatus_T::Ok);
    const std::string Kept = FdLogOfDays(20).substr(size_t(Cut.Offset));
    EXPECT_EQ(Kept.substr(0, FdDateLine(Date_T{9, 12, 26}).size()), FdDateLine(Date_T{9, 12, 26}));
    EXPECT_EQ(Kept, FdLogOfDays(7)) << "the last 8 dates stay";
}

TEST_F(LogCut, AFirstLineThatStaysAndIsTheLastStays) {
    const std::string Days = FdLogOfDays(20, 200);
    const std::string Log = Days.substr(0, Days.rfind(FdDateLine(Today))) + // up to yesterday
                            FdDateLine(Today).substr(0, 40);
    const std::string Path = Dir.write("L.LOG", Log);
    CutByDays(Path, MAILER_FD, 20, 14, 0, arc_t::noarc, Run);
    EXPECT_EQ(test::WithoutBlankFront(test::ReadFileBytes(Path)), FdDateLine(Today).substr(0, 40))
        << "not even a line end";
}

// A log of megabytes: the days kept are found without reading the days cut
// away, at the same line a reading from the start finds.
TEST_F(LogCut, ByDaysTheFirstDayKeptOfABigLogIsFoundAsBySmallOnes) {
    for (const size_t Filler : {size_t(60), size_t(200000)}) {
        const std::string Log = FdLogOfDays(60, Filler);
        const std::string Path = Dir.write("BIG.LOG", Log);
        for (const int32_t Days : {0, 1, 7, 30, 59, 60, 61}) {
            Date_T First = Today;
            for (int I = 0; I < Days; ++I)
                DecDate(First);
            const size_t Expected = Days >= 60 ? 0 : Log.find(FdDateLine(First));
            const CutOffset_T Cut = DayCutOffset(Path, MAILER_FD, Days, Today);
            EXPECT_EQ(Cut.Offset, int64_t(Expected)) << Filler << " filler, " << Days << " days";
        }
    }
}

TEST_F(LogCut, ALogWithNoLineToKeepIsCutToItsEnd) {
    std::string Old;
    for (int I = 1; I <= 20; ++I)
        Old += FdDateLine(Date_T{uint16_t(I), 1, 25}) + "  08:00:00  old\r\n";
    const std::string Log = Dir.write("E.LOG", Old);
    const CutOffset_T Cut = DayCutOffset(Log, MAILER_FD, 7, Today);
    EXPECT_EQ(Cut.Offset, int64_t(Old.size()));
    EXPECT_EQ(DayCutOffset(Dir.file("NONE.LOG"), MAILER_FD, 7, Today).Status,
              ScanStatus_T::NotOpened);
}

TEST_F(LogCut, BySizeEveryCutIsALineStart) {
    // 'aaaa\r\nbbbb\nccc\rdddd' : line starts at 0, 6, 11, 15
    const std::string Text = "aaaa\r\nbbbb\nccc\rdddd";
    const std::string Log = Dir.write("S.LOG", Text);
    const int64_t Size = int64_t(Text.size());
    struct Case {
        int64_t Keep;
        int64_t Offset;
    } Cases[] = {
        {Size - 6, 6},   // a line starting exactly at the cut position stays
        {Size - 7, 11},  // in the middle of a line: the next line
        {Size - 5, 6},   // between CR and LF: the line after the LF
        {Size - 11, 11}, // after an LF alone
        {Size - 15, 15}, // after a CR alone
        {2, 15},         // inside the last line, which has no line end: it stays whole
        {Size, 0},       // nothing to cut
        {Size + 5, 0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SizeCutOffset(Log, Size, C.Keep).Offset, C.Offset) << "keep " << C.Keep;

    // One ^Z after a line end belongs to it: 'aaaa\r\n^Zbbbb\r\ncc\r\n', line
    // starts at 0, 7, 13.
    const std::string WithEof = std::string("aaaa\r\n\x1a") + "bbbb\r\ncc\r\n";
    const std::string EofLog = Dir.write("Z.LOG", WithEof);
    const int64_t EofSize = int64_t(WithEof.size());
    const Case EofCases[] = {
        {EofSize - 6, 7}, // on the ^Z: the line after it, not the line before
        {EofSize - 7, 7},
        {EofSize - 5, 7}, // between CR and LF
        {EofSize - 8, 13},
    };
    for (const Case& C : EofCases)
        EXPECT_EQ(SizeCutOffset(EofLog, EofSize, C.Keep).Offset, C.Offset) << "keep " << C.Keep;
    // A final ^Z after the last line end: a cut on it keeps no line.
    const std::string FinalEof = "aaaa\r\nbbbb\r\n\x1a";
    EXPECT_EQ(SizeCutOffset(Dir.write("F.LOG", FinalEof), int64_t(FinalEof.size()), 1).Offset,
              int64_t(FinalEof.size()));
    // A second ^Z stands alone on its line, which the reader takes for the
    // end mark: keeping nothing keeps no line, not the line before it.
    const std::string TwoEof = "aaaa\r\nbbbb\r\x1a\x1a";
    EXPECT_EQ(SizeCutOffset(Dir.write("T.LOG", TwoEof), int64_t(TwoEof.size()), 0).Offset,
              int64_t(TwoEof.size()));
}

TEST_F(LogCut, BySizeOverBinaryGarbageAndHugeLines) {
    const std::string Text = Fixture("bink_size.log");
    const std::string Log = Dir.write("G.LOG", Text);
    for (int64_t Keep : {1000, 2000, 4321, 8000}) {
        const CutOffset_T Cut = SizeCutOffset(Log, int64_t(Text.size()), Keep);
        ASSERT_GT(Cut.Offset, 0);
        EXPECT_GE(Cut.Offset, int64_t(Text.size()) - Keep);
        const char Before = Text[size_t(Cut.Offset) - 1];
        EXPECT_TRUE(Before == '\n' || Before == '\r') << "keep " << Keep;
        EXPECT_EQ(Text.compare(size_t(Cut.Offset), 2, "+ "), 0) << "keep " << Keep;
    }
    const std::string Huge = std::string(10'000'000, '\xb0') + "\r\n" + "last line\r\n";
    const std::string HugeLog = Dir.write("H.LOG", Huge);
    EXPECT_EQ(SizeCutOffset(HugeLog, int64_t(Huge.size()), 20).Offset, int64_t(Huge.size()) - 11);
    EXPECT_EQ(SizeCutOffset(HugeLog, int64_t(Huge.size()), 5'000'000).Offset,
              int64_t(Huge.size()) - 11)
        << "the rest of the huge line goes, not the line after it";
}

TEST_F(LogCut, ByDaysWithArchiveMatchesTheExpectedFiles) {
    const std::string Log = Dir.write("MAILER.LOG", Fixture("fd_days.log"));
    ::chmod(Log.c_str(), 0640);
    struct stat Before {};
    ::stat(Log.c_str(), &Before);
    CutByDays(Log, MAILER_FD, AgeOfLog(Log, MAILER_FD, Today), 14, 7, arc_t::arc, Run);
    EXPECT_FALSE(Run.Failed);
    EXPECT_TRUE(Run.ArchiveCopiesMade);
    EXPECT_EQ(test::WithoutBlankFront(test::ReadFileBytes(Log)), Fixture("fd_days.kept"));
    EXPECT_EQ(Dir.read("QUORVTMP/MAILER.LOG"), Fixture("fd_days.archived"));
    struct stat After {};
    ::stat(Log.c_str(), &After);
    EXPECT_EQ(After.st_ino, Before.st_ino) << "the same file, cut in place";
    EXPECT_EQ(After.st_mode & 0777, 0640u);

    // A second run finds nothing more to cut and archives nothing again.
    CutRun_T Again;
    Again.Today = Today;
    CutByDays(Log, MAILER_FD, AgeOfLog(Log, MAILER_FD, Today), 6, 7, arc_t::arc, Again);
    EXPECT_EQ(Dir.read("QUORVTMP/MAILER.LOG"), Fixture("fd_days.archived"));
    EXPECT_FALSE(Again.ArchiveCopiesMade);
}

TEST_F(LogCut, ByDaysLeavesYoungLogsAndSmallCutsAlone) {
    const std::string Young = FdLogOfDays(10);
    const std::string Log = Dir.write("Y.LOG", Young);
    CutByDays(Log, MAILER_FD, AgeOfLog(Log, MAILER_FD, Today), 14, 7, arc_t::noarc, Run);
    EXPECT_EQ(test::ReadFileBytes(Log), Young) << "first date 10 days back, CUT_AFTER_DAYS 14";

    const std::string Small = FdLogOfDays(20, 10); // 20 x 60 bytes would go: too few
    const std::string SmallLog = Dir.write("SMALL.LOG", Small);
    CutByDays(SmallLog, MAILER_FD, 20, 14, 7, arc_t::noarc, Run);
    EXPECT_EQ(test::ReadFileBytes(SmallLog), Small);
    CutByDays(SmallLog, MAILER_FD, 20, CFG_NOT_SET_LONG, 7, arc_t::noarc, Run);
    CutByDays(SmallLog, MAILER_FD, 20, 14, -1, arc_t::noarc, Run);
    EXPECT_EQ(test::ReadFileBytes(SmallLog), Small);
    EXPECT_FALSE(Run.Failed);

    const std::string Old = FdLogOfDays(400);
    const std::string OldLog = Dir.write("OLD.LOG", Old);
    CutByDays(OldLog, MAILER_FD, AgeOfLog(OldLog, MAILER_FD, Today), 14, 7, arc_t::noarc, Run);
    EXPECT_EQ(test::WithoutBlankFront(test::ReadFileBytes(OldLog)), FdLogOfDays(7))
        << "a log years old is cut by days";
}

TEST_F(LogCut, BySizeKeepsTheSmallerLimitAndNeverEmptiesWithoutOne) {
    const std::string Text = Fixture("bink_size.log");
    struct Case {
        int32_t Above;
        int32_t To;
        int64_t Keep; // 0: unchanged
    } Cases[] = {
        {6000, 2000, 2000}, {2000, 6000, 2000}, // CUT_TO_SIZE larger than CUT_SIZE_ABOVE
        {0, 3000, 3000},                        // no lower limit: cut to CUT_TO_SIZE, not emptied
        {9000, 2000, 0},                        // not larger than the limit
        {6000, -1, 0},                          // no size to cut to
    };
    for (const Case& C : Cases) {
        const std::string Log = Dir.write("B.LOG", Text);
        CutBySize(Log, int64_t(Text.size()), C.Above, C.To, arc_t::noarc, Run);
        const std::string Kept = test::WithoutBlankFront(test::ReadFileBytes(Log));
        if (C.Keep == 0) {
            EXPECT_EQ(Kept, Text) << C.Above << "/" << C.To;
            continue;
        }
        const int64_t Offset =
            SizeCutOffset(Dir.write("C.LOG", Text), int64_t(Text.size()), C.Keep).Offset;
        EXPECT_EQ(Kept, Text.substr(size_t(Offset))) << C.Above << "/" << C.To;
    }
    EXPECT_FALSE(Run.Failed);
}

TEST_F(LogCut, ArchiveCopiesGatherAndNamesFollowTheDay) {
    EXPECT_EQ(ArchiveCopyName("/var/log/MAILER.LOG", "/tmp/QUORVTMP/", true, Date_T{14, 2, 2027}),
              "/tmp/QUORVTMP/MAILER.045");
    EXPECT_EQ(ArchiveCopyName("/var/log/mailer.log", "/t/", true, Date_T{14, 2, 2027}),
              "/t/mailer.045");
    EXPECT_EQ(ArchiveCopyName("/var/log/BINK.TXT", "/t/", true, Date_T{14, 2, 2027}),
              "/t/BINK.TXT");
    EXPECT_EQ(ArchiveCopyName("/var/log/MAILER.LOG", "/t/", false, Date_T{14, 2, 2027}),
              "/t/MAILER.LOG");
    EXPECT_EQ(ExpandArchiveName("LOG@YEAR2@@MONTH@.ZIP", Date_T{5, 3, 1999}), "LOG9903.ZIP");
    EXPECT_EQ(ExpandArchiveName("@day@@month@@year@", Date_T{5, 3, 1999}), "05031999");
    EXPECT_EQ(ExpandArchiveName("A@DAY,4,R@B@MONTH,3@C", Date_T{5, 3, 1999}), "A  05B03 C");
    EXPECT_EQ(ExpandArchiveName("@DAY,123456@", Date_T{5, 3, 1999}), "@DAY,123456@");
    EXPECT_EQ(ExpandArchiveName(std::string(80, 'n'), Date_T{5, 3, 1999}).size(), 66u);
}

TEST_F(LogCut, FailuresAreReportedAndChangeNothing) {
    const std::string Text = FdLogOfDays(20);
    // The archive copy cannot be written (a symbolic link stands there).
    const std::string Log = Dir.write("MAILER.LOG", Text);
    fs::create_symlink(Dir.file("elsewhere"), Dir.file("QUORVTMP/MAILER.LOG"));
    CutByDays(Log, MAILER_FD, 20, 14, 7, arc_t::arc, Run);
    EXPECT_TRUE(Run.Failed);
    EXPECT_FALSE(Run.ArchiveCopiesMade);
    EXPECT_EQ(test::ReadFileBytes(Log), Text) << "nothing cut without its archive copy";
    EXPECT_FALSE(fs::exists(Dir.file("elsewhere")));

    // A temporary directory that is a symbolic link takes no archive copy
    // (one of ours merely open to others is made ours alone again).
    fs::remove_all(Dir.path() / "QUORVTMP");
    fs::create_directory(Dir.path() / "other");
    fs::create_directory_symlink(Dir.path() / "other", Dir.path() / "QUORVTMP");
    CutRun_T Open;
    Open.Today = Today;
    CutByDays(Log, MAILER_FD, 20, 14, 7, arc_t::arc, Open);
    EXPECT_TRUE(Open.Failed);
    EXPECT_EQ(test::ReadFileBytes(Log), Text);
    EXPECT_TRUE(fs::is_empty(Dir.path() / "other"));

    // A log that cannot be written: nothing archived, nothing cut.
    fs::remove(Dir.path() / "QUORVTMP");
    fs::create_directory(Dir.path() / "QUORVTMP");
    fs::permissions(Dir.path() / "QUORVTMP", fs::perms::owner_all);
    if (geteuid() != 0) {
        ::chmod(Log.c_str(), 0444);
        CutRun_T ReadOnly;
        ReadOnly.Today = Today;
        CutByDays(Log, MAILER_FD, 20, 14, 7, arc_t::arc, ReadOnly);
        EXPECT_TRUE(ReadOnly.Failed);
        EXPECT_FALSE(ReadOnly.ArchiveCopiesMade);
        EXPECT_FALSE(fs::exists(Dir.file("QUORVTMP/MAILER.LOG")));
        EXPECT_EQ(test::ReadFileBytes(Log), Text);
    }

    // A log that is missing where a cut rule names it is a failure too.
    CutRun_T Missing;
    Missing.Today = Today;
    CutLog(Dir.file("NOT_THERE.LOG"), MAILER_FD, CutSettings_T{14, 7, 0, 100, arc_t::arc}, Missing);
    EXPECT_TRUE(Missing.Failed);
    // One that no rule names is only said to be left alone.
    CutRun_T NoRule;
    NoRule.Today = Today;
    CutLog(Dir.file("NOT_THERE.LOG"), MAILER_FD, CutSettings_T{}, NoRule);
    EXPECT_FALSE(NoRule.Failed);
}

TEST_F(LogCut, ALogRotatedAwayAfterItWasReadIsLeftAlone) {
    const std::string Log = Dir.write("MAILER.LOG", FdLogOfDays(20));
    const CutOffset_T Scan = DayCutOffset(Log, MAILER_FD, 7, Today);
    ASSERT_GT(Scan.Offset, 0);
    const std::string Fresh = FdLogOfDays(30);
    fs::rename(Dir.write("NEW.LOG", Fresh), Log); // another program put a new log in place
    const CutFileResult_T Result = CutLogFile(Log, Scan.Offset, "", {&Scan.File});
    EXPECT_EQ(Result.Status, CutFileStatus_T::Changed);
    EXPECT_EQ(test::ReadFileBytes(Log), Fresh);
    const FileId_T Now = FileIdOf(Log);
    EXPECT_EQ(CutLogFile(Log, Scan.Offset, "", {&Now}).Status, CutFileStatus_T::Done);
}

TEST_F(LogCut, TheOwnLogIsClosedCutAndReopened) {
    CfgStrings.OwnLogPath = "QUORV.LOG";
    const std::string Own = Dir.write("QUORV.LOG", FdLogOfDays(20));
    ASSERT_TRUE(OpenProgramLog(CfgStrings.OwnLogPath));
    CutByDays(Own, MAILER_FD, 20, 14, 7, arc_t::noarc, Run);
    EXPECT_FALSE(Run.Failed);
    EXPECT_EQ(RunEnv.OwnLogOpen, 1);
    const std::string After = test::ReadFileBytes(Own);
    EXPECT_EQ(After.substr(0, FdLogOfDays(7).size()), FdLogOfDays(7));
    EXPECT_NE(After.find("QV   Cutting " + Own + " (days: 20 => 7)"), std::string::npos) << After;
    EXPECT_EQ(After.find("Cutting", 0), After.rfind("Cutting")) << "one line, after the reopening";
}

// How often a text occurs in the program log.
size_t Count(const std::string& Text, const std::string& What) {
    size_t N = 0;
    for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1))
        ++N;
    return N;
}

TEST_F(LogCut, ABbsLogSharedByTasksIsTakenOnceAndASmallCutSaysItKeptAll) {
    CfgStrings.OwnLogPath = "QUORV.LOG";
    ASSERT_TRUE(OpenProgramLog(CfgStrings.OwnLogPath));
    const std::string Small = FdLogOfDays(20, 10); // too few bytes before the days kept
    const std::string Bbs = Dir.write("RA.LOG", Small);
    Options.BeginCount = 1;
    Options.MaxTasks = 3;
    Options.CutBbsLogs = 1;
    for (int Task = 1; Task <= 3; ++Task) {
        TaskCfg[Task].BbsLog = Bbs;
        TaskCfg[Task].BbsType = BBS_RA;
        TaskCfg[Task].BbsSubst = 1;
        TaskCfg[Task].BbsCut = CutSettings_T{14, 7, -1, -1, arc_t::noarc};
    }
    CutHooks_T Hooks;
    const CutRun_T Done = CutLogs(Hooks, Today.Month, Today);
    EXPECT_FALSE(Done.Failed);
    EXPECT_EQ(test::ReadFileBytes(Bbs), Small);
    const std::string Log = Dir.read("QUORV.LOG");
    EXPECT_EQ(Count(Log, "Cutting " + Bbs), 1u) << Log;
    EXPECT_EQ(Count(Log, "Not cut: " + Bbs + ": only "), 1u) << Log;
}

TEST_F(LogCut, AnotherRunsCutIsWaitedForABoundedTime) {
    CfgStrings.OwnLogPath = "QUORV.LOG";
    ASSERT_TRUE(OpenProgramLog(CfgStrings.OwnLogPath));
    const std::string Text = FdLogOfDays(20);
    const std::string Mailer = Dir.write("MAILER.LOG", Text);
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    Options.CutMailerLogs = 1;
    TaskCfg[1].MailerLog = Mailer;
    TaskCfg[1].MailerType = MAILER_FD;
    TaskCfg[1].MailerCut = CutSettings_T{14, 7, -1, -1, arc_t::noarc};

    // The other run holds the lock for longer than this one waits: nothing is
    // read or cut, and the run fails.
    FileLock Other;
    ASSERT_TRUE(Other.Take(Dir.file(CUT_LOCK_FILE), std::chrono::milliseconds(0), true).Taken);
    CutHooks_T Hooks;
    Hooks.LockWait = std::chrono::milliseconds(300);
    EXPECT_TRUE(CutLogs(Hooks, Today.Month, Today).Failed);
    EXPECT_EQ(test::ReadFileBytes(Mailer), Text);
    EXPECT_NE(Dir.read("QUORV.LOG").find("! "), std::string::npos);
    EXPECT_NE(Dir.read("QUORV.LOG").find("Another run is still cutting logs after"),
              std::string::npos);

    // It lets go while this run waits: the log is read afresh and cut.
    std::thread Release([&Other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Other.Release();
    });
    Hooks.LockWait = std::chrono::milliseconds(10000);
    const CutRun_T Second = CutLogs(Hooks, Today.Month, Today);
    Release.join();
    EXPECT_FALSE(Second.Failed);
    EXPECT_EQ(test::ReadFileBytes(Mailer), FdLogOfDays(7));
    EXPECT_NE(Dir.read("QUORV.LOG").find(": "), std::string::npos);
    EXPECT_NE(Dir.read("QUORV.LOG").find("for another run's cut; the logs are read afresh"),
              std::string::npos)
        << Dir.read("QUORV.LOG");
}

} // namespace
} // namespace qv
