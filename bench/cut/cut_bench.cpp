// Cutting a large mailer log: finding the first line of the days that stay,
// and cutting the front off in place (with and without the archive copy).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/log_line.h"
#include "bench/support/scratch_dir.h"
#include "config/log_types.h"
#include "foundation/dates.h"
#include "foundation/file_utils.h"
#include "output/log_cut_file.h"
#include "output/log_cut_offsets.h"

namespace {

const qv::Date_T Today{17, 12, 2026};
constexpr int DAYS = 60;

// A FrontDoor log of about SizeMb megabytes over DAYS days up to Today, in a
// temporary directory removed at exit.
class GeneratedLog {
  public:
    explicit GeneratedLog(size_t SizeMb)
        : path_(dir_.File("MAILER.LOG")), copy_(dir_.File("ARCHIVE.LOG")) {
        const size_t PerDay = SizeMb * 1024 * 1024 / DAYS;
        qv::Date_T Day = Today;
        for (int I = 0; I < DAYS; ++I)
            qv::DecDate(Day);
        unsigned Seed = 1;
        for (int I = 0; I < DAYS; ++I, qv::IncDate(Day)) {
            static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            char Line[80];
            std::snprintf(Line, sizeof Line, "----------  Thu %02u %s %02u, FrontDoor 2.12.SW\r\n",
                          Day.Day, Months[Day.Month - 1], Day.Year % 100);
            bytes_ += Line;
            const size_t End = bytes_.size() + PerDay;
            while (bytes_.size() < End)
                qv::bench::AppendConnectLine(bytes_, "+ 14:02:33  ", Seed);
        }
        Restore();
    }
    void Restore() const {
        if (qv::WriteFileAtomically(path_, bytes_) != 0) std::abort();
        std::remove(copy_.c_str());
    }
    const std::string& Path() const { return path_; }
    const std::string& Copy() const { return copy_; }
    size_t Bytes() const { return bytes_.size(); }

  private:
    qv::bench::ScratchDir dir_;
    std::string path_, copy_, bytes_;
};

GeneratedLog& Log() {
    static GeneratedLog L(64);
    return L;
}

void BM_DayCutOffset(benchmark::State& State) {
    qv::SetMailerLogType(qv::MAILER_FD);
    int64_t Offset = 0;
    for (auto _ : State) {
        Offset = qv::DayCutOffset(Log().Path(), qv::MAILER_FD, 7, Today).Offset;
        benchmark::DoNotOptimize(Offset);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * Offset);
}
BENCHMARK(BM_DayCutOffset)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cuts the front half off; Archive: the half goes to an archive copy first.
void BM_CutLogFile(benchmark::State& State) {
    const bool Archive = State.range(0) != 0;
    const int64_t Offset =
        qv::SizeCutOffset(Log().Path(), int64_t(Log().Bytes()), int64_t(Log().Bytes() / 2)).Offset;
    for (auto _ : State) {
        State.PauseTiming();
        Log().Restore();
        State.ResumeTiming();
        const qv::CutFileResult_T R =
            qv::CutLogFile(Log().Path(), Offset, Archive ? Log().Copy() : std::string());
        if (R.Status != qv::CutFileStatus_T::Done) std::abort();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Log().Bytes()));
    Log().Restore();
}
BENCHMARK(BM_CutLogFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
