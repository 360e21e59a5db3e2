# SPDX-License-Identifier: MIT
# Validates the installed desktop entry and AppStream metadata as a software
# centre would read them.
#   cmake -DPREFIX=... -DDATADIR=... -DWITH_APP=ON|OFF -P check_desktop_files.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

if(NOT WITH_APP)
  skip("the program kmw417 is not built (KMW417_BUILD_APP=OFF), so its desktop files are not installed")
endif()

set(desktop "${PREFIX}/${DATADIR}/applications/kmw417.desktop")
set(metainfo "${PREFIX}/${DATADIR}/metainfo/io.github.kmw417.KMW417.metainfo.xml")
run(desktop-file-validate "${desktop}")
run(appstreamcli validate --no-net "${metainfo}")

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
file(READ "${metainfo}" xml)
if(NOT xml MATCHES "<launchable type=\"desktop-id\">kmw417.desktop</launchable>")
  message(FATAL_ERROR "the metainfo does not launch kmw417.desktop")
endif()
message(STATUS "desktop entry and metainfo valid")
