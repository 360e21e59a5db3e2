# SPDX-License-Identifier: MIT
# Configures, builds, runs and installs the consumer project, which takes in
# the library one way (TAKES_IN): through the installed CMake package,
# checking that the package came from the scratch prefix, not from this
# build tree or the system; through add_subdirectory of a copy of forexsrs/
# alone (SOURCE_DIR holds the copy, check_consumer_vendored.cmake makes it); or
# the whole repository with add_subdirectory or FetchContent, with no option
# set and with Qt, GoogleTest and Google Benchmark out of reach, so that
# configuring fails if the repository looks for any of them. The consumer's
# install must then hold only its own program, or with INSTALL_ASKED the
# library's files too (-DKMW417_INSTALL=ON) but never the program kmw417.
# With GIT_CLONE, FetchContent clones a fresh clone of the repository at
# the tag the README names (made in the clone when the repository has none).
#   cmake -DTAKES_IN=find_package|add_subdirectory|whole_repository|FetchContent
#         -DPREFIX=... -DSOURCE_DIR=... -DWORK=... -DCONSUMER_DIR=...
#         -DGENERATOR=... -DCXX=... -DCXX_STANDARD=17|20 -DCONFIG=...
#         -DEXPECT_STATIC=ON|OFF -DSANITIZE=... -DVERSION=...
#         [-DINSTALL_ASKED=ON] [-DGIT_CLONE=ON] -P check_consumer_cmake.cmake

cmake_minimum_required(VERSION 3.25)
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
elseif(TAKES_IN STREQUAL "add_subdirectory" OR TAKES_IN STREQUAL "whole_repository")
  list(APPEND how "-DCONSUMER_SOURCE_DIR=${SOURCE_DIR}")
elseif(GIT_CLONE)
  set(clone "${WORK}-clone")
  file(REMOVE_RECURSE "${clone}")
  run(git clone --quiet --no-local "${SOURCE_DIR}" "${clone}")
  set(tag v1.0.1)
  execute_process(COMMAND git -C "${clone}" rev-parse --verify --quiet "refs/tags/${tag}"
    RESULT_VARIABLE no_tag OUTPUT_QUIET)
  if(no_tag)
    message(STATUS "the repository has no tag ${tag} yet: tagging the clone's HEAD")
    run(git -C "${clone}" -c user.name=test -c user.email=test@example.invalid tag "${tag}")
  endif()
  list(APPEND how "-DCONSUMER_GIT_REPOSITORY=file://${clone}" "-DCONSUMER_GIT_TAG=${tag}")
else()
  # A local checkout stands in for the download, as FetchContent allows.
  list(APPEND how "-DFETCHCONTENT_SOURCE_DIR_KMW417=${SOURCE_DIR}" -DFETCHCONTENT_FULLY_DISCONNECTED=ON)
endif()
set(whole OFF)
if(TAKES_IN STREQUAL "whole_repository" OR TAKES_IN STREQUAL "FetchContent")
  set(whole ON)
  # Qt, GoogleTest and Google Benchmark are not to be looked for: a
  # find_package of any of them fails the configure, and the system's
  # prefixes are out of the search path altogether.
  list(APPEND how
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_IGNORE_PREFIX_PATH=/usr)
  if(INSTALL_ASKED)
    list(APPEND how -DKMW417_INSTALL=ON)
  endif()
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

if(whole)
  # Nothing was searched for: a find_package leaves its <Package>_DIR in the
  # cache, found or not.
  file(STRINGS "${WORK}/CMakeCache.txt" searched REGEX "^(Qt6|GTest|benchmark|X11)[A-Za-z0-9_]*_DIR:")
  if(searched)
    message(FATAL_ERROR "taking in the whole repository looked for packages it does not need:\n${searched}")
  endif()
endif()

run(${CMAKE_COMMAND} --build "${WORK}" --config "${CONFIG}")
file(GLOB_RECURSE program "${WORK}/forexsrs_consumer" "${WORK}/forexsrs_consumer.exe")
list(GET program 0 program)
run_capture(output "${program}")
expect_conversion("${output}")
expect_version("${output}" "${VERSION}")

if(whole)
  # Neither the program nor the tests were built.
  file(GLOB_RECURSE built LIST_DIRECTORIES false "${WORK}/*")
  list(FILTER built EXCLUDE REGEX "/_deps/kmw417-src/")
  list(FILTER built INCLUDE REGEX "/(kmw417|[A-Za-z0-9_]+_test|forexsrs_bench)(\\.exe)?$")
  if(built)
    message(FATAL_ERROR "taking in the whole repository built more than the library:\n${built}")
  endif()
  set(installed "${WORK}/installed")
  run(${CMAKE_COMMAND} --install "${WORK}" --config "${CONFIG}" --prefix "${installed}")
  file(GLOB_RECURSE files RELATIVE "${installed}" "${installed}/*")
  list(SORT files)
  if(INSTALL_ASKED)
    foreach(file IN ITEMS include/forexsrs/forexsrs.h include/forexsrs/version.h)
      if(NOT "${file}" IN_LIST files)
        message(FATAL_ERROR "KMW417_INSTALL=ON, but the consumer's install lacks ${file}:\n${files}")
      endif()
    endforeach()
    if(NOT files MATCHES "cmake/ForExSRs/ForExSRsConfig.cmake" OR NOT files MATCHES "pkgconfig/forexsrs.pc")
      message(FATAL_ERROR "KMW417_INSTALL=ON, but the consumer's install lacks the CMake package or forexsrs.pc:\n${files}")
    endif()
    if(files MATCHES "(^|;)bin/kmw417|applications/|metainfo/")
      message(FATAL_ERROR "the consumer's install holds the program kmw417, which it never asked for:\n${files}")
    endif()
  else()
    list(FILTER files EXCLUDE REGEX "^bin/forexsrs_consumer(\\.exe)?$")
    if(files)
      message(FATAL_ERROR "the consumer's install holds files of the library it never asked for:\n${files}")
    endif()
  endif()
endif()
