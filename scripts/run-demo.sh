#!/usr/bin/env bash
# Opens the viewer on the sample system in examples/:
#   scripts/run-demo.sh [build-dir] [viewer options...]   e.g. build -L:G
# The sample is copied to a scratch program directory first, because the viewer
# writes its index files, settings and scratch files there.
#
# The sample's logs cover 14 to 16 December. The BinkleyTerm log of line 2
# carries no year: the viewer gives such a day the year of its most recent
# occurrence up to today. So the copies of the dated logs (FrontDoor, RA) are
# moved to that same year, and the viewer starts on 16 December of it; this
# keeps both lines on the same days in any later year.
#
# QV_DEMO_PROGRAM and QV_DEMO_HOME override the program and the scratch
# directory (the end-to-end test runs the demo this way).
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
prog=${QV_DEMO_PROGRAM:-"$root/$build/viewer/quorvel"}
home=${QV_DEMO_HOME:-"$root/$build/demo-home"}
if [ ! -x "$prog" ]; then
  echo "run-demo: $prog was not built" >&2
  exit 2
fi

year=$(date +%Y)
if [ "$(date +%m%d)" -lt 1216 ]; then
  year=$((year - 1))
fi
yy=$(printf '%02d' $((year % 100)))

mkdir -p "$home"
cp -r "$root/examples/." "$home/"
# The default report and statistics templates, packed next to the program.
if [ -f "$(dirname "$prog")/QUORV.DAT" ]; then cp "$(dirname "$prog")/QUORV.DAT" "$home/"; fi
# Where the sample's netmail and echomail packets go.
mkdir -p "$home/NETMAIL" "$home/OUTBOUND"
# An index written for other years' dates must not be taken for these logs.
rm -rf "$home/INDEX"
for day in 14 15 16; do
  weekday=$(LC_ALL=C date -d "$year-12-$day" +%a)
  sed -i "s/^\(-*  \)[A-Z][a-z][a-z] $day Dec 26,/\1$weekday $day Dec $yy,/" \
    "$home/LOGS/LINE1.LOG" "$home/LOGS/RA.LOG"
done

cd "$home"
QUORVEL_HOME="$home" exec "$prog" "-C:$home/QUORV.CFG" "-D:16-12-$year" "$@"
