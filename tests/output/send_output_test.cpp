// A report's text written to a text file: whole or not at all.
#include "output/send_output.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "config/config_records.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A file-size limit stands in for a disk that fills up: writes past it fail
// (EFBIG, the signal ignored) as they would with ENOSPC.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &Saved_);
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = Saved_;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved_);
        std::signal(SIGXFSZ, OldHandler_);
    }

  private:
    rlimit Saved_{};
    void (*OldHandler_)(int) = nullptr;
};

class SendOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfigRecords();
        RunEnv.WorkMode = ModeAuto;
        Job.Kind = Outp_TXT;
        Job.Task = 1;
        Job.TextName = Dir.file("REPORT.TXT");
    }
    void TearDown() override {
        RunEnv.WorkMode = ModeInteractive;
        ResetConfigRecords();
    }
    test::TempDir Dir;
    OutputJob_T Job;
    OutputEnv_T Env;
    const std::string Report = std::string(5000, 'r') + "\r\n";
};

TEST_F(SendOutputTest, AnAppendThatDoesNotFitIsTakenBackWhole) {
    const std::string Old = "old report\r\n";
    Dir.write("REPORT.TXT", Old);
    {
        FileSizeLimit Full(1000);
        EXPECT_NE(AppendWhole(Job.TextName, Report), 0);
    }
    EXPECT_EQ(Dir.read("REPORT.TXT"), Old);

    Options.OverwriteOutput = 0; // APPEND on
    {
        FileSizeLimit Full(1000);
        EXPECT_EQ(SendOutput(Report, Job, Env), Delivery_T::Failed);
    }
    EXPECT_EQ(Dir.read("REPORT.TXT"), Old);
    EXPECT_EQ(SendOutput(Report, Job, Env), Delivery_T::Delivered);
    EXPECT_EQ(Dir.read("REPORT.TXT"), Old + Report);
}

TEST_F(SendOutputTest, AReportThatCannotBeWrittenLeavesNoFile) {
    {
        FileSizeLimit Full(1000);
        EXPECT_EQ(SendOutput(Report, Job, Env), Delivery_T::Failed);
    }
    EXPECT_TRUE(fs::is_empty(Dir.path())) << "neither the file nor a scratch copy";

    // Overwritten (APPEND off): the old content stays until the new is whole.
    Options.OverwriteOutput = 1;
    Dir.write("REPORT.TXT", "old\r\n");
    {
        FileSizeLimit Full(1000);
        EXPECT_EQ(SendOutput(Report, Job, Env), Delivery_T::Failed);
    }
    EXPECT_EQ(Dir.read("REPORT.TXT"), "old\r\n");

    Job.TextName = Dir.file("no-such-dir/REPORT.TXT");
    EXPECT_EQ(SendOutput(Report, Job, Env), Delivery_T::Failed);
    EXPECT_FALSE(fs::exists(Dir.path() / "no-such-dir"));
}

} // namespace
} // namespace qv
