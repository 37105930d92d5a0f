#!/usr/bin/env bash
# Installs what building and running Quorvel needs on a Debian machine, and
# nothing more: `make demo` and `make install` run this. What the tests need
# comes with `make test` (scripts/install-test-deps.sh).
# Safe to run again: it only installs what is missing.
#   scripts/install-deps.sh [--list]   --list prints the packages and installs nothing
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/apt-missing.sh
. "$here/lib/apt-missing.sh"

packages=(g++ make cmake ninja-build libncurses-dev)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
mapfile -t missing < <(missing_packages "${packages[@]}")
apt_install "${missing[@]}"
