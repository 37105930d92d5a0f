// qv_reindex_bench [dir] [MiB] [kind...]
//
// For each mailer kind (default: all twelve, and BINKD: binkd's log read
// through examples/BINKD.SD, written by qv_sessions_loggen so that it ends
// yesterday) writes a log of about MiB with grammar_loggen (built beside this
// program) into dir (default
// /tmp/qv_reindex_bench), reads it once into the page cache, then times, each
// in a process of its own and as the best of five:
//   - `wc -l` on the log (processor time, as for the reindex),
//   - a reindex: `ReindexTask`, then loading a day, which scans the whole log
//     and writes the index anew.
//   - the floor: the least any scan that looks at every line costs (see
//     Floor below), in a process of this program as the reindex is.
// A reference reindex with every shortcut of the scan off (each line read and
// its date parsed) must write the same index, byte for byte. The log is
// deleted after its kind; the table goes to standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QV_FLOOR_AVX2 1
#endif

extern char** environ;

namespace {

using days_t = std::chrono::duration<int, std::ratio<86400>>;

const std::vector<std::pair<std::string, uint8_t>> KINDS = {
    {"MSD", qv::MAILER_MSD},   {"MD", qv::MAILER_MD},   {"FD", qv::MAILER_FD},
    {"BINK", qv::MAILER_BINK}, {"TM", qv::MAILER_TM},   {"MM", qv::MAILER_MM},
    {"IM", qv::MAILER_IM},     {"XM", qv::MAILER_XM},   {"CL", qv::MAILER_CL},
    {"UU", qv::MAILER_UU},     {"ARG", qv::MAILER_ARG}, {"UUPC", qv::MAILER_UUPC},
    {"BINKD", qv::MAILER_MSD},
};

// The definition file of an MSD kind.
std::string SdFileOf(const std::string& Kind) {
    return Kind == "BINKD" ? QV_SOURCE_DIR "/examples/BINKD.SD"
                           : QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd";
}

// The arguments of qv_sessions_loggen for a binkd log of MiB that ends
// before today (binkd logs no year: a later day would be last year's), at
// about 3.2 MB a day.
std::vector<std::string> BinkdLogArgs(const std::string& Loggen, const std::string& Log,
                                      const std::string& MiB) {
    using namespace std::chrono;
    const long days = std::atol(MiB.c_str()) * 1048576L / 3190000L + 2;
    const year_month_day first{floor<days_t>(system_clock::now()) - days_t{days}};
    char day[16];
    std::snprintf(day, sizeof day, "%02u-%02u-%04d", unsigned(first.day()), unsigned(first.month()),
                  int(first.year()));
    return {Loggen, Log, "binkd", MiB, "5200", "1", "overlap", day};
}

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

// --child <type> <log> <home> <reference 0|1> <kind>: one reindex.
int Child(char** argv) {
    using namespace qv;
    const uint8_t type = uint8_t(std::atoi(argv[2]));
    if (type == MAILER_MSD && !ReadMailerSdFile(SdFileOf(argv[6]))) {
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

#if defined(QV_FLOOR_AVX2)
// --floor <log>: the reader's refills (as large as the log reader's), the LFs
// of each 64 bytes by AVX2 and one 8-byte compare at each line start, counted
// so that nothing is left out. None of the line rules an index needs (CR-only
// line ends, ^Z, line lengths, the version column, where a day changes): it
// is what a scan that must look at every line cannot go below, not a scan.
__attribute__((target("avx2"))) int Floor(const char* Path) {
    const int fd = open(Path, O_RDONLY);
    if (fd < 0) {
        return 3;
    }
    constexpr size_t BUF = size_t(256) << 10;
    std::vector<char> buf(BUF + 64);
    const __m256i lf = _mm256_set1_epi8('\n');
    uint64_t key = 0;
    uint64_t same = 0;
    ssize_t got = 0;
    bool first = true;
    while ((got = read(fd, buf.data(), BUF)) > 0) {
        std::memset(buf.data() + got, 0, 64);
        if (first) {
            std::memcpy(&key, buf.data(), sizeof key);
            first = false;
        }
        for (ssize_t b = 0; b < got; b += 64) {
            const char* p = buf.data() + b;
            const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            uint64_t ends = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, lf))) |
                            uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, lf))))
                                << 32;
            while (ends != 0) {
                const size_t at = size_t(b) + size_t(std::countr_zero(ends)) + 1;
                ends &= ends - 1;
                uint64_t w = 0;
                std::memcpy(&w, buf.data() + std::min(at, BUF), sizeof w);
                same += w == key;
            }
        }
    }
    close(fd);
    std::printf("%llu\n", (unsigned long long)same);
    return got < 0 ? 3 : 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    if (argc > 6 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argv);
    }
