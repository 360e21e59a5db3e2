# SPDX-License-Identifier: MIT
# CPack for Windows: a ZIP and an NSIS installer (Debian's nsis package
# provides makensis), both holding kmw417.exe and the README. Build them
# from a configured and built Windows tree with:
#   cpack --config <build>/CPackConfig.cmake
# The installer's script is cmake/nsis/NSIS.template.in: a 64-bit installer
# with a Start-menu shortcut, an uninstaller and an entry under the
# installed programs.

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . COMPONENT Runtime)

set(CPACK_PACKAGE_NAME kmw417)
set(CPACK_PACKAGE_VENDOR "The KMW417 developers")
set(CPACK_PACKAGE_CONTACT "The KMW417 developers <kmw417@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kmw417)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY KMW417)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP NSIS)
# Only the program's own files: the library's headers and CMake package
# are for developers and stay out of the user's packages.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KMW417;Runtime;/")

# The shortcut's name and the program it starts (in CPACK_NSIS_EXECUTABLES_DIRECTORY, bin).
set(CPACK_PACKAGE_EXECUTABLES kmw417 KMW417)
set(CPACK_NSIS_PACKAGE_NAME KMW417)
set(CPACK_NSIS_DISPLAY_NAME KMW417)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\kmw417.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/kmw417.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/kmw417.ico")
# The project's NSIS.template.in replaces CPack's own.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")

include(CPack)
