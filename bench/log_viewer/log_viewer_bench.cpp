// The internal log viewer on a large FrontDoor log (1 GiB unless
// QV_BENCH_VIEWER_MB names another size): opening it at its end, paging a
// screen up and down from the middle, and a search that finds nothing (the
// whole file streamed); and a day back and a day forward on logs of 3,000
// and 16,000 calls a day. Each key must answer well under 50 ms; the search
// is compared with `grep -c` by run.sh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/sessions/log_generator.h"
#include "bench/support/scratch_dir.h"
#include "config/highlight_rules.h"
#include "config/log_types.h"
#include "viewer/log_type_detect.h"
#include "viewer/log_viewer_page.h"
#include "viewer/log_viewer_search.h"

namespace {

constexpr int ROWS = 18; // an 80x25 screen

class BigLog {
  public:
    BigLog() {
        const char* Keep = std::getenv("QV_BENCH_VIEWER_LOG");
        if (Keep != nullptr && std::filesystem::exists(Keep)) {
            Path = Keep;
            Bytes = static_cast<int64_t>(std::filesystem::file_size(Path));
            return;
        }
        dir_.emplace("qvviewer");
        Path = dir_->File("BIG.LOG");
        const char* Mb = std::getenv("QV_BENCH_VIEWER_MB");
        qv::bench::GenOptions O;
        O.TargetBytes = (Mb != nullptr ? std::strtoull(Mb, nullptr, 10) : 1024ull) << 20;
        O.CallsPerDay = 3000;
        O.CallsOverlap = true; // a day holds them all
        const qv::bench::GenResult R = qv::bench::GenerateLog(Path, O);
        if (R.Bytes == 0) std::abort();
        Bytes = static_cast<int64_t>(R.Bytes);
    }
    void Open(qv::ViewerPage_T& Page) const {
        if (!qv::OpenViewerPage(Page, Path, ROWS)) std::abort();
        Page.LogType = qv::MAILER_FD;
        Page.DateColumn = qv::DateColumnOf(qv::MAILER_FD);
    }
    std::string Path;
    int64_t Bytes = 0;

  private:
    std::optional<qv::bench::ScratchDir> dir_; // none when the log is kept
};

const BigLog& Log() {
    static const BigLog L;
    return L;
}

void BM_OpenAtEnd(benchmark::State& State) {
    for (auto _ : State) {
        qv::ViewerPage_T Page;
        Log().Open(Page);
        qv::PageToEnd(Page);
        benchmark::DoNotOptimize(Page.PageLines);
    }
}
BENCHMARK(BM_OpenAtEnd)->Unit(benchmark::kMillisecond);

// Page up and down again from the middle of the file.
void BM_PageUpDown(benchmark::State& State) {
    qv::ViewerPage_T Page;
    Log().Open(Page);
    qv::BackVisibleLines(Page, Log().Bytes / 2, 1);
    qv::FillPage(Page, qv::BackVisibleLines(Page, Log().Bytes / 2, 1));
    for (auto _ : State) {
        qv::PagePrevious(Page);
        qv::PageNext(Page);
    }
    State.SetItemsProcessed(State.iterations() * 2);
}
BENCHMARK(BM_PageUpDown)->Unit(benchmark::kMicrosecond);

// A log of ten days of CallsPerDay calls each, as a busy node writes them
// (its calls overlap in time), and where its second and its last day begin.
class DayLog {
  public:
    explicit DayLog(int CallsPerDay) : dir_("qvdays") {
        Path = dir_.File("DAYS.LOG");
        qv::bench::GenOptions O;
        O.CallsPerDay = CallsPerDay;
        O.CallsOverlap = true;
        O.TargetBytes = uint64_t(CallsPerDay) * 4000; // about ten days
        const qv::bench::GenResult R = qv::bench::GenerateLog(Path, O);
        if (R.Bytes == 0 || R.Days < 4) std::abort();
        Bytes = static_cast<int64_t>(R.Bytes);
        Days = R.Days;
        qv::ViewerPage_T Page;
        Open(Page);
        qv::FillPage(Page, 0);
        qv::ViewerNextDay(Page);
        SecondDay = Middle(Page);
        qv::PageToEnd(Page);
        qv::ViewerPrevDay(Page);
        LastDay = Middle(Page);
    }
    void Open(qv::ViewerPage_T& Page) const {
        if (!qv::OpenViewerPage(Page, Path, ROWS)) std::abort();
        Page.LogType = qv::MAILER_FD;
        Page.DateColumn = qv::DateColumnOf(qv::MAILER_FD);
    }
    // The line in the middle row, where a day jump puts a day's first line.
    static int64_t Middle(const qv::ViewerPage_T& Page) {
        return Page.RowOffsets[static_cast<size_t>(ROWS / 2 + 1)];
    }
    std::string Path;
    int64_t Bytes = 0;
    int Days = 0;
    int64_t SecondDay = 0;
    int64_t LastDay = 0;

