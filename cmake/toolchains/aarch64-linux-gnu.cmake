# SPDX-License-Identifier: MIT
# Cross-compiling the library and its tests for Linux on aarch64 with Debian's
# cross compiler (g++-aarch64-linux-gnu); the tests run under qemu-user
# (qemu-aarch64). scripts/cross-tests.sh uses it:
#   cmake -S . -B build/cross-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#         -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF

set(kmw417_cross_processor aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