#if defined(QV_FLOOR_AVX2)
    if (argc > 2 && std::strcmp(argv[1], "--floor") == 0) {
        return Floor(argv[2]);
    }
    const bool floorRuns = __builtin_cpu_supports("avx2");
#else
    const bool floorRuns = false;
#endif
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
    const std::filesystem::path benches = std::filesystem::path(self).parent_path().parent_path();
    const std::string loggen = (benches / "grammar" / "grammar_loggen").string();
    const std::string binkdLoggen = (benches / "sessions" / "qv_sessions_loggen").string();
    std::filesystem::create_directories(dir + "/home");
    std::filesystem::create_directories(dir + "/reference");
    std::printf(
        "| kind | log bytes | `wc -l` | floor | reindex | floor / `wc -l` | reindex / `wc -l` "
        "| index |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---|\n");
    bool allSame = true;
    for (const auto& [name, type] : kinds) {
        const std::string log = dir + "/" + name + ".LOG";
        if (Spawn(name == "BINKD" ? BinkdLogArgs(binkdLoggen, log, mib)
                                  : std::vector<std::string>{loggen, name, mib, log}) < 0) {
            std::fprintf(stderr, "cannot write %s\n", log.c_str());
            return 2;
        }
        ReadAll(log); // into the page cache
        // Alternated, so that a burst of other work falls on all three alike.
        double wc = 1e9, floor = 1e9, reindex = 1e9;
        for (int round = 0; round < 5; ++round) {
            wc = std::min(wc, Best(1, {"wc", "-l", log}));
            if (floorRuns) {
                floor = std::min(floor, Best(1, {self, "--floor", log}));
            }
            reindex = std::min(reindex, Best(1, {self, "--child", std::to_string(type), log,
                                                 dir + "/home/", "0", name}));
        }
        Best(1, {self, "--child", std::to_string(type), log, dir + "/reference/", "1", name});
        const std::string indexName = "INDEX/" + name + ".x01";
        const std::string fast = ReadAll(dir + "/home/" + indexName);
        const std::string slow = ReadAll(dir + "/reference/" + indexName);
        const bool same = !fast.empty() && fast == slow;
        allSame = allSame && same;
        const auto bytes = std::filesystem::file_size(log);
        // Rounded as the other columns are; "n/a" where there is no floor.
        auto floorCell = [&](const char* Format, double Value) {
            char cell[32] = "n/a";
            if (floorRuns) {
                std::snprintf(cell, sizeof cell, Format, Value);
            }
            return std::string(cell);
        };
        const std::string floorText = floorCell("%.3f s", floor);
        const std::string floorRatio = floorCell("%.2f", wc / floor);
        std::printf("| %s | %llu | %.3f s | %s | %.3f s | %s | %.2f | %s (%zu days) |\n",
                    name.c_str(), (unsigned long long)bytes, wc, floorText.c_str(), reindex,
                    floorRatio.c_str(), wc / reindex, same ? "identical" : "DIFFERS",
                    fast.size() / qv::INDEX_RECORD_SIZE);
        std::fflush(stdout);
        std::filesystem::remove(log);
    }
    return allSame ? 0 : 1;
}
