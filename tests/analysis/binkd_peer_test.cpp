// binkd as a real peer: two binkd nodes on loopback ports of their own call
// each other several times, both ways, with files, once with a wrong password
// and once to a port nobody listens on. Their fresh logs are then read through
// the shipped definition file examples/BINKD.SD, and what the viewer makes of
// them must agree with the log's own rcvd:/sent: lines and with binkd's
// statistics tool binkdlogstat. Skipped only where binkd is not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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
#include "tests/support/temp_dir.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Debian puts binkd in /usr/sbin, which a user's PATH often lacks.
std::string FindSbinProgram(const std::string& Name) {
    std::string dirs = getenv("PATH") ? getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin:/usr/local/sbin";
    std::stringstream in(dirs);
    std::string dir;
    while (std::getline(in, dir, ':')) {
        if (dir.empty()) continue;
        const std::string path = dir + "/" + Name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// A loopback port that is free now: the kernel picks it, we let it go.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// Whether Log has a line that holds Text. Waiting for binkd's own word that it
// listens: a probe connection would be a session in its log.
bool LogHas(const std::string& Log, const std::string& Text) {
    std::ifstream in(Log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(Text) != std::string::npos) return true;
    return false;
}

// Starts Argv with its output in OutFile; 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& Argv, const std::string& OutFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, OutFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Waits for Pid until Deadline; then ends it. True when it ended by itself.
bool WaitUntil(pid_t Pid, Clock::time_point Deadline) {
    while (Clock::now() < Deadline) {
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    return false;
}

struct Node {
    std::string Address; // 2:5020/1
    std::string System, Sysop, Location;
    int Port = 0;
    fs::path Dir;
    std::string Config() const { return (Dir / "binkd.cfg").string(); }
    std::string Log() const { return (Dir / "binkd.log").string(); }
    std::string Outbound() const { return (Dir / "outbound").string(); }
};

// The name of a node's outbound flow file in binkd's outbound for zone 2.
std::string FlowFile(const Node& To) {
    unsigned net = 0, node = 0;
    std::sscanf(To.Address.c_str(), "2:%u/%u", &net, &node);
    char name[32];
    std::snprintf(name, sizeof name, "%04x%04x.flo", net, node);
    return name;
}

void WriteText(const fs::path& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
}

// Node's configuration: it listens on its own loopback port, knows Peer by
// Password, and knows a third node at a port where nobody listens.
void WriteConfig(const Node& N, const Node& Peer, const std::string& Password, int DeadPort,
                 const std::string& File) {
    std::ostringstream c;
    c << "domain fidonet " << N.Outbound() << " 2\n"
      << "address " << N.Address << "@fidonet\n"
      << "sysname \"" << N.System << "\"\n"
      << "sysop \"" << N.Sysop << "\"\n"
      << "location \"" << N.Location << "\"\n"
      << "nodeinfo 115200,TCP,BINKP\n"
      << "listen 127.0.0.1:" << N.Port << "\n"
      << "inbound " << (N.Dir / "inbound").string() << "\n"
      << "inbound-nonsecure " << (N.Dir / "insecure").string() << "\n"
      << "log " << N.Log() << "\n"
      << "loglevel 4\nconlog 0\n"
      << "node " << Peer.Address << "@fidonet 127.0.0.1:" << Peer.Port << " " << Password << "\n"
      << "node 2:5020/3@fidonet 127.0.0.1:" << DeadPort << " -\n";
    WriteText(N.Dir / File, c.str());
}

// Files to send: each gets its own size so that the totals tell them apart.
void Queue(const Node& From, const Node& To,
           const std::vector<std::pair<std::string, size_t>>& Files) {
    std::ofstream flo(fs::path(From.Outbound()) / FlowFile(To), std::ios::app);
    for (const auto& [name, size] : Files) {
        const fs::path file = From.Dir / "send" / name;
        WriteText(file, std::string(size, char('a' + size % 26)));
        flo << "^" << file.string() << "\n"; // sent, then deleted
    }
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
        for (int i = 1; i <= SessionCount; ++i) {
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
            GTEST_SKIP() << "binkd is not installed (scripts/install-deps.sh installs it)";
        logstat = FindSbinProgram("binkdlogstat");
        a = {"2:5020/1", "Alpha Station", "Anna Alpha", "Kiel, Germany"};
        b = {"2:5020/2", "Beta Point", "Bert Beta", "Bonn, Germany"};
        a.Port = FreeLoopbackPort();
        b.Port = FreeLoopbackPort();
        deadPort = FreeLoopbackPort();
        ASSERT_GT(a.Port, 0);
        ASSERT_GT(b.Port, 0);
        ASSERT_GT(deadPort, 0);
        a.Dir = dir.path() / "alpha";
        b.Dir = dir.path() / "beta";
        for (Node* n : {&a, &b})
            for (const char* sub : {"outbound", "inbound", "insecure", "send"})
                fs::create_directories(n->Dir / sub);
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
        const pid_t pid = Spawn({binkd, "-s", N.Config()}, (N.Dir / "server.out").string());
        ASSERT_NE(pid, 0);
        servers.push_back(pid);
        const std::string listening = "listen on 127.0.0.1:" + std::to_string(N.Port);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!LogHas(N.Log(), listening) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(LogHas(N.Log(), listening)) << "binkd did not listen on port " << N.Port;
    }
    // One round of polls by N: binkd calls the nodes it has mail or a poll
    // for and ends when its queue is empty.
    void Poll(const Node& N, const std::vector<std::string>& Extra = {},
              const std::string& Config = "binkd.cfg") {
        std::vector<std::string> argv{binkd, "-p"};
        argv.insert(argv.end(), Extra.begin(), Extra.end());
        argv.push_back((N.Dir / Config).string());
        const pid_t pid = Spawn(argv, (N.Dir / "client.out").string());
        ASSERT_NE(pid, 0);
        ASSERT_TRUE(WaitUntil(pid, Clock::now() + std::chrono::seconds(60)))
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
            if (!WaitUntil(pid, Clock::now() + std::chrono::seconds(10)))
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
    Queue(a, b, {{"one.pkt", 1234}, {"two.zip", 56789}});
    Queue(b, a, {{"back.txt", 777}});
    Poll(a);
    // 2: Beta calls Alpha with more.
    Queue(b, a, {{"three.pkt", 4321}, {"four.tic", 99}});
    Poll(b);
    // 3: Alpha calls Beta again, files out only.
    Queue(a, b, {{"five.zip", 100000}});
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
                // Only Alpha's call to the closed port.
                EXPECT_EQ(self, &a);
                EXPECT_EQ(s.Direction, DIR_OUTBOUND);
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

} // namespace
} // namespace qv
