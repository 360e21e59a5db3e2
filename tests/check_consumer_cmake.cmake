# Configures, builds and runs the consumer project against the installed
# CMake package, and checks that the package came from the scratch prefix,
# not from this build tree or the system.
#   cmake -DPREFIX=... -DWORK=... -DCONSUMER_DIR=... -DGENERATOR=...
#         -DCXX=... -DCONFIG=... -DEXPECT_STATIC=ON|OFF -DSANITIZE=... -P check_consumer_cmake.cmake

include(${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake)

file(REMOVE_RECURSE "${WORK}")
set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=${SANITIZE}")
endif()
if(NOT CONFIG)
  set(CONFIG Release)
endif()
run(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK}" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX}"
  "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
  "-DCMAKE_CXX_FLAGS=${flags}"
  "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
  "-DCONSUMER_EXPECT_STATIC=${EXPECT_STATIC}")

file(STRINGS "${WORK}/CMakeCache.txt" found REGEX "^ForExSRs_DIR:")
string(REGEX REPLACE "^[^=]*=" "" found "${found}")
file(REAL_PATH "${found}" found)
file(REAL_PATH "${PREFIX}" real_prefix)
string(FIND "${found}/" "${real_prefix}/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "find_package(ForExSRs) found ${found}, not the package under ${real_prefix}")
endif()

run(${CMAKE_COMMAND} --build "${WORK}" --config "${CONFIG}")
file(GLOB_RECURSE program "${WORK}/forexsrs_consumer" "${WORK}/forexsrs_consumer.exe")
list(GET program 0 program)
run_capture(output "${program}")
expect_conversion("${output}")
