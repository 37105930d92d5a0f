// Runs of the real program at the same time in one program directory, as a
// sysop's crontab starts them beside each other and beside the open viewer:
// each run keeps its own scratch files, the leftovers of a killed run are
// cleared by the next one, and no two netmails share a MSGID.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_gate.h"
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

class RunsAtOnce : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples", Dir.path(), fs::copy_options::recursive);
        const fs::path Dat = std::string(QV_BINARY_DIR) + "/viewer/QUORV.DAT";
        if (fs::exists(Dat)) fs::copy(Dat, Dir.path() / "QUORV.DAT");
        fs::create_directories(Dir.path() / "NETMAIL");
        fs::create_directories(Dir.path() / "OUTBOUND");
    }
    std::vector<std::string> Command(const std::vector<std::string>& Args) const {
        std::vector<std::string> Argv{"env", "QUORVEL_HOME=" + Dir.path().string(), Program,
                                      "-C:" + Dir.dir() + "QUORV.CFG", "-D:16-12-2026"};
        Argv.insert(Argv.end(), Args.begin(), Args.end());
        return Argv;
    }
    // Runs each command line at the same moment; their results in order.
    std::vector<test::CommandResult> AtOnce(const std::vector<std::vector<std::string>>& Runs) {
        std::vector<test::CommandResult> Results(Runs.size());
        std::vector<std::thread> Threads;
        for (size_t I = 0; I < Runs.size(); ++I)
            Threads.emplace_back(
                [this, &Runs, &Results, I] { Results[I] = test::RunCommand(Command(Runs[I])); });
        for (std::thread& T : Threads)
            T.join();
        return Results;
    }
    // The scratch files of any run still in the directory.
    std::vector<std::string> ScratchFilesLeft() const {
        static const std::regex Scratch("QUORV[0-9]*-[0-9]+\\.TMP|\\..*\\.qvtmp[0-9]+-[0-9]+");
        std::vector<std::string> Left;
        for (const fs::path& Where : {Dir.path(), Dir.path() / "INDEX"}) {
            std::error_code Ec;
            for (const auto& E : fs::directory_iterator(Where, Ec))
                if (std::regex_match(E.path().filename().string(), Scratch))
                    Left.push_back(E.path().filename().string());
        }
        return Left;
    }

    test::TempDir Dir;
};

// A report and statistics started together, again and again: each file holds
// its own kind, each run ends with 0, and no scratch file stays.
TEST_F(RunsAtOnce, AReportAndStatisticsStartedTogetherEachWriteTheirOwnFile) {
    const std::string Report = Dir.file("REP.TXT"), Stat = Dir.file("STAT.TXT");
    for (int Round = 0; Round < 10; ++Round) {
        fs::remove(Report);
        fs::remove(Stat);
        const auto R = AtOnce({{"-T:1", "-R:T," + Report}, {"-S1:T," + Stat}});
        ASSERT_EQ(R[0].ExitCode, 0) << R[0].Output;
        ASSERT_EQ(R[1].ExitCode, 0) << R[1].Output;
        const std::string ReportText = Dir.read("REP.TXT"), StatText = Dir.read("STAT.TXT");
        EXPECT_NE(ReportText.find("Call report of"), std::string::npos) << Round << ReportText;
        EXPECT_EQ(ReportText.find("Call statistics of"), std::string::npos) << Round;
        EXPECT_NE(StatText.find("Call statistics of"), std::string::npos) << Round << StatText;
        EXPECT_EQ(StatText.find("Call report of"), std::string::npos) << Round;
    }
    EXPECT_EQ(ScratchFilesLeft(), std::vector<std::string>{});
}

// Netmail reports made by two runs at once: every message is written, and no
// two share a MSGID (a tosser would drop the second as a dupe).
TEST_F(RunsAtOnce, NetmailsOfRunsAtOnceNeverShareAMsgid) {
    for (int Round = 0; Round < 5; ++Round) {
        const auto R = AtOnce({{"-T:1", "-R:N"}, {"-T:2", "-R:N"}});
        ASSERT_EQ(R[0].ExitCode, 0) << R[0].Output;
        ASSERT_EQ(R[1].ExitCode, 0) << R[1].Output;
    }
    std::set<std::string> Ids;
    size_t Messages = 0;
    for (const auto& E : fs::directory_iterator(Dir.path() / "NETMAIL")) {
        const std::string Msg = test::ReadFileBytes(E.path().string());
        const size_t At = Msg.find("\x01MSGID: ");
        ASSERT_NE(At, std::string::npos) << E.path();
        Ids.insert(Msg.substr(At, Msg.find('\r', At) - At));
        ++Messages;
    }
    EXPECT_EQ(Messages, 10u);
    EXPECT_EQ(Ids.size(), Messages) << "a MSGID made twice";
}

// A run killed outright leaves its scratch files and the temporary file of an
// index it was writing; the next run clears them, and keeps those of a run
// that is still going.
TEST_F(RunsAtOnce, TheNextRunClearsTheLeftoversOfAKilledRunOnly) {
    fs::create_directories(Dir.path() / "INDEX");
    const std::string Dead = std::to_string(test::EndedProcessId());
    test::ProcessGate Gate; // its child stands for a run still going
    const std::string Live = std::to_string(Gate.Spawn([] { return 0; }));
    for (const std::string& Pid : {Dead, Live}) {
        Dir.write("QUORV-" + Pid + ".TMP", "extract");
        Dir.write("QUORV2-" + Pid + ".TMP", "netmail text");
        Dir.write("QUORV01-" + Pid + ".TMP", "report");
        Dir.write("INDEX/.LINE1.x01.qvtmp" + Pid + "-0", "half an index");
        Dir.write(".QUORV.SAV.qvtmp" + Pid + "-1", "half the settings");
    }
    const test::CommandResult R = test::RunCommand(Command({"-I"}));
    ASSERT_EQ(R.ExitCode, 0) << R.Output;
    std::vector<std::string> Left = ScratchFilesLeft();
    std::sort(Left.begin(), Left.end());
    EXPECT_EQ(Left,
              (std::vector<std::string>{".LINE1.x01.qvtmp" + Live + "-0",
                                        ".QUORV.SAV.qvtmp" + Live + "-1", "QUORV-" + Live + ".TMP",
                                        "QUORV01-" + Live + ".TMP", "QUORV2-" + Live + ".TMP"}));
    EXPECT_TRUE(fs::exists(Dir.path() / "INDEX" / "LINE1.x01"));
}

} // namespace
} // namespace qv
