# SPDX-License-Identifier: MIT
# The toolkit's include layers, checked. The core (the files directly in
# toolkit/) stands in layers, top to bottom:
#   application  the application object, ShowMessage and the dialog scope
#   forms        the form and what a window class publishes
#   controls     the controls, the stored layouts, the root object
#   gate         the handler gate
#   bottom       widget_set.h and the two headers beside it, the seam to
#                the widget sets
# A file of the core includes files of its own layer or of those below it,
# and no other file in quotes (no widget set, no program, no library); below
# the application no file names the application object or its class. A
# widget set (toolkit/qt/, toolkit/win32/) includes its own files
# and, of the core, the bottom layer alone. A file of the core that is in no
# layer fails the check too, so that a new file is given its place here.
#
#   cmake -DTOOLKIT_DIR=<toolkit> -P toolkit_layers.cmake
#
# Prints every offence and fails when there is one.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED TOOLKIT_DIR)
  message(FATAL_ERROR "toolkit_layers: TOOLKIT_DIR is not set")
endif()

set(layers application forms controls gate bottom)
set(layer_application application.h application.cpp dialogs.h dialogs.cpp)
set(layer_forms form.h form.cpp published.h)
set(layer_controls controls.h controls.cpp stored_layout.h stored_layout.cpp tobject.h)
set(layer_gate handler_gate.h handler_gate.cpp)
set(layer_bottom widget_set.h cursor_blink_policy.h toolkit_errors.h)
set(widget_sets qt win32)

set(offences)
macro(offence text)
  list(APPEND offences "${text}")
endmacro()

# rank_of(<var> <file name>): the index of the file's layer, counted from the
# top; -1 for a file in no layer.
function(rank_of var name)
  set(rank -1)
  set(index 0)
  foreach(layer IN LISTS layers)
    if(name IN_LIST layer_${layer})
      set(rank ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${var} ${rank} PARENT_SCOPE)
endfunction()

# quoted_includes(<var> <path>): the names in the file's #include "..."
# lines.
function(quoted_includes var path)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
endfunction()

# names_application(<var> <path>): whether the file's code, without its
# comments and literals, names the application object or its class.
function(names_application var path)
  file(READ "${path}" code)
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)'" "''" code "${code}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" code "${code}")
  if(code MATCHES "(^|[^A-Za-z0-9_])T?Application([^A-Za-z0-9_]|$)")
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(TOOLKIT_DIR "${TOOLKIT_DIR}" ABSOLUTE)
list(FIND layers application application_rank)

file(GLOB core_files RELATIVE "${TOOLKIT_DIR}" "${TOOLKIT_DIR}/*.h" "${TOOLKIT_DIR}/*.cpp")
foreach(file IN LISTS core_files)
  rank_of(rank "${file}")
  if(rank EQUAL -1)
    offence("${file} is in no layer of the core: give it its place in ${CMAKE_CURRENT_LIST_FILE}")
    continue()
  endif()
  list(GET layers ${rank} layer)
  quoted_includes(included "${TOOLKIT_DIR}/${file}")
  foreach(name IN LISTS included)
    string(REGEX REPLACE "^toolkit/" "" core_name "${name}")
    rank_of(included_rank "${core_name}")
    if(included_rank EQUAL -1)
      offence("${file} (${layer}) includes \"${name}\", which is no file of the core")
    elseif(included_rank LESS rank)
      list(GET layers ${included_rank} included_layer)
      offence("${file} (${layer}) includes \"${name}\" of the layer above it (${included_layer})")
    endif()
  endforeach()
  if(rank GREATER application_rank)
    names_application(named "${TOOLKIT_DIR}/${file}")
    if(named)
      offence("${file} (${layer}) names the application object or its class, which stand above it")
    endif()
  endif()
endforeach()

foreach(set IN LISTS widget_sets)
  file(GLOB set_files RELATIVE "${TOOLKIT_DIR}/${set}" "${TOOLKIT_DIR}/${set}/*.h" "${TOOLKIT_DIR}/${set}/*.cpp")
  foreach(file IN LISTS set_files)
    quoted_includes(included "${TOOLKIT_DIR}/${set}/${file}")
    foreach(name IN LISTS included)
      if(name MATCHES "^toolkit/([^/]+)$" AND CMAKE_MATCH_1 IN_LIST layer_bottom)
        continue()
      endif()
      if(NOT name MATCHES "/" AND EXISTS "${TOOLKIT_DIR}/${set}/${name}")
        continue()
      endif()
      offence("${set}/${file} includes \"${name}\": a widget set includes its own files and the bottom layer alone")
    endforeach()
    names_application(named "${TOOLKIT_DIR}/${set}/${file}")
    if(named)
      offence("${set}/${file} names the application object or its class")
    endif()
  endforeach()
endforeach()

if(offences)
  list(LENGTH offences count)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "toolkit_layers: ${count} offence(s) against the toolkit's layers:\n  ${text}")
endif()
list(LENGTH core_files core_count)
message(STATUS "toolkit_layers: ${core_count} files of the core in their layers; the widget sets include the bottom layer alone")
