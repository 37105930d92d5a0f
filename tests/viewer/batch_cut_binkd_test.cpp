// -K on the real program, cut after cut by size, while a real binkd hub
// answers calls and writes its log: three nodes call it at the same moment,
// round after round, with files both ways, and binkd's sessions run at once
// as they do on a live system. Nothing asks binkd to pause (it has no sleep
// semaphore). binkd copies every line it logs to its console; that copy is
// the witness: afterwards the archived heads and the log hold each of its
// lines exactly once, each session's lines in their order, and no torn line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/binkd_nodes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef QV_PROGRAM_QUORVEL
const std::string Program = QV_PROGRAM_QUORVEL;
#else
const std::string Program;
#endif

constexpr int CUTS_WANTED = 25;
constexpr int MAX_ROUNDS = 600;

// One logged line as the witness and the log both give it: binkd's level
// mark, the process id and the text. The console line has no date and no
// seconds ("+ 01:47 [14708] addr: ..."), the log line has both
// ("+ 18 Dec 01:47:15 [14708] addr: ...").
struct LoggedLine {
    std::string Pid;
    std::string Key; // mark, pid and text
};

// binkd's console: each line starts with 30 blanks and a CR.
std::vector<LoggedLine> ConsoleLines(const std::string& Text, std::vector<std::string>& Unread) {
    const std::regex form(R"(^(.) \d\d:\d\d \[(\d+)\] (.*)$)");
    std::vector<LoggedLine> lines;
    std::istringstream in(Text);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        const size_t cr = line.rfind('\r');
        if (cr != std::string::npos) line.erase(0, cr + 1);
        if (line.empty()) continue;
        if (std::regex_match(line, m, form))
            lines.push_back(
                {m[2], std::string(m[1]) + " [" + std::string(m[2]) + "] " + std::string(m[3])});
        else
            Unread.push_back(line);
    }
    return lines;
}

// The log (archived heads, then what is left): binkd starts with an empty
// line, a collapsing cut leaves blank lines where the head's rest was; any
// other line that is not one of binkd's is torn.
std::vector<LoggedLine> LogLines(const std::string& Text, std::vector<std::string>& Torn) {
    const std::regex form(R"(^(.) \d\d [A-Z][a-z][a-z] \d\d:\d\d:\d\d \[(\d+)\] (.*)$)");
    std::vector<LoggedLine> lines;
    std::istringstream in(Text);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \r") == std::string::npos) continue;
        if (std::regex_match(line, m, form))
            lines.push_back(
                {m[2], std::string(m[1]) + " [" + std::string(m[2]) + "] " + std::string(m[3])});
        else
            Torn.push_back(line);
    }
    return lines;
}

