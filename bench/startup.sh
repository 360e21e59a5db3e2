#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time, peak memory and idle processor time of kmw417 against the
# plain Qt program that builds the same window (bench/plain_window.cpp),
# started alternately under a private Xvfb server.
#
#   bench/startup.sh [BUILD_DIR] [STARTS]
#
# BUILD_DIR (default build/release) holds app/kmw417, bench/plain_window and
# bench/map_probe; STARTS (default 15; at least 9 for the figures to count)
# timed starts of each. Prints the medians, their ratios and the targets,
# and, when valgrind is installed (SKIP_CALLGRIND=1 leaves it out), the
# instructions of one more start of each, under callgrind, to the request
# that maps the first window.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
starts=${2:-15}
idle_seconds=10
probe=$build/bench/map_probe
plain=$build/bench/plain_window
ours=${KMW417_PROGRAM:-$build/app/kmw417}

# A server of our own on a free display number well above those that
# desktops and test scripts usually take.
display=120
# Servers that listen on the abstract socket alone show only in /proc/net/unix.
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] ||
  grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix; do display=$((display + 1)); done
# shellcheck source=bench/bench_session.sh
source bench/bench_session.sh
start_xvfb_session "needs Qt 6 and the X11 headers" ":$display"

# measure NAME PROGRAM IDLE_SECONDS: one start; appends the figures to NAME's file.
measure() {
  local line
  if ! line=$("$probe" --idle "$3" -- "$2" 2>>"$work/$1.stderr"); then
    echo "$bench_script: $2 did not show its window:" >&2
    tail -n 20 "$work/$1.stderr" >&2
    exit 1
  fi
  echo "$line" >>"$work/$1.runs"
}

# shellcheck source=bench/startup_runs.sh
source bench/startup_runs.sh

# One untimed start of each fills the caches (fonts, libraries) for both.
for i in "${!names[@]}"; do
  "$probe" -- "${programs[$i]}" >/dev/null 2>&1 || true
done

alternate_starts
# The idle figure: one more start of each that then sits still, measured
# from 11 s after the window appeared: kmw417's text cursor blinks for 10 s
# after the last input (none here) and then stands still.
for i in "${!names[@]}"; do
  "$probe" --settle 11000 --idle "$idle_seconds" -- "${programs[$i]}" >"$work/${names[$i]}.idle" \
    2>>"$work/${names[$i]}.stderr"
done

# The instructions to the map: a figure that the machine's load does not
# move. The profile is cut where the program asks the X server to map its
# first window (xcb_map_window), before the server has answered.
callgrind=0
if [ "${SKIP_CALLGRIND:-0}" != 1 ] && command -v valgrind >/dev/null; then
  callgrind=1
  for i in "${!names[@]}"; do
    "$probe" --settle 0 -- valgrind --tool=callgrind --dump-before=xcb_map_window --dump-instr=no \
      --callgrind-out-file="$work/${names[$i]}.callgrind" "${programs[$i]}" >/dev/null 2>>"$work/${names[$i]}.stderr" ||
      echo "$bench_script: ${programs[$i]} did not show its window under callgrind" >&2
    sed -n 's/^summary: *//p' "$work/${names[$i]}.callgrind.1" >"$work/${names[$i]}.instructions" 2>/dev/null || true
  done
fi

printf 'Start-up under Xvfb (%s), medians of %s starts each, alternated\n' "$DISPLAY" "$starts"
printf '%-34s %10s %10s %8s %8s  %s\n' "what" "kmw417" "plain Qt" "ratio" "target" ""
row() {  # WHAT FIELD LIMIT
  local p o
  p=$(field plain "$2" | median)
  if [ "$have_ours" = 1 ]; then
    o=$(field kmw417 "$2" | median)
    awk -v w="$1" -v o="$o" -v p="$p" -v l="$3" 'BEGIN {
      r = o / p
      printf "%-34s %10.1f %10.1f %8.2f %8s  %s\n", w, o, p, r, "<=" sprintf("%.2f", l), (r <= l ? "met" : "NOT met") }'
  else
    awk -v w="$1" -v p="$p" 'BEGIN { printf "%-34s %10s %10.1f\n", w, "-", p }'
  fi
}
row "time to window map (ms)" map_ms 1.05
row "peak memory VmHWM (kB)" hwm_kb 1.05
row "processor time to map (ms)" start_cpu_ms 1e9 | sed 's/<=1000000000.00  met/ (for comparison)/'
if [ "$callgrind" = 1 ]; then
  awk -v o="$(cat "$work/kmw417.instructions" 2>/dev/null)" -v p="$(cat "$work/plain.instructions" 2>/dev/null)" 'BEGIN {
    if (p == "") { printf "%-34s %10s %10s\n", "instructions to map request (M)", "-", "-"; exit }
    if (o == "") { printf "%-34s %10s %10.2f\n", "instructions to map request (M)", "-", p / 1e6; exit }
    printf "%-34s %10.2f %10.2f %8.3f %8s  %s\n", "instructions to map request (M)", o / 1e6, p / 1e6, o / p, "<=1.05", (o / p <= 1.05 ? "met" : "NOT met") }'
fi
idle_value() { sed -n "s/.*\\<$2=\\([^ ]*\\).*/\\1/p" "$work/$1.idle"; }
idle_row() {  # WHAT FIELD
  local o=- p
  p=$(idle_value plain "$2")
  if [ "$have_ours" = 1 ]; then o=$(idle_value kmw417 "$2"); fi
  printf '%-34s %10s %10s %8s %8s  %s\n' "$1" "$o" "$p" "" "0" \
    "$(awk -v o="$o" 'BEGIN { print (o == "-" ? "" : (o + 0 == 0 ? "met" : "NOT met")) }')"
}
idle_row "idle processor time, ${idle_seconds} s (ms)" idle_cpu_ms
idle_row "idle wake-ups, ${idle_seconds} s" idle_wakeups
if [ "$have_ours" = 1 ]; then
  printf "kmw417 exit statuses: %s\n" "$(exit_statuses kmw417)"
fi
for name in "${names[@]}"; do
  printf '%s start times (ms): %s\n' "$name" "$(field "$name" map_ms | paste -sd' ' -)"
done