  private:
    qv::bench::ScratchDir dir_;
};

const DayLog& DayLogOf(int CallsPerDay) {
    static const DayLog L3000(3000);
    static const DayLog L16000(16000);
    return CallsPerDay == 3000 ? L3000 : L16000;
}

// Ctrl+PgUp from the start of a day: the whole day before is read backwards
// to its first line (and the lines of its first calls forwards again). From
// the last day back to the second; the step to the first day starts over at
// the last, untimed. Each step must move back by a day.
void BM_DayBack(benchmark::State& State) {
    const DayLog& L = DayLogOf(static_cast<int>(State.range(0)));
    qv::ViewerPage_T Page;
    L.Open(Page);
    auto Restart = [&] {
        qv::PageToEnd(Page);
        qv::ViewerPrevDay(Page);
    };
    Restart();
    int64_t Moved = 0;
    for (auto _ : State) {
        const int64_t Before = DayLog::Middle(Page);
        qv::ViewerPrevDay(Page);
        const int64_t After = DayLog::Middle(Page);
        if (After >= Before) State.SkipWithError("the day back did not move back");
        Moved += Before - After;
        if (After <= L.SecondDay) {
            State.PauseTiming();
            Restart();
            State.ResumeTiming();
        }
    }
    State.counters["day_bytes"] =
        benchmark::Counter(static_cast<double>(Moved), benchmark::Counter::kAvgIterations);
    State.counters["log_day_bytes"] = static_cast<double>(L.Bytes) / L.Days;
}
BENCHMARK(BM_DayBack)->Arg(3000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Ctrl+PgDn from the start of a day: the day is read forwards to the next
// one's first line. From the first day to the last, then again from the top.
void BM_DayForward(benchmark::State& State) {
    const DayLog& L = DayLogOf(static_cast<int>(State.range(0)));
    qv::ViewerPage_T Page;
    L.Open(Page);
    qv::FillPage(Page, 0);
    int64_t Moved = 0;
    for (auto _ : State) {
        const int64_t Before = Page.PageStart == 0 ? 0 : DayLog::Middle(Page);
        qv::ViewerNextDay(Page);
        const int64_t After = DayLog::Middle(Page);
        if (After <= Before) State.SkipWithError("the day forward did not move on");
        Moved += After - Before;
        if (After >= L.LastDay) {
            State.PauseTiming();
            qv::FillPage(Page, 0);
            State.ResumeTiming();
        }
    }
    State.counters["day_bytes"] =
        benchmark::Counter(static_cast<double>(Moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DayForward)->Arg(3000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A text found nowhere: every byte is read and compared.
void BM_SearchWholeFile(benchmark::State& State) {
    qv::ViewerPage_T Page;
    Log().Open(Page);
    const bool CaseSensitive = State.range(0) != 0;
    for (auto _ : State) {
        qv::TextHit_T Hit;
        benchmark::DoNotOptimize(
            qv::FindTextForward(Page, "NO SUCH TEXT ANYWHERE", CaseSensitive, 0, Hit));
    }
    State.SetBytesProcessed(State.iterations() * Log().Bytes);
}
BENCHMARK(BM_SearchWholeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
