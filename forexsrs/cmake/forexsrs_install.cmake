# SPDX-License-Identifier: MIT
# The library's install rules: the headers, the library, a CMake package and
# a pkg-config file. Every destination is relative to the install prefix, so
# the same build installs into /usr, /usr/local, a scratch directory or a
# Debian package's staging root. Included by forexsrs/CMakeLists.txt, so a
# copy of forexsrs/ alone installs exactly what the whole repository does.
#
# Components (the whole repository's packages are made of them):
#   Library      the shared library, when the library is built shared
#   Development  headers, the static library or the shared library's link
#                name, the CMake package and the pkg-config file

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Directories made by the install are 0755 whatever the umask of the one who
# builds, as Debian's packages and most systems want them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(FOREXSRS_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/ForExSRs" CACHE STRING
  "Where the ForExSRs CMake package goes, relative to the install prefix")
set(FOREXSRS_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE STRING
  "Where forexsrs.pc goes, relative to the install prefix")
mark_as_advanced(FOREXSRS_INSTALL_CMAKEDIR FOREXSRS_INSTALL_PKGCONFIGDIR)

install(TARGETS forexsrs
  EXPORT ForExSRsTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Library
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Library
    NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

# The exported target keeps the library's usage requirements, FOREXSRS_STATIC
# of a static build among them, so a consumer compiles the headers the way
# the library was built.
install(EXPORT ForExSRsTargets
  NAMESPACE ForExSRs::
  FILE ForExSRsTargets.cmake
  DESTINATION ${FOREXSRS_INSTALL_CMAKEDIR}
  COMPONENT Development)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/ForExSRsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ForExSRsConfig.cmake
  INSTALL_DESTINATION ${FOREXSRS_INSTALL_CMAKEDIR})
# Same major version: the major number is also the shared library's SOVERSION.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/ForExSRsConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/ForExSRsConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/ForExSRsConfigVersion.cmake
  DESTINATION ${FOREXSRS_INSTALL_CMAKEDIR}
  COMPONENT Development)

# pkg-config: the prefix is found from the .pc file's own place
# (${pcfiledir}), so the file stays right wherever the tree is installed or
# moved. Absolute directories given by the user are kept as they are.
function(forexsrs_pc_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${FOREXSRS_INSTALL_PKGCONFIGDIR}")
  set(FOREXSRS_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  # The way up from <prefix>/<pkgconfigdir> to <prefix>, e.g. "../..".
  file(RELATIVE_PATH pc_up "/prefix/${FOREXSRS_INSTALL_PKGCONFIGDIR}" "/prefix")
  string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
  set(FOREXSRS_PC_PREFIX "\${pcfiledir}/${pc_up}")
endif()
forexsrs_pc_dir(FOREXSRS_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
forexsrs_pc_dir(FOREXSRS_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
get_target_property(forexsrs_install_type forexsrs TYPE)
if(forexsrs_install_type STREQUAL "STATIC_LIBRARY")
  set(FOREXSRS_PC_CFLAGS_EXTRA " -DFOREXSRS_STATIC")
else()
  set(FOREXSRS_PC_CFLAGS_EXTRA "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/forexsrs.pc.in ${CMAKE_CURRENT_BINARY_DIR}/forexsrs.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/forexsrs.pc
  DESTINATION ${FOREXSRS_INSTALL_PKGCONFIGDIR}
  COMPONENT Development)
