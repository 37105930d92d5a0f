#!/usr/bin/env bash
# Checks that `make install` installs no package only the tests need and puts
# stripped programs in place; then installs a build into a scratch prefix as
# `make install` does and uses it as the README's "Installing" section tells a
# sysop to: a program directory of its own
# ($QUORVEL_HOME) with the README's first QUORV.CFG for a one-line binkd
# system, the nightly report, statistics and cut of its crontab line, the
# viewer on the binkd log, and the setup program; each must work from the
# installed files alone.
#   scripts/check-install.sh [build-dir]
# Exits 0 when all is well, 1 with a message naming what is not.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
[ -d "$build" ] || build="$root/$build"

scratch=$(mktemp -d)
tmux_name="qv-install-$$"
cleanup() {
  tmux kill-session -t "$tmux_name" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

prefix="$scratch/prefix"
build=$(cd "$build" && pwd)

# What `make install` does, read from the Makefile itself: its package step
# installs the build's packages only, never the tests' ones.
make_install=$(make -s -n -C "$root" install BUILD="$build" PREFIX="$prefix")
grep -q "scripts/install-deps.sh" <<<"$make_install" || fail "make install no longer runs install-deps.sh: $make_install"
if grep -q "install-test-deps" <<<"$make_install"; then fail "make install installs the tests' packages"; fi

# On a fresh machine, the packages install-deps.sh asks for bring others with
# them (dependencies and recommendations). apt works out that whole set as it
# would on a machine with nothing installed (an empty package status), which
# holds even here, where the tests' packages are installed already: none of
# them may be in it.
read -r -a build_packages <<<"$("$root/scripts/install-deps.sh" --list | tr '\n' ' ')"
read -r -a test_packages <<<"$("$root/scripts/install-test-deps.sh" --list | tr '\n' ' ')"
: >"$scratch/empty-status"
if fresh=$(apt-get -s -o Dir::State::status="$scratch/empty-status" install "${build_packages[@]}" 2>&1); then
  installed=$(awk '/^Inst /{print $2}' <<<"$fresh")
  grep -qx "${build_packages[0]}" <<<"$installed" || fail "apt's plan for a fresh machine lacks ${build_packages[0]}: $fresh"
  for p in "${test_packages[@]}"; do
    if grep -qx "$p" <<<"$installed"; then fail "make install would install $p, which only the tests need"; fi
  done
else
  echo "check-install: apt could not plan the install (no package lists?); the package check was left out" >&2
fi

# The install step of `make install`, as the Makefile runs it.
install_step=$(grep "cmake --install" <<<"$make_install") || fail "make install runs no cmake --install: $make_install"
eval "$install_step" >/dev/null

for f in bin/quorvel bin/quorvel2 bin/qv_setup lib/quorvel/QUORV.DAT lib/quorvel/QV_SETUP.DAT \
         share/quorvel/BINKD.SD share/quorvel/QUORV.CFG share/doc/quorvel/SOFTWARE_DEFINITION.md; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done

# The programs are installed without their symbols and debug information.
for p in quorvel quorvel2 qv_setup; do
  if readelf -S "$prefix/lib/quorvel/$p" | grep -Eq '\.symtab|\.debug_'; then
    fail "lib/quorvel/$p was installed unstripped"
  fi
done

# The sysop's program directory and a binkd log of yesterday and today, as
# binkd 1.1 writes it (a session in, one out with a wrong password, a call
# that found no one), and of a day three weeks back for the cut.
home="$scratch/fido"
mkdir -p "$home" "$scratch/log"
binkd_log="$scratch/log/binkd.log"
day() { LC_ALL=C date -d "$1" '+%d %b'; }
{
  for d in "21 days ago" yesterday today; do
    dm=$(day "$d")
    cat <<EOF
  $dm 00:05:00 [100] BEGIN, binkd/1.1a-115/Linux -s /etc/binkd/binkd.conf
- $dm 01:00:00 [100] incoming from 127.0.0.1 (40000)
+ $dm 01:00:00 [101] incoming session with 127.0.0.1
- $dm 01:00:00 [101] SYS Beta Point
- $dm 01:00:00 [101] ZYZ Bert Beta
- $dm 01:00:00 [101] LOC Bonn, Germany
- $dm 01:00:00 [101] VER binkd/1.1a-115/Linux binkp/1.1
+ $dm 01:00:00 [101] addr: 2:5020/2@fidonet
+ $dm 01:00:01 [101] rcvd: 0000abcd.pkt (4321, 4321.00 CPS, 2:5020/2@fidonet)
+ $dm 01:00:02 [101] done (from 2:5020/2@fidonet, OK, S/R: 0/1 (0/4321 bytes))
+ $dm 02:00:00 [102] call to 2:5020/2@fidonet
+ $dm 02:00:00 [102] outgoing session with 127.0.0.1:24554
- $dm 02:00:00 [102] SYS Beta Point
+ $dm 02:00:00 [102] addr: 2:5020/2@fidonet
? $dm 02:00:00 [102] rerror: Bad password
+ $dm 02:00:01 [102] done (to 2:5020/2@fidonet, failed, S/R: 0/0 (0/0 bytes))
+ $dm 03:00:00 [103] call to 2:5020/3@fidonet
? $dm 03:00:00 [103] connection to 2:5020/3@fidonet failed: Connection refused
EOF
  done
} >"$binkd_log"

# The README's QUORV.CFG, with the paths of this scratch install.
cat >"$home/QUORV.CFG" <<EOF
BBSNAME     "Alpha Station"
SYSOP       "Anna Alpha"
AKA         2:5020/1
MAILER      MSD
MAILER_SD   $prefix/share/quorvel/BINKD.SD
MAILER_LOG  $binkd_log,binkd
BBS_SUBST   0 NO
CUT_DAYS    14
QV_LOG      QUORV.LOG
EOF

# The README's crontab line, run as cron runs it: sh, a bare environment with
# the crontab's QUORVEL_HOME and PATH, the home directory as the current one.
cron_line='cd "$QUORVEL_HOME" && ( rc=0; quorvel -D:G -R:T || rc=$?; quorvel -D:G -S:T || rc=$?; quorvel -K || rc=$?; exit $rc ) >cron.out 2>&1 || { echo "quorvel ended with exit code $?"; cat cron.out; }'
cron() { (cd "$scratch" && env -i HOME="$scratch" QUORVEL_HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" sh -c "$cron_line"); }

lines_before=$(wc -l <"$binkd_log")
said=$(cron) || fail "the crontab line failed: $said"
[ -z "$said" ] || fail "the crontab line said something although all went well: $said"
grep -q "Beta Point" "$home/REPORT.TXT" || fail "REPORT.TXT does not name the binkd peer"
grep -q "Outbound calls: 1 (1 with errors)" "$home/REPORT.TXT" ||
  fail "REPORT.TXT does not count yesterday's outgoing session: $(cat "$home/REPORT.TXT")"
[ -s "$home/STATIST.TXT" ] || fail "no STATIST.TXT"
[ "$(wc -l <"$binkd_log")" -lt "$lines_before" ] || fail "the cut left the binkd log as it was"
if grep -q "$(day '21 days ago')" "$binkd_log"; then fail "the cut kept the day three weeks back"; fi
grep -q "$(day today) 01:00:00" "$binkd_log" || fail "the cut lost today's lines"

# A failing run is mailed with its exit code: 2 for a report that cannot be
# written, 1 for a missing definition file.
cp "$home/QUORV.CFG" "$scratch/QUORV.CFG.good"
echo "REPORT_TEXT $scratch/no/such/dir/REPORT.TXT" >>"$home/QUORV.CFG"
said=$(cron)
grep -q "quorvel ended with exit code 2" <<<"$said" || fail "an unwritable report said: $said"
# A failed report keeps neither the statistics nor the cut from running.
grep -q "The statistics have been created." <<<"$said" ||
  fail "the statistics were skipped after a failed report: $said"
grep -q "Cutting log files" <<<"$said" || fail "the cut was skipped after a failed report: $said"
sed "s|^MAILER_SD .*|MAILER_SD $scratch/MISSING.SD|" "$scratch/QUORV.CFG.good" >"$home/QUORV.CFG"
said=$(cron)
grep -q "quorvel ended with exit code 1" <<<"$said" || fail "a missing definition file said: $said"
grep -q "MISSING.SD" <<<"$said" || fail "the mail does not name the missing file: $said"
cp "$scratch/QUORV.CFG.good" "$home/QUORV.CFG"

# The viewer, as the sysop starts it: today's calls of the binkd log.
tmux new-session -d -s "$tmux_name" -x 80 -y 25 \
  "cd '$home' && QUORVEL_HOME='$home' TERM=xterm '$prefix/bin/quorvel'; sleep 30"
seen=""
for _ in $(seq 1 100); do
  screen=$(tmux capture-pane -p -t "$tmux_name")
  if grep -q "Beta Point" <<<"$screen"; then seen=1; break; fi
  # The title screen waits for a key.
  if grep -q "press any key" <<<"$screen"; then tmux send-keys -t "$tmux_name" Enter; fi
  sleep 0.1
done
[ -n "$seen" ] || fail "the viewer shows no binkd call: $screen"
tmux kill-session -t "$tmux_name"

# The setup program finds its texts beside its real executable.
tmux new-session -d -s "$tmux_name" -x 80 -y 25 \
  "cd '$home' && QUORVEL_HOME='$home' TERM=xterm '$prefix/bin/qv_setup' QUORV.CFG; echo EXIT=\$?; sleep 30"
seen=""
for _ in $(seq 1 100); do
  screen=$(tmux capture-pane -p -t "$tmux_name")
  if grep -q "EXIT=" <<<"$screen"; then break; fi
  if grep -q "Exit setup" <<<"$screen"; then seen=1; break; fi
  sleep 0.1
done
[ -n "$seen" ] || fail "the setup program did not open: $screen"
tmux kill-session -t "$tmux_name"

echo "check-install: the installed programs work ($prefix)"
