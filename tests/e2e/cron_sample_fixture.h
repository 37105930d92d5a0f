// The sample system run as cron runs it, for each build: the program
// directory holds QUORV.DAT and the NETMAIL, OUTBOUND and TEMP directories the
// sample configuration names; a job gets the bare environment of a crontab
// line. Says and LogLine put a run's outcome into a failing assertion.
#pragma once

#include <fcntl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/viewer_fixture.h"
#include "tests/support/cron_process.h"

namespace qv::test {

class CronSampleTest : public EachViewerSampleTest {
  protected:
    void SetUp() override {
        EachViewerSampleTest::SetUp();
        if (IsSkipped()) return;
        namespace fs = std::filesystem;
        const fs::path Dat = std::string(QV_BINARY_DIR) + "/viewer/QUORV.DAT";
        if (fs::exists(Dat)) fs::copy(Dat, Dir.path() / "QUORV.DAT");
        for (const char* Sub : {"NETMAIL", "OUTBOUND", "TEMP"})
            fs::create_directories(Dir.path() / Sub);
    }
    // The program with the sample configuration and Args.
    CronJob Job(const std::vector<std::string>& Args) const {
        CronJob J;
        J.Argv = {Program().Path, "-C:" + Dir.file("QUORV.CFG")};
        J.Argv.insert(J.Argv.end(), Args.begin(), Args.end());
        J.Env = {"PATH=/usr/bin:/bin", "QUORVEL_HOME=" + Dir.path().string(),
                 "TEMP=" + Dir.file("TEMP")};
        return J;
    }
    static std::string Says(const CronOutcome& R) {
        return "exit " + std::to_string(R.ExitCode) + ", signal " + std::to_string(R.Signal) +
               "\n--- stdout\n" + R.Out + "--- stderr\n" + R.Err;
    }
    // Takes the write lock of Log, as a mailer writing a line does: a cut of
    // that log waits for it.
    static void LockAsTheMailer(int Log) {
        struct flock Lock {};
        Lock.l_type = F_WRLCK;
        Lock.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(Log, F_SETLK, &Lock), 0);
    }
    // A cut of a log in LOGS has begun: its journal stands beside the log.
    bool CutHasBegun() const {
        return WaitUntil([&] {
            std::error_code Ec;
            for (const auto& E : std::filesystem::directory_iterator(Dir.file("LOGS"), Ec))
                if (E.path().filename().string().rfind("QUORVCUT.", 0) == 0) return true;
            return false;
        });
    }
    // The program-log line that holds Text (empty when none does).
    std::string LogLine(const std::string& Text) const {
        const std::string Log = Dir.read("QUORV.LOG");
        const size_t At = Log.find(Text);
        if (At == std::string::npos) return {};
        const size_t Begin = Log.rfind('\n', At);
        const size_t Start = Begin == std::string::npos ? 0 : Begin + 1;
        return Log.substr(Start, Log.find_first_of("\r\n", At) - Start);
    }
};

} // namespace qv::test
