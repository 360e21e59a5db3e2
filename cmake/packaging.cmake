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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kmw417)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)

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
  "Desktop currency converter\nOne window: as you type an amount, it shows that amount converted to US\ndollars at a fixed rate of 0.666, written in your regional number format.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libforexsrs${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# A shlibs file lets dpkg-shlibdeps of other packages depend on this one.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
  "ForExSRs exchange-rate library\nExchange-rate services with exact, locale-aware decimal text rules.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libforexsrs-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "ForExSRs exchange-rate library: development files\nHeaders, the library for linking, a CMake package (find_package(ForExSRs),\ntarget ForExSRs::forexsrs) and a pkg-config file (forexsrs).")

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
