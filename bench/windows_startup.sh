#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time, peak memory and idle wake-ups of kmw417.exe against the
# plain Win32 program that builds the same window in WinMain
# (bench/plain_window_win32.cpp), both under Wine on a private Xvfb server
# with a Wine prefix of their own, started alternately.
#
#   bench/windows_startup.sh [WINDOWS_BUILD] [LINUX_BUILD] [STARTS]
#
# WINDOWS_BUILD (default build/windows) holds app/kmw417.exe and
# app/tests/e2e_windows/plain_window_win32.exe; LINUX_BUILD (default
# build/release) holds bench/map_probe, which starts each program, takes
# the time to the X map notification of its main window and its peak resident
# memory (VmHWM of the Wine process, which is what GetProcessMemoryInfo
# reports as its peak working set under Wine), and counts its wake-ups
# while it sits idle. STARTS (default 15) timed starts of each. Prints the
# medians, their ratios and the targets, and the size of kmw417.exe.
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=${1:-build/windows}
linux_build=${2:-build/release}
starts=${3:-15}
idle_seconds=10
# Both programs' main window; kmw417.exe maps its one-pixel application
# window (which holds the taskbar entry) before it.
caption='KMW417, Units. Vers:16 May 16'
probe=$linux_build/bench/map_probe
plain=$windows_build/app/tests/e2e_windows/plain_window_win32.exe
ours=${KMW417_EXE:-$windows_build/app/kmw417.exe}

# shellcheck source=bench/bench_session.sh
source bench/bench_session.sh
start_wine_session

# measure NAME PROGRAM IDLE_SECONDS [SETTLE_MS]: one start; appends the
# figures to NAME's file.
measure() {
  local line
  if ! line=$("$probe" --settle "${4:-500}" --idle "$3" --name "$caption" -- env LANG="$SESSION_LOCALE" LC_ALL="$SESSION_LOCALE" \
    "$SESSION_WINE" "$2" 2>>"$work/$1.stderr"); then
    echo "$bench_script: $2 did not show its window:" >&2
    tail -n 20 "$work/$1.stderr" >&2
    exit 1
  fi
  echo "$line" >>"$work/$1.runs"
}

# shellcheck source=bench/startup_runs.sh
source bench/startup_runs.sh

# One untimed start of each brings Wine's libraries and the prefix's
# services into memory for both.
for i in "${!names[@]}"; do
  measure "${names[$i]}-warm" "${programs[$i]}" 0
done

alternate_starts
# The idle figures: one more start of each that then sits still, measured
# from 11 s after the window appeared: kmw417's text cursor blinks for 10 s
# after the last input (none here) and then stands still.
for i in "${!names[@]}"; do
  measure "${names[$i]}-idle" "${programs[$i]}" "$idle_seconds" 11000
done

printf 'Start-up under Wine %s on Xvfb (%s), medians of %s starts each, alternated\n' \
  "$("$SESSION_WINE" --version 2>/dev/null)" "$DISPLAY" "$starts"
printf '%-34s %10s %10s %8s %8s  %s\n' "what" "kmw417" "plain" "ratio" "target" ""
row() { # WHAT FIELD LIMIT
  local p o
  p=$(field plain "$2" | median)
  if [ "$have_ours" = 1 ]; then
    o=$(field kmw417 "$2" | median)
    awk -v w="$1" -v o="$o" -v p="$p" -v l="$3" 'BEGIN {
      r = o / p
      printf "%-34s %10.1f %10.1f %8.2f %8s  %s\n", w, o, p, r, (l == "" ? "" : "<=" l), (l == "" ? "(for comparison)" : (r <= l ? "met" : "NOT met")) }'
  else
    awk -v w="$1" -v p="$p" 'BEGIN { printf "%-34s %10s %10.1f\n", w, "-", p }'
  fi
}
row "time to window map (ms)" map_ms 1.2
row "peak working set, VmHWM (kB)" hwm_kb 1.1
row "processor time to map (ms)" start_cpu_ms ""
if [ "$have_ours" = 1 ]; then
  # Both times hold the start of Wine itself; the difference is the
  # program's own share.
  printf '%-34s %10.1f\n' "map time, kmw417 - plain (ms)" \
    "$(awk -v o="$(field kmw417 map_ms | median)" -v p="$(field plain map_ms | median)" 'BEGIN { print o - p }')"
fi
idle_row() { # WHAT FIELD
  local o=- p
  p=$(field plain-idle "$2")
  if [ "$have_ours" = 1 ]; then o=$(field kmw417-idle "$2"); fi
  printf '%-34s %10s %10s %8s %8s  %s\n' "$1" "$o" "$p" "" "0" \
    "$(awk -v o="$o" 'BEGIN { print (o == "-" ? "" : (o + 0 == 0 ? "met" : "NOT met")) }')"
}
idle_row "idle wake-ups, ${idle_seconds} s" idle_wakeups
idle_row "idle processor time, ${idle_seconds} s (ms)" idle_cpu_ms
if [ "$have_ours" = 1 ]; then
  printf 'kmw417.exe: %s bytes; exit statuses after the close request: %s\n' "$(stat -c %s "$ours")" \
    "$(exit_statuses kmw417)"
fi
printf 'plain_window_win32.exe: %s bytes\n' "$(stat -c %s "$plain")"
for name in "${names[@]}"; do
  printf '%s start times (ms): %s\n' "$name" "$(field "$name" map_ms | paste -sd' ' -)"
done
