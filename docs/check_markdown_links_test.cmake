# SPDX-License-Identifier: MIT
# The link check on a small tree of its own: it must name each kind of broken
# link, and only those, and pass the same tree once they are mended. Links in
# code and in excluded folders are text to it.
#
#   cmake -DCHECKER=<check_markdown_links.cmake> -DWORK=<scratch folder> -P check_markdown_links_test.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/docs/images" "${WORK}/src" "${WORK}/build")
file(TOUCH "${WORK}/docs/images/window.png" "${WORK}/src/main.cpp" "${WORK}/LICENSE")

# fail(<message>): removes the scratch tree, then stops the test.
macro(fail message)
  file(REMOVE_RECURSE "${WORK}")
  message(FATAL_ERROR "${message}")
endmacro()

# check(<expected result> <out-var>): runs the checker on the tree.
function(check expected out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DEXCLUDE=build -P ${CHECKER}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(text "${stdout}${stderr}")
  message("${text}")
  if(expected STREQUAL "pass" AND NOT rc EQUAL 0)
    fail("the check failed on a tree whose links all work")
  endif()
  if(expected STREQUAL "fail" AND rc EQUAL 0)
    fail("the check passed a tree with broken links")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(good_readme [=[
# Project

![The window](docs/images/window.png)
[![The window, linked](docs/images/window.png)](docs/guide.md)

## Contents

- [Using it](docs/guide.md#using-it-with-cmake)
- [The second one](docs/guide.md#notes-1)
- [Licence](LICENSE "the licence"), [sources](src/), [entry](src/main.cpp#L1)
- [Up here](#contents), [web](https://example.invalid/missing.md), [mail](mailto:someone@example.invalid)
- [Referenced][guide]

Code is text: `[not a link](missing-in-code-span.md)`.

```markdown
[not a link](missing-in-fence.md)
## A heading in a fence is no heading
```

[guide]: docs/guide.md
]=])
set(good_guide [=[
# Guide

## Using it with `CMake`

## Notes

## Notes

Back to the [top](../README.md#project).
]=])
file(WRITE "${WORK}/README.md" "${good_readme}")
file(WRITE "${WORK}/docs/guide.md" "${good_guide}")
file(WRITE "${WORK}/build/generated.md" "[excluded](nowhere.md)\n")

check(pass out)

# One of each fault, each on a line of its own.
file(APPEND "${WORK}/README.md" [=[
- [Gone](docs/gone.md)
- [Wrong heading](docs/guide.md#a-fence-is-no-heading)
- [Same file, wrong heading](#no-such-heading)
- ![Missing picture](docs/images/missing.png)
- [Reference to nothing][nothing]

[nothing]: docs/nothing.md
]=])
check(fail out)
foreach(expected IN ITEMS
    "README.md:22: docs/gone.md: no such file"
    "README.md:23: docs/guide.md#a-fence-is-no-heading: no heading"
    "README.md:24: #no-such-heading: no heading"
    "README.md:25: docs/images/missing.png: no such file"
    "README.md:28: docs/nothing.md: no such file")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    fail("the check did not report: ${expected}")
  endif()
endforeach()
if(NOT out MATCHES "5 broken link")
  fail("the check reported other links than the five broken ones")
endif()

file(REMOVE_RECURSE "${WORK}")
