# SPDX-License-Identifier: MIT
# Builds the API reference with a configured Doxyfile into a fresh folder and
# shows every warning Doxygen gave, with their count. With FAIL_ON_WARNINGS
# on, one warning fails it; with REMOVE_OUTPUT on, the reference is removed
# afterwards, passed or failed (the test's copy).
#
#   cmake -DDOXYGEN=<doxygen> -DDOXYFILE=<Doxyfile> -DOUTPUT=<folder>
#         [-DFAIL_ON_WARNINGS=ON] [-DREMOVE_OUTPUT=ON] -P run_doxygen.cmake
#
# OUTPUT is the Doxyfile's OUTPUT_DIRECTORY; Doxygen writes its warnings to
# warnings.log there.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${DOXYGEN}" "${DOXYFILE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(log "")
if(EXISTS "${OUTPUT}/warnings.log")
  file(READ "${OUTPUT}/warnings.log" log)
endif()
# Every warning starts a line with "<file>:<line>: warning:" or, for what
# Doxygen calls an error, "error:"; Doxygen repeats some of them, once for
# each place the name is listed, so each is counted once.
string(REPLACE ";" "\\;" lines "${log}")
string(REPLACE "\n" ";" lines "${lines}")
list(FILTER lines INCLUDE REGEX ": (warning|error): ")
list(REMOVE_DUPLICATES lines)
list(LENGTH lines warnings)
if(REMOVE_OUTPUT)
  file(REMOVE_RECURSE "${OUTPUT}")
endif()
string(STRIP "${log}" log)
if(log)
  message("${log}")
endif()
if(err)
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${rc}) with ${warnings} warning(s)")
endif()
if(FAIL_ON_WARNINGS AND (warnings GREATER 0 OR log))
  message(FATAL_ERROR "the API reference has ${warnings} warning(s); each one fails this build")
endif()
if(REMOVE_OUTPUT)
  message(STATUS "API reference built with ${warnings} warnings")
else()
  message(STATUS "API reference built with ${warnings} warnings: ${OUTPUT}/html/index.html")
endif()
