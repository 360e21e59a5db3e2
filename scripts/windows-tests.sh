#!/usr/bin/env bash
# Builds the library and its tests for 64-bit Windows with MinGW-w64 and runs
# them under Wine: every test program once, then the regional settings test
# under several user locales, each with the separators that locale must give.
# Installs nothing: scripts/deps.sh lists the cross compiler and Wine.
# Exits non-zero when any build step or test fails.
#   scripts/windows-tests.sh [build directory, default build/mingw]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/mingw}
jobs=$(nproc)

wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
  wine=$(command -v wine64 || true)
fi
if [ -z "$wine" ]; then
  echo "windows-tests: wine64 is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "windows-tests: the MinGW-w64 cross compiler is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
fi

# A Wine prefix of our own, gone afterwards; console programs need no
# display, and the prompts to install Mono and Gecko are switched off.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-wine-XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  # Stops only the Wine server of this prefix.
  "$(dirname "$wine")/wineserver" -k >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "== Configuring and building for Windows in $build"
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF -DKMW417_BUILD_FUZZERS=OFF
failures=0
# Builds whatever builds, so that one broken program still leaves the others
# tested; the broken build counts as a failure.
if ! cmake --build "$build" -j "$jobs" -- -k 0; then
  echo "windows-tests: the build failed" >&2
  failures=$((failures + 1))
fi

echo "== Preparing the Wine prefix"
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$wine" wineboot --init >/dev/null 2>&1 || true

echo "== Library tests under Wine (user locale en_US)"
# The settings test needs its expectations and runs below, once per locale.
if ! LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 \
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" \
    -E '^forexsrs_windows_settings_test$'; then
  failures=$((failures + 1))
fi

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
