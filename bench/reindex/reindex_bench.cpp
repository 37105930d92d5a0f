// qv_reindex_bench [dir] [MiB] [kind...]
//
// For each mailer kind (default: all twelve) writes a log of about MiB with
// grammar_loggen (built beside this program) into dir (default
// /tmp/qv_reindex_bench), reads it once into the page cache, then times, each
// in a process of its own and as the best of five:
//   - `wc -l` on the log (processor time, as for the reindex),
//   - a reindex: `ReindexTask`, then loading a day, which scans the whole log
//     and writes the index anew.
// A reference reindex with every shortcut of the scan off (each line read and
// its date parsed) must write the same index, byte for byte. The log is
// deleted after its kind; the table goes to standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/sd_file.h"
#include "config/config_records.h"
#include "config/log_types.h"
#include "foundation/run_env.h"

extern char** environ;

namespace {

const std::vector<std::pair<std::string, uint8_t>> KINDS = {
    {"MSD", qv::MAILER_MSD},   {"MD", qv::MAILER_MD},   {"FD", qv::MAILER_FD},
    {"BINK", qv::MAILER_BINK}, {"TM", qv::MAILER_TM},   {"MM", qv::MAILER_MM},
    {"IM", qv::MAILER_IM},     {"XM", qv::MAILER_XM},   {"CL", qv::MAILER_CL},
    {"UU", qv::MAILER_UU},     {"ARG", qv::MAILER_ARG}, {"UUPC", qv::MAILER_UUPC},
};

// Runs Argv with its output to /dev/null; the processor time it took (user
// and system, process start included: on a machine shared with other work the
// wall time says more about the others), or a negative figure when it failed.
double Spawn(const std::vector<std::string>& Argv) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : Argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return -1;
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    auto seconds = [](const timeval& T) { return double(T.tv_sec) + double(T.tv_usec) / 1e6; };
    return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

double Best(int Times, const std::vector<std::string>& Argv) {
    double best = 1e9;
    for (int i = 0; i < Times; ++i) {
        const double s = Spawn(Argv);
        if (s < 0) {
            std::fprintf(stderr, "%s failed\n", Argv[0].c_str());
            std::exit(2);
        }
        best = std::min(best, s);
    }
    return best;
}

std::string ReadAll(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --child <type> <log> <home> <reference 0|1>: one reindex.
int Child(char** argv) {
    using namespace qv;
    const uint8_t type = uint8_t(std::atoi(argv[2]));
    if (type == MAILER_MSD &&
        !ReadMailerSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd")) {
        return 3;
    }
    ResetConfigRecords();
    RunEnv.ProgramDir = argv[4];
    RunEnv.WorkMode = ModeAuto;
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    Options.MultiLine = 1;
    Options.UseIndex = 1;
    TaskCfg[1].MailerLog = argv[3];
    TaskCfg[1].MailerType = type;
    SameDateShortcut = std::atoi(argv[5]) == 0;
    InitDayLoaderUnit();
    AllocIndexTable();
    ViewDate = Date_T{1, 1, 1990}; // in no log: the scan reads every day
    ReindexTask(1);
    return LoadDay(1) == LoadResult_T::Loaded ? 0 : 4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 5 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argv);
    }
    const std::string dir = argc > 1 ? argv[1] : "/tmp/qv_reindex_bench";
    const std::string mib = argc > 2 ? argv[2] : "256";
    std::vector<std::pair<std::string, uint8_t>> kinds;
    for (int i = 3; i < argc; ++i) {
        for (const auto& k : KINDS) {
            if (k.first == argv[i]) {
                kinds.push_back(k);
            }
        }
    }
    if (kinds.empty()) {
        kinds = KINDS;
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string loggen =
        (std::filesystem::path(self).parent_path().parent_path() / "grammar" / "grammar_loggen")
            .string();
    std::filesystem::create_directories(dir + "/home");
    std::filesystem::create_directories(dir + "/reference");
    std::printf(
        "| kind | log bytes | `wc -l` | reindex | reindex / `wc -l` throughput | index |\n");
    std::printf("|---|---:|---:|---:|---:|---|\n");
    bool allSame = true;
    for (const auto& [name, type] : kinds) {
        const std::string log = dir + "/" + name + ".LOG";
        if (Spawn({loggen, name, mib, log}) < 0) {
            std::fprintf(stderr, "cannot write %s\n", log.c_str());
            return 2;
        }
        ReadAll(log); // into the page cache
        const double wc = Best(5, {"wc", "-l", log});
        const double reindex =
            Best(5, {self, "--child", std::to_string(type), log, dir + "/home/", "0"});
        Best(1, {self, "--child", std::to_string(type), log, dir + "/reference/", "1"});
        const std::string indexName = "INDEX/" + name + ".x01";
        const std::string fast = ReadAll(dir + "/home/" + indexName);
        const std::string slow = ReadAll(dir + "/reference/" + indexName);
        const bool same = !fast.empty() && fast == slow;
        allSame = allSame && same;
        const auto bytes = std::filesystem::file_size(log);
        std::printf("| %s | %llu | %.3f s | %.3f s | %.2f | %s (%zu days) |\n", name.c_str(),
                    (unsigned long long)bytes, wc, reindex, wc / reindex,
                    same ? "identical" : "DIFFERS", fast.size() / qv::INDEX_RECORD_SIZE);
        std::fflush(stdout);
        std::filesystem::remove(log);
    }
    return allSame ? 0 : 1;
}
