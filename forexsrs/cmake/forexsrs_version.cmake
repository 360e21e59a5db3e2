# SPDX-License-Identifier: MIT
# Reads the release from the public header version.h, where it is written
# once, by hand, so that a copy of forexsrs/ alone carries it. Sets
# FOREXSRS_VERSION ("x.y.z") in the including scope, and
# FOREXSRS_VERSION_HEADER_READ to the header it came from, so that the
# library's CMakeLists.txt reads it only when no including project has
# (the whole repository reads it first, for its own project()).
set(forexsrs_version_header "${CMAKE_CURRENT_LIST_DIR}/../include/forexsrs/version.h")
cmake_path(NORMAL_PATH forexsrs_version_header)
file(STRINGS "${forexsrs_version_header}" forexsrs_version_lines
  REGEX "^#define FOREXSRS_VERSION_(MAJOR|MINOR|PATCH|STRING) ")
set(forexsrs_version_numbers "")
foreach(part IN ITEMS MAJOR MINOR PATCH)
  if(NOT forexsrs_version_lines MATCHES "#define FOREXSRS_VERSION_${part} +([0-9]+)")
    message(FATAL_ERROR "ForExSRs: ${forexsrs_version_header} defines no FOREXSRS_VERSION_${part}")
  endif()
  list(APPEND forexsrs_version_numbers "${CMAKE_MATCH_1}")
endforeach()
list(JOIN forexsrs_version_numbers "." FOREXSRS_VERSION)
# The string is written beside the numbers; a release that changes one and
# not the other stops here.
if(NOT forexsrs_version_lines MATCHES "#define FOREXSRS_VERSION_STRING \"([^\"]*)\"")
  message(FATAL_ERROR "ForExSRs: ${forexsrs_version_header} defines no FOREXSRS_VERSION_STRING")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL FOREXSRS_VERSION)
  message(FATAL_ERROR "ForExSRs: FOREXSRS_VERSION_STRING is \"${CMAKE_MATCH_1}\", the numbers say ${FOREXSRS_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${forexsrs_version_header}")
set(FOREXSRS_VERSION_HEADER_READ "${forexsrs_version_header}")
