# SPDX-License-Identifier: MIT
# Install rules of the program with its desktop entry, icons, AppStream
# metadata and manual page. The library's (headers, a CMake package and a
# pkg-config file) are in forexsrs/cmake/forexsrs_install.cmake, which
# forexsrs/CMakeLists.txt includes when KMW417_INSTALL is on. Every
# destination is relative to the install prefix, so the same build installs
# into /usr, /usr/local, a scratch directory or a Debian package's staging
# root.
#
# Components:
#   Runtime      the program and its desktop files
#   Library, Development
#                the library's, whose rules say what each holds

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

# --- The program ------------------------------------------------------------

get_target_property(forexsrs_install_type forexsrs TYPE)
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
