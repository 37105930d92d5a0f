// The internal log viewer on a large FrontDoor log (1 GiB unless
// QV_BENCH_VIEWER_MB names another size): opening it at its end, paging a
// screen up and down and jumping a day from the middle, and a search that
// finds nothing (the whole file streamed). Each key must answer well under
// 50 ms; the search is compared with `grep -c` by run.sh.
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

void BM_DayJump(benchmark::State& State) {
    qv::ViewerPage_T Page;
    Log().Open(Page);
    qv::FillPage(Page, qv::BackVisibleLines(Page, Log().Bytes / 2, 1));
    for (auto _ : State) {
        qv::ViewerNextDay(Page);
        qv::ViewerPrevDay(Page);
    }
    State.SetItemsProcessed(State.iterations() * 2);
}
BENCHMARK(BM_DayJump)->Unit(benchmark::kMillisecond);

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
