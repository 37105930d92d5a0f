// The terminal layer on the ncurses back end, writing into a file in place of
// a terminal (xterm-256color, 80 x 50): what a redraw sends, and what an idle
// wait for a key costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/keyboard.h"
#include "foundation/screen.h"
#include "foundation/timer.h"
#include "platform/console.h"
#include "platform/ncurses/ncurses_terminal.h"

using namespace qv;

namespace {

// An ncurses terminal of 80 x 50 whose output goes to a scratch file and whose
// input is a pipe nobody writes to.
class FileTerminal {
  public:
    FileTerminal() {
        out_ = std::tmpfile();
        if (::pipe(in_) != 0 || !out_) return;
        ::setenv("LINES", "50", 1);
        ::setenv("COLUMNS", "80", 1);
        platform::NcursesOptions o;
        o.InputFd = in_[0];
        o.OutputFd = ::fileno(out_);
        o.TermName = "xterm-256color";
        o.InstallSignalHandlers = false;
        std::string error;
        auto t = platform::OpenNcursesTerminal(o, error);
        if (!t) {
            std::fprintf(stderr, "cannot open the terminal: %s\n", error.c_str());
            return;
        }
        console::OpenWith(std::move(t));
        InitScreenUnit();
        InitKeyboardUnit();
        ok_ = console::ScreenRows() == 50;
    }
    ~FileTerminal() {
        console::Close();
        if (out_) std::fclose(out_);
        ::close(in_[0]);
        ::close(in_[1]);
    }
    bool ok() const { return ok_; }
    // Bytes sent to the terminal so far.
    long sent() const {
        struct stat st {};
        ::fstat(::fileno(out_), &st);
        return static_cast<long>(st.st_size);
    }

  private:
    std::FILE* out_ = nullptr;
    int in_[2] = {-1, -1};
    bool ok_ = false;
};

// A full screen as a viewer repaints it: every row written, frame and text.
void paint(char fill, uint8_t attr) {
    for (int y = 1; y <= 50; ++y) {
        std::string row(80, fill);
        row[0] = '\xBA';
        row[79] = '\xBA';
        console::WriteAt(1, y, row, attr);
    }
}

void report(benchmark::State& state, FileTerminal& t, long start) {
    state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(t.sent() - start),
                                                           benchmark::Counter::kAvgIterations);
}

void BM_RedrawUnchanged(benchmark::State& state) {
    FileTerminal t;
    if (!t.ok()) return state.SkipWithError("no terminal");
    paint('.', 0x17);
    console::Refresh();
    const long start = t.sent();
    for (auto _ : state) {
        paint('.', 0x17);
        console::Refresh();
    }
    report(state, t, start);
}
BENCHMARK(BM_RedrawUnchanged);

void BM_RedrawOneRowChanged(benchmark::State& state) {
    FileTerminal t;
    if (!t.ok()) return state.SkipWithError("no terminal");
    paint('.', 0x17);
    console::Refresh();
    const long start = t.sent();
    int n = 0;
    for (auto _ : state) {
        paint('.', 0x17);
        console::WriteAt(2, 25, std::string(78, (n++ & 1) ? 'a' : 'b'), 0x1E);
        console::Refresh();
    }
    report(state, t, start);
}
BENCHMARK(BM_RedrawOneRowChanged);

void BM_RedrawAllChanged(benchmark::State& state) {
    FileTerminal t;
    if (!t.ok()) return state.SkipWithError("no terminal");
    const long start = t.sent();
    int n = 0;
    for (auto _ : state) {
        if (n++ & 1)
            paint('x', 0x1E);
        else
            paint('o', 0x4F);
        console::Refresh();
    }
    report(state, t, start);
}
BENCHMARK(BM_RedrawAllChanged);

// The viewer waiting for a key as an idle interactive run does: the four
// semaphore and new-mail watchers at their default interval of 1 s and the
// clock of the title bar (run on every idle pass), for five seconds of wall
// time after the first pass. Counted: the idle passes (each a return from a wait for input) and
// the voluntary context switches of the process (each sleep that ended),
// per second; CPU time against wall time.
void BM_IdleKeyWait(benchmark::State& state) {
    FileTerminal t;
    if (!t.ok()) return state.SkipWithError("no terminal");
    PeriodicThread_T watchers[4];
    PeriodicThread_T clock;
    int runs = 0;
    for (auto& w : watchers) {
        w.SetCallback([&] { ++runs; });
        w.SetInterval(1);
        w.Start();
        Keyboard.AddTimer(&w);
    }
    std::string shown;
    clock.SetCallback([&] {
        const std::string now = std::to_string(std::time(nullptr) % 60);
        if (now != shown) console::WriteAt(70, 1, now + " ", 0x70);
        shown = now;
    });
    clock.SetInterval(0);
    clock.Start();
    Keyboard.AddTimer(&clock);
    paint('.', 0x17);
    Keyboard.KeyPressed(); // the first pass: every watcher looks at once
    long passes = 0;
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto until = start + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            Keyboard.KeyPressed();
            ++passes;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    state.counters["timer_runs"] = runs;
    state.counters["passes_per_s"] = static_cast<double>(passes) / seconds;
    state.counters["wakeups_per_s"] =
        static_cast<double>(after.ru_nvcsw - before.ru_nvcsw) / seconds;
    for (auto& w : watchers)
        Keyboard.RemoveTimer(&w);
    Keyboard.RemoveTimer(&clock);
}
BENCHMARK(BM_IdleKeyWait)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
