# SPDX-License-Identifier: MIT
# Install rules: the program with its desktop entry, icons and AppStream
# metadata, and the library with its headers, a CMake package and a
# pkg-config file. Every destination is relative to the install prefix, so
# the same build installs into /usr, /usr/local, a scratch directory or a
# Debian package's staging root.
#
# Components:
#   Runtime      the program and its desktop files
#   Library      the shared library, when the library is built shared
#   Development  headers, the static library or the shared library's link
#                name, the CMake package and the pkg-config file

include(CMakePackageConfigHelpers)

# Directories made by the install are 0755 whatever the umask of the one who
# builds, as Debian's packages and most systems want them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# kmw417_gzip(<source> <target name> <output variable>): a copy of <source>
# compressed at build time with gzip -9n (no name, no time stamp), so the
# same sources give the same bytes in every build.
function(kmw417_gzip source target out)
  get_filename_component(name "${source}" NAME)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}")
  find_program(KMW417_GZIP gzip REQUIRED)
  add_custom_command(OUTPUT "${copy}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${copy}"
    COMMAND ${KMW417_GZIP} -9nf "${copy}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${copy}.gz")
  set(${out} "${copy}.gz" PARENT_SCOPE)
endfunction()

set(FOREXSRS_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/ForExSRs" CACHE STRING
  "Where the ForExSRs CMake package goes, relative to the install prefix")
set(FOREXSRS_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig" CACHE STRING
  "Where forexsrs.pc goes, relative to the install prefix")
mark_as_advanced(FOREXSRS_INSTALL_CMAKEDIR FOREXSRS_INSTALL_PKGCONFIGDIR)

# --- The library ------------------------------------------------------------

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

# --- The program ------------------------------------------------------------

if(TARGET kmw417)
  # A shared library lies in <prefix>/<libdir>; the program finds it there
  # from its own place, whatever the prefix.
  if(NOT forexsrs_install_type STREQUAL "STATIC_LIBRARY" AND NOT WIN32 AND NOT APPLE)
    file(RELATIVE_PATH bin_to_lib "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(kmw417 PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  endif()

  install(TARGETS kmw417
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
    BUNDLE DESTINATION . COMPONENT Runtime)

  if(UNIX AND NOT APPLE)
    set(kmw417_resources "${PROJECT_SOURCE_DIR}/resources")
    install(FILES ${kmw417_resources}/io.github.kmw417.kmw417.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
      COMPONENT Runtime)
    # The release in the metainfo and the manual page's header is the
    # project's version.
    configure_file(${kmw417_resources}/io.github.kmw417.kmw417.metainfo.xml.in
      ${CMAKE_CURRENT_BINARY_DIR}/io.github.kmw417.kmw417.metainfo.xml @ONLY)
    configure_file(${kmw417_resources}/kmw417.1.in ${CMAKE_CURRENT_BINARY_DIR}/kmw417.1 @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/io.github.kmw417.kmw417.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
      COMPONENT Runtime)
    if(NOT DEFINED KMW417_ICON_SIZES)
      set(KMW417_ICON_SIZES 256 128 64 48 32 16)
    endif()
    foreach(size IN LISTS KMW417_ICON_SIZES)
      install(FILES ${kmw417_resources}/icons/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME kmw417.png
        COMPONENT Runtime)
    endforeach()
    # The drawing the bitmaps are rendered from serves every other size.
    install(FILES ${kmw417_resources}/kmw417.svg
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
      COMPONENT Runtime)
    kmw417_gzip(${CMAKE_CURRENT_BINARY_DIR}/kmw417.1 kmw417_manual_page kmw417_manual_page)
    install(FILES ${kmw417_manual_page}
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      COMPONENT Runtime)
  endif()
endif()

# Packages are made of this project alone, never of one that takes it in.
if(PROJECT_IS_TOP_LEVEL)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging.cmake)
endif()
