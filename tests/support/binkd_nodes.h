#pragma once
// Debian's binkd run on loopback for the tests that need a real mailer: free
// ports, node directories and configurations, starting binkd and waiting for
// it, queueing files for a session.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

using BinkdClock = std::chrono::steady_clock;

// Debian puts binkd in /usr/sbin, which a user's PATH often lacks; empty
// when the program is nowhere.
std::string FindSbinProgram(const std::string& Name);

// A loopback port that is free now: the kernel picks it, we let it go.
int FreeLoopbackPort();

// Whether File has a line that holds Text.
bool FileHasLine(const std::string& File, const std::string& Text);

// Starts Argv (a full path) with stdin from /dev/null and stdout and stderr
// appended to OutFile; 0 when it could not be started.
pid_t SpawnWithOutput(const std::vector<std::string>& Argv, const std::string& OutFile);

// Waits for Pid until Deadline; then kills it. True when it ended by itself.
bool WaitOrKill(pid_t Pid, BinkdClock::time_point Deadline);

struct BinkdNode {
    std::string Address; // 2:5020/1
    std::string System, Sysop, Location;
    int Port = 0;
    std::filesystem::path Dir;
    std::string Config() const { return (Dir / "binkd.cfg").string(); }
    std::string Log() const { return (Dir / "binkd.log").string(); }
    std::string Outbound() const { return (Dir / "outbound").string(); }
};

// Gives N a free port and its directories under Dir.
bool PrepareBinkdNode(BinkdNode& N, const std::filesystem::path& Dir);

// Writes N's configuration to File in N's directory: it listens on its own
// loopback port, logs at level 4 (Debian's default) and copies the lines up
// to ConLog to its console; Peers holds the node lines.
void WriteBinkdConfig(const BinkdNode& N, const std::string& Peers, int ConLog = 0,
                      const std::string& File = "binkd.cfg");

// Starts N as a server (binkd -s), its console in server.out, and waits for
// binkd's own word that it listens: a probe connection would be a session in
// its log. 0 when it did not start or listen within 10 seconds.
pid_t StartBinkdServer(const std::string& Binkd, const BinkdNode& N);

// Every node of Nodes polls at the same moment (binkd -p, its console in
// client.out) and ends when its queue is empty; false when one could not be
// started or had to be killed after Limit.
bool PollAtOnce(const std::string& Binkd, const std::vector<BinkdNode>& Nodes,
                std::chrono::seconds Limit);

// Queues Files (name, size) in From's outbound for To, sent and then deleted;
// each gets its own size so that totals tell them apart.
void QueueFiles(const BinkdNode& From, const BinkdNode& To,
                const std::vector<std::pair<std::string, size_t>>& Files);

} // namespace qv::test
