// -K on the real program meets a journal of an earlier cut beside the log
// that it cannot act on: the journal is set aside, the message says what the
// log may hold and what to do, and the run ends with 2; the next run names
// the journal again until the sysop removes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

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
    Dir.write("QUORV.CFG", Dir.read("QUORV.CFG") + "CUT_SIZE_ABOVE 100000\r\nCUT_TO_SIZE 500\r\n");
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
    EXPECT_EQ(Dir.read("LOGS/LINE1.LOG"), Before) << "nothing moved";
    EXPECT_NE(Dir.read("QUORV.LOG").find("Cut journal ignored"), std::string::npos);

    const test::CommandResult Next = Cut();
    EXPECT_NE(Next.Output.find("A cut journal set aside waits for the sysop: " + Journal + ".BAD"),
              std::string::npos)
        << Next.Output;
}

} // namespace
} // namespace qv
