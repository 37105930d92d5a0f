// qv_sessions_bench [dir] [big-MiB] [small-MiB] [fd|bink]
//
// Generates a big and a small mailer log with the same days (same seed and
// calls per day; the big one simply has more of them) in dir (default
// /tmp/qv_sessions_bench), in FrontDoor layout or in Binkley's, whose lines are
// all dated and so read one by one (they carry no year, so for a Binkley log of
// many years only the full-scan figures mean anything). It then measures, each
// scenario in a process of its own so that its peak memory is its own:
//   - `wc -l` on the big log (the throughput baseline),
//   - rebuilding the index of the big log (ReindexTask, then loading a day: a
//     full scan that writes the index anew), as a throughput ratio to `wc -l`,
//   - a first load of a day without any index (full scan) of both logs,
//   - loading one day through a valid index from both logs.
// The logs stay in dir for the next run; nothing is written elsewhere.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "bench/sessions/log_generator.h"
#include "config/config_records.h"
#include "foundation/run_env.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Run {
    double Seconds = 0;
    long MaxRssKiB = 0;
    int Sessions = 0;
    double First = 0; // the first load in the process
};

// Starts Argv, waits for it, and returns its wall time and peak memory; its
// standard output is read as "<seconds> <sessions>" when ReadResult.
Run Spawn(const std::vector<std::string>& Argv, bool ReadResult, bool Quiet) {
    int pipefd[2];
    if (pipe(pipefd) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    if (Quiet) {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (const std::string& a : Argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    auto t0 = Clock::now();
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(2);
    }
    close(pipefd[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) {
        out.append(buf, size_t(n));
    }
    close(pipefd[0]);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    auto t1 = Clock::now();
    posix_spawn_file_actions_destroy(&fa);
    Run r;
    r.Seconds = Seconds(t0, t1);
    r.MaxRssKiB = ru.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", args[0]);
        std::exit(2);
    }
    if (ReadResult) {
        std::sscanf(out.c_str(), "%lf %d %lf", &r.Seconds, &r.Sessions, &r.First);
    }
    return r;
}

// ---- The child side: one scenario in a fresh process. ------------------------------

void SetUpEngine(const std::string& Home, const std::string& Log, bool UseIndex, bool Bink) {
    using namespace qv;
    ResetConfigRecords();
    RunEnv.ProgramDir = Home;
    RunEnv.WorkMode = ModeAuto;
    Options.BeginCount = 1;
    Options.MaxTasks = 1;
    Options.MultiLine = 1;
    Options.UseIndex = UseIndex ? 1 : 0;
    TaskCfg[1].MailerLog = Log;
    TaskCfg[1].MailerType = Bink ? MAILER_BINK : MAILER_FD;
    InitDayLoaderUnit();
    AllocIndexTable();
}

int Child(int argc, char** argv) {
    using namespace qv;
    // --child <scenario> <home> <log> <day> <month> <year> <repeat> <fd|bink>
    if (argc < 10) {
        return 2;
    }
    std::string scenario = argv[2];
    std::string home = argv[3];
    std::string log = argv[4];
    Date_T day{uint16_t(std::atoi(argv[5])), uint16_t(std::atoi(argv[6])),
               uint16_t(std::atoi(argv[7]))};
    int repeat = std::max(1, std::atoi(argv[8]));
    SetUpEngine(home, log, scenario != "noindex", std::string(argv[9]) == "bink");
    ViewDate = day;
    double best = 1e9;
    double first = 0;
    for (int i = 0; i < repeat; ++i) {
        auto t0 = Clock::now();
        if (scenario == "reindex") {
            ReindexTask(1);
        }
        if (LoadDay(1) != LoadResult_T::Loaded) {
            return 3;
        }
        double t = Seconds(t0, Clock::now());
        if (i == 0) {
            first = t;
        }
        best = std::min(best, t);
    }
    // The first load of a process reads the index file; later ones of the same
    // log find it unchanged in memory.
    std::printf("%.6f %d %.6f\n", best, int(SessionCount), first);
    return 0;
}

// ---- The parent side. ----------------------------------------------------------------

qv::Date_T DayAfter(qv::Date_T D, int N) {
    static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < N; ++i) {
        int m = len[D.Month - 1] +
                (D.Month == 2 && D.Year % 4 == 0 && (D.Year % 100 != 0 || D.Year % 400 == 0));
        if (++D.Day > m) {
            D.Day = 1;
            if (++D.Month > 12) {
                D.Month = 1;
                ++D.Year;
            }
        }
    }
    return D;
}

qv::Date_T DayBefore(qv::Date_T D, int N) {
    static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < N; ++i) {
        if (--D.Day < 1) {
            if (--D.Month < 1) {
                D.Month = 12;
                --D.Year;
            }
            D.Day = uint16_t(len[D.Month - 1] + (D.Month == 2 && D.Year % 4 == 0 &&
                                                 (D.Year % 100 != 0 || D.Year % 400 == 0)));
        }
    }
    return D;
}

