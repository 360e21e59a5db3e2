# SPDX-License-Identifier: MIT
# Qt GUI tests on Qt's offscreen platform, for the toolkit's tests and the
# program's.

# Qt wants a runtime folder; without XDG_RUNTIME_DIR it makes one under /tmp
# and leaves it there. Each test gets its own in the build tree, which Qt
# makes when it first needs it.
function(kmw417_offscreen_test name)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}-runtime" ${ARGN})
endfunction()

# kmw417_gui_test(<name> <sources>...): one Qt Test program, registered
# with CTest.
function(kmw417_gui_test name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE kmw417_toolkit_test_support Qt6::Test ForExSRs::test_support)
  kmw417_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  kmw417_offscreen_test(${name} TIMEOUT 120 LABELS gui)
endfunction()
