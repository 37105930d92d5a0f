#!/usr/bin/env bash
# Generates the benchmark's log once, times `grep -c` on it (page cache warm)
# and runs the viewer benchmark on the same file:
#   bench/log_viewer/run.sh build-rel [MB]
set -euo pipefail
build=${1:-build-rel}
mb=${2:-1024}
dir=$(mktemp -d /tmp/qvviewer-run-XXXXXX)
trap 'rm -rf "$dir"' EXIT
"$build/bench/sessions/qv_sessions_loggen" "$dir/BIG.LOG" fd "$mb" 3000 1 overlap >/dev/null
ls -l "$dir/BIG.LOG"
grep -c "NO SUCH TEXT ANYWHERE" "$dir/BIG.LOG" >/dev/null || true
for i in 1 2 3; do
  /usr/bin/time -f "grep -c: %e s" grep -c "NO SUCH TEXT ANYWHERE" "$dir/BIG.LOG" || true
  /usr/bin/time -f "grep -ci: %e s" grep -ci "NO SUCH TEXT ANYWHERE" "$dir/BIG.LOG" || true
done
QV_BENCH_VIEWER_LOG="$dir/BIG.LOG" "$build/bench/log_viewer/bench_log_viewer" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
