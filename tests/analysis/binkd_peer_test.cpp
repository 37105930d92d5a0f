// binkd as a real peer: two binkd nodes on loopback ports of their own call
// each other several times, both ways, with files, once with a wrong password
// and once to a port nobody listens on. Their fresh logs are then read through
// the shipped definition file examples/BINKD.SD, and what the viewer makes of
// them must agree with the log's own rcvd:/sent: lines and with binkd's
// statistics tool binkdlogstat. Skipped only where binkd is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "analysis/task_log.h"
#include "analysis/transfer_line.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "tests/analysis/engine_defaults.h"
#include "tests/support/binkd_nodes.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Node = test::BinkdNode;
using test::FindSbinProgram;
using test::FreeLoopbackPort;
using test::SpawnWithOutput;
using test::WaitOrKill;

// Node's configuration: it knows Peer by Password, and knows a third node at
// a port where nobody listens.
void WriteConfig(const Node& N, const Node& Peer, const std::string& Password, int DeadPort,
                 const std::string& File) {
    test::WriteBinkdConfig(
        N,
        "node " + Peer.Address + "@fidonet 127.0.0.1:" + std::to_string(Peer.Port) + " " +
            Password + "\nnode 2:5020/3@fidonet 127.0.0.1:" + std::to_string(DeadPort) + " -\n",
        0, File);
}

// Per session: outgoing?, files sent, files received, bytes sent, received.
using SessionCounts = std::tuple<bool, long, long, long, long>;

struct LogTotals {
    int Calls = 0; // "call to" and "incoming session with" lines
    int FilesIn = 0, FilesOut = 0;
    int64_t BytesIn = 0, BytesOut = 0;
    std::vector<SessionCounts> Done; // from each "done (...)" line, sorted
};

LogTotals ReadLogLines(const std::string& Log) {
    LogTotals t;
    std::ifstream in(Log);
    const std::regex call(R"(\] (call to |incoming session with ))");
    const std::regex file(R"(\] (rcvd|sent): \S+ \((\d+), )");
    const std::regex done(R"(\] done \((to|from) .*S/R: (\d+)/(\d+) \((\d+)/(\d+) bytes\)\))");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, call)) ++t.Calls;
        if (std::regex_search(line, m, done))
            t.Done.emplace_back(m[1] == "to", std::stol(m[2]), std::stol(m[3]), std::stol(m[4]),
                                std::stol(m[5]));
        if (std::regex_search(line, m, file)) {
            const int64_t size = std::stoll(m[2]);
            if (m[1] == "rcvd") {
                ++t.FilesIn;
                t.BytesIn += size;
            } else {
                ++t.FilesOut;
                t.BytesOut += size;
            }
        }
    }
    std::sort(t.Done.begin(), t.Done.end());
    return t;
}

// The "Total" row of binkdlogstat: in OK, in failed, out OK, out failed,
// KBytes sent, KBytes received, files sent, files received.
std::vector<long> LogStatTotals(const std::string& Tool, const std::string& Log) {
    const std::string cmd = Tool + " < '" + Log + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::vector<long> v;
    if (!p) return v;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string line(buf);
        if (line.find("Total") == std::string::npos) continue;
        std::istringstream in(line.substr(line.find("Total") + 5));
        long x = 0;
        for (int i = 0; i < 8 && in >> x; ++i)
            v.push_back(x);
    }
    pclose(p);
    return v;
}

struct SeenSession {
    uint8_t Direction = 0;
    bool Connected = false, Error = false;
    std::string System, Sysop, Location, Address, Mailer;
    uint32_t FilesIn = 0, FilesOut = 0;
    int64_t BytesIn = 0, BytesOut = 0;
};

