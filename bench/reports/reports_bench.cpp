// Reports and statistics on generated logs:
//   - the report of a crowded day (16000 calls, what a DOS table held) with
//     the default template, file lists included: the day's load and the text;
//   - monthly statistics (31 days) at the end of a long log (QV_BENCH_LOG_MIB,
//     default 64; 1024 for the figures of bench/README.md), the index already
//     written, as a monthly batch run reads it. Its counters set the bytes of
//     the 31 days read per second of processor time against `wc -l` on a copy
//     of the same bytes, and give the peak memory of the process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "bench/sessions/log_generator.h"
#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/run_env.h"
#include "output/report.h"
#include "output/statistics.h"
#include "output/template_file.h"

namespace {

double ProcessCpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

double ChildCpuSeconds() {
    rusage U{};
    getrusage(RUSAGE_CHILDREN, &U);
    return double(U.ru_utime.tv_sec + U.ru_stime.tv_sec) +
           double(U.ru_utime.tv_usec + U.ru_stime.tv_usec) * 1e-6;
}

// Processor time (user + system, process start included, no shell) of
// `wc -l` on Path, page cache warm: the best of seven runs.
double WcCpuSeconds(const std::string& Path) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string Wc = "wc";
    std::string Flag = "-l";
    std::string File = Path;
    char* Argv[] = {Wc.data(), Flag.data(), File.data(), nullptr};
    double Best = 1e9;
    for (int Run = 0; Run < 7; ++Run) {
        const double Before = ChildCpuSeconds();
        pid_t Pid = 0;
        int Status = 0;
        if (posix_spawnp(&Pid, "wc", &Actions, nullptr, Argv, environ) != 0 ||
            waitpid(Pid, &Status, 0) != Pid || Status != 0) {
            std::abort();
        }
        Best = std::min(Best, ChildCpuSeconds() - Before);
    }
    posix_spawn_file_actions_destroy(&Actions);
    return Best;
}

std::vector<std::string> DefaultTemplate(const char* Name) {
    std::ifstream In(std::string(QV_SOURCE_DIR) + "/output/templates/" + Name, std::ios::binary);
    return qv::SplitTemplateLines(
        std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()));
}

// One FrontDoor log in a temporary directory, removed at exit.
class GeneratedLog {
  public:
    explicit GeneratedLog(const qv::bench::GenOptions& O) {
        char Templ[] = "/tmp/qvreports-XXXXXX";
        if (!::mkdtemp(Templ)) std::abort();
        dir_ = Templ;
        Gen = qv::bench::GenerateLog(dir_ + "/MAILER.LOG", O);
        if (Gen.Bytes == 0) std::abort();
    }
    ~GeneratedLog() { std::filesystem::remove_all(dir_); }

    void Configure() const {
        using namespace qv;
        ResetConfiguration();
        RunEnv.ProgramDir = dir_ + "/";
        RunEnv.WorkMode = ModeAuto;
        Options.BeginCount = 1;
        Options.MaxTasks = 1;
        Options.ShowUser = 0;
        Options.UseIndex = 1;
        TaskCfg[1].MailerLog = dir_ + "/MAILER.LOG";
        TaskCfg[1].MailerType = MAILER_FD;
        InitDayLoaderUnit();
        AllocIndexTable();
    }

    std::string Path() const { return dir_ + "/MAILER.LOG"; }

    // Copies the log from the first date line of First to its end into a file
    // of its own: the bytes a period ending on the last day reads. Its size.
    uint64_t CopyDaysFrom(const qv::Date_T& First, const std::string& To) const {
        static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        char Key[16];
        std::snprintf(Key, sizeof Key, " %02u %s %04u,", unsigned(First.Day),
                      MONTHS[(First.Month + 11) % 12], unsigned(First.Year));
        std::ifstream In(Path(), std::ios::binary);
        std::ofstream Out(To, std::ios::binary | std::ios::trunc);
        std::string Line;
        bool Copying = false;
        uint64_t Bytes = 0;
        while (std::getline(In, Line)) {
            if (!Copying && Line.compare(0, 10, "----------") == 0 &&
                Line.find(Key) != std::string::npos) {
                Copying = true;
            }
            if (Copying) {
                Line += '\n';
                Out.write(Line.data(), std::streamsize(Line.size()));
                Bytes += Line.size();
            }
        }
        return Bytes;
    }

