#!/usr/bin/env bash
# Runs every fuzz target of a QV_FUZZ build for a bounded time on its seeds.
#   scripts/run-fuzz.sh <build dir> [seconds per target] [target...]
# New inputs go to a scratch directory, never into fuzz/corpus/. A crash, a
# leak or a sanitizer report fails the run; its input is kept in the scratch
# directory, whose path is printed. Prints a line per target with its runs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: run-fuzz.sh <build dir> [seconds] [target...]}
seconds=${2:-30}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    n=$(basename "$f" _fuzz.cpp)
    targets+=("$n")
  done
fi

scratch=$(mktemp -d /tmp/qv_fuzz_run.XXXXXX)
# The targets write the files they read into a directory of their own: in
# memory where there is a tmpfs, which makes the file-reading targets several
# times faster.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
failed=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/qv_fuzz_$t"
  [ -x "$bin" ] || { echo "missing $bin (configure with -DQV_FUZZ=ON and clang)"; exit 2; }
  mkdir -p "$scratch/$t/new" "$scratch/$t/crash"
  log="$scratch/$t/fuzz.log"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$scratch/$t/crash/" -print_final_stats=1 \
       "$scratch/$t/new" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no crash"
  else
    echo "fuzz $t: FAILED, see $log and $scratch/$t/crash/"
    tail -40 "$log"
    failed=1
  fi
done
if [ $failed -eq 0 ]; then
  rm -rf "$scratch"
fi
exit $failed
