#!/usr/bin/env bash
# Installs what the tests, benchmarks and fuzz targets need beyond the build
# (scripts/install-deps.sh): `make test` runs this. Safe to run again: it only
# installs what is missing.
#   scripts/install-test-deps.sh [--list]   --list prints the packages and installs nothing
#
# binkd is here as a peer the tests start themselves on loopback, not as a
# mailer for this machine. Debian's package starts its daemon at once and
# enables it at boot with a sample configuration (and adds it to inetd where
# there is one). When this script is what installs binkd, no start is allowed
# while it installs, and its service is then disabled and masked, so that the
# machine runs no mailer it did not run before. A binkd installed before is
# left as it was.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/apt-missing.sh
. "$here/lib/apt-missing.sh"

packages=(googletest libgtest-dev libbenchmark-dev # the tests and benchmarks
          clang libclang-rt-14-dev                 # the fuzz targets (libFuzzer and its sanitizers)
          clang-format                             # the format check
          tmux                                     # the end-to-end tests' terminal
          crashmail                                # reads the packets Quorvel writes
          binkd                                    # a real binkp peer (with binkdlogstat)
          kbd console-data)                        # default8x16, the setup animation's font
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
mapfile -t missing < <(missing_packages "${packages[@]}")
[ ${#missing[@]} -gt 0 ] || exit 0

new_binkd=""
for p in "${missing[@]}"; do [ "$p" = binkd ] && new_binkd=1; done

policy=/usr/sbin/policy-rc.d
own_policy=""
restore_policy() {
  if [ -n "$own_policy" ]; then as_root rm -f "$policy"; fi
}
trap restore_policy EXIT
if [ -n "$new_binkd" ] && [ ! -e "$policy" ]; then
  # invoke-rc.d and deb-systemd-invoke ask this before they start a service:
  # 101 is "not allowed".
  printf '#!/bin/sh\nexit 101\n' | as_root tee "$policy" >/dev/null
  as_root chmod 755 "$policy"
  own_policy=1
fi

apt_install "${missing[@]}"

if [ -n "$new_binkd" ]; then
  # systemd's unit, whether or not systemd runs this machine (the links are
  # made offline as well), then the SysV links and inetd's entry.
  if command -v systemctl >/dev/null; then
    as_root systemctl disable binkd.service >/dev/null 2>&1 || true
    as_root systemctl mask binkd.service >/dev/null 2>&1 || true
    if [ -d /run/systemd/system ]; then as_root systemctl stop binkd.service 2>/dev/null || true; fi
  fi
  if [ -x /etc/init.d/binkd ] && command -v update-rc.d >/dev/null; then
    as_root update-rc.d binkd disable >/dev/null 2>&1 || true
  fi
  if command -v update-inetd >/dev/null; then
    as_root update-inetd --disable binkp >/dev/null 2>&1 || true
  fi
fi
