# SPDX-License-Identifier: MIT
# What the Linux cross toolchains share: Debian's cross compiler for the
# processor the including file names (kmw417_cross_processor), its sysroot
# under /usr/<triple>, and qemu-user to run the tests, which finds the
# target's C and C++ libraries in that sysroot.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${kmw417_cross_processor})

set(kmw417_cross_triple ${kmw417_cross_processor}-linux-gnu)
set(CMAKE_C_COMPILER ${kmw417_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${kmw417_cross_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${kmw417_cross_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KMW417_QEMU qemu-${kmw417_cross_processor})
if(KMW417_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KMW417_QEMU} -L /usr/${kmw417_cross_triple})
endif()
