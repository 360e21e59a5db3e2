#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library and its tests for other processors with Debian's cross
# compilers and runs them under qemu-user: s390x, which is big-endian, and
# aarch64, 64-bit ARM. The library promises the same results from portable
# C++ on every machine; these are the machines of another byte order and
# another floating-point unit that Debian can run here. Tests that need the
# x87 say in their skip message that the machine has none; the regional
# settings test builds its locales in the target's byte order, and skips,
# saying why, the cases of codesets whose converters the cross sysroot
# lacks. Installs nothing: scripts/deps.sh test lists the cross compilers
# and qemu-user. Each build folder is build/cross-<architecture>.
#   scripts/cross-tests.sh [architecture...]   (default: s390x aarch64)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then archs=("$@"); else archs=(s390x aarch64); fi
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

for arch in "${archs[@]}"; do
  toolchain=cmake/toolchains/$arch-linux-gnu.cmake
  [ -f "$toolchain" ] || { echo "cross-tests: no toolchain file $toolchain" >&2; exit 2; }
  for tool in "$arch-linux-gnu-g++" "qemu-$arch"; do
    command -v "$tool" >/dev/null || {
      echo "cross-tests: $tool is not installed (scripts/deps.sh test installs it)" >&2
      exit 1
    }
  done
  build=build/cross-$arch
  start=$(date +%s)
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF -DKMW417_WERROR=ON "${launcher[@]}"
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error
  # A test program that passes shows no output; its skipped cases, with
  # their reasons, are shown here.
  log=$build/Testing/Temporary/LastTest.log
  if grep -q '^\[  SKIPPED \]' "$log"; then
    echo "cross-tests: cases skipped on $arch, with the reasons given:"
    grep -B1 -E '^\[  SKIPPED \] .* \([0-9]+ ms\)$' "$log" | grep -v '^--$' | sed 's/^/  /'
  fi
  echo "cross-tests: $arch built and tested in $(($(date +%s) - start)) s"
done
