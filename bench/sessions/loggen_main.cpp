// qv_sessions_loggen: writes a generated mailer log for manual runs.
//   qv_sessions_loggen <path> [fd|bink|binkd] [MiB] [calls-per-day] [seed] [overlap]
//                      [DD-MM-YYYY]
// "overlap" starts each call a fixed step after the one before, so that a
// day holds all its calls however long they run. The last argument is the
// first day (binkd logs no year: let the log end before today).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/sessions/log_generator.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <path> [fd|bink|binkd] [MiB] [calls-per-day] [seed] [overlap] "
                     "[DD-MM-YYYY]\n",
                     argv[0]);
        return 2;
    }
    qv::bench::GenOptions o;
    if (argc > 2 && std::string(argv[2]) == "bink") {
        o.Kind = qv::bench::GenKind::Binkley;
    } else if (argc > 2 && std::string(argv[2]) == "binkd") {
        o.Kind = qv::bench::GenKind::Binkd;
    }
    if (argc > 3) {
        o.TargetBytes = std::strtoull(argv[3], nullptr, 10) << 20;
    }
    if (argc > 4) {
        o.CallsPerDay = std::atoi(argv[4]);
    }
    if (argc > 5) {
        o.Seed = uint32_t(std::strtoul(argv[5], nullptr, 10));
    }
    if (argc > 6 && std::string(argv[6]) == "overlap") {
        o.CallsOverlap = true;
    }
    if (argc > 7) {
        int d = 0, m = 0, y = 0;
        if (std::sscanf(argv[7], "%d-%d-%d", &d, &m, &y) != 3) {
            std::fprintf(stderr, "first day not DD-MM-YYYY: %s\n", argv[7]);
            return 2;
        }
        o.FirstDay = {uint16_t(d), uint16_t(m), uint16_t(y)};
    }
    auto r = qv::bench::GenerateLog(argv[1], o);
    if (r.Bytes == 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %llu bytes, %llu lines, %d days, last %02d.%02d.%04d\n", argv[1],
                (unsigned long long)r.Bytes, (unsigned long long)r.Lines, r.Days, r.LastDay.Day,
                r.LastDay.Month, r.LastDay.Year);
    return 0;
}