struct LogInfo {
    std::string Path;
    qv::bench::GenResult Gen;
};

LogInfo MakeLog(const std::string& Dir, std::string Name, uint64_t MiB, qv::Date_T FirstDay,
                qv::bench::GenKind Kind) {
    LogInfo info;
    info.Path = Dir + "/" + Name;
    qv::bench::GenOptions o;
    o.Kind = Kind;
    o.TargetBytes = MiB << 20;
    o.FirstDay = FirstDay;
    // A log generated by an earlier run with the same size is used again; its
    // figures are kept next to it.
    const std::string stamp = info.Path + ".gen";
    if (std::FILE* f = std::fopen(stamp.c_str(), "r")) {
        unsigned long long mib = 0, bytes = 0, lines = 0;
        int days = 0, fd = 0, fm = 0, fy = 0, ld = 0, lm = 0, ly = 0;
        bool ok = std::fscanf(f, "%llu %llu %llu %d %d %d %d %d %d %d", &mib, &bytes, &lines, &days,
                              &fd, &fm, &fy, &ld, &lm, &ly) == 10;
        std::fclose(f);
        std::error_code ec;
        if (ok && mib == MiB && fd == FirstDay.Day && fm == FirstDay.Month && fy == FirstDay.Year &&
            std::filesystem::file_size(info.Path, ec) == bytes) {
            info.Gen.Bytes = bytes;
            info.Gen.Lines = lines;
            info.Gen.Days = days;
            info.Gen.LastDay = qv::Date_T{uint16_t(ld), uint16_t(lm), uint16_t(ly)};
            return info;
        }
    }
    std::printf("generating %s (%llu MiB)...\n", info.Path.c_str(), (unsigned long long)MiB);
    std::fflush(stdout);
    info.Gen = qv::bench::GenerateLog(info.Path, o);
    if (info.Gen.Bytes == 0) {
        std::fprintf(stderr, "cannot write %s\n", info.Path.c_str());
        std::exit(2);
    }
    if (std::FILE* f = std::fopen(stamp.c_str(), "w")) {
        std::fprintf(f, "%llu %llu %llu %d %d %d %d %d %d %d\n", (unsigned long long)MiB,
                     (unsigned long long)info.Gen.Bytes, (unsigned long long)info.Gen.Lines,
                     info.Gen.Days, int(FirstDay.Day), int(FirstDay.Month), int(FirstDay.Year),
                     int(info.Gen.LastDay.Day), int(info.Gen.LastDay.Month),
                     int(info.Gen.LastDay.Year));
        std::fclose(f);
    }
    return info;
}

