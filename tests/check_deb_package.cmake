# SPDX-License-Identifier: MIT
# Builds the Debian packages with CPack, checks the program's package (its
# files and declared run-time dependencies), unpacks it into a scratch root
# with dpkg-deb -x, runs the unpacked kmw417 --help without a display and
# then kmw417 under Xvfb until its main window shows.
#   cmake -DBUILD_DIR=... -DCONFIG=... -DWORK=... -DWITH_APP=ON|OFF -DCPACK=...
#         -DSHOW_WINDOW=.../show_window.sh -P check_deb_package.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

if(NOT WITH_APP)
  skip("the program kmw417 is not built (KMW417_BUILD_APP=OFF), so there is no package of it")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run("${CPACK}" -G DEB -C "${CONFIG}" --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}")

file(GLOB debs "${WORK}/kmw417_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kmw417_*.deb in ${WORK}, found: ${debs}")
endif()
set(deb "${debs}")

run_capture(depends dpkg-deb --field "${deb}" Depends)
# Linked libraries come from dpkg-shlibdeps; the platform plugin is named by
# hand because Qt loads it at run time.
foreach(package IN ITEMS libc6 libstdc\\+\\+6 libqt6widgets6 qt6-qpa-plugins)
  if(NOT depends MATCHES "(^|, )${package}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()

run_capture(contents dpkg-deb --contents "${deb}")
foreach(file IN ITEMS
    ./usr/bin/kmw417
    ./usr/share/applications/io.github.kmw417.kmw417.desktop
    ./usr/share/metainfo/io.github.kmw417.kmw417.metainfo.xml
    ./usr/share/icons/hicolor/256x256/apps/kmw417.png
    ./usr/share/icons/hicolor/16x16/apps/kmw417.png
    ./usr/share/man/man1/kmw417.1.gz
    ./usr/share/doc/kmw417/copyright
    ./usr/share/doc/kmw417/changelog.gz)
  string(FIND "${contents}" " ${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${file}")
  endif()
endforeach()
# Headers and the CMake package belong to libforexsrs-dev, not to the program.
if(contents MATCHES "/usr/include/|/cmake/ForExSRs/|\\.a\n")
  message(FATAL_ERROR "the program's package holds development files:\n${contents}")
endif()

set(root "${WORK}/root")
run(dpkg-deb -x "${deb}" "${root}")
# A shared library comes in its own package, which the program's package
# must name; it is unpacked into the same root, as dpkg would install it.
file(GLOB library_debs "${WORK}/libforexsrs[0-9]*_*.deb")
foreach(library_deb IN LISTS library_debs)
  get_filename_component(name "${library_deb}" NAME)
  string(REGEX REPLACE "_.*" "" name "${name}")
  if(NOT depends MATCHES "(^|, )${name} ")
    message(FATAL_ERROR "the program's package does not depend on ${name}: ${depends}")
  endif()
  run(dpkg-deb -x "${library_deb}" "${root}")
endforeach()
# The installed program answers --help on a terminal without a display.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          --unset=XDG_SESSION_TYPE "${root}/usr/bin/kmw417" --help
  RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE help_errors)
if(NOT status EQUAL 0 OR NOT help MATCHES "^Usage: kmw417 " OR NOT help_errors STREQUAL "")
  message(FATAL_ERROR "the packaged kmw417 --help without a display: status ${status}\n${help}${help_errors}")
endif()
message(STATUS "the packaged kmw417 --help: status 0, usage on standard output")
run(bash "${SHOW_WINDOW}" "${root}/usr/bin/kmw417" "KMW417, Units")
