#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The time from a key to the repaint that shows the converted amount, in
# kmw417.exe against the plain Win32 program that builds the same window and
# writes the edit's text divided by 0.666 into its label
# (bench/plain_window_win32.cpp), both under Wine on a private Xvfb server
# with a Wine prefix of their own. Wine draws a top-level window and all its
# child controls into one X window, the client area, and copies what changed
# to it with one image a repaint; bench/keystroke_probe sends each key
# through XTEST and waits for the X Damage extension's report of that image
# where it covers the label. The programs take blocks of keys in turn.
#
#   bench/windows_keystroke.sh [WINDOWS_BUILD] [LINUX_BUILD] [KEYS]
#
# WINDOWS_BUILD (default build/windows) holds app/kmw417.exe and
# app/tests/e2e_windows/plain_window_win32.exe; LINUX_BUILD (default
# build/release) holds bench/keystroke_probe. KEYS (default 1000) timed keys
# of each program, in blocks of KEYSTROKE_BLOCK (default 100) keys, one start
# of the program a block. Prints the medians, the 99th percentiles, their
# ratio and targets.
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=${1:-build/windows}
linux_build=${2:-build/release}
keys=${3:-1000}
block=${KEYSTROKE_BLOCK:-100}
platform="plain"
caption='KMW417, Units. Vers:16 May 16'
probe=$linux_build/bench/keystroke_probe
plain=$windows_build/app/tests/e2e_windows/plain_window_win32.exe
ours=${KMW417_EXE:-$windows_build/app/kmw417.exe}

# shellcheck source=bench/bench_session.sh
source bench/bench_session.sh
start_wine_session

# shellcheck source=bench/keystroke_runs.sh
source bench/keystroke_runs.sh

type_block() { # NAME PROGRAM
  "$probe" "${probe_flags[@]}" --keys "$block" --name "$caption" -- \
    env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" "$SESSION_WINE" "$2"
}

alternate_blocks
report "Keystroke to repaint under Wine $("$SESSION_WINE" --version 2>/dev/null) on Xvfb ($DISPLAY)"
