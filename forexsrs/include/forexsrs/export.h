// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Marks the library's public API. In a shared build only these names leave
/// the library; a static build (FOREXSRS_STATIC) needs no marks at all.
///
/// Two macros, set by the build rather than by a program, decide the marks:
/// `FOREXSRS_STATIC`, defined both when a static library is compiled and in
/// every program that includes its headers (CMake's target and the
/// pkg-config file of a static build define it), and `FOREXSRS_BUILDING`,
/// defined only while the library itself is compiled.
#if defined(FOREXSRS_STATIC)
/// Before each public name: the shared library's export (or, in a program,
/// import) mark, or nothing in a static build.
#define FOREXSRS_EXPORT
#elif defined(_WIN32)
#if defined(FOREXSRS_BUILDING)
#define FOREXSRS_EXPORT __declspec(dllexport)
#else
#define FOREXSRS_EXPORT __declspec(dllimport)
#endif
#else
#define FOREXSRS_EXPORT __attribute__((visibility("default")))
#endif
