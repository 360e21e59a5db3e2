# SPDX-License-Identifier: MIT
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 GCC.
#   cmake -S . -B build/mingw -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# The POSIX threading flavour of the compiler, because GoogleTest needs the
# C++ thread support that the win32 flavour of GCC 12 lacks. Everything is
# linked statically, so the programs run without MinGW's DLLs beside them.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kmw417_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kmw417_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kmw417_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kmw417_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kmw417_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

# Test programs run under Wine's 64-bit loader, which needs no display for
# console programs.
find_program(KMW417_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT KMW417_WINE64)
  find_program(KMW417_WINE64 NAMES wine64 wine)
endif()
if(KMW417_WINE64)
  # The loader for this target's programs, whichever the target.
  set(KMW417_WINE ${KMW417_WINE64})
  # Through the harness, which gives each test program a private Wine
  # prefix and display unless it runs inside a session that has them.
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../../tests/harness/wine_run.py ${KMW417_WINE64})
endif()
