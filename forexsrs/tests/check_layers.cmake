# SPDX-License-Identifier: MIT
# The include direction between the layer folders of the library's src/:
# every source lies in a layer folder, and includes from its own folder,
# from the folders below it and from the public headers (forexsrs/...) only,
# always naming the folder ("arithmetic/wide_arithmetic.h", never a bare or
# relative name that would hide where it points).
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# With EXPECT_FAULTS=<file>, the faults found must be exactly the lines of
# that file, each "<file>: <include>: <fault>": how the check is checked.

cmake_minimum_required(VERSION 3.25)

# What each layer may include besides itself. The reading and the writing
# stand side by side; the arithmetic and the regional settings include no
# other layer.
set(layers services reading writing arithmetic settings)
set(below_services reading writing arithmetic settings)
set(below_reading arithmetic)
set(below_writing arithmetic)
set(below_arithmetic "")
set(below_settings "")

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(faults "")
set(include_count 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+/" folder "${source}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  if(NOT folder IN_LIST layers)
    list(APPEND faults "${source}: -: lies in no layer folder")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND faults "${source}: ${line}: unreadable include")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    math(EXPR include_count "${include_count} + 1")
    string(REGEX MATCH "^[^/]+/" target "${included}")
    string(REGEX REPLACE "/$" "" target "${target}")
    if(target STREQUAL "forexsrs" OR target STREQUAL folder)
      continue()
    endif()
    if(target IN_LIST layers)
      if(NOT target IN_LIST below_${folder})
        list(APPEND faults "${source}: ${included}: ${folder} may not include ${target}")
      endif()
    elseif(quoted STREQUAL "\"")
      # A quoted include is one of the library's own; angle brackets are the
      # system's and the standard library's.
      list(APPEND faults "${source}: ${included}: names no layer folder")
    endif()
  endforeach()
endforeach()

list(LENGTH sources source_count)
if(source_count EQUAL 0)
  list(APPEND faults "${SOURCE_DIR}: -: holds no sources")
endif()

if(DEFINED EXPECT_FAULTS)
  file(STRINGS "${EXPECT_FAULTS}" expected REGEX "^[^#]")
  list(SORT expected)
  list(SORT faults)
  if(NOT faults STREQUAL expected)
    list(JOIN expected "\n  " expected_text)
    list(JOIN faults "\n  " found_text)
    message(FATAL_ERROR "the layer check should find\n  ${expected_text}\nit found\n  ${found_text}")
  endif()
  list(LENGTH faults fault_count)
  message(STATUS "the layer check finds the ${fault_count} faults planted in ${SOURCE_DIR}")
  return()
endif()

if(faults)
  list(JOIN faults "\n  " found_text)
  message(FATAL_ERROR "includes against the direction of the layers in ${SOURCE_DIR}:\n  ${found_text}")
endif()
message(STATUS "${source_count} sources in ${SOURCE_DIR}, ${include_count} includes, all in the layers' direction")
