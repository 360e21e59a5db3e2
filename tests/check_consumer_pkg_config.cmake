# SPDX-License-Identifier: MIT
# Builds the consumer program with nothing but the compiler and the flags
# that pkg-config gives for the installed forexsrs.pc, then runs it.
#   cmake -DPREFIX=... -DPCDIR=... -DWORK=... -DCONSUMER_DIR=... -DCXX=...
#         -DEXPECT_STATIC=ON|OFF -DSANITIZE=... -DVERSION=... -P check_consumer_pkg_config.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Only the scratch prefix's .pc files: a forexsrs.pc installed on this
# machine must not stand in for the one under test.
set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${PCDIR}")
set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/${PCDIR}")

run_capture(cflags pkg-config --cflags forexsrs)
run_capture(libs pkg-config --libs forexsrs)
run_capture(includedir pkg-config --variable=includedir forexsrs)
string(STRIP "${includedir}" includedir)
# pkg-config writes a blank in a path (from ${pcfiledir}) as "\ ".
string(REPLACE "\\ " " " includedir "${includedir}")
if(NOT EXISTS "${includedir}/forexsrs/forexsrs.h")
  message(FATAL_ERROR "forexsrs.pc names the include directory ${includedir}, which holds no forexsrs/forexsrs.h")
endif()

separate_arguments(cflags UNIX_COMMAND "${cflags}")
separate_arguments(libs UNIX_COMMAND "${libs}")
set(extra "")
if(EXPECT_STATIC)
  list(APPEND extra -DCONSUMER_EXPECT_STATIC)
endif()
if(SANITIZE)
  list(APPEND extra "-fsanitize=${SANITIZE}")
endif()
set(program "${WORK}/forexsrs_consumer")
run("${CXX}" -std=c++20 -Wall -Wextra -Wpedantic -Werror ${extra} ${cflags}
  "${CONSUMER_DIR}/main.cpp" -o "${program}" ${libs})
if(NOT EXPECT_STATIC)
  # The shared library is found where pkg-config says it is.
  run_capture(libdir pkg-config --variable=libdir forexsrs)
  string(STRIP "${libdir}" libdir)
  string(REPLACE "\\ " " " libdir "${libdir}")
  set(ENV{LD_LIBRARY_PATH} "${libdir}")
endif()
run_capture(output "${program}")
expect_conversion("${output}")
expect_version("${output}" "${VERSION}")
