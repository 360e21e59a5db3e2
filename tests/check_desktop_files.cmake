# SPDX-License-Identifier: MIT
# Validates the installed desktop entry and AppStream metadata as a software
# centre would read them.
#   cmake -DPREFIX=... -DDATADIR=... -DWITH_APP=ON|OFF -DVERSION=... -P check_desktop_files.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

if(NOT WITH_APP)
  skip("the program kmw417 is not built (KMW417_BUILD_APP=OFF), so its desktop files are not installed")
endif()

set(desktop "${PREFIX}/${DATADIR}/applications/io.github.kmw417.kmw417.desktop")
set(metainfo "${PREFIX}/${DATADIR}/metainfo/io.github.kmw417.kmw417.metainfo.xml")
run(desktop-file-validate "${desktop}")
# Pedantic, and clean of every kind of note: appstreamcli passes a file with
# warnings, infos and pedantic notes, so its output is read.
run_capture(report appstreamcli validate --pedantic --no-net "${metainfo}")
if(report MATCHES "(^|\n)[EWIP]: ")
  message(FATAL_ERROR "appstreamcli validate --pedantic has notes on the metainfo:\n${report}")
endif()
# A software centre names the release from this.
file(READ "${metainfo}" xml)
if(NOT xml MATCHES "<release version=\"${VERSION}\" date=\"[0-9-]+\">[ \n]*<description>")
  message(FATAL_ERROR "the metainfo has no described release ${VERSION}:\n${xml}")
endif()
if(NOT xml MATCHES "<project_license>MIT</project_license>")
  message(FATAL_ERROR "the metainfo does not say that the project is under the MIT licence")
endif()

# Searches in a launcher go by these words.
file(READ "${desktop}" entry)
if(NOT entry MATCHES "(^|\n)Keywords=([^\n]*)")
  message(FATAL_ERROR "the desktop entry has no Keywords")
endif()
set(keywords "${CMAKE_MATCH_2}")
foreach(word IN ITEMS currency converter)
  if(NOT ";${keywords}" MATCHES ";${word};")
    message(FATAL_ERROR "the desktop entry's Keywords lack '${word}': ${keywords}")
  endif()
endforeach()
# The metainfo launches the desktop entry by its file name.
if(NOT xml MATCHES "<launchable type=\"desktop-id\">io.github.kmw417.kmw417.desktop</launchable>")
  message(FATAL_ERROR "the metainfo does not launch io.github.kmw417.kmw417.desktop")
endif()
message(STATUS "desktop entry and metainfo valid")
