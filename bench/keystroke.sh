#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The time from a key to the repaint that shows the converted amount, in
# kmw417 against the plain Qt program that builds the same window and writes
# the edit's text divided by 0.666 into its label (bench/plain_window.cpp),
# under a private Xvfb server. bench/keystroke_probe sends each key through
# XTEST and waits for the X Damage extension's report of drawing on the
# label; the programs take blocks of keys in turn.
#
#   bench/keystroke.sh [BUILD_DIR] [KEYS]
#
# BUILD_DIR (default build/release) holds app/kmw417, bench/plain_window and
# bench/keystroke_probe; KEYS (default 1000) timed keys of each program, in
# blocks of KEYSTROKE_BLOCK (default 100) keys, one start of the program a
# block. Prints the medians, the 99th percentiles, their ratio and targets.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
keys=${2:-1000}
block=${KEYSTROKE_BLOCK:-100}
platform="plain Qt"
probe=$build/bench/keystroke_probe
plain=$build/bench/plain_window
ours=${KMW417_PROGRAM:-$build/app/kmw417}

for tool in "$probe" "$plain"; do
  if [ ! -x "$tool" ]; then
    echo "keystroke.sh: $tool is not built (needs Qt 6 and the X11, XTest and Xdamage headers)" >&2
    exit 2
  fi
done
if ! command -v Xvfb >/dev/null; then
  echo "keystroke.sh: Xvfb is not installed (Debian package xvfb)" >&2
  exit 2
fi
have_ours=1
if [ ! -x "$ours" ]; then
  echo "keystroke.sh: $ours is not built: measuring the plain program alone" >&2
  have_ours=0
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" </dev/null >/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "keystroke.sh: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER

# shellcheck source=bench/keystroke_runs.sh
source bench/keystroke_runs.sh

type_block() { # NAME PROGRAM
  "$probe" "${probe_flags[@]}" --keys "$block" -- "$2"
}

names=(plain)
programs=("$plain")
if [ "$have_ours" = 1 ]; then
  names=(kmw417 plain)
  programs=("$ours" "$plain")
fi

alternate_blocks
report "Keystroke to repaint under Xvfb ($DISPLAY)"
