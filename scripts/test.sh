#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Passes every test of the project from a fresh checkout: installs what is
# missing, builds, and runs the unit, GUI, end-to-end, packaging and
# documentation tests (the links, and the API reference without a warning);
# then the ordinary builds a user or a packager makes, with warnings as
# errors (the plain commands with GCC and Debian's hardening flags, a clang
# Release build); every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the program's included; a bounded fuzzing run;
# the Windows build of the library and the program, with its tests,
# end-to-end tests and installer round trip under Wine; and the library's
# tests built for s390x and aarch64 and run under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# ccache, when installed, keeps a second run of this script short.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
step() { printf '\n==== %s (%s)\n' "$*" "$(date -u +%H:%M:%S)"; }

step "Installing missing packages"
scripts/deps.sh test

step "Debug build and all tests"
# Without Doxygen the API reference's test would be skipped; here it must run.
cmake --preset default -DKMW417_REQUIRE_DOXYGEN=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

step "The plain commands with GCC, as a Debian packager builds: hardening flags, -Werror"
# The default build type, the default generator and the flags that
# dpkg-buildflags gives with every hardening feature on (CMake reads no
# CPPFLAGS, so they go in front of CXXFLAGS). Installed under /usr, as a
# package is, so that the lintian test is at its strictest here.
(
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  eval "$(dpkg-buildflags --export=sh)"
  export CXXFLAGS="${CPPFLAGS:-} ${CXXFLAGS:-}"
  cmake -S . -B build/plain -DKMW417_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}"
  cmake --build build/plain -j "$jobs"
  ctest --test-dir build/plain -j "$jobs" --output-on-failure --no-tests=error
)

step "Release build with clang, -Werror"
cmake -S . -B build/clang-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++ -DKMW417_WERROR=ON -DKMW417_BUILD_BENCHMARKS=OFF "${launcher[@]}"
cmake --build build/clang-release -j "$jobs"
ctest --test-dir build/clang-release -j "$jobs" --output-on-failure --no-tests=error

step "All tests, the program's included, under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize "${launcher[@]}"
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  step "Fuzzing the reading and the conversion"
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  fuzz/run.sh build/fuzz
fi

if [ -f scripts/windows-tests.sh ]; then
  step "Windows build of the library and the program, tested under Wine"
  scripts/windows-tests.sh
fi

step "The library's tests for s390x and aarch64, cross-compiled and run under qemu-user"
scripts/cross-tests.sh

if [ -f scripts/lint.sh ]; then
  step "Format and static analysis of the project's sources"
  scripts/lint.sh build/default
fi

step "All test stages passed"
