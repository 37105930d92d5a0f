// Reports and statistics on generated logs:
//   - the report of a crowded day (16000 calls, the session table full) with
//     the default template, file lists included: the day's load and the text;
//   - monthly statistics (31 days) at the end of a long log (QV_BENCH_LOG_MIB,
//     default 64; 1024 for the figures of bench/README.md), the index already
//     written, as a monthly batch run reads it. Its counters give the bytes of
//     the days read per second and the peak memory of the process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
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
#include "foundation/run_env.h"
#include "output/report.h"
#include "output/statistics.h"
#include "output/template_file.h"

namespace {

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

    // Seconds of `wc -l` on the log, page cache warm (the second of two runs).
    double WcSeconds() const {
        const std::string Command = "wc -l '" + dir_ + "/MAILER.LOG' > /dev/null";
        double Seconds = 0;
        for (int Run = 0; Run < 2; ++Run) {
            const auto Start = std::chrono::steady_clock::now();
            if (std::system(Command.c_str()) != 0) std::abort();
            Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        }
        return Seconds;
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
    const double WcBytesPerSecond = double(Log.Gen.Bytes) / Log.WcSeconds();
    const auto Start = std::chrono::steady_clock::now();
    for (auto _ : State) {
        qv::ViewDate = Log.Gen.LastDay;
        if (qv::LoadPeriod(1, 31) != qv::LoadResult_T::Loaded) std::abort();
        const std::string Text =
            qv::BuildStatisticsText(Template, 1, 31, nullptr, qv::Outp_TXT, "PID");
        benchmark::DoNotOptimize(Text.data());
    }
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const double DayBytes = double(Log.Gen.Bytes) / Log.Gen.Days * 31;
    const double DaysBytesPerSecond = DayBytes * double(State.iterations()) / Seconds;
    State.counters["log_MiB"] = double(Log.Gen.Bytes) / (1 << 20);
    State.counters["days_MiB_per_s"] = DaysBytesPerSecond / (1 << 20);
    State.counters["wc_MiB_per_s"] = WcBytesPerSecond / (1 << 20);
    State.counters["ratio_to_wc"] = DaysBytesPerSecond / WcBytesPerSecond;
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    State.counters["peak_MiB"] = double(Usage.ru_maxrss) / 1024;
    State.counters["calls_in"] = qv::TotalStats.CallsIn;
    qv::FreeAllSessions();
}

BENCHMARK(BM_ReportOfACrowdedDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthlyStatisticsOfALongLog)->Unit(benchmark::kMillisecond);

} // namespace
