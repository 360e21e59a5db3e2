# SPDX-License-Identifier: MIT
# The library taken in as many projects take in a small library: its folder
# copied into theirs. One step per run (STEP):
#   copy     copies forexsrs/ alone to COPY (COPY/forexsrs), nothing of the
#            repository around it, replacing an earlier copy
#   plain    builds the copy's sources and the consumer program with one
#            compiler command, no configure step, and runs the program
#   headers  compiles every public header of the copy's include folder, each
#            alone in a C++17 program, with -Wall -Wextra -Wpedantic -Werror
# (add_subdirectory of the copy is check_consumer_cmake.cmake's; the tests
# remove the copy afterwards, passed or failed).
#   cmake -DSTEP=copy -DSOURCE_DIR=<repository> -DCOPY=... -P check_consumer_vendored.cmake
#   cmake -DSTEP=plain|headers -DCOPY=... -DWORK=... -DCXX=... [-DCONSUMER_DIR=...] [-DVERSION=...]
#         -P check_consumer_vendored.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

set(library "${COPY}/forexsrs")
if(STEP STREQUAL "copy")
  file(REMOVE_RECURSE "${COPY}")
  file(MAKE_DIRECTORY "${COPY}")
  file(COPY "${SOURCE_DIR}/forexsrs" DESTINATION "${COPY}")
  file(GLOB_RECURSE copied RELATIVE "${COPY}" "${library}/*")
  list(LENGTH copied count)
  message(STATUS "copied forexsrs/ alone to ${COPY}: ${count} files")
  return()
endif()

if(NOT EXISTS "${library}/CMakeLists.txt")
  message(FATAL_ERROR "no copy of forexsrs/ at ${library}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(STEP STREQUAL "plain")
  # Every source, whatever the platform: a platform's regional settings
  # source is empty elsewhere.
  file(GLOB_RECURSE sources "${library}/src/*.cpp")
  list(SORT sources)
  list(LENGTH sources count)
  message(STATUS "${count} sources in ${library}/src")
  set(program "${WORK}/forexsrs_consumer")
  run(${CXX} -std=c++20 "-I${library}/include" "-I${library}/src" ${sources} "${CONSUMER_DIR}/main.cpp"
    -o "${program}")
  run_capture(output "${program}")
  expect_conversion("${output}")
  expect_version("${output}" "${VERSION}")
elseif(STEP STREQUAL "headers")
  file(GLOB headers RELATIVE "${library}/include" "${library}/include/forexsrs/*.h")
  list(SORT headers)
  if(NOT headers)
    message(FATAL_ERROR "no public headers in ${library}/include/forexsrs")
  endif()
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" name)
    set(unit "${WORK}/${name}.cpp")
    file(WRITE "${unit}" "#include <${header}>\n\nint main() { return 0; }\n")
    run(${CXX} -std=c++17 -Wall -Wextra -Wpedantic -Werror "-I${library}/include" -fsyntax-only "${unit}")
  endforeach()
  list(JOIN headers ", " shown)
  message(STATUS "each alone as C++17 without a warning: ${shown}")
else()
  message(FATAL_ERROR "STEP is '${STEP}', not copy, plain or headers")
endif()
file(REMOVE_RECURSE "${WORK}")
