// A report's text written to a text file: whole or not at all.
#include "output/send_output.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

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

// Runs at once writing to one text file that is not there yet (the first
// night, or after it was rotated): the first makes it, the others append to
// it; an append waits for the one before it. Every text is there, whole.
TEST_F(SendOutputTest, RunsAtOnceWritingToANewFileKeepEveryText) {
    Options.OverwriteOutput = 0; // APPEND on
    constexpr int RUNS = 4;
    for (int Round = 0; Round < 10; ++Round) {
        fs::remove(Job.TextName);
        std::vector<pid_t> Runs;
        int Gate[2];
        ASSERT_EQ(::pipe(Gate), 0);
        for (int Run = 0; Run < RUNS; ++Run) {
            const pid_t Pid = ::fork();
            if (Pid == 0) {
                ::close(Gate[1]);
                char C;
                while (::read(Gate[0], &C, 1) < 0) {}
                const std::string Text = std::string(20000, char('a' + Run)) + "\r\n";
                ::_exit(SendOutput(Text, Job, Env) == Delivery_T::Delivered ? 0 : 1);
            }
            Runs.push_back(Pid);
        }
        ::close(Gate[0]);
        ::close(Gate[1]); // all start together
        for (const pid_t Pid : Runs) {
            int Status = 0;
            ::waitpid(Pid, &Status, 0);
            EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
        }
        const std::string Written = Dir.read("REPORT.TXT");
        ASSERT_EQ(Written.size(), size_t{RUNS} * 20002) << "round " << Round;
        for (int Run = 0; Run < RUNS; ++Run)
            EXPECT_NE(Written.find(std::string(20000, char('a' + Run)) + "\r\n"), std::string::npos)
                << "round " << Round << ", run " << Run;
    }
}

} // namespace
} // namespace qv
