#include "viewer/program_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

TEST(ProgramDirCheck, OnlyAWritableDirectoryWillDo) {
    RunEnv.German = 0;
    test::TempDir Dir;
    EXPECT_EQ(ProgramDirProblem(Dir.dir()), "");
    // A mistyped QUORVEL_HOME, and one that names the configuration file.
    EXPECT_NE(ProgramDirProblem(Dir.dir() + "missing/").find("missing/ does not exist."),
              std::string::npos);
    Dir.write("QUORV.CFG", "");
    EXPECT_NE(ProgramDirProblem(Dir.file("QUORV.CFG") + "/").find("does not exist."),
              std::string::npos);
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    std::filesystem::permissions(Dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    EXPECT_NE(ProgramDirProblem(Dir.dir()).find("cannot be written."), std::string::npos);
    std::filesystem::permissions(Dir.path(), std::filesystem::perms::owner_all);
}

} // namespace
} // namespace qv
