# SPDX-License-Identifier: MIT
# The interpreter of the checks in this folder: Debian's Python 3 (3.11 or
# later, for tomllib; the standard library alone), the one that a fresh
# Debian machine has, rather than whichever python3 comes first on the PATH.
# KMW417_CHECKS is the command in front of a check's file name; -B keeps
# the source tree free of compiled files.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3)
endif()
find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)
set(KMW417_CHECKS ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR})
