// SPDX-License-Identifier: MIT
#pragma once

// Marks the library's public API. In a shared build only these names leave
// the library; a static build (FOREXSRS_STATIC) needs no marks at all.
#if defined(FOREXSRS_STATIC)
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
