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

# shellcheck source=bench/bench_session.sh
source bench/bench_session.sh
start_xvfb_session "needs Qt 6 and the X11, XTest and Xdamage headers"

# shellcheck source=bench/keystroke_runs.sh
source bench/keystroke_runs.sh

type_block() { # NAME PROGRAM
  "$probe" "${probe_flags[@]}" --keys "$block" -- "$2"
}

alternate_blocks
report "Keystroke to repaint under Xvfb ($DISPLAY)"
