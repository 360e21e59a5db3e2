# SPDX-License-Identifier: MIT
# Installs the build tree into a scratch prefix and checks what lands there.
# The tree is installed in one place and then moved, and its text files are
# searched for the source, build and first install paths: anything that
# still works after the move has nothing of this machine hard-coded in it.
#
#   cmake -DBUILD_DIR=... -DCONFIG=... -DWORK=... -DSOURCE_DIR=...
#         -DWITH_APP=ON|OFF -DLIBRARY_TYPE=STATIC_LIBRARY|SHARED_LIBRARY
#         -DLIBRARY_FILE=... -DSONAME_FILE=... -DLIBDIR=... -DINCLUDEDIR=...
#         -DBINDIR=... -DDATADIR=... -DMANDIR=... -DICON_SIZES=256,128,...
#         -P check_install_tree.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

file(REMOVE_RECURSE "${WORK}")
set(first "${WORK}/first")
set(prefix "${WORK}/prefix")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${first}")
file(RENAME "${first}" "${prefix}")

set(expected
  "${INCLUDEDIR}/forexsrs/errors.h"
  "${INCLUDEDIR}/forexsrs/export.h"
  "${INCLUDEDIR}/forexsrs/forexsrs.h"
  "${INCLUDEDIR}/forexsrs/numtext.h"
  "${INCLUDEDIR}/forexsrs/version.h"
  "${LIBDIR}/${LIBRARY_FILE}"
  "${LIBDIR}/cmake/ForExSRs/ForExSRsConfig.cmake"
  "${LIBDIR}/cmake/ForExSRs/ForExSRsConfigVersion.cmake"
  "${LIBDIR}/cmake/ForExSRs/ForExSRsTargets.cmake"
  "${LIBDIR}/pkgconfig/forexsrs.pc")
if(LIBRARY_TYPE STREQUAL "SHARED_LIBRARY")
  list(APPEND expected "${LIBDIR}/${SONAME_FILE}")
endif()
if(WITH_APP)
  list(APPEND expected
    "${BINDIR}/kmw417"
    "${DATADIR}/applications/io.github.kmw417.kmw417.desktop"
    "${DATADIR}/metainfo/io.github.kmw417.kmw417.metainfo.xml"
    "${DATADIR}/icons/hicolor/scalable/apps/kmw417.svg"
    "${MANDIR}/man1/kmw417.1.gz")
  string(REPLACE "," ";" sizes "${ICON_SIZES}")
  foreach(size IN LISTS sizes)
    list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/kmw417.png")
  endforeach()
endif()

set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${prefix}/${file}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "missing from the installed tree:\n  ${text}")
endif()

# Every installed icon must be the size its directory names: a theme
# lookup by size would otherwise scale the wrong bitmap.
if(WITH_APP)
  foreach(size IN LISTS sizes)
    png_size("${prefix}/${DATADIR}/icons/hicolor/${size}x${size}/apps/kmw417.png" w h)
    if(NOT w EQUAL size OR NOT h EQUAL size)
      message(FATAL_ERROR "icon in ${size}x${size} is ${w}x${h}")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE text_files
  "${prefix}/*.cmake" "${prefix}/*.pc" "${prefix}/*.desktop" "${prefix}/*.xml" "${prefix}/*.h")
foreach(file IN LISTS text_files)
  file(READ "${file}" content)
  foreach(path IN ITEMS "${SOURCE_DIR}" "${BUILD_DIR}" "${first}")
    string(FIND "${content}" "${path}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} names the path ${path}")
    endif()
  endforeach()
endforeach()

# A static library's headers must be compiled with FOREXSRS_STATIC, or a
# Windows consumer would look for the names in a DLL.
file(READ "${prefix}/${LIBDIR}/cmake/ForExSRs/ForExSRsTargets.cmake" targets)
file(READ "${prefix}/${LIBDIR}/pkgconfig/forexsrs.pc" pc)
string(FIND "${targets}" "FOREXSRS_STATIC" in_targets)
string(FIND "${pc}" "-DFOREXSRS_STATIC" in_pc)
if(LIBRARY_TYPE STREQUAL "STATIC_LIBRARY")
  if(in_targets EQUAL -1 OR in_pc EQUAL -1)
    message(FATAL_ERROR "static library, but FOREXSRS_STATIC is missing from the CMake package or forexsrs.pc")
  endif()
elseif(NOT in_targets EQUAL -1 OR NOT in_pc EQUAL -1)
  message(FATAL_ERROR "shared library, but FOREXSRS_STATIC is in the CMake package or forexsrs.pc")
endif()

list(LENGTH expected count)
message(STATUS "installed into ${prefix} and moved: all ${count} expected files present")
