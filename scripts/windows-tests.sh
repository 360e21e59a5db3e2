#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library, its tests, the program kmw417.exe and the toolkit's
# tests for Windows with MinGW-w64, twice: for 64-bit Windows (a Debug tree,
# so that the tests also meet unoptimised code) and for 32-bit Windows (an
# optimised tree with debug information, as the 32-bit program ships, its
# doubles in SSE2 registers). Each tree's tests run under Wine, the 32-bit
# ones under Debian's 32-bit loader in the same kind of 64-bit prefix:
# every test program once (the toolkit's GUI tests and the program's
# end-to-end cases and installer round trip on private X servers), the
# toolkit's tests at 144 DPI, then the regional settings test under several
# user locales, each with the separators that locale must give. Installs
# nothing: scripts/deps.sh lists the cross compilers, Wine and Xvfb.
# Exits non-zero when any build step or test fails.
#   scripts/windows-tests.sh [64-bit build directory, default build/mingw]
#                            [32-bit build directory, default build/mingw32]
set -euo pipefail
cd "$(dirname "$0")/.."

build64=${1:-build/mingw}
build32=${2:-build/mingw32}
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

missing() {
  echo "windows-tests: $1 is not installed (scripts/deps.sh test installs it)" >&2
  exit 1
}
# The 64-bit loader runs 64-bit programs, Debian's wine (package wine32)
# 32-bit ones; each starts the other for a program of the other kind.
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || true)
[ -n "$wine64" ] || missing wine64
wine32=/usr/lib/wine/wine
[ -x "$wine32" ] || missing "the 32-bit Wine loader $wine32 (wine32:i386)"
wine=$wine64
wineserver="$(dirname "$wine")/wineserver"
if [ ! -x "$wineserver" ]; then wineserver=$(command -v wineserver || true); fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing "the 64-bit MinGW-w64 cross compiler"
command -v i686-w64-mingw32-g++-posix >/dev/null || missing "the 32-bit MinGW-w64 cross compiler"
command -v Xvfb >/dev/null || missing Xvfb

# A Wine session of our own (tests/harness/session.py): a prefix, an X
# server, a home folder, XDG folders and a temporary folder (where Debian's
# Wine server keeps its socket and lock), all gone afterwards, also when
# this script is killed (the session's guardian watches it). The programs
# under Wine, and the tests that start them, run in it; the builds keep the
# real home for ccache. Wine's windows are left unmanaged: without a window
# manager, Wine waits two seconds for one each time it hides a managed
# window.
work=$(mktemp -d "${TMPDIR:-/tmp}/kmw417-windows-XXXXXX")
session=$work/session
in_session() (
  # shellcheck source=/dev/null
  source "$session/session.env"
  exec "$@"
)
cleanup() {
  python3 tests/harness/session.py stop --state "$session" || true
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "windows-tests: $*" >&2
  failures=$((failures + 1))
}

echo "== Starting a private X server and preparing the Wine prefix"
python3 tests/harness/session.py start --wine "$wine" --unmanaged --screen 1280x1024x24 \
  --state "$session" --owner $$ || { echo "windows-tests: the Wine session did not start" >&2; exit 1; }

# run_settings LOADER TEST LOCALE DECIMAL THOUSAND
# Each of DECIMAL and THOUSAND says, in hexadecimal, what the locale's
# setting is as UTF-16 code units (wide) and as bytes of the ANSI code page
# (ansi), and which separator byte the start-up load and the reload give.
run_settings() {
  echo "== Regional settings under user locale $3"
  if ! LC_ALL=$3 LANG=$3 EXPECT_DECIMAL=$4 EXPECT_THOUSAND=$5 in_session "$1" "$2"; then
    fail "regional settings wrong under $3"
  fi
}

