// -K on the real program meets a journal of an earlier cut beside the log
// that it cannot act on: the journal is set aside, the message says what the
// log may hold and what to do, and the run ends with 2; the next run names
// the journal again until the sysop removes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "output/cut_heal.h"
#include "output/cut_journal.h"
#include "output/log_cut_file.h"
#include "tests/support/cut_blank_lines.h"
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

TEST(BatchCutHeal, AJournalTheRunCannotActOnIsSetAsideNamedAndEndsTheRunWithTwo) {
    if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
    test::TempDir Dir;
    fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
    fs::create_directory(Dir.path() / "tmp");
    // One log for every task slot, as a general MAILER_LOG gives: its
    // journal is named once, not once per slot. It is due for a cut.
    std::string Cfg = Dir.read("QUORV.CFG");
    Cfg.replace(Cfg.find("LINE$TASK$.LOG"), 14, "LINE1.LOG");
    Dir.write("QUORV.CFG", Cfg + "CUT_SIZE_ABOVE 100000\r\nCUT_TO_SIZE 500\r\n");
    Dir.write("LOGS/LINE1.LOG",
              Dir.read("LOGS/LINE1.LOG") + std::string(120000, 'x') + "\r\n  08:00:00  last\r\n");
    const std::string Log = Dir.dir() + "LOGS/LINE1.LOG";
    struct stat St {};
    ASSERT_EQ(::stat(Log.c_str(), &St), 0);
    const std::string Journal = Dir.dir() + "LOGS/QUORVCUT." + std::to_string(St.st_dev) + "." +
                                std::to_string(St.st_ino) + ".JNL";
    test::WriteFileBytes(Journal, std::string(9000, 'x'));
    const std::string Before = Dir.read("LOGS/LINE1.LOG");
    auto Cut = [&] {
        return test::RunCommand({"env", "QUORVEL_HOME=" + Dir.path().string(),
                                 "TEMP=" + Dir.dir() + "tmp", Program,
                                 "-C:" + Dir.dir() + "QUORV.CFG", "-K:M"});
    };
    const test::CommandResult R = Cut();
    EXPECT_EQ(R.ExitCode, 2) << R.Output;
    EXPECT_NE(R.Output.find("Cut journal ignored (kept as " + Journal + ".BAD)"), std::string::npos)
        << R.Output;
    EXPECT_NE(R.Output.find("Delete the journal once the log is mended"), std::string::npos)
        << R.Output;
    EXPECT_TRUE(fs::exists(Journal + ".BAD"));
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), Before) << "nothing moved, and not cut by its rule";
    EXPECT_NE(R.Output.find(" is not cut while its cut journal is set aside: " + Journal + ".BAD"),
              std::string::npos)
        << R.Output;
    EXPECT_NE(Dir.read("QUORV.LOG").find("Cut journal ignored"), std::string::npos);

    const test::CommandResult Next = Cut();
    const std::string Named = "A cut journal set aside waits for the sysop: " + Journal + ".BAD";
    const size_t First = Next.Output.find(Named);
    EXPECT_NE(First, std::string::npos) << Next.Output;
    EXPECT_EQ(Next.Output.find(Named, First + 1), std::string::npos) << "named once\n"
                                                                     << Next.Output;
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), Before) << "still not cut";
    EXPECT_EQ(Next.ExitCode, 2);
}

