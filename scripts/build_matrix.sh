#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and tests the project the ordinary ways, each in its own tree under
# a long source path (some false compiler warnings depend on the length of
# the paths that reach the compiler): the plain commands with no options,
# and each build type, with GCC and with clang, warnings as errors.
#   scripts/build_matrix.sh [WORKDIR]    default WORKDIR: build/matrix
# Prints one line per combination and exits non-zero if any failed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
here=$(pwd)
work=$(realpath -m "${1:-build/matrix}")
jobs=${JOBS:-$(nproc)}
src="$work/a/source/path/long/enough/to/reach/past/one/hundred/and/twenty/eight/characters/like/a/packager/s/build/tree/kmw417"
rm -rf "$src"
mkdir -p "$src"
# The working tree as it is, without its build directories.
tar -C "$here" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -

status=0
results=()
for compiler in g++ clang++; do
  for type in "" Debug Release RelWithDebInfo MinSizeRel; do
    name="${compiler%++}-${type:-default}"
    tree="$work/$name"
    log="$work/$name.log"
    rm -rf "$tree"
    args=(-S "$src" -B "$tree" -DKMW417_WERROR=ON "-DCMAKE_CXX_COMPILER=$compiler")
    [ -n "$type" ] && args+=("-DCMAKE_BUILD_TYPE=$type")
    if cmake "${args[@]}" >"$log" 2>&1 &&
      cmake --build "$tree" -j "$jobs" >>"$log" 2>&1 &&
      ctest --test-dir "$tree" -j "$jobs" --output-on-failure >>"$log" 2>&1; then
      results+=("pass  $name")
    else
      results+=("FAIL  $name (see $log)")
      status=1
    fi
    printf '%s\n' "${results[-1]}"
  done
done
printf '\nSummary:\n'; printf '%s\n' "${results[@]}"
exit $status