// Every session of Log on the given days, read as the viewer reads a task
// whose MAILER is MSD with examples/BINKD.SD.
std::vector<SeenSession> ViewerSessions(const std::string& Log, const std::string& Home,
                                        const std::vector<Date_T>& Days) {
    test::ResetEngineRecords(Home);
    MailerSd = MailerSd_T{};
    EXPECT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD"));
    ResetFileSignFlags();
    TaskCfg[1].MailerLog = Log;
    TaskCfg[1].MailerType = MAILER_MSD;
    std::vector<SeenSession> seen;
    for (const Date_T& day : Days) {
        ViewDate = day;
        EXPECT_EQ(LoadDay(1), LoadResult_T::Loaded);
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            const Session_T& s = *SessionTable[size_t(i)];
            seen.push_back({s.Direction, s.Connected, s.ErrorFlag, s.SystemName, s.SysopName,
                            s.Location, s.Address, s.RemoteMailer, s.FilesReceived, s.FilesSent,
                            s.BytesReceived, s.BytesSent});
        }
        FreeAllSessions();
        ClearStatistics();
    }
    // The other tests of this program start from the defaults.
    MailerSd = MailerSd_T{};
    ResetFileSignFlags();
    ResetConfigRecords();
    return seen;
}

class BinkdPeer : public ::testing::Test {
  protected:
    void SetUp() override {
        binkd = FindSbinProgram("binkd");
        if (binkd.empty())
            GTEST_SKIP() << "binkd is not installed (scripts/install-test-deps.sh installs it)";
        logstat = FindSbinProgram("binkdlogstat");
        a = {"2:5020/1", "Alpha Station", "Anna Alpha", "Kiel, Germany"};
        b = {"2:5020/2", "Beta Point", "Bert Beta", "Bonn, Germany"};
        ASSERT_TRUE(test::PrepareBinkdNode(a, dir.path() / "alpha"));
        ASSERT_TRUE(test::PrepareBinkdNode(b, dir.path() / "beta"));
        deadPort = FreeLoopbackPort();
        ASSERT_GT(deadPort, 0);
        WriteConfig(a, b, "secret", deadPort, "binkd.cfg");
        WriteConfig(b, a, "secret", deadPort, "binkd.cfg");
        // The same node with a password its peer does not know.
        WriteConfig(a, b, "wrong", deadPort, "wrongpw.cfg");
    }
    void TearDown() override {
        for (pid_t pid : servers) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void StartServer(const Node& N) {
        const pid_t pid = test::StartBinkdServer(binkd, N);
        ASSERT_NE(pid, 0) << "binkd did not listen on port " << N.Port;
        servers.push_back(pid);
    }
    // One round of polls by N: binkd calls the nodes it has mail or a poll
    // for and ends when its queue is empty.
    void Poll(const Node& N, const std::vector<std::string>& Extra = {},
              const std::string& Config = "binkd.cfg") {
        std::vector<std::string> argv{binkd, "-p"};
        argv.insert(argv.end(), Extra.begin(), Extra.end());
        argv.push_back((N.Dir / Config).string());
        const pid_t pid = SpawnWithOutput(argv, (N.Dir / "client.out").string());
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(WaitOrKill(pid, Clock::now() + std::chrono::seconds(60)))
            << "binkd -p did not end within a minute";
    }
    // A poll that failed stays queued; the next round must not repeat it.
    void DropPolls(const Node& N) {
        for (const auto& e : fs::directory_iterator(N.Outbound()))
            if (e.path().extension() != ".flo" || fs::file_size(e.path()) == 0)
                fs::remove(e.path());
    }
    void StopServers() {
        for (pid_t pid : servers) {
            kill(pid, SIGTERM);
            if (!WaitOrKill(pid, Clock::now() + std::chrono::seconds(10)))
                ADD_FAILURE() << "binkd did not end on SIGTERM";
        }
        servers.clear();
    }

    test::TempDir dir;
    std::string binkd, logstat;
    Node a, b;
    int deadPort = 0;
    std::vector<pid_t> servers;
};

TEST_F(BinkdPeer, EveryLoggedCallIsASessionWithItsFilesAndTheRemotesIdentity) {
    const Date_T firstDay = GetToday();
    StartServer(a);
    StartServer(b);

    // 1: Alpha calls Beta; files both ways.
    test::QueueFiles(a, b, {{"one.pkt", 1234}, {"two.zip", 56789}});
    test::QueueFiles(b, a, {{"back.txt", 777}});
    Poll(a);
    // 2: Beta calls Alpha with more.
    test::QueueFiles(b, a, {{"three.pkt", 4321}, {"four.tic", 99}});
    Poll(b);
    // 3: Alpha calls Beta again, files out only.
    test::QueueFiles(a, b, {{"five.zip", 100000}});
    Poll(a);
    // 4: Alpha calls a node at a port nobody listens on: no session.
    Poll(a, {"-P", "2:5020/3"});
    DropPolls(a);
    // 5: Alpha calls with a password Beta does not know: both ends fail it.
    Poll(a, {"-P", b.Address}, "wrongpw.cfg");
    DropPolls(a);
    StopServers();
    std::vector<Date_T> days{firstDay};
    if (!(GetToday() == firstDay)) days.push_back(GetToday()); // past midnight

    EXPECT_TRUE(fs::exists(b.Dir / "inbound" / "five.zip"));
    EXPECT_TRUE(fs::exists(a.Dir / "inbound" / "four.tic"));

    for (const auto& [self, peer] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        SCOPED_TRACE("log of " + self->Address);
        const LogTotals lines = ReadLogLines(self->Log());
        const std::vector<SeenSession> seen =
            ViewerSessions(self->Log(), self->Dir.string() + "/", days);

        EXPECT_EQ(int(seen.size()), lines.Calls);
        uint32_t filesIn = 0, filesOut = 0;
        int64_t bytesIn = 0, bytesOut = 0;
        long okIn = 0, failedIn = 0, okOut = 0, failedOut = 0;
        std::vector<SessionCounts> perSession;
        for (const SeenSession& s : seen) {
            filesIn += s.FilesIn;
            filesOut += s.FilesOut;
            bytesIn += s.BytesIn;
            bytesOut += s.BytesOut;
            if (!s.Connected) {
                // Only Alpha's call to the closed port, with the address
                // called and binkd's reason.
                EXPECT_EQ(self, &a);
                EXPECT_EQ(s.Direction, DIR_OUTBOUND);
                EXPECT_EQ(s.Address, "2:5020/3");
                EXPECT_NE(s.Mailer.find("refused"), std::string::npos) << s.Mailer;
                continue;
            }
            const bool in = s.Direction == DIR_INBOUND;
            perSession.emplace_back(!in, long(s.FilesOut), long(s.FilesIn), long(s.BytesOut),
                                    long(s.BytesIn));
            (in ? (s.Error ? failedIn : okIn) : (s.Error ? failedOut : okOut))++;
            EXPECT_EQ(s.System, peer->System);
            EXPECT_EQ(s.Sysop, peer->Sysop);
            EXPECT_EQ(s.Location, peer->Location);
            EXPECT_EQ(s.Address, peer->Address);
            EXPECT_EQ(s.Mailer.rfind("binkd/", 0), 0u) << s.Mailer;
        }
        // Each session holds what binkd's own "done" line says it moved.
        std::sort(perSession.begin(), perSession.end());
        EXPECT_EQ(perSession, lines.Done);
        EXPECT_EQ(int(filesIn), lines.FilesIn);
        EXPECT_EQ(int(filesOut), lines.FilesOut);
        EXPECT_EQ(bytesIn, lines.BytesIn);
        EXPECT_EQ(bytesOut, lines.BytesOut);
        // What was queued: 6 files of 163220 bytes between the two, one way
        // or the other.
        EXPECT_EQ(self == &a ? bytesOut : bytesIn, 1234 + 56789 + 100000);
        EXPECT_EQ(self == &a ? bytesIn : bytesOut, 777 + 4321 + 99);
        // Alpha: calls 1, 3 and 5 out, call 2 in; Beta the other way round.
        EXPECT_EQ(self == &a ? okOut : okIn, 2);
        EXPECT_EQ(self == &a ? failedOut : failedIn, 1);
        EXPECT_EQ(self == &a ? okIn : okOut, 1);

        if (logstat.empty()) {
            ADD_FAILURE() << "binkdlogstat (package binkd) is missing";
            continue;
        }
        const std::vector<long> stat = LogStatTotals(logstat, self->Log());
        ASSERT_EQ(stat.size(), 8u) << "no Total row from binkdlogstat";
        EXPECT_EQ(stat[0], okIn);
        EXPECT_EQ(stat[1], failedIn);
        EXPECT_EQ(stat[2], okOut);
        EXPECT_EQ(stat[3], failedOut);
        EXPECT_EQ(stat[4], long(bytesOut / 1024));
        EXPECT_EQ(stat[5], long(bytesIn / 1024));
        EXPECT_EQ(stat[6], long(filesOut));
        EXPECT_EQ(stat[7], long(filesIn));
    }
}

// What binkd's log says of one session, by the process id in brackets.
struct LoggedSession {
    bool Out = false;
    std::string Connect, Done; // times of the session line and of "done"
    std::string Peer;          // first addr: line, without domain
    long FilesIn = 0, FilesOut = 0;
    int64_t BytesIn = 0, BytesOut = 0;
    int64_t LastFileLine = -1; // line number of its last rcvd:/sent: line
    int64_t StartLine = -1;    // line number of its session line
};

std::string LineId(const std::string& Line) {
    const size_t open = Line.find('[');
    const size_t close = Line.find(']', open);
    return open == std::string::npos || close == std::string::npos
               ? std::string{}
               : Line.substr(open + 1, close - open - 1);
}

std::map<std::string, LoggedSession> LoggedSessions(const std::string& Log) {
    std::map<std::string, LoggedSession> by;
    std::ifstream in(Log);
    const std::regex file(R"(\] (rcvd|sent): \S+ \((\d+), )");
    std::string line;
    std::smatch m;
    for (int64_t n = 0; std::getline(in, line); ++n) {
        const std::string id = LineId(line);
        const std::string time = line.size() > 17 ? line.substr(9, 8) : "";
        if (line.find("] incoming session with ") != std::string::npos ||
            line.find("] outgoing session with ") != std::string::npos) {
            LoggedSession& s = by[id];
            s.Out = line.find("] outgoing") != std::string::npos;
            s.Connect = time;
            s.StartLine = n;
        } else if (!by.count(id)) {
            continue;
        }
        LoggedSession& s = by[id];
        if (line.find("] addr: ") != std::string::npos && s.Peer.empty())
            s.Peer = line.substr(line.find("] addr: ") + 8,
                                 line.find('@', line.find("] addr: ")) - line.find("] addr: ") - 8);
        if (line.find("] done (") != std::string::npos) s.Done = time;
        if (std::regex_search(line, m, file)) {
            (m[1] == "rcvd" ? s.FilesIn : s.FilesOut)++;
            (m[1] == "rcvd" ? s.BytesIn : s.BytesOut) += std::stoll(m[2]);
            s.LastFileLine = n;
        }
    }
    return by;
}

// The line at Offset of Log: where a session of the viewer began.
std::string LineAtOffset(const std::string& Log, int64_t Offset) {
    std::ifstream in(Log, std::ios::binary);
    in.seekg(Offset);
    std::string line;
    std::getline(in, line);
    return line;
}

int Seconds(const std::string& Hms) {
    return std::stoi(Hms.substr(0, 2)) * 3600 + std::stoi(Hms.substr(3, 2)) * 60 +
           std::stoi(Hms.substr(6, 2));
}

std::string Hms(int Seconds) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", Seconds / 3600, Seconds / 60 % 60,
                  Seconds % 60);
    return buf;
}

