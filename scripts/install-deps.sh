#!/usr/bin/env bash
# Installs what building, testing and running Quorvel needs on a Debian machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(cmake ninja-build g++ libncurses-dev googletest libgtest-dev libbenchmark-dev
          tmux crashmail clang-format clang libclang-rt-14-dev
          binkd # a real binkp peer for the binkd log test (with binkdlogstat)
          kbd console-data) # default8x16, the console font the setup's animation draws with
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
