/*
 * Runs real binkd processes against each other on loopback, with the files under each node's
 * directory as the link between the steps. A node first gets its port and directories, then a
 * configuration built from them, and only then can a server or a polling client start from it.
 * Files are queued by writing them and naming them in the sender's flow file, which binkd reads
 * from the outbound. Readiness is read from binkd's log, and waiting goes by polling against a
 * deadline. A server that started is left to the caller to end and reap; polling clients are
 * reaped here.
 */
#include "tests/support/binkd_nodes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/spawn_to_file.h"

namespace qv::test {

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
}

// The name of a node's outbound flow file in binkd's outbound for zone 2.
std::string FlowFile(const BinkdNode& To) {
    // Net and node as four hex digits each: 2:5020/1 gives 139c0001.flo. An address that does not
    // begin with "2:" leaves both at 0.
    unsigned net = 0, node = 0;
    std::sscanf(To.Address.c_str(), "2:%u/%u", &net, &node);
    char name[32];
    std::snprintf(name, sizeof name, "%04x%04x.flo", net, node);
    return name;
}

} // namespace

std::string FindSbinProgram(const std::string& Name) {
    std::string dirs = getenv("PATH") ? getenv("PATH") : "";
    // The system directories come after those of PATH, so a program found through PATH wins.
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

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel choose; getsockname then overwrites the address with the chosen
    // port. When a step fails the result stays -1, which PrepareBinkdNode turns into false.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// A file that does not exist yet counts as one without the line, so StartBinkdServer can ask
// before binkd has created its log.
bool FileHasLine(const std::string& File, const std::string& Text) {
    std::ifstream in(File);
    std::string line;
    while (std::getline(in, line))
        if (line.find(Text) != std::string::npos) return true;
    return false;
}

pid_t SpawnWithOutput(const std::vector<std::string>& Argv, const std::string& OutFile) {
    const pid_t Pid = SpawnToFile(Argv, OutFile, OutFileMode::Append);
    // Every failure becomes 0, the one value the callers test. A -1 handed on to kill would signal
    // every process the user may reach.
    return Pid > 0 ? Pid : 0;
}

bool WaitOrKill(pid_t Pid, BinkdClock::time_point Deadline) {
    while (BinkdClock::now() < Deadline) {
        int status = 0;
        // WNOHANG returns 0 while the process still runs, so the loop looks again every 20 ms.
        if (waitpid(Pid, &status, WNOHANG) == Pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(Pid, SIGKILL);
    // Reaps the killed process, so that no zombie is left behind.
    waitpid(Pid, nullptr, 0);
    return false;
}

bool PrepareBinkdNode(BinkdNode& N, const fs::path& Dir) {
    N.Port = FreeLoopbackPort();
    N.Dir = Dir;
    for (const char* sub : {"outbound", "inbound", "insecure", "send"})
        fs::create_directories(N.Dir / sub);
    return N.Port > 0;
}

void WriteBinkdConfig(const BinkdNode& N, const std::string& Peers, int ConLog,
                      const std::string& File) {
    std::ostringstream c;
    // The 2 is the domain's default zone, the same zone FlowFile expects in an address; the two
    // must change together.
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
      << "loglevel 4\nconlog " << ConLog << "\n"
      << Peers;
    WriteText(N.Dir / File, c.str());
}

pid_t StartBinkdServer(const std::string& Binkd, const BinkdNode& N) {
    const pid_t pid = SpawnWithOutput({Binkd, "-s", N.Config()}, (N.Dir / "server.out").string());
    if (pid == 0) return 0;
    const std::string listening = "listen on 127.0.0.1:" + std::to_string(N.Port);
    const auto deadline = BinkdClock::now() + std::chrono::seconds(10);
    while (!FileHasLine(N.Log(), listening) && BinkdClock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Looks once more after the loop, since the line may have come just as the time ran out.
    // Without it the server is killed and reaped.
    if (FileHasLine(N.Log(), listening)) return pid;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 0;
}

bool PollAtOnce(const std::string& Binkd, const std::vector<BinkdNode>& Nodes,
                std::chrono::seconds Limit) {
    // All clients are started before the first wait, so that their sessions overlap.
    std::vector<pid_t> pids;
    for (const BinkdNode& n : Nodes)
        pids.push_back(SpawnWithOutput({Binkd, "-p", n.Config()}, (n.Dir / "client.out").string()));
    const auto deadline = BinkdClock::now() + Limit;
    bool all = true;
    // WaitOrKill stands before "&& all" so that each started client is waited for or killed even
    // after another has failed. The test for 0 comes first because kill with pid 0 would hit the
    // test's own process group.
    for (pid_t pid : pids)
        all = pid != 0 && WaitOrKill(pid, deadline) && all;
    return all;
}

void QueueFiles(const BinkdNode& From, const BinkdNode& To,
                const std::vector<std::pair<std::string, size_t>>& Files) {
    // Appending lets several calls queue files for the same node.
    std::ofstream flo(fs::path(From.Outbound()) / FlowFile(To), std::ios::app);
    for (const auto& [name, size] : Files) {
        const fs::path file = From.Dir / "send" / name;
        // The fill letter follows from the size: 100 bytes give 100 % 26 = 22, a file of 'w'.
        WriteText(file, std::string(size, char('a' + size % 26)));
        flo << "^" << file.string() << "\n"; // sent, then deleted
    }
}

} // namespace qv::test
