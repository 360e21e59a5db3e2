# SPDX-License-Identifier: MIT
# Cross-compiling the library and its tests for Linux on s390x with Debian's
# cross compiler (g++-s390x-linux-gnu); the tests run under qemu-user
# (qemu-s390x), which finds the target's C and C++ libraries in Debian's
# cross sysroot. scripts/cross-tests.sh uses it:
#   cmake -S . -B build/cross-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
#         -DKMW417_BUILD_APP=OFF -DKMW417_BUILD_BENCHMARKS=OFF

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(kmw417_cross_triple s390x-linux-gnu)
set(CMAKE_C_COMPILER ${kmw417_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${kmw417_cross_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${kmw417_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KMW417_QEMU qemu-s390x)
if(KMW417_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KMW417_QEMU} -L /usr/${kmw417_cross_triple})
endif()