    qv::bench::GenResult Gen;

  private:
    std::string dir_;
};

void BM_ReportOfACrowdedDay(benchmark::State& State) {
    qv::bench::GenOptions O;
    O.CallsPerDay = 16000;
    O.CallsOverlap = true;
    O.FirstDay = qv::Date_T{15, 3, 2026};
    O.TargetBytes = 1; // one day
    static GeneratedLog Log(O);
    Log.Configure();
    const std::vector<std::string> Template = DefaultTemplate("REPORT.TPL");
    size_t Bytes = 0;
    for (auto _ : State) {
        qv::ViewDate = O.FirstDay;
        if (qv::LoadDay(1) != qv::LoadResult_T::Loaded) std::abort();
        const std::string Text = qv::BuildReportText(Template, 1, nullptr, qv::Outp_TXT, "PID");
        Bytes = Text.size();
        benchmark::DoNotOptimize(Text.data());
    }
    State.counters["sessions"] = qv::SessionCount;
    State.counters["report_KiB"] = double(Bytes) / 1024;
    qv::FreeAllSessions();
}

void BM_MonthlyStatisticsOfALongLog(benchmark::State& State) {
    const char* Size = std::getenv("QV_BENCH_LOG_MIB");
    qv::bench::GenOptions O;
    O.TargetBytes = uint64_t(Size ? std::atoi(Size) : 64) << 20;
    static GeneratedLog Log(O);
    Log.Configure();
    // The index is written once, as the days before the run would have.
    qv::ViewDate = Log.Gen.LastDay;
    if (qv::LoadDay(1) != qv::LoadResult_T::Loaded) std::abort();
    const std::vector<std::string> Template = DefaultTemplate("STATIST.TPL");
    // The days the period reads, copied for `wc -l` (removed with the log's
    // directory); `wc -l` on an empty file is its process start alone.
    qv::Date_T First = Log.Gen.LastDay;
    for (int Back = 1; Back < 31; ++Back) {
        qv::DecDate(First);
    }
    const std::string DaysPath = Log.Path() + ".DAYS";
    const std::string EmptyPath = Log.Path() + ".EMPTY";
    const double DayBytes = double(Log.CopyDaysFrom(First, DaysPath));
    std::ofstream(EmptyPath, std::ios::trunc).close();
    if (DayBytes <= 0) std::abort();
    const double WcDays = WcCpuSeconds(DaysPath);
    const double WcStart = WcCpuSeconds(EmptyPath);
    const auto Start = std::chrono::steady_clock::now();
    const double CpuStart = ProcessCpuSeconds();
    for (auto _ : State) {
        qv::ViewDate = Log.Gen.LastDay;
        if (qv::LoadPeriod(1, 31) != qv::LoadResult_T::Loaded) std::abort();
        const std::string Text =
            qv::BuildStatisticsText(Template, 1, 31, nullptr, qv::Outp_TXT, "PID");
        benchmark::DoNotOptimize(Text.data());
    }
    const double Cpu = (ProcessCpuSeconds() - CpuStart) / double(State.iterations());
    const double Wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count() /
        double(State.iterations());
    constexpr double MiB = 1 << 20;
    State.counters["log_MiB"] = double(Log.Gen.Bytes) / MiB;
    State.counters["days_MiB"] = DayBytes / MiB;
    State.counters["cpu_ms"] = Cpu * 1e3;
    State.counters["wall_ms"] = Wall * 1e3;
    State.counters["days_MiB_per_s"] = DayBytes / Cpu / MiB;
    State.counters["wc_ms"] = WcDays * 1e3;
    State.counters["wc_start_ms"] = WcStart * 1e3;
    // The goal's ratio: `wc -l` as a command (process start included), as
    // the other benchmarks time it; and against its reading alone.
    State.counters["ratio_to_wc"] = WcDays / Cpu;
    State.counters["ratio_to_wc_read"] = std::max(WcDays - WcStart, 0.0) / Cpu;
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    State.counters["peak_MiB"] = double(Usage.ru_maxrss) / 1024;
    State.counters["calls_in"] = qv::TotalStats.CallsIn;
    qv::FreeAllSessions();
}

BENCHMARK(BM_ReportOfACrowdedDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyStatisticsOfALongLog)->Unit(benchmark::kMillisecond);

} // namespace
