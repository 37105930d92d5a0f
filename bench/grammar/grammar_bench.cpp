// Classifies every line of a mailer log the way a scan does: charge and fee
// lines, date lines with the mailer version, valid lines, their time, ring
// and dial lines, failure reasons of unconnected calls, sysop names,
// hand-overs and session ends.
//
//   bench_grammar KIND=FILE... [--benchmark_...]
//   (KIND as for grammar_loggen; MSD reads the test data's Zephyr definition)
//
// The file is read into memory and cut into lines before timing, so the
// figures are the grammar's alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/call_events.h"
#include "analysis/cost_lines.h"
#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "config/log_types.h"

namespace {

const std::map<std::string, uint8_t> KINDS = {
    {"MSD", qv::MAILER_MSD},   {"MD", qv::MAILER_MD},   {"FD", qv::MAILER_FD},
    {"BINK", qv::MAILER_BINK}, {"TM", qv::MAILER_TM},   {"MM", qv::MAILER_MM},
    {"IM", qv::MAILER_IM},     {"XM", qv::MAILER_XM},   {"CL", qv::MAILER_CL},
    {"UU", qv::MAILER_UU},     {"ARG", qv::MAILER_ARG}, {"UUPC", qv::MAILER_UUPC},
};

struct Log {
    std::string Text;
    std::vector<std::string_view> Lines;
};

// Lines end at CR LF, CR or LF.
std::vector<std::string_view> SplitLines(const std::string& Text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r' && Text[i] != '\n') continue;
        lines.emplace_back(Text.data() + start, i - start);
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < Text.size()) lines.emplace_back(Text.data() + start, Text.size() - start);
    return lines;
}

struct Counts {
    uint64_t Valid = 0, Dates = 0, Rings = 0, Dials = 0, Ends = 0, Reasons = 0, Handovers = 0,
             Sysops = 0, Costs = 0, TimeChars = 0;
};

Counts Classify(uint8_t Type, const std::vector<std::string_view>& Lines, const qv::Date_T& Today) {
    using namespace qv;
    Counts n;
    SetMailerLogType(Type);
    bool mailingSeen = false, callerInfo = false, started = false;
    int unconnectedLines = 0; // the connect follows the start within a line or two
    double cost = -1;
    std::string version, reason, sysop, systemName;
    for (std::string_view line : Lines) {
        if (ParseChargeLine(line, cost, DIRECTION_IN, 0.12)) ++n.Costs;
        Date_T date;
        if (ParseMailerDate(line, Type, date, MsgColumn, Today)) {
            ++n.Dates;
            ParseMailerVersion(line, Type, version, 66, MsgColumn);
        }
        if (ParseFeeLine(line, cost)) ++n.Costs;
        if (!IsMailerValidLine(line, Type, MsgColumn)) continue;
        ++n.Valid;
        n.TimeChars += GetLineTime(line, Type).Length;
        if (IsRingLine(line, callerInfo)) {
            ++n.Rings;
            started = true;
            unconnectedLines = 2;
            reason.clear();
        } else if (IsDialLine(line, mailingSeen)) {
            ++n.Dials;
            started = true;
            unconnectedLines = 2;
            reason.clear();
        }
        if (!started) continue;
        if (unconnectedLines > 0) {
            --unconnectedLines;
            if (ParseFailureReason(line, DIRECTION_OUT, reason, 45)) ++n.Reasons;
        }
        if (cols::AtNoCase(line, MsgColumn, "SYSOP") && ExtractSysopName(line, sysop, 35))
            ++n.Sysops;
        if (Type == MAILER_MSD && ExtractSysopName(line, sysop, 35)) ++n.Sysops;
        if (IsBbsHandoverLine(line, Type, CallState_T{}, systemName, 35)) ++n.Handovers;
        if (IsSessionEndLine(line, Type, false, MsgColumn, mailingSeen)) {
            ++n.Ends;
            started = false;
            sysop.clear();
        }
    }
    return n;
}

void BM_ClassifyLog(benchmark::State& State, uint8_t Type, const Log* L) {
    const qv::Date_T today{17, 12, 2026};
    Counts n;
    for (auto _ : State) {
        n = Classify(Type, L->Lines, today);
        benchmark::DoNotOptimize(n);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(L->Text.size()));
    State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) *
                            static_cast<int64_t>(L->Lines.size()));
    State.counters["lines"] = static_cast<double>(L->Lines.size());
    State.counters["valid"] = static_cast<double>(n.Valid);
    State.counters["dates"] = static_cast<double>(n.Dates);
    State.counters["calls"] = static_cast<double>(n.Rings + n.Dials);
    State.counters["ends"] = static_cast<double>(n.Ends);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    std::vector<std::unique_ptr<Log>> logs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 || eq == std::string::npos) {
            rest.push_back(argv[i]);
            continue;
        }
        const auto kind = KINDS.find(arg.substr(0, eq));
        if (kind == KINDS.end()) {
            std::fprintf(stderr, "unknown kind in %s\n", argv[i]);
            return 2;
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", arg.substr(eq + 1).c_str());
            return 2;
        }
        auto log = std::make_unique<Log>();
        log->Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        log->Lines = SplitLines(log->Text);
        if (kind->second == qv::MAILER_MSD &&
            !qv::ReadMailerSdFile(QV_SOURCE_DIR "/tests/analysis/data/zephyr_mailer.sd"))
            return 2;
        benchmark::RegisterBenchmark(("BM_ClassifyLog/" + kind->first).c_str(), BM_ClassifyLog,
                                     kind->second, log.get())
            ->Unit(benchmark::kMillisecond);
        logs.push_back(std::move(log));
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
