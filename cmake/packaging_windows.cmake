# SPDX-License-Identifier: MIT
# CPack for Windows: a ZIP and an NSIS installer (Debian's nsis package
# provides makensis), both holding kmw417.exe stripped of its debug
# information, the licence as LICENSE.txt and a short README.txt for users.
# Build them from a configured and built Windows tree with:
#   cpack --config <build>/CPackConfig.cmake
# A 64-bit tree makes kmw417-<version>-win64.zip and .exe, a 32-bit tree
# kmw417-<version>-win32.zip and .exe. The installer's script is
# cmake/nsis/NSIS.template.in: a per-user installation without
# administrator rights, a licence page, a Start-menu shortcut to the
# program, an uninstaller and an entry under the installed programs, which
# is where Windows removes it from.

# The two texts with CR LF line ends, as Windows' own tools write them:
# Notepad before Windows 10 1809 shows a text with LF alone as one line.
# Written again when the source changes, and only then.
function(kmw417_crlf_text source destination)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${destination}.new" "${text}")
  file(COPY_FILE "${destination}.new" "${destination}" ONLY_IF_DIFFERENT)
  file(REMOVE "${destination}.new")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()
set(kmw417_windows_texts "${CMAKE_BINARY_DIR}/windows_texts")
file(MAKE_DIRECTORY "${kmw417_windows_texts}")
kmw417_crlf_text(${PROJECT_SOURCE_DIR}/LICENSE ${kmw417_windows_texts}/LICENSE.txt)
kmw417_crlf_text(${PROJECT_SOURCE_DIR}/resources/windows/README.txt ${kmw417_windows_texts}/README.txt)
install(FILES ${kmw417_windows_texts}/LICENSE.txt ${kmw417_windows_texts}/README.txt DESTINATION . COMPONENT Runtime)

# The debug information stays in the build tree, in kmw417.debug beside
# kmw417.exe; the packaged program is stripped and names that file (with
# its checksum) in a .gnu_debuglink section, where GDB looks for it: beside
# the program, or in its .debug folder.
if(TARGET kmw417 AND CMAKE_OBJCOPY)
  get_target_property(kmw417_program_dir kmw417 BINARY_DIR)
  set(kmw417_debug_file "${kmw417_program_dir}/kmw417.debug")
  add_custom_command(OUTPUT "${kmw417_debug_file}"
    COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:kmw417>" "${kmw417_debug_file}"
    DEPENDS kmw417
    COMMENT "Keeping the debug information of kmw417.exe in kmw417.debug"
    VERBATIM)
  add_custom_target(kmw417_debug_file ALL DEPENDS "${kmw417_debug_file}")
  install(CODE "
    set(kmw417_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kmw417.exe\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all \"\${kmw417_installed}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --add-gnu-debuglink=${kmw417_debug_file} \"\${kmw417_installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT Runtime)
endif()

set(CPACK_PACKAGE_NAME kmw417)
set(CPACK_PACKAGE_VENDOR "The KMW417 authors")
set(CPACK_PACKAGE_CONTACT "The KMW417 developers <kmw417@example.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kmw417)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY KMW417)
# The licence page shows the same text as LICENSE.txt.
set(CPACK_RESOURCE_FILE_LICENSE "${kmw417_windows_texts}/LICENSE.txt")
set(CPACK_GENERATOR ZIP NSIS)
# The same version in the installer's own version resource, in the
# four-number form Windows shows.
set(CPACK_KMW417_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
# The installer is built for the program's processor: a 64-bit installer
# writes where 64-bit programs look, and a 32-bit one runs on every Windows.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_KMW417_NSIS_TARGET amd64-unicode)
else()
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_KMW417_NSIS_TARGET x86-unicode)
endif()
# Only the program's own files: the library's headers and CMake package
# are for developers and stay out of the user's packages.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KMW417;Runtime;/")

# The shortcut's name and the program it starts (in CPACK_NSIS_EXECUTABLES_DIRECTORY, bin).
set(CPACK_PACKAGE_EXECUTABLES kmw417 KMW417)
set(CPACK_NSIS_PACKAGE_NAME KMW417)
set(CPACK_NSIS_DISPLAY_NAME KMW417)
# The user's own programs folder, as for programs installed without
# administrator rights.
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\kmw417.exe")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/kmw417.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/kmw417.ico")
# The project's NSIS.template.in replaces CPack's own.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")

include(CPack)