// Three nodes call one binkd at the same moment, three rounds, files both
// ways: binkd runs their sessions at once and writes their lines in between
// each other. Every session must still hold its own files, sizes, peer and
// online time, and the day's totals must equal binkdlogstat's. One node also
// calls a closed port: that call shows the address and binkd's reason.
class BinkdHub : public ::testing::Test {
  protected:
    void SetUp() override {
        binkd = FindSbinProgram("binkd");
        if (binkd.empty())
            GTEST_SKIP() << "binkd is not installed (scripts/install-test-deps.sh installs it)";
        logstat = FindSbinProgram("binkdlogstat");
        hub = {"2:5020/10", "Hub Central", "Hanna Hub", "Hamburg, Germany"};
        nodes = {{"2:5020/11", "Node One", "Otto One", "Essen, Germany"},
                 {"2:5020/12", "Node Two", "Tina Two", "Trier, Germany"},
                 {"2:5020/13", "Node Three", "Theo Three", "Ulm, Germany"}};
        deadPort = FreeLoopbackPort();
        ASSERT_GT(deadPort, 0);
        std::vector<Node*> all{&hub};
        for (Node& n : nodes)
            all.push_back(&n);
        for (Node* n : all)
            ASSERT_TRUE(test::PrepareBinkdNode(*n, dir.path() / n->Address.substr(7)));
        std::ostringstream hubPeers;
        for (const Node& n : nodes)
            hubPeers << "node " << n.Address << "@fidonet 127.0.0.1:" << n.Port << " secret\n";
        test::WriteBinkdConfig(hub, hubPeers.str());
        for (const Node& n : nodes)
            test::WriteBinkdConfig(n, "node " + hub.Address +
                                          "@fidonet 127.0.0.1:" + std::to_string(hub.Port) +
                                          " secret\nnode 2:5020/9@fidonet " +
                                          "127.0.0.1:" + std::to_string(deadPort) + " -\n");
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
    // All nodes poll the hub at the same moment; each ends when its queue is empty.
    void PollAtOnce() {
        EXPECT_TRUE(test::PollAtOnce(binkd, nodes, std::chrono::seconds(60)))
            << "binkd -p did not end within a minute";
    }

    test::TempDir dir;
    std::string binkd, logstat;
    Node hub;
    std::vector<Node> nodes;
    int deadPort = 0;
    pid_t server = 0;
};

TEST_F(BinkdHub, SessionsAtOnceEachHoldTheirOwnFilesAndTotalsEqualBinkdlogstat) {
    const Date_T firstDay = GetToday();
    server = test::StartBinkdServer(binkd, hub);
    ASSERT_NE(server, 0) << "binkd did not listen on port " << hub.Port;

    // Three rounds; the files are large enough (a few MB in all) for the
    // sessions to last while the others run, and of sizes of their own.
    int64_t queuedIn = 0, queuedOut = 0; // as the hub sees them
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string tag = std::to_string(round) + std::to_string(i);
            const size_t up1 = 900000 + 1000 * i + 7 * round, up2 = 4000 + 13 * round + i;
            const size_t down = 600000 + 3000 * i + 11 * round;
            test::QueueFiles(nodes[i], hub,
                             {{"up" + tag + ".zip", up1}, {"up" + tag + ".pkt", up2}});
            test::QueueFiles(hub, nodes[i], {{"down" + tag + ".zip", down}});
            queuedIn += int64_t(up1 + up2);
            queuedOut += int64_t(down);
        }
        PollAtOnce();
    }
    // A call to a port nobody listens on.
    {
        const Node& n = nodes[0];
        const pid_t pid = SpawnWithOutput({binkd, "-p", "-P", "2:5020/9", n.Config()},
                                          (n.Dir / "client.out").string());
        ASSERT_NE(pid, 0);
        EXPECT_TRUE(WaitOrKill(pid, Clock::now() + std::chrono::seconds(60)));
    }
    kill(server, SIGTERM);
    EXPECT_TRUE(WaitOrKill(server, Clock::now() + std::chrono::seconds(10)));
    server = 0;
    std::vector<Date_T> days{firstDay};
    if (!(GetToday() == firstDay)) days.push_back(GetToday()); // past midnight

    const std::map<std::string, LoggedSession> logged = LoggedSessions(hub.Log());
    ASSERT_EQ(logged.size(), 9u) << "three rounds of three sessions";
    // The sessions ran at once for real: a file of one session was logged
    // after another session had begun.
    int overlapping = 0;
    for (const auto& [idA, a] : logged)
        for (const auto& [idB, b] : logged)
            if (idA != idB && a.StartLine < b.StartLine && b.StartLine < a.LastFileLine)
                ++overlapping;
    EXPECT_GE(overlapping, 3) << "the sessions did not overlap";

    // The hub's log as the viewer reads it.
    test::ResetEngineRecords(hub.Dir.string() + "/");
    MailerSd = MailerSd_T{};
    ASSERT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD"));
    ResetFileSignFlags();
    TaskCfg[1].MailerLog = hub.Log();
    TaskCfg[1].MailerType = MAILER_MSD;
    TaskStat_T total;
    std::set<std::string> seenIds;
    for (const Date_T& day : days) {
        ViewDate = day;
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        AddTaskStat(total, TotalStats);
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            const Session_T& s = *SessionTable[size_t(i)];
            // Listed in the order they began, those of one second too.
            if (i > 1) {
                const Session_T& before = *SessionTable[size_t(i - 1)];
                EXPECT_TRUE(before.StartTime < s.StartTime ||
                            (before.StartTime == s.StartTime && before.LogOffset < s.LogOffset));
            }
            const std::string id = LineId(LineAtOffset(hub.Log(), s.LogOffset));
            SCOPED_TRACE("session [" + id + "] " + s.SystemName);
            ASSERT_EQ(logged.count(id), 1u);
            const LoggedSession& l = logged.at(id);
            seenIds.insert(id);
            EXPECT_TRUE(s.Connected);
            EXPECT_FALSE(s.ErrorFlag);
            EXPECT_EQ(s.Direction, DIR_INBOUND);
            EXPECT_EQ(s.Address, l.Peer);
            const auto node = std::find_if(nodes.begin(), nodes.end(),
                                           [&](const Node& n) { return n.Address == l.Peer; });
            ASSERT_NE(node, nodes.end());
            EXPECT_EQ(s.SystemName, node->System);
            EXPECT_EQ(s.SysopName, node->Sysop);
            EXPECT_EQ(s.StartTime, l.Connect);
            EXPECT_EQ(s.OnlineTime, Hms((Seconds(l.Done) - Seconds(l.Connect) + 86400) % 86400));
            EXPECT_EQ(long(s.FilesReceived), l.FilesIn);
            EXPECT_EQ(long(s.FilesSent), l.FilesOut);
            EXPECT_EQ(s.BytesReceived, l.BytesIn);
            EXPECT_EQ(s.BytesSent, l.BytesOut);
            EXPECT_EQ(l.FilesIn, 2);
            EXPECT_EQ(l.FilesOut, 1);
        }
        FreeAllSessions();
        ClearStatistics();
    }
    EXPECT_EQ(seenIds.size(), logged.size());
    EXPECT_EQ(total.CallsIn, 9u);
    EXPECT_EQ(total.FilesRecv, 18u);
    EXPECT_EQ(total.FilesSent, 9u);
    EXPECT_EQ(total.BytesRecv, queuedIn);
    EXPECT_EQ(total.BytesSent, queuedOut);

    if (logstat.empty()) {
        ADD_FAILURE() << "binkdlogstat (package binkd) is missing";
    } else {
        const std::vector<long> stat = LogStatTotals(logstat, hub.Log());
        ASSERT_EQ(stat.size(), 8u) << "no Total row from binkdlogstat";
        EXPECT_EQ(stat[0], long(total.CallsIn - total.ErrorsIn));
        EXPECT_EQ(stat[1], long(total.ErrorsIn));
        EXPECT_EQ(stat[2], long(total.CallsOut - total.ErrorsOut));
        EXPECT_EQ(stat[3], long(total.ErrorsOut));
        EXPECT_EQ(stat[4], long(total.BytesSent / 1024));
        EXPECT_EQ(stat[5], long(total.BytesRecv / 1024));
        EXPECT_EQ(stat[6], long(total.FilesSent));
        EXPECT_EQ(stat[7], long(total.FilesRecv));
    }

    // The closed port, in the calling node's log: the address called and
    // the reason binkd gives.
    std::string reason;
    {
        std::ifstream in(nodes[0].Log());
        std::string line;
        while (std::getline(in, line))
            if (line.find("connection to 2:5020/9@fidonet failed: ") != std::string::npos)
                reason = line.substr(line.find("failed: ") + 8);
    }
    ASSERT_FALSE(reason.empty()) << "binkd logged no refused connection";
    test::ResetEngineRecords(nodes[0].Dir.string() + "/");
    TaskCfg[1].MailerLog = nodes[0].Log();
    TaskCfg[1].MailerType = MAILER_MSD;
    int refused = 0;
    for (const Date_T& day : days) {
        ViewDate = day;
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        for (uint32_t i = 1; i <= SessionCount; ++i) {
            const Session_T& s = *SessionTable[size_t(i)];
            if (s.Connected) continue;
            ++refused;
            EXPECT_EQ(s.Direction, DIR_OUTBOUND);
            EXPECT_EQ(s.Address, "2:5020/9");
            EXPECT_EQ(s.RemoteMailer, reason);
        }
        FreeAllSessions();
        ClearStatistics();
    }
    EXPECT_EQ(refused, 1);
    MailerSd = MailerSd_T{};
    ResetFileSignFlags();
    ResetConfigRecords();
}

} // namespace
} // namespace qv