class BatchCutBinkd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (Program.empty()) GTEST_SKIP() << "quorvel is not built";
        binkd = test::FindSbinProgram("binkd");
        if (binkd.empty())
            GTEST_SKIP() << "binkd is not installed (scripts/install-test-deps.sh installs it)";
        hub = {"2:5020/10", "Hub Central", "Hanna Hub", "Hamburg, Germany"};
        nodes = {{"2:5020/11", "Node One", "Otto One", "Essen, Germany"},
                 {"2:5020/12", "Node Two", "Tina Two", "Trier, Germany"},
                 {"2:5020/13", "Node Three", "Theo Three", "Ulm, Germany"}};
        ASSERT_TRUE(test::PrepareBinkdNode(hub, Dir.path() / "hub"));
        for (test::BinkdNode& n : nodes)
            ASSERT_TRUE(test::PrepareBinkdNode(n, Dir.path() / n.Address.substr(7)));
        std::ostringstream hubPeers;
        for (const test::BinkdNode& n : nodes)
            hubPeers << "node " << n.Address << "@fidonet 127.0.0.1:" << n.Port << " secret\n";
        // The hub copies every line it logs (level 4 and below) to its console.
        test::WriteBinkdConfig(hub, hubPeers.str(), 4);
        for (const test::BinkdNode& n : nodes)
            test::WriteBinkdConfig(n, "node " + hub.Address + "@fidonet 127.0.0.1:" +
                                          std::to_string(hub.Port) + " secret\n");

        // A sysop's configuration for binkd, cut by size with every head archived.
        fs::create_directory(Dir.path() / "tmp");
        Dir.write("pack.sh", "arc=\"$1\"; shift; mkdir -p \"${arc%/*}\" || exit 1\n"
                             "for f in \"$@\"; do cat \"$f\" >> \"$arc\" && rm \"$f\" || exit 1; "
                             "printf '%s\\n' \"${f##*/}\" >> \"$arc.list\"; done\n");
        Dir.write("QUORV.CFG", "BBSNAME     \"Hub Central\"\nSYSOP       \"Hanna Hub\"\n"
                               "AKA         2:5020/10\nMAILER      MSD\n"
                               "MAILER_SD   " QV_SOURCE_DIR "/examples/BINKD.SD\n"
                               "MAILER_LOG  " +
                                   hub.Log() +
                                   ",binkd,ARC,12000,6000\n"
                                   "BBS_SUBST   0 NO\nARC_PATH    " +
                                   Dir.dir() + "ARC\nARC_NAME    LOGS.ARC\nARC_PACKER  sh " +
                                   Dir.dir() +
                                   "pack.sh @ARCHIVE@ @FILES@\nQV_LOG      QUORV.LOG\n");
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
    test::CommandResult Cut() {
        return test::RunCommand({"sh", "-c", "cd \"$0\" && exec \"$@\" </dev/null",
                                 Dir.path().string(), "env", "QUORVEL_HOME=" + Dir.path().string(),
                                 "TEMP=" + Dir.dir() + "tmp", Program,
                                 "-C:" + Dir.dir() + "QUORV.CFG", "-K:M"});
    }
    uintmax_t ArchiveSize() const {
        std::error_code ec;
        const uintmax_t size = fs::file_size(Dir.path() / "ARC" / "LOGS.ARC", ec);
        return ec ? 0 : size;
    }

    test::TempDir Dir;
    std::string binkd;
    test::BinkdNode hub;
    std::vector<test::BinkdNode> nodes;
    pid_t server = 0;
};

