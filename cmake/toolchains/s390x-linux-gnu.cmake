# SPDX-License-Identifier: MIT
# Cross-compiling the library and its tests for Linux on s390x with Debian's
# cross compiler (g++-s390x-linux-gnu); the tests run under qemu-user
# (qemu-s390x). scripts/cross-tests.sh uses it:
#   cmake -S . -B build/cross-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
#         -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF

set(kmw417_cross_processor s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
