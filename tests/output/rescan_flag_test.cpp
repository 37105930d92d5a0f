#include "output/rescan_flag.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "config/log_types.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(RescanFlag, NameByMailerType) {
    struct Case {
        uint8_t Type;
        const char* Name;
    } cases[] = {{MAILER_MSD, "MDRESCAN.NOW"},
                 {MAILER_MD, "MDRESCAN.NOW"},
                 {MAILER_FD, "FDRESCAN.NOW"},
                 {MAILER_TM, "FDRESCAN.NOW"},
                 {MAILER_BINK, "BTRESCAN.NOW"},
                 {MAILER_MM, "MCMSCAN.ALL"},
                 {MAILER_IM, "IMRESCAN.NOW"},
                 {MAILER_XM, "XMRESCAN.FLG"},
                 {MAILER_CL, ""},
                 {MAILER_UUPC, ""},
                 {UNKNOWN_LOG_TYPE, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(RescanFlagName(c.Type), c.Name) << int(c.Type);
}

class RescanFlagFiles : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string savedProgramDir = RunEnv.ProgramDir;
    void SetUp() override {
        fs::create_directory(dir.file("sema"));
        fs::create_directory(dir.file("prog"));
        RunEnv.ProgramDir = dir.dir() + "prog/";
    }
    void TearDown() override { RunEnv.ProgramDir = savedProgramDir; }
};

TEST_F(RescanFlagFiles, CreatedEmptyInSemaDir) {
    EXPECT_EQ(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_TM), 0);
    EXPECT_TRUE(fs::is_regular_file(dir.file("sema/FDRESCAN.NOW")));
    EXPECT_EQ(fs::file_size(dir.file("sema/FDRESCAN.NOW")), 0u);
    // An existing flag is emptied, not appended to.
    dir.write("sema/BTRESCAN.NOW", "old content");
    EXPECT_EQ(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_BINK), 0);
    EXPECT_EQ(dir.read("sema/BTRESCAN.NOW"), "");
    // Nothing but the flags is left behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.file("sema")))
        ++entries;
    EXPECT_EQ(entries, 2u);
}

TEST_F(RescanFlagFiles, RescanSemaWinsEvenForMailersWithoutAFlag) {
    std::string own = dir.dir() + "sema/OWN.FLG";
    EXPECT_EQ(CreateRescanFlag(dir.dir() + "sema/", own, MAILER_CL), 0);
    EXPECT_TRUE(fs::exists(own));
    EXPECT_FALSE(fs::exists(dir.file("sema/MDRESCAN.NOW")));
    // Cantaloup without RESCAN_SEMA: no file, and a result that says so.
    EXPECT_NE(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_CL), 0);
}

TEST_F(RescanFlagFiles, WithoutSemaTheProgramDirectory) {
    EXPECT_EQ(RescanFlagPath("", "", MAILER_MD), dir.dir() + "prog/MDRESCAN.NOW");
    EXPECT_EQ(RescanFlagPath("", "MY.FLG", MAILER_MD), dir.dir() + "prog/MY.FLG");
    EXPECT_EQ(CreateRescanFlag("", "", MAILER_IM), 0);
    EXPECT_TRUE(fs::exists(dir.file("prog/IMRESCAN.NOW")));
}

TEST_F(RescanFlagFiles, SymbolicLinkIsNeverFollowed) {
    std::string victim = dir.write("precious.txt", "keep me");
    fs::create_symlink(victim, dir.file("sema/MDRESCAN.NOW"));
    EXPECT_NE(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_MD), 0);
    EXPECT_EQ(dir.read("precious.txt"), "keep me");
    // A dangling link does not make a file appear at its target either.
    fs::create_symlink(dir.file("elsewhere.txt"), dir.file("sema/XMRESCAN.FLG"));
    EXPECT_NE(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_XM), 0);
    EXPECT_FALSE(fs::exists(dir.file("elsewhere.txt")));
}

TEST_F(RescanFlagFiles, FailureIsReported) {
    EXPECT_NE(CreateRescanFlag(dir.dir() + "missing/", "", MAILER_MD), 0);
    fs::create_directory(dir.file("sema/MDRESCAN.NOW")); // a directory of that name
    EXPECT_NE(CreateRescanFlag(dir.dir() + "sema/", "", MAILER_MD), 0);
}

} // namespace
} // namespace qv
