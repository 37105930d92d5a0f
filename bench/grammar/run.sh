#!/bin/bash
# Generates a 100 MB log of each mailer kind, times `wc -l` on it and runs the
# grammar benchmark on the same file, then deletes it.
#   bench/grammar/run.sh [build-dir] [megabytes]
set -euo pipefail
BUILD=${1:-build}
MB=${2:-100}
GEN=$BUILD/bench/grammar/grammar_loggen
BENCH=$BUILD/bench/grammar/bench_grammar
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf '%-5s %10s %12s %10s\n' kind lines "wc -l (ms)" "wc MB/s"
for kind in MSD MD FD BINK TM MM IM XM CL UU ARG UUPC; do
    log=$WORK/$kind.log
    "$GEN" "$kind" "$MB" "$log"
    cat "$log" >/dev/null # from the page cache from here on, like the benchmark's copy
    start=$(date +%s%N)
    lines=$(wc -l <"$log")
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    bytes=$(stat -c %s "$log")
    printf '%-5s %10s %12s %10s\n' "$kind" "$lines" "$ms" "$(( bytes * 1000 / 1048576 / (ms > 0 ? ms : 1) ))"
    "$BENCH" "$kind=$log" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        2>/dev/null | grep -E '_median' || true
    rm -f "$log"
done