void WarmCache(const std::string& Path) {
    std::FILE* f = std::fopen(Path.c_str(), "rb");
    static char buf[1 << 20];
    while (f && std::fread(buf, 1, sizeof buf, f) > 0) {}
    if (f) {
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argc, argv);
    }
    std::string dir = argc > 1 ? argv[1] : "/tmp/qv_sessions_bench";
    uint64_t bigMiB = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
    uint64_t smallMiB = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 10;
    const std::string kind = argc > 4 && std::strcmp(argv[4], "bink") == 0 ? "bink" : "fd";
    const auto genKind =
        kind == "bink" ? qv::bench::GenKind::Binkley : qv::bench::GenKind::FrontDoor;
    const std::string prefix = kind == "bink" ? "BINK" : "";
    std::filesystem::create_directories(dir + "/home");
    LogInfo big =
        MakeLog(dir, prefix + "BIG.LOG", bigMiB, qv::bench::GenOptions{}.FirstDay, genKind);
    // The small log covers the last months of the big one, so that the day
    // loaded lies near the end of both (where a viewer mostly looks).
    LogInfo small =
        MakeLog(dir, prefix + "SMALL.LOG", smallMiB, DayBefore(big.Gen.LastDay, 140), genKind);
    const std::string self = "/proc/self/exe";
    char exe[4096];
    ssize_t n = readlink(self.c_str(), exe, sizeof exe - 1);
    if (n <= 0) {
        return 2;
    }
    exe[n] = '\0';
    // A day in the middle of the small log: the same date exists in both.
    qv::Date_T day = DayAfter(DayBefore(big.Gen.LastDay, 140), small.Gen.Days / 2);
    auto child = [&](const char* scenario, const LogInfo& log, int repeat) {
        return Spawn({exe, "--child", scenario, dir + "/home/", log.Path, std::to_string(day.Day),
                      std::to_string(day.Month), std::to_string(day.Year), std::to_string(repeat),
                      kind},
                     true, false);
    };
    WarmCache(big.Path);
    WarmCache(small.Path);
    Run wc{1e9, 0, 0};
    for (int i = 0; i < 3; ++i) {
        Run r = Spawn({"wc", "-l", big.Path}, false, true);
        if (r.Seconds < wc.Seconds) {
            wc = r;
        }
    }
    // Reindex = delete the index, then a load that scans the whole log and writes it.
    Run reindexBig{1e9, 0, 0};
    for (int i = 0; i < 3; ++i) {
        Run r = child("reindex", big, 1);
        if (r.Seconds < reindexBig.Seconds) {
            reindexBig = r;
        }
    }
    Run reindexSmall = child("reindex", small, 5);
    Run noIndexBig = child("noindex", big, 1);
    Run noIndexSmall = child("noindex", small, 5);
    // Cold: the first load of a fresh process (best of ten processes); warm:
    // the best of fifty loads in one process (best of the ten).
    auto indexed = [&](const LogInfo& log, Run& cold) {
        cold = Run{1e9, 0, 0, 1e9};
        Run warm{};
        for (int i = 0; i < 10; ++i) {
            Run r = child("indexed", log, 50);
            cold.First = std::min(cold.First, r.First);
            cold.MaxRssKiB = std::max(cold.MaxRssKiB, r.MaxRssKiB);
            warm = i == 0 || r.Seconds < warm.Seconds ? r : warm;
        }
        return warm;
    };
    Run coldBig, coldSmall;
    Run dayBig = indexed(big, coldBig);
    Run daySmall = indexed(small, coldSmall);

    const double gib = double(big.Gen.Bytes) / double(1 << 30);
    std::printf("\nlayout: %s\n", kind == "bink" ? "Binkley" : "FrontDoor");
    std::printf("\nlogs: big %llu bytes (%d days, %llu lines), small %llu bytes (%d days); day "
                "loaded %02d.%02d.%04d "
                "(%d sessions)\n\n",
                (unsigned long long)big.Gen.Bytes, big.Gen.Days, (unsigned long long)big.Gen.Lines,
                (unsigned long long)small.Gen.Bytes, small.Gen.Days, int(day.Day), int(day.Month),
                int(day.Year), dayBig.Sessions);
    std::printf("| measurement | time | peak memory |\n|---|---|---|\n");
    std::printf("| `wc -l` big log | %.3f s (%.2f GiB/s) | %.1f MiB |\n", wc.Seconds,
                gib / wc.Seconds, wc.MaxRssKiB / 1024.0);
    std::printf("| reindex big log (`ReindexTask` + load: full scan, index written) | %.3f s (%.2f "
                "GiB/s) | %.1f MiB |\n",
                reindexBig.Seconds, gib / reindexBig.Seconds, reindexBig.MaxRssKiB / 1024.0);
    std::printf("| reindex small log | %.4f s | %.1f MiB |\n", reindexSmall.Seconds,
                reindexSmall.MaxRssKiB / 1024.0);
    std::printf("| first load without index, big log (full scan) | %.3f s | %.1f MiB |\n",
                noIndexBig.Seconds, noIndexBig.MaxRssKiB / 1024.0);
    std::printf("| first load without index, small log | %.4f s | %.1f MiB |\n",
                noIndexSmall.Seconds, noIndexSmall.MaxRssKiB / 1024.0);
    std::printf("| one day through a valid index, big log, first load of the process | %.2f ms | "
                "%.1f MiB |\n",
                coldBig.First * 1000, coldBig.MaxRssKiB / 1024.0);
    std::printf("| one day through a valid index, small log, first load of the process | %.2f ms | "
                "%.1f MiB |\n",
                coldSmall.First * 1000, coldSmall.MaxRssKiB / 1024.0);
    std::printf("| one day through a valid index, big log, repeated | %.2f ms | %.1f MiB |\n",
                dayBig.Seconds * 1000, dayBig.MaxRssKiB / 1024.0);
    std::printf("| one day through a valid index, small log, repeated | %.2f ms | %.1f MiB |\n",
                daySmall.Seconds * 1000, daySmall.MaxRssKiB / 1024.0);
    if (reindexBig.Sessions != dayBig.Sessions || noIndexBig.Sessions != dayBig.Sessions ||
        reindexSmall.Sessions != daySmall.Sessions || noIndexSmall.Sessions != daySmall.Sessions) {
        std::printf(
            "\nWARNING: the scenarios found different sessions for the day (%d %d %d / %d %d %d)\n",
            reindexBig.Sessions, noIndexBig.Sessions, dayBig.Sessions, reindexSmall.Sessions,
            noIndexSmall.Sessions, daySmall.Sessions);
    }
    std::printf("\nreindex throughput / `wc -l` throughput: %.2f (goal >= 0.5)\n",
                wc.Seconds / reindexBig.Seconds);
    std::printf("indexed day, big / small: first load %.2fx, repeated %.2fx (goal <= 1.5x)\n",
                coldBig.First / coldSmall.First, dayBig.Seconds / daySmall.Seconds);
    long peak =
        std::max({reindexBig.MaxRssKiB, noIndexBig.MaxRssKiB, dayBig.MaxRssKiB, coldBig.MaxRssKiB});
    std::printf("peak memory on the big log: %.1f MiB (goal <= 64 MiB)\n", peak / 1024.0);
    return 0;
}
