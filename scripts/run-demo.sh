#!/usr/bin/env bash
# Opens the viewer on the sample system in examples/. The sample is copied to a
# scratch program directory first, because the viewer writes its index files,
# settings and scratch files there. The sample's logs end on 16 December 2026,
# so the viewer starts on that day.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
prog="$root/$build/viewer/quorvel"
if [ ! -x "$prog" ]; then
  echo "run-demo: $prog was not built" >&2
  exit 2
fi
home="$root/$build/demo-home"
mkdir -p "$home"
cp -r "$root/examples/." "$home/"
cd "$home"
QUORVEL_HOME="$home" exec "$prog" "-C:$home/QUORV.CFG" -D:16-12-2026
