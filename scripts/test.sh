#!/usr/bin/env bash
# Passes every test of the project from a fresh checkout: installs what is
# missing, builds, and runs the unit, GUI, end-to-end and packaging tests,
# the library's tests again under AddressSanitizer and UndefinedBehavior-
# Sanitizer, a bounded fuzzing run, and the library's Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
step() { printf '\n==== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }

step "Installing missing packages"
scripts/deps.sh test

step "Debug build and all tests"
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "Library tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize -DKMW417_BUILD_APP=OFF
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  step "Fuzzing the reading and the conversion"
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  fuzz/run.sh build/fuzz
fi

if [ -f scripts/windows-tests.sh ]; then
  step "Windows build of the library under Wine"
  scripts/windows-tests.sh
fi

if [ -f scripts/lint.sh ]; then
  step "Format and static analysis of the project's sources"
  scripts/lint.sh build/default
fi

step "All test stages passed"
