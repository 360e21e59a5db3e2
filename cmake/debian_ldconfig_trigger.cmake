# SPDX-License-Identifier: MIT
# Run by CPack (CPACK_POST_BUILD_SCRIPTS) on the packages it made. CPack
# gives a package with a shared library in /usr/lib maintainer scripts that
# call ldconfig; Debian's library packages leave that to dpkg's ldconfig
# trigger instead, which the package declares in its triggers file. So the
# two scripts are taken out again, and the package is rebuilt with dpkg-deb
# from the same files, owned by root.

find_program(dpkg_deb dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  if(NOT name MATCHES "^libforexsrs[0-9]+_.*\\.deb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/ldconfig_trigger/${name}")
  file(REMOVE_RECURSE "${tree}")
  get_filename_component(parent "${tree}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  execute_process(COMMAND "${dpkg_deb}" -R "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS "${tree}/DEBIAN/triggers")
    message(FATAL_ERROR "${name} declares no triggers; its ldconfig calls stay")
  endif()
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  execute_process(COMMAND "${dpkg_deb}" --root-owner-group --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
