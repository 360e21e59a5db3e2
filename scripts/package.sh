#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release Debian packages as a packager does: a Release build
# installed under /usr, compiled and linked with every hardening feature that
# dpkg-buildflags knows (_FORTIFY_SOURCE, the stack protector, -Wformat
# -Werror=format-security, RELRO and immediate binding), packed by CPack and
# checked with lintian.
#   scripts/package.sh [OUTDIR]    default OUTDIR: build/packages
# Extra arguments for the configuring step go in CMAKE_ARGS, e.g.
# CMAKE_ARGS=-DBUILD_SHARED_LIBS=ON for the shared library's package too.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/packages}")
tree=build/package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS.
export CXXFLAGS="${CPPFLAGS:-} ${CXXFLAGS:-}"

# A fresh tree: options of an earlier run must not stay in its cache.
rm -rf "$tree"
# shellcheck disable=SC2086  # CMAKE_ARGS is a list of arguments
cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DKMW417_BUILD_BENCHMARKS=OFF ${CMAKE_ARGS:-}
cmake --build "$tree" -j "${JOBS:-$(nproc)}"
rm -rf "$out"
cpack --config "$tree/CPackConfig.cmake" -B "$out"
rm -rf "$out/_CPack_Packages"
lintian --display-level ">=pedantic" --display-experimental --fail-on error,warning "$out"/*.deb
ls -l "$out"/*.deb
