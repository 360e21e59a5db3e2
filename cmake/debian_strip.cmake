# SPDX-License-Identifier: MIT
# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of the packages,
# before they are packed: strips them as Debian's dh_strip does. Programs and
# shared libraries lose their symbols and the .comment and .note sections;
# static libraries only their debugging information and those sections, so
# they still link. Archives are rewritten deterministically (no time stamps,
# owners or modes of their members).

find_program(strip_command NAMES ${CPACK_KMW417_STRIP} strip REQUIRED)
set(unneeded --remove-section=.comment --remove-section=.note)

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  if(file MATCHES "\\.a$")
    set(how --strip-debug --enable-deterministic-archives ${unneeded})
  else()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")  # not an ELF file
      continue()
    endif()
    if(file MATCHES "\\.so(\\.[0-9]+)*$")
      set(how --strip-unneeded ${unneeded})
    else()
      set(how ${unneeded})
    endif()
  endif()
  execute_process(COMMAND "${strip_command}" ${how} "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${strip_command} ${how} ${file} failed (${rc})")
  endif()
endforeach()
