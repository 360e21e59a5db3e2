# SPDX-License-Identifier: MIT
# Builds every Debian package of this tree with CPack and checks each with
# lintian at its most thorough (pedantic and experimental tags shown): no
# error and no warning, and no other tag than the ones expected of this
# build, which the README names with their reasons.
#
# A tree built as a packager builds it (Debian's hardening flags from
# dpkg-buildflags, installed under /usr) must give no tag at all. Any other
# tree is allowed only the tags that follow from how it was configured:
#   hardening-no-bindnow, hardening-no-relro, hardening-no-fortify-functions
#       without the hardening flags (HARDENED=OFF)
#   pkg-config-unavailable-for-cross-compilation
#       with an install prefix other than /usr, whose library directory is
#       lib rather than Debian's multiarch one (MULTIARCH=OFF)
# and a shared build's libforexsrs1 always has one informational tag:
#   no-symbols-control-file
#       the library states its ABI in a shlibs file: a symbols file of a C++
#       library lists mangled names that differ between architectures and
#       compilers, and has to be kept by hand for every one of them
#
#   cmake -DBUILD_DIR=... -DCONFIG=... -DWORK=... -DCPACK=... -DLINTIAN=...
#         -DHARDENED=ON|OFF -DMULTIARCH=ON|OFF -DSHARED=ON|OFF -P check_lintian.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run("${CPACK}" -G DEB -C "${CONFIG}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")

set(allowed "")
if(NOT HARDENED)
  list(APPEND allowed hardening-no-bindnow hardening-no-relro hardening-no-fortify-functions)
endif()
if(SHARED)
  list(APPEND allowed no-symbols-control-file)
endif()
if(NOT MULTIARCH)
  list(APPEND allowed pkg-config-unavailable-for-cross-compilation)
endif()

file(GLOB debs "${WORK}/*.deb")
if(NOT debs)
  message(FATAL_ERROR "CPack made no .deb in ${WORK}")
endif()
set(faults "")
# Lintian leaves some of its temporary files (mldbm-elf-*) behind: they go
# into the work folder rather than /tmp.
set(lintian_tmp "${WORK}/lintian-tmp")
file(MAKE_DIRECTORY "${lintian_tmp}")
foreach(deb IN LISTS debs)
  get_filename_component(name "${deb}" NAME)
  message(STATUS "$ lintian --display-level >=pedantic --display-experimental ${name}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${lintian_tmp}"
            "${LINTIAN}" --display-level ">=pedantic" --display-experimental --no-tag-display-limit "${deb}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE report
    ERROR_VARIABLE errors)
  message("${report}${errors}")
  # Lintian exits non-zero for an error tag, and also when it cannot check.
  if(NOT rc EQUAL 0)
    list(APPEND faults "${name}: lintian exited with ${rc}")
  endif()
  string(REGEX MATCHALL "(^|\n)[EWIPX]: [^\n]*" tags "${report}")
  foreach(line IN LISTS tags)
    string(STRIP "${line}" line)
    if(line MATCHES "^[EWIPX]: [^:]+: ([^ ]+)")
      set(tag "${CMAKE_MATCH_1}")
      if(tag IN_LIST allowed)
        message(STATUS "expected of this build: ${line}")
      else()
        list(APPEND faults "${name}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${lintian_tmp}")
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "lintian found:\n  ${text}")
endif()

# Every package carries the licence: its copyright file in the
# machine-readable format, with the MIT licence for the project's files and
# the licence's full text.
foreach(deb IN LISTS debs)
  execute_process(COMMAND dpkg-deb --field "${deb}" Package
    OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(unpacked "${WORK}/licence/${package}")
  file(MAKE_DIRECTORY "${unpacked}")
  run(dpkg-deb -x "${deb}" "${unpacked}")
  set(copyright "${unpacked}/usr/share/doc/${package}/copyright")
  if(NOT EXISTS "${copyright}")
    message(FATAL_ERROR "${package} has no /usr/share/doc/${package}/copyright")
  endif()
  file(READ "${copyright}" text)
  foreach(needed IN ITEMS
      "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
      "\nFiles: \\*\nCopyright: [^\n]*The KMW417 authors\nLicense: MIT\n"
      "\nLicense: MIT\n Permission is hereby granted, free of charge,"
      "WITHOUT WARRANTY OF ANY KIND")
    if(NOT text MATCHES "${needed}")
      message(FATAL_ERROR "the copyright file of ${package} lacks the MIT licence (no match for ${needed}):\n${text}")
    endif()
  endforeach()
  message(STATUS "${package}: copyright file with License: MIT")
endforeach()

# lintian has no check of the stack protector: in a hardened build the
# program must call the protector's failure handler.
if(HARDENED)
  file(GLOB program_deb "${WORK}/kmw417_*.deb")
  if(program_deb)
    run(dpkg-deb -x "${program_deb}" "${WORK}/root")
    execute_process(COMMAND readelf --dyn-syms --wide "${WORK}/root/usr/bin/kmw417"
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    if(NOT symbols MATCHES "__stack_chk_fail")
      message(FATAL_ERROR "kmw417 of a hardened build has no stack protector (no __stack_chk_fail)")
    endif()
  endif()
endif()