# windows_stage NAME BUILD TOOLCHAIN BUILD-TYPE TOOL-PREFIX LOADER PE-KIND
# Builds one tree and runs all of its tests; a failure is counted and the
# stage goes on, so that one broken program still leaves the others tested.
windows_stage() {
  local name=$1 build=$2 toolchain=$3 type=$4 tools=$5 loader=$6 kind=$7
  echo "== $name: configuring and building for Windows in $build ($type)"
  if ! cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$toolchain" \
    -DCMAKE_BUILD_TYPE="$type" -DKMW417_WERROR=ON \
    -DKMW417_BUILD_BENCHMARKS=OFF -DKMW417_BUILD_FUZZERS=OFF "${launcher[@]}"; then
    fail "$name: configuring failed"
    return
  fi
  if ! cmake --build "$build" -j "$jobs" -- -k 0; then
    fail "$name: the build failed"
  fi

  echo "== $name: kmw417.exe, a $kind GUI program that needs no DLL beside it"
  local exe="$build/app/kmw417.exe"
  if [ -f "$exe" ]; then
    local headers dlls dll_list
    headers=$("$tools-objdump" -p "$exe")
    grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "$exe is not a GUI program"
    grep -qF "$kind" <<<"$(file -b "$exe")" || fail "$exe is not a $kind program: $(file -b "$exe")"
    # The system's own DLLs only: MinGW's run-time DLLs (libstdc++, libgcc,
    # libwinpthread) would have to ship beside it.
    dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    mapfile -t dll_list <<<"$dlls"
    printf '   %s\n' "${dll_list[@]}"
    if grep -qi '^lib' <<<"$dlls"; then fail "$exe needs DLLs that Windows does not have"; fi
  else
    fail "$exe was not built"
  fi

  echo "== $name: library, toolkit and end-to-end tests under Wine (user locale en_US)"
  # The settings test needs its expectations and runs below, once per locale.
  # A Wine process whose program has passed and returned now and then fails
  # to end on a loaded machine; a test that runs into its time-out runs once
  # more, while a test that fails is never run again.
  if ! LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 \
    in_session ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" \
      --repeat after-timeout:2 -E '^forexsrs_windows_settings_test$'; then
    fail "$name: tests failed"
  fi

  echo "== $name: toolkit tests under Wine at 144 DPI"
  # The stored 96-DPI layout scaled by one and a half; the system DPI is read
  # when the prefix starts, so its Wine server starts afresh.
  local core_test="$build/toolkit/tests/win32/toolkit_core_test.exe"
  in_session "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || true
  in_session "$wineserver" -k >/dev/null 2>&1 || true
  if ! KMW417_EXPECT_DPI=144 LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 in_session "$loader" "$core_test" --gtest_brief=1; then
    fail "$name: the toolkit tests failed at 144 DPI"
  fi
  in_session "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true
  in_session "$wineserver" -k >/dev/null 2>&1 || true

  local settings_test="$build/forexsrs/tests/forexsrs_windows_settings_test.exe"
  run_settings "$loader" "$settings_test" en_US.UTF-8 "wide=2E ansi=2E load=2E reload=2E" "wide=2C ansi=2C load=2C reload=2C"
  run_settings "$loader" "$settings_test" de_DE.UTF-8 "wide=2C ansi=2C load=2C reload=2C" "wide=2E ansi=2E load=2E reload=2E"
  # A no-break space for grouping: a space at start-up, byte 160 after a reload.
  run_settings "$loader" "$settings_test" fr_FR.UTF-8 "wide=2C ansi=2C load=2C reload=2C" "wide=A0 ansi=A0 load=20 reload=A0"
  # A right single quotation mark is in no substitution: the default "," at
  # start-up, its Windows-1252 byte 0x92 after a reload.
  run_settings "$loader" "$settings_test" de_CH.UTF-8 "wide=2E ansi=2E load=2E reload=2E" "wide=2019 ansi=92 load=2C reload=92"
}

windows_stage "64-bit" "$build64" mingw-w64-x86_64.cmake Debug x86_64-w64-mingw32 "$wine64" 'PE32+ executable (GUI) x86-64'
windows_stage "32-bit" "$build32" mingw-w64-i686.cmake RelWithDebInfo i686-w64-mingw32 "$wine32" 'PE32 executable (GUI) Intel 80386'

if [ "$failures" -ne 0 ]; then
  echo "windows-tests: $failures step(s) failed" >&2
  exit 1
fi
echo "== All Windows tests passed"
