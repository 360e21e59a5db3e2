#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the optimised tree (build/release) and runs every benchmark: the
# library's reading, writing and conversion against the standard library's
# parsers and printers in one run, then the program's start-up, memory and
# idle figures against a plain Qt program under Xvfb. Prints the ratios with
# their targets.
#
#   bench/run.sh [Google Benchmark flags, e.g. --benchmark_filter=read/]
#
# Environment: STARTS (default 15) timed starts of each program;
# SKIP_STARTUP=1 leaves out the start-up figures; SKIP_WINDOWS_STARTUP=1
# leaves out those of the Windows program under Wine (bench/windows_startup.sh),
# which are also left out when the MinGW-w64 compiler or Wine is missing.
# KEYS (default 1000) timed keystrokes of each program; SKIP_KEYSTROKE=1
# leaves out the keystroke figures (bench/keystroke.sh and, under Wine,
# bench/windows_keystroke.sh); SKIP_WINDOWS_KEYSTROKE=1 those under Wine.
#
# bench/performance_tables.sh turns a saved output of this script into the
# tables of docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
cores=$(nproc)
jobs=$((cores < 8 ? cores : 8))

cmake --preset release >/dev/null
targets=(forexsrs_bench typed_reading_bench)
available=$(ninja -C "$build" -t targets all)
for t in map_probe plain_window kmw417; do
  if grep -q "^$t:" <<<"$available"; then targets+=("$t"); fi
done
cmake --build --preset release -j "$jobs" --target "${targets[@]}" >/dev/null

echo "Run: $(date -u '+%Y-%m-%d %H:%M UTC'); command: ${SKIP_STARTUP:+SKIP_STARTUP=$SKIP_STARTUP }${STARTS:+STARTS=$STARTS }${SKIP_KEYSTROKE:+SKIP_KEYSTROKE=$SKIP_KEYSTROKE }${KEYS:+KEYS=$KEYS }bench/run.sh${*:+ $*}"
system=$(uname -sr)
if [ -r /etc/os-release ]; then system="$(sed -n 's/^PRETTY_NAME="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/os-release), $system"; fi
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $cores cores; $system"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "Compiler: $("$compiler" --version | head -n1), Release build"
echo "Load: $(cut -d' ' -f1-3 /proc/loadavg) (load averages over 1, 5 and 15 minutes before the run; the machine may be shared)"
echo

status=0
"$build/bench/forexsrs_bench" "$@" || status=$?
echo
"$build/bench/typed_reading_bench" "$@" || status=$?

if [ "${SKIP_STARTUP:-0}" != 1 ]; then
  echo
  if [ -x "$build/bench/map_probe" ] && [ -x "$build/bench/plain_window" ]; then
    bench/startup.sh "$build" "${STARTS:-15}" || status=$?
  else
    echo "Start-up figures skipped: map_probe or plain_window is not built (needs Qt 6 and the X11 headers)"
  fi
fi

if [ "${SKIP_STARTUP:-0}" != 1 ] && [ "${SKIP_WINDOWS_STARTUP:-0}" != 1 ]; then
  echo
  if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ] &&
    [ -x "$build/bench/map_probe" ]; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs" --target kmw417 plain_window_win32 >/dev/null
    bench/windows_startup.sh build/windows "$build" "${STARTS:-15}" || status=$?
  else
    echo "Windows start-up figures skipped: needs the MinGW-w64 compiler, wine64 and map_probe"
  fi
fi

# The keystroke figures: key to the label's repaint, under Xvfb and Wine.
if [ "${SKIP_KEYSTROKE:-0}" != 1 ]; then
  echo
  if grep -q "^keystroke_probe:" <<<"$available" && [ -x "$build/bench/plain_window" ]; then
    cmake --build --preset release -j "$jobs" --target keystroke_probe >/dev/null
    bench/keystroke.sh "$build" "${KEYS:-1000}" || status=$?
  else
    echo "Keystroke figures skipped: keystroke_probe or plain_window is not built (needs Qt 6 and the X11, XTest and Xdamage headers)"
  fi
  if [ "${SKIP_WINDOWS_KEYSTROKE:-0}" != 1 ]; then
    echo
    if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x /usr/lib/wine/wine64 ] &&
      [ -x "$build/bench/keystroke_probe" ]; then
      cmake --preset windows >/dev/null
      cmake --build --preset windows -j "$jobs" --target kmw417 plain_window_win32 >/dev/null
      bench/windows_keystroke.sh build/windows "$build" "${KEYS:-1000}" || status=$?
    else
      echo "Windows keystroke figures skipped: needs the MinGW-w64 compiler, wine64 and keystroke_probe"
    fi
  fi
fi
exit "$status"
