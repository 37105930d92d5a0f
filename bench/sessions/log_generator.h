#pragma once
// Writes realistic multi-day mailer logs for the session benchmarks: inbound
// and outbound mail sessions with identity lines and files, failed calls, BBS
// hand-overs, fax calls and calls across midnight, in FrontDoor or Binkley
// layout; or binkd's log (read through examples/BINKD.SD), whose every line
// carries its day and month: binkp sessions, each in a process of its own,
// with identity lines and files, and calls that find no answer. The same
// seed and sizes give the same bytes.
#include <cstdint>
#include <string>

#include "foundation/date.h"

namespace qv::bench {

enum class GenKind : uint8_t { FrontDoor, Binkley, Binkd };

struct GenOptions {
    GenKind Kind = GenKind::FrontDoor;
    uint64_t TargetBytes = 10ull << 20; // the log ends after the day that passes this
    int CallsPerDay = 300;
    Date_T FirstDay{1, 1, 1995}; // four-digit year
    uint32_t Seed = 1;
    // Each call starts a fixed step after the one before, however long it
    // runs, so that a day holds thousands of calls (their lines overlap in
    // time, which the loader does not mind).
    bool CallsOverlap = false;
};

struct GenResult {
    uint64_t Bytes = 0;
    int Days = 0;
    Date_T LastDay;
    uint64_t Lines = 0;
};

// Writes the log to Path (replacing it); nothing on failure (Bytes 0).
GenResult GenerateLog(const std::string& Path, const GenOptions& Options);

} // namespace qv::bench
