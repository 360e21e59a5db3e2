# SPDX-License-Identifier: MIT
# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 GCC.
#   cmake -S . -B build/mingw32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-i686.cmake
# As for 64-bit Windows (mingw-w64-x86_64.cmake): the POSIX threading
# flavour, everything linked statically.
#
# Doubles are computed in SSE2 registers, not on the x87, whose 80-bit
# registers would round intermediate results twice; every processor that
# runs Windows 8 or later has SSE2. The 32-bit calling convention still
# returns a double in the x87's st(0), which is exact for every value but
# quiets a signalling NaN.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(kmw417_mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${kmw417_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kmw417_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kmw417_mingw_prefix}-windres)

set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/${kmw417_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# Test programs run under Wine's 32-bit loader (Debian's wine32 package),
# which runs them in the same 64-bit prefix as 64-bit programs.
find_program(KMW417_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(KMW417_WINE)
  # Through the harness, which gives each test program a private Wine
  # prefix and display unless it runs inside a session that has them.
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../../tests/harness/wine_run.py ${KMW417_WINE})
endif()
