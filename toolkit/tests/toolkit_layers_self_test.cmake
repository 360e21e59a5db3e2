# SPDX-License-Identifier: MIT
# The layer check catches what it is there to catch: on a copy of the
# toolkit it passes as the tree is, and fails, naming the file, for each
# fault put into the copy one at a time; a mention in a comment is no fault.
#
#   cmake -DTOOLKIT_DIR=<toolkit> -DWORK_DIR=<scratch folder> -P toolkit_layers_self_test.cmake
cmake_minimum_required(VERSION 3.25)

set(check "${CMAKE_CURRENT_LIST_DIR}/toolkit_layers.cmake")
set(copy "${WORK_DIR}/toolkit")

# expect(<name> <passes: TRUE|FALSE> <text the report names, or "">)
function(expect name passes names)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DTOOLKIT_DIR=${copy} -P "${check}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(passes AND NOT status EQUAL 0)
    message(SEND_ERROR "toolkit_layers_self_test: ${name}: the check failed:\n${err}")
  elseif(NOT passes AND status EQUAL 0)
    message(SEND_ERROR "toolkit_layers_self_test: ${name}: the check passed")
  elseif(NOT passes AND NOT err MATCHES "${names}")
    message(SEND_ERROR "toolkit_layers_self_test: ${name}: the report does not name ${names}:\n${err}")
  else()
    message(STATUS "toolkit_layers_self_test: ${name}: as expected")
  endif()
endfunction()

# with_line(<name> <file> <line> <passes> <names>): <line> appended to a
# fresh copy's <file>.
function(with_line name file line passes names)
  file(REMOVE_RECURSE "${copy}")
  file(COPY "${TOOLKIT_DIR}/" DESTINATION "${copy}")
  file(APPEND "${copy}/${file}" "${line}\n")
  expect("${name}" ${passes} "${names}")
endfunction()

file(REMOVE_RECURSE "${copy}")
file(COPY "${TOOLKIT_DIR}/" DESTINATION "${copy}")
expect("the tree as it is" TRUE "")

with_line("a control includes the form" controls.cpp "#include \"form.h\"" FALSE "controls.cpp .*\"form.h\"")
with_line("the gate includes a control" handler_gate.h "#include \"controls.h\"" FALSE "handler_gate.h .*\"controls.h\"")
with_line("a form reaches the global" form.cpp "extern TApplication* Application;" FALSE "form.cpp .*application object")
with_line("a control includes the library" controls.h "#include \"forexsrs/numtext.h\"" FALSE
          "controls.h .*no file of the core")
with_line("a widget set includes a control" qt/qt_controls.cpp "#include \"toolkit/controls.h\"" FALSE
          "qt/qt_controls.cpp .*bottom layer alone")
with_line("a comment names the application" controls.cpp "// TApplication hands the gate down." TRUE "")
file(REMOVE_RECURSE "${copy}")
file(COPY "${TOOLKIT_DIR}/" DESTINATION "${copy}")
file(WRITE "${copy}/helpers.h" "#pragma once\n")
expect("a file in no layer" FALSE "helpers.h is in no layer")

file(REMOVE_RECURSE "${WORK_DIR}")
