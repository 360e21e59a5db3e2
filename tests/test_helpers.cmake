# SPDX-License-Identifier: MIT
# Small helpers for the CMake scripts that check the installed tree and the
# packages.

# run(<command> <args>...): runs a command, echoing it, and stops the script
# with its output when it fails.
function(run)
  list(JOIN ARGN " " shown)
  message(STATUS "$ ${shown}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
endfunction()

# run_capture(<out-var> <command> <args>...): like run(), and keeps the
# standard output in <out-var> as well as showing it.
function(run_capture out)
  list(JOIN ARGN " " shown)
  message(STATUS "$ ${shown}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text)
  message("${text}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# png_size(<file> <width-var> <height-var>): the size in a PNG's header.
function(png_size file w h)
  file(READ "${file}" head LIMIT 24 HEX)
  if(NOT head MATCHES "^89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is no PNG")
  endif()
  string(SUBSTRING "${head}" 32 8 wh)
  string(SUBSTRING "${head}" 40 8 hh)
  math(EXPR wd "0x${wh}")
  math(EXPR hd "0x${hh}")
  set(${w} ${wd} PARENT_SCOPE)
  set(${h} ${hd} PARENT_SCOPE)
endfunction()

# skip(<reason>): ends a test as skipped; CTest recognises the line through
# the test's SKIP_REGULAR_EXPRESSION.
macro(skip reason)
  message("SKIPPED: ${reason}")
  return()
endmacro()

# expect_conversion(<output>): the consumer program's line for 100 at 0.666.
function(expect_conversion output)
  if(NOT output MATCHES "sCalcUSD\\(\"100\"\\) at 0\\.666 = 150\\.15015015015\n")
    message(FATAL_ERROR "the consumer printed no conversion of 100 to 150.15015015015:\n${output}")
  endif()
endfunction()

# expect_version(<output> <version>): the consumer program's line with the
# release that the library's version.h gives, as text and as numbers.
function(expect_version output version)
  string(REPLACE "." "\\." pattern "${version}")
  if(NOT output MATCHES "ForExSRs ${pattern} \\(${pattern}\\)\n")
    message(FATAL_ERROR "the consumer printed no ForExSRs ${version} from version.h:\n${output}")
  endif()
endfunction()