// A log named through a symbolic link the sysop made is cut where the link
// points; a link in a directory every user may write is refused, and a pipe
// named as a log is a failure, not a log too small to cut.
TEST(BatchCutHeal, ALinkOfTheSysopsIsFollowedAPlantedOneRefusedAndAPipeIsAFailure) {
    if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
    test::TempDir Dir;
    fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
    fs::create_directory(Dir.path() / "tmp");
    fs::create_directory(Dir.path() / "public");
    fs::permissions(Dir.path() / "public", fs::perms::all | fs::perms::sticky_bit);
    std::string Lines;
    for (int N = 0; N < 400; ++N)
        Lines += "  08:00:00  line " + std::to_string(N) + " of a log cut by size\r\n";
    const std::string Real = Dir.write("data/REAL.LOG", Lines);
    const std::string Other = Dir.write("data/OTHER.LOG", Lines);
    fs::create_symlink(Real, Dir.path() / "LOGS" / "LINKED.LOG");
    fs::create_symlink(Other, Dir.path() / "public" / "PLANTED.LOG");
    ASSERT_EQ(::mkfifo((Dir.dir() + "LOGS/PIPE.LOG").c_str(), 0600), 0);
    std::string Cfg;
    for (const char* Log : {"LOGS/LINKED.LOG", "public/PLANTED.LOG", "LOGS/PIPE.LOG"})
        Cfg += "LOG " + Dir.dir() + Log + ",\"A log\",SIZE_ONLY,NO_ARC,5000,1000\r\n";
    Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + Cfg);
    const test::CommandResult R =
        test::RunCommand({"env", "QUORVEL_HOME=" + Dir.path().string(), "TEMP=" + Dir.dir() + "tmp",
                          Program, "-C:" + Dir.dir() + "QUORV.CFG", "-K:L"});
    EXPECT_EQ(R.ExitCode, 2) << R.Output;
    EXPECT_TRUE(fs::is_symlink(Dir.path() / "LOGS" / "LINKED.LOG")) << "the link stays";
    EXPECT_LT(fs::file_size(Real), Lines.size()) << R.Output;
    EXPECT_LE(test::WithoutBlankFront(Dir.read("data/REAL.LOG")).size(), 1000u) << R.Output;
    EXPECT_EQ(Dir.read("data/OTHER.LOG"), Lines) << "not cut through a planted link";
    EXPECT_NE(R.Output.find("symbolic link in a directory other users may write"),
              std::string::npos)
        << R.Output;
    EXPECT_NE(R.Output.find(Dir.dir() + "LOGS/PIPE.LOG: not a regular file"), std::string::npos)
        << R.Output;
}

// A start of the program that is no cut (here -I) finishes, or takes back, a
// cut that a run killed under SUSPEND_MAILER left, and wakes the mailer that
// run left asleep.
TEST(BatchCutHeal, AStartThatTakesUpAKilledCutWakesTheMailerItsRunLeftAsleep) {
    if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
    test::TempDir Dir;
    fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
    fs::create_directory(Dir.path() / "tmp");
    Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "SUSPEND_MAILER " + Dir.dir() + "SLEEP.NOW," +
                               Dir.dir() + "ASLEEP.NOW,10\r\n");
    const std::string Log = Dir.dir() + "LOGS/LINE1.LOG";
    const std::string Before = Dir.read("LOGS/LINE1.LOG");
    const std::string Copy =
        Dir.write("tmp/QUORVTMP/LINE1.LOG", "earlier\r\n" + Before.substr(0, 200));
    // The run was killed while it appended the head to the archive copy.
    CutJournal_T J;
    J.Stage = CutStage_T::Archiving;
    J.LogPath = Log;
    J.Log = FileIdOf(Log);
    J.Offset = 500;
    J.CopyPath = Copy;
    J.Copy = FileIdOf(Copy);
    J.CopyBefore = 9;
    {
        CutJournalFile File;
        ASSERT_EQ(File.Create(JournalDirOf(Log), J), 0);
    }
    Dir.write("SLEEP.NOW", ""); // and the mailer it put to sleep sleeps on
    const test::CommandResult R =
        test::RunCommand({"env", "QUORVEL_HOME=" + Dir.path().string(), "TEMP=" + Dir.dir() + "tmp",
                          Program, "-C:" + Dir.dir() + "QUORV.CFG", "-I"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_FALSE(fs::exists(Dir.path() / "SLEEP.NOW")) << "the mailer is woken\n" << R.Output;
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), Before);
    EXPECT_EQ(test::ReadFileBytes(Copy), "earlier\r\n") << "the half copy taken back";
    EXPECT_NE(Dir.read("QUORV.LOG").find("was taken back"), std::string::npos);
}

} // namespace
} // namespace qv
