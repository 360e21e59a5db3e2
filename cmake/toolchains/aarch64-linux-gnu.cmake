# SPDX-License-Identifier: MIT
# Cross-compiling the library and its tests for Linux on aarch64 with Debian's
# cross compiler (g++-aarch64-linux-gnu); the tests run under qemu-user
# (qemu-aarch64), which finds the target's C and C++ libraries in Debian's
# cross sysroot. scripts/cross-tests.sh uses it:
#   cmake -S . -B build/cross-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
#         -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(kmw417_cross_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${kmw417_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${kmw417_cross_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${kmw417_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KMW417_QEMU qemu-aarch64)
if(KMW417_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KMW417_QEMU} -L /usr/${kmw417_cross_triple})
endif()
