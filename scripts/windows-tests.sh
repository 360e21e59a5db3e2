#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library, its tests, the program kmw417.exe and the toolkit's
# tests for 64-bit Windows with MinGW-w64 and runs them under Wine: every
# test program once (the toolkit's GUI tests on a private X server), then
# the regional settings test under several user locales, each with the
# separators that locale must give. Installs nothing: scripts/deps.sh lists
# the cross compiler, Wine and Xvfb.
# Exits non-zero when any build step or test fails.
#   scripts/windows-tests.sh [build directory, default build/mingw]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/mingw}
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi

wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
  wine=$(command -v wine64 || true)
fi
if [ -z "$wine" ]; then
  echo "windows-tests: wine64 is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi
wineserver="$(dirname "$wine")/wineserver"
if [ ! -x "$wineserver" ]; then wineserver=$(command -v wineserver || true); fi
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "windows-tests: the MinGW-w64 cross compiler is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi
if ! command -v Xvfb >/dev/null; then
  echo "windows-tests: Xvfb is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi

# A Wine prefix and an X server of our own, both gone afterwards; the
# prompts to install Mono and Gecko are switched off.
work=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-windows-XXXXXX")
WINEPREFIX="$work/prefix"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
xvfb_pid=
cleanup() {
  # Stops only the Wine server of this prefix and our own X server.
  if [ -n "$wineserver" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Configuring and building for Windows in $build"
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DKMW417_BUILD_BENCHMARKS=OFF -DKMW417_BUILD_FUZZERS=OFF
failures=0
# Builds whatever builds, so that one broken program still leaves the others
# tested; the broken build counts as a failure.
if ! cmake --build "$build" -j "$jobs" -- -k 0; then
  echo "windows-tests: the build failed" >&2
  failures=$((failures + 1))
fi

echo "== kmw417.exe: a GUI program that needs no DLL beside it"
exe="$build/app/kmw417.exe"
if [ -f "$exe" ]; then
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  if ! grep -q 'Subsystem.*(Windows GUI)' <<<"$headers"; then
    echo "windows-tests: $exe is not a GUI program" >&2
    failures=$((failures + 1))
  fi
  # The system's own DLLs only: MinGW's run-time DLLs (libstdc++, libgcc,
  # libwinpthread) would have to ship beside it.
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
  mapfile -t dll_list <<<"$dlls"
  printf '   %s\n' "${dll_list[@]}"
  if grep -qi '^lib' <<<"$dlls"; then
    echo "windows-tests: $exe needs DLLs that Windows does not have" >&2
    failures=$((failures + 1))
  fi
else
  echo "windows-tests: $exe was not built" >&2
  failures=$((failures + 1))
fi

echo "== Starting a private X server and preparing the Wine prefix"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "windows-tests: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$wine" wineboot --init >/dev/null 2>&1 || true
# Without a window manager, Wine waits two seconds for one each time it
# hides a managed window; the tests' windows are left unmanaged instead.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true

echo "== Library and toolkit tests under Wine (user locale en_US)"
# The settings test needs its expectations and runs below, once per locale.
if ! LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" \
    -E '^forexsrs_windows_settings_test$'; then
  failures=$((failures + 1))
fi

echo "== Toolkit tests under Wine at 144 DPI"
# The stored 96-DPI layout scaled by one and a half; the system DPI is read
# when the prefix starts, so its Wine server starts afresh.
core_test="$build/app/tests/toolkit_core_test.exe"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || true
"$wineserver" -k >/dev/null 2>&1 || true
if ! KMW417_EXPECT_DPI=144 LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$wine" "$core_test" --gtest_brief=1; then
  echo "windows-tests: the toolkit tests failed at 144 DPI" >&2
  failures=$((failures + 1))
fi
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true
"$wineserver" -k >/dev/null 2>&1 || true

settings_test="$build/forexsrs/tests/forexsrs_windows_settings_test.exe"

# run_settings LOCALE DECIMAL THOUSAND
# Each of DECIMAL and THOUSAND says, in hexadecimal, what the locale's
# setting is as UTF-16 code units (wide) and as bytes of the ANSI code page
# (ansi), and which separator byte the start-up load and the reload give.
run_settings() {
  echo "== Regional settings under user locale $1"
  if ! LC_ALL=$1 LANG=$1 EXPECT_DECIMAL=$2 EXPECT_THOUSAND=$3 "$wine" "$settings_test"; then
    echo "windows-tests: regional settings wrong under $1" >&2
    failures=$((failures + 1))
  fi
}

run_settings en_US.UTF-8 "wide=2E ansi=2E load=2E reload=2E" "wide=2C ansi=2C load=2C reload=2C"
run_settings de_DE.UTF-8 "wide=2C ansi=2C load=2C reload=2C" "wide=2E ansi=2E load=2E reload=2E"
# A no-break space for grouping: a space at start-up, byte 160 after a reload.
run_settings fr_FR.UTF-8 "wide=2C ansi=2C load=2C reload=2C" "wide=A0 ansi=A0 load=20 reload=A0"
# A right single quotation mark is in no substitution: the default "," at
# start-up, its Windows-1252 byte 0x92 after a reload.
run_settings de_CH.UTF-8 "wide=2E ansi=2E load=2E reload=2E" "wide=2019 ansi=92 load=2C reload=92"

if [ "$failures" -ne 0 ]; then
  echo "windows-tests: $failures step(s) failed" >&2
  exit 1
fi
echo "== All Windows tests passed"
