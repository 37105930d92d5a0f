// Filtering a crowded day: a FrontDoor log whose one day holds as many calls
// as a DOS session table took (16000), loaded once, then the session filter
// run over every connected session: a text found nowhere (each session read
// up to its end line), the same with case sensitivity, and a text that the
// first lines of most sessions hold (each session left at its first match).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/session.h"
#include "bench/sessions/log_generator.h"
#include "bench/support/scratch_dir.h"
#include "config/config_records.h"
#include "foundation/run_env.h"
#include "viewer/buffers.h"
#include "viewer/session_search.h"
#include "viewer/viewer_state.h"

namespace {

constexpr qv::Date_T DAY{15, 3, 2026};

// The log in a temporary directory, removed at exit, and its day loaded.
class CrowdedDay {
  public:
    CrowdedDay() {
        qv::bench::GenOptions O;
        O.CallsPerDay = 16000;
        O.CallsOverlap = true;
        O.FirstDay = DAY;
        O.TargetBytes = 1; // one day
        Gen = qv::bench::GenerateLog(dir_.File("CROWDED.LOG"), O);
        if (Gen.Bytes == 0) std::abort();

        using namespace qv;
        ResetConfiguration();
        RunEnv.ProgramDir = dir_.Path() + "/";
        RunEnv.WorkMode = ModeAuto;
        Options.BeginCount = 1;
        Options.MaxTasks = 1;
        Options.MultiLine = 1;
        Options.ShowUser = 0;
        TaskCfg[1].MailerLog = dir_.File("CROWDED.LOG");
        TaskCfg[1].MailerType = MAILER_FD;
        InitDayLoaderUnit();
        AllocIndexTable();
        AllocBuffers();
        ViewDate = DAY;
        if (LoadDay(1) != LoadResult_T::Loaded) std::abort();
        for (uint32_t I = 1; I <= SessionCount; ++I)
            Connected += SessionTable[I]->Connected ? 1 : 0;
    }

    qv::bench::GenResult Gen;
    int Connected = 0;

  private:
    qv::bench::ScratchDir dir_{"qvsearch"};
};

CrowdedDay& Day() {
    static CrowdedDay D;
    return D;
}

void Filter(benchmark::State& State, const char* Text, bool CaseSensitive) {
    CrowdedDay& D = Day();
    int Shown = 0;
    for (auto _ : State) {
        qv::Search = qv::SearchQuery_T{Text, "", qv::LINK_NONE, qv::DISPLAY_FILTER, CaseSensitive};
        qv::ApplySearch(false);
        Shown = 0;
        for (uint32_t I = 1; I <= qv::SessionCount; ++I)
            Shown += qv::SessionTable[I]->Visible ? 1 : 0;
    }
    State.counters["sessions"] = qv::SessionCount;
    State.counters["connected"] = D.Connected;
    State.counters["shown"] = Shown;
    State.counters["log_MiB"] = double(D.Gen.Bytes) / (1 << 20);
}

void BM_FilterTextFoundNowhere(benchmark::State& State) {
    Filter(State, "no such text", false);
}
void BM_FilterTextFoundNowhereCaseSensitive(benchmark::State& State) {
    Filter(State, "no such text", true);
}
void BM_FilterTextInMostSessions(benchmark::State& State) {
    Filter(State, "connect", false);
}

BENCHMARK(BM_FilterTextFoundNowhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTextFoundNowhereCaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTextInMostSessions)->Unit(benchmark::kMillisecond);

} // namespace
