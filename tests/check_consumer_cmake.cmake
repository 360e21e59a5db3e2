# SPDX-License-Identifier: MIT
# Configures, builds and runs the consumer project, which takes in the
# library one way (TAKES_IN): through the installed CMake package, checking
# that the package came from the scratch prefix, not from this build tree or
# the system; through add_subdirectory of forexsrs/ alone; or through
# FetchContent of the whole repository without the program.
#   cmake -DTAKES_IN=find_package|add_subdirectory|FetchContent
#         -DPREFIX=... -DSOURCE_DIR=... -DWORK=... -DCONSUMER_DIR=...
#         -DGENERATOR=... -DCXX=... -DCXX_STANDARD=17|20 -DCONFIG=...
#         -DEXPECT_STATIC=ON|OFF -DSANITIZE=... -P check_consumer_cmake.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

file(REMOVE_RECURSE "${WORK}")
set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=${SANITIZE}")
endif()
if(NOT CONFIG)
  set(CONFIG Release)
endif()
set(how "-DCONSUMER_TAKES_IN=${TAKES_IN}")
if(TAKES_IN STREQUAL "find_package")
  list(APPEND how
    "-DCMAKE_PREFIX_PATH=${PREFIX}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
elseif(TAKES_IN STREQUAL "add_subdirectory")
  list(APPEND how "-DCONSUMER_SOURCE_DIR=${SOURCE_DIR}")
else()
  # A local checkout stands in for the download, as FetchContent allows.
  list(APPEND how "-DFETCHCONTENT_SOURCE_DIR_KMW417=${SOURCE_DIR}" -DFETCHCONTENT_FULLY_DISCONNECTED=ON)
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK}" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX}"
  "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCONSUMER_CXX_STANDARD=${CXX_STANDARD}"
  ${how}
  "-DCMAKE_CXX_FLAGS=${flags}"
  "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
  "-DCONSUMER_EXPECT_STATIC=${EXPECT_STATIC}")

if(TAKES_IN STREQUAL "find_package")
  file(STRINGS "${WORK}/CMakeCache.txt" found REGEX "^ForExSRs_DIR:")
  string(REGEX REPLACE "^[^=]*=" "" found "${found}")
  file(REAL_PATH "${found}" found)
  file(REAL_PATH "${PREFIX}" real_prefix)
  string(FIND "${found}/" "${real_prefix}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "find_package(ForExSRs) found ${found}, not the package under ${real_prefix}")
  endif()
endif()

run(${CMAKE_COMMAND} --build "${WORK}" --config "${CONFIG}")
file(GLOB_RECURSE program "${WORK}/forexsrs_consumer" "${WORK}/forexsrs_consumer.exe")
list(GET program 0 program)
run_capture(output "${program}")
expect_conversion("${output}")