TEST_F(BatchCutBinkd, CutsBySizeLoseNoLineOfBinkdAnsweringCallsAtOnce) {
    server = test::StartBinkdServer(binkd, hub);
    ASSERT_NE(server, 0) << "binkd did not listen on port " << hub.Port;

    // The calls: every round all three nodes call at once, each with a file
    // for the hub and one waiting for it there; a bounded number of rounds.
    std::atomic<bool> enough{false}, callsDone{false};
    std::atomic<int> rounds{0}, stuckPolls{0};
    std::thread calls([&] {
        for (int round = 0; round < MAX_ROUNDS && !enough; ++round) {
            for (size_t i = 0; i < nodes.size(); ++i) {
                const std::string tag = std::to_string(round) + "_" + std::to_string(i);
                test::QueueFiles(nodes[i], hub, {{"up" + tag + ".pkt", 3000 + 7 * round + i}});
                test::QueueFiles(hub, nodes[i], {{"down" + tag + ".pkt", 2000 + 11 * round + i}});
            }
            if (!test::PollAtOnce(binkd, nodes, std::chrono::seconds(60))) ++stuckPolls;
            ++rounds;
        }
        callsDone = true;
    });

    // Meanwhile -K, again and again, as fast as it runs.
    int runs = 0, cuts = 0;
    std::vector<std::string> failedRuns;
    std::string lastOutput;
    while (!callsDone) {
        const uintmax_t before = ArchiveSize();
        const test::CommandResult r = Cut();
        ++runs;
        lastOutput = r.Output;
        if (r.ExitCode != 0)
            failedRuns.push_back("run " + std::to_string(runs) + " ended with " +
                                 std::to_string(r.ExitCode) + ":\n" + r.Output);
        if (ArchiveSize() > before) ++cuts;
        if (cuts >= CUTS_WANTED) enough = true;
    }
    calls.join();
    kill(server, SIGTERM);
    EXPECT_TRUE(test::WaitOrKill(server, Clock::now() + std::chrono::seconds(10)))
        << "binkd did not end on SIGTERM";
    server = 0;

    EXPECT_EQ(stuckPolls, 0) << "binkd -p rounds that did not end within a minute";
    EXPECT_TRUE(failedRuns.empty()) << failedRuns.size() << " of " << runs << " runs of -K failed; "
                                    << "the first:\n"
                                    << (failedRuns.empty() ? "" : failedRuns.front());
    ASSERT_GE(cuts, CUTS_WANTED) << runs << " runs of -K in " << rounds
                                 << " rounds of calls; the last said:\n"
                                 << lastOutput;

    std::vector<std::string> unread, torn;
    const std::vector<LoggedLine> witness =
        ConsoleLines(test::ReadFileBytes((hub.Dir / "server.out").string()), unread);
    const std::string archive = Dir.read("ARC/LOGS.ARC");
    const std::string left = test::ReadFileBytes(hub.Log());
    const std::vector<LoggedLine> found = LogLines(archive + left, torn);
    EXPECT_TRUE(unread.empty()) << unread.size() << " console lines not binkd's, the first: "
                                << (unread.empty() ? "" : unread.front());
    EXPECT_TRUE(torn.empty()) << torn.size() << " torn or foreign lines in archive + log, the "
                              << "first: " << (torn.empty() ? "" : torn.front());
    EXPECT_TRUE(left.empty() || left.back() == '\n') << "the log ends inside a line";

    // Each line once: counted by its text (a process id is in every one; a
    // process may log the same text twice, then both copies are due).
    std::map<std::string, int> due, held;
    for (const LoggedLine& l : witness)
        ++due[l.Key];
    for (const LoggedLine& l : found)
        ++held[l.Key];
    int twice = 0, extra = 0;
    for (const auto& [key, n] : held) {
        const auto it = due.find(key);
        if (it == due.end())
            extra += n;
        else if (n > it->second)
            twice += n - it->second;
    }
    // What is missing, as runs of consecutive lines in the witness's order.
    int lost = 0;
    std::ostringstream bursts;
    int burst = 0;
    std::string burstStart;
    const auto endBurst = [&] {
        if (burst > 0) bursts << "  " << burst << " lines from " << burstStart << "\n";
        burst = 0;
    };
    for (const LoggedLine& l : witness) {
        if (held[l.Key]-- > 0) {
            endBurst();
            continue;
        }
        ++lost;
        if (burst++ == 0) burstStart = l.Key;
    }
    endBurst();
    EXPECT_EQ(lost, 0) << "lines the witness saw that archive + log lack, in bursts:\n"
                       << bursts.str();
    EXPECT_EQ(twice, 0) << "witnessed lines held more than once";
    EXPECT_EQ(extra, 0) << "lines in archive + log that the witness never saw";
    EXPECT_EQ(found.size(), witness.size());

    // In order: binkd's processes write console and log one after the other,
    // so only the order of each process's own lines is certain in both.
    std::map<std::string, std::vector<std::string>> witnessed, kept;
    for (const LoggedLine& l : witness)
        witnessed[l.Pid].push_back(l.Key);
    for (const LoggedLine& l : found)
        kept[l.Pid].push_back(l.Key);
    int outOfOrder = 0;
    for (const auto& [pid, keys] : witnessed)
        if (kept[pid] != keys) ++outOfOrder;
    EXPECT_EQ(outOfOrder, 0) << "processes whose lines are not in their order";

    // The sessions ran at once for real: lines of one process came between
    // lines of another.
    std::map<std::string, size_t> lastAt;
    for (size_t i = 0; i < witness.size(); ++i)
        lastAt[witness[i].Pid] = i;
    int interleaved = 0;
    for (size_t i = 1; i < witness.size(); ++i)
        if (witness[i].Pid != witness[i - 1].Pid && lastAt[witness[i - 1].Pid] > i) ++interleaved;
    EXPECT_GE(interleaved, 10) << "the sessions did not overlap";

    RecordProperty("cuts", cuts);
    RecordProperty("runs", runs);
    RecordProperty("witnessed_lines", int(witness.size()));
    RecordProperty("found_lines", int(found.size()));
    RecordProperty("interleaved", interleaved);
    std::cout << "[binkd] " << rounds << " rounds of 3 calls, " << runs << " runs of -K, " << cuts
              << " cuts, " << witness.size() << " lines witnessed, " << found.size()
              << " in archive + log (" << archive.size() << " + " << left.size() << " bytes)\n";
}

} // namespace
} // namespace qv
