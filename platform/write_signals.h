#pragma once
// SIGXFSZ (a file-size limit reached, `ulimit -f`) and SIGPIPE (a reader that
// closed its end, `quorvel -R:T | head -c1`) would end the process in the
// middle of a write, past the exit procedure: half a report, half an index,
// the scratch files left. Each program ignores both at its start, so the
// write fails instead and is reported as a full disk is. A child started
// from the program gets both back at their defaults, as a shell would give.
namespace qv::platform {

// Ignores both for the rest of the process.
void IgnoreWriteSignals();

// For a forked child before it execs another program: both at their
// defaults again. Async-signal safe.
void DefaultWriteSignalsInChild();

} // namespace qv::platform
