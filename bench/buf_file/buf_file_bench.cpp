// Line reading through the buffered files, the hot path of every day load:
// a generated mailer-style log read forwards, backwards, and searched.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/scratch_dir.h"
#include "foundation/buf_file.h"
#include "foundation/file_utils.h"

namespace {

// A log of about SizeMb megabytes in a temporary directory, removed at exit.
class GeneratedLog {
  public:
    explicit GeneratedLog(size_t SizeMb) : path_(dir_.File("mail.log")) {
        std::string Bytes;
        Bytes.reserve(SizeMb * 1024 * 1024 + 256);
        unsigned Seed = 1;
        while (Bytes.size() < SizeMb * 1024 * 1024)
            qv::bench::AppendConnectLine(Bytes, "+ 05 Mar 14:02:33 MAIN  ", Seed);
        Bytes += "  05 Mar 23:59:59 MAIN  the needle line\r\n";
        if (qv::WriteFileAtomically(path_, Bytes) != 0) std::abort();
        bytes_ = Bytes.size();
    }
    const std::string& Path() const { return path_; }
    size_t Bytes() const { return bytes_; }

  private:
    qv::bench::ScratchDir dir_;
    std::string path_;
    size_t bytes_ = 0;
};

GeneratedLog& Log() {
    static GeneratedLog L(64);
    return L;
}

void BM_ReadForward(benchmark::State& State) {
    std::string Line;
    for (auto _ : State) {
        qv::ScopedBufFile F(qv::BufOpenRead(Log().Path()));
        size_t Lines = 0;
        while (qv::BufReadLn(F.Get(), Line))
            ++Lines;
        benchmark::DoNotOptimize(Lines);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Log().Bytes()));
}
BENCHMARK(BM_ReadForward)->Unit(benchmark::kMillisecond);

void BM_ReadBackward(benchmark::State& State) {
    std::string Line;
    for (auto _ : State) {
        qv::ScopedBufFile F(qv::BufOpenRead(Log().Path()));
        qv::BufSeek(F.Get(), static_cast<qv::BufOffset_T>(Log().Bytes()));
        size_t Lines = 0;
        while (qv::BufReadPrevLn(F.Get(), Line))
            ++Lines;
        benchmark::DoNotOptimize(Lines);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Log().Bytes()));
}
BENCHMARK(BM_ReadBackward)->Unit(benchmark::kMillisecond);

void BM_FindTextInFile(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(qv::FindTextInFile(Log().Path(), "the needle line"));
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Log().Bytes()));
}
BENCHMARK(BM_FindTextInFile)->Unit(benchmark::kMillisecond);

} // namespace
