#!/bin/sh
# Runs the tests of -K beside a writer that never pauses (viewer_tests,
# Kinds/BatchCutLiveWriter.*: mailer, BBS and LOG-list logs, 20 cuts each by
# size and by days) ROUNDS times beside a load of twice the cores: busy loops
# this script starts and ends itself. The CI suite runs the same tests
# without the load.
#   bench/cut/live_writer_load.sh BUILD_DIR [ROUNDS]
set -u
build=${1:?build directory}
rounds=${2:-3}
tests="$build/tests/viewer/viewer_tests"
[ -x "$tests" ] || { echo "no $tests" >&2; exit 2; }
cores=$(nproc)
pids=""
i=0
while [ "$i" -lt $((2 * cores)) ]; do
  sh -c 'while :; do :; done' &
  pids="$pids $!"
  i=$((i + 1))
done
trap 'kill $pids 2>/dev/null' EXIT INT TERM
echo "load: $((2 * cores)) busy loops on $cores cores"
failed=0
r=1
while [ "$r" -le "$rounds" ]; do
  out=$("$tests" --gtest_filter='Kinds/BatchCutLiveWriter.*' 2>&1)
  echo "$out" | grep -E '^\[ +(OK|FAILED) +\]' | sed "s/^/round $r: /"
  if echo "$out" | grep -q '^\[  FAILED  \]'; then
    failed=$((failed + 1))
    echo "$out" | grep -A3 'Failure' | head -20
  fi
  uptime
  r=$((r + 1))
done
echo "rounds with a failure: $failed of $rounds"
[ "$failed" -eq 0 ]
