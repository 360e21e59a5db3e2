// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// The library's release, known when a program is compiled.
///
/// The one place the release is written: both CMakeLists.txt read it from
/// here, and the CMake package (find_package(ForExSRs 1.0)), the pkg-config
/// file, the program's --version and the packages all show this number. It
/// is not the version text that sVerForExSRs() returns ("16 May 16"), which
/// is part of the library's interface and stays as it is from release to
/// release.
///
/// A release changes the three numbers and the string together.

/// The major number: a new one breaks the interface (and is the shared
/// library's SONAME).
#define FOREXSRS_VERSION_MAJOR 1
/// The minor number: grows with additions that keep the interface.
#define FOREXSRS_VERSION_MINOR 1
/// The patch number: grows with fixes alone.
#define FOREXSRS_VERSION_PATCH 0
/// "MAJOR.MINOR.PATCH".
#define FOREXSRS_VERSION_STRING "1.1.0"
/// One number that grows with every release, for comparisons in `#if`:
/// MAJOR * 10000 + MINOR * 100 + PATCH.
#define FOREXSRS_VERSION (FOREXSRS_VERSION_MAJOR * 10000 + FOREXSRS_VERSION_MINOR * 100 + FOREXSRS_VERSION_PATCH)
