# SPDX-License-Identifier: MIT
# CPack: Debian packages on Linux, one per install component.
#   kmw417           the program and its desktop files (component Runtime)
#   libforexsrs1     the shared library, only in a shared build (Library)
#   libforexsrs-dev  headers, CMake package, pkg-config file (Development)
# Build them from a configured and built tree with:
#   cpack --config <build>/CPackConfig.cmake
# Windows builds make a ZIP and an installer instead (packaging_windows.cmake).

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
  return()
endif()

get_target_property(forexsrs_package_type forexsrs TYPE)
set(forexsrs_package_shared OFF)
if(NOT forexsrs_package_type STREQUAL "STATIC_LIBRARY")
  set(forexsrs_package_shared ON)
endif()

set(CPACK_PACKAGE_NAME kmw417)
set(CPACK_PACKAGE_VENDOR "The KMW417 developers")
set(CPACK_PACKAGE_CONTACT "The KMW417 developers <kmw417@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's synopsis is the first line of its component's description
# below. CPack puts CPACK_PACKAGE_DESCRIPTION_SUMMARY (by default the
# project's description) in front of every package's description unless it
# is CPack's own placeholder, so it is set to that.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
else()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
endif()
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kmw417)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships binaries stripped, as dh_strip leaves them: the staged files
# are stripped by debian_strip.cmake just before they are packed.
set(CPACK_STRIP_FILES OFF)
set(CPACK_KMW417_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian_strip.cmake")

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Run-time dependencies of the binaries come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kmw417)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
# Qt loads its platform plugin (xcb, wayland) at run time, so no linked
# library names the package that holds it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Desktop currency converter\nOne window: as you type an amount, it shows that amount converted to US\ndollars at a fixed rate of 0.666, written with the regional decimal symbol\nand no digit groups.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libforexsrs${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# A shlibs file lets dpkg-shlibdeps of other packages depend on this one.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The library's package runs ldconfig through dpkg's trigger, as Debian's
# own library packages do; debian_ldconfig_trigger.cmake takes out the
# maintainer scripts that CPack writes to call it directly.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/resources/debian/libforexsrs/triggers")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/debian_ldconfig_trigger.cmake")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
  "ForExSRs exchange-rate library\nExchange-rate services with exact, locale-aware decimal text rules: it\nreads decimal text into 80-bit extended values and writes doubles with 15\nsignificant digits, with the decimal and thousands separators of the user's\nlocale, and converts amounts into US dollars at a stored rate.\n\nThis package holds the shared library that programs built with it need.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libforexsrs-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "ForExSRs exchange-rate library: development files\nHeaders, the library for linking, a CMake package (find_package(ForExSRs),\ntarget ForExSRs::forexsrs) and a pkg-config file (forexsrs).")

# The changelogs' newest entries are this release.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/resources/debian/changelog)
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_text)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT changelog_text MATCHES "\n## \\[${version_pattern}\\] - [0-9]+-[0-9]+-[0-9]+\n")
  message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - <date>' for this release")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/debian/changelog debian_changelog_top LIMIT_COUNT 1)
if(NOT debian_changelog_top MATCHES "^kmw417 \\(${version_pattern}\\) ")
  message(FATAL_ERROR "resources/debian/changelog begins with '${debian_changelog_top}', not with the release ${PROJECT_VERSION}")
endif()

# Every package holds its copyright file and its changelog (compressed with
# gzip -9n) in /usr/share/doc/<package>, where Debian looks for them. Only
# the packages install them: they are left out of a plain cmake --install.
kmw417_gzip(${PROJECT_SOURCE_DIR}/resources/debian/changelog kmw417_debian_changelog kmw417_debian_changelog)
foreach(component IN ITEMS Runtime Library Development)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${kmw417_debian_changelog}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
    COMPONENT ${component}
    EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_COMPONENTS_ALL Development)
if(forexsrs_package_shared)
  list(APPEND CPACK_COMPONENTS_ALL Library)
  # The program's own library is found in the tree being packaged, and its
  # dependency comes from the shlibs file of libforexsrs1.
  get_target_property(forexsrs_package_libdir forexsrs LIBRARY_OUTPUT_DIRECTORY)
  if(NOT forexsrs_package_libdir)
    get_target_property(forexsrs_package_libdir forexsrs BINARY_DIR)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${forexsrs_package_libdir}")
endif()
if(TARGET kmw417)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
endif()

include(CPack)

if(forexsrs_package_shared)
  cpack_add_component(Library DISPLAY_NAME "ForExSRs library")
  cpack_add_component(Development DISPLAY_NAME "Development files" DEPENDS Library)
  if(TARGET kmw417)
    cpack_add_component(Runtime DISPLAY_NAME "KMW417 program" DEPENDS Library)
  endif()
else()
  cpack_add_component(Development DISPLAY_NAME "Development files")
  if(TARGET kmw417)
    cpack_add_component(Runtime DISPLAY_NAME "KMW417 program")
  endif()
endif()
