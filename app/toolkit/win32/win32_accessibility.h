// SPDX-License-Identifier: MIT
#pragma once

// What a screen reader announces of a control beyond its own text: its
// name and description as annotations of the control's accessible object
// (Dynamic Annotation), kept by the system for as long as the window lives.

#include <windows.h>

#include <string>

namespace toolkit::win32 {

// An empty text takes the annotation away again. Does nothing where the
// system has no annotation service.
void AnnotateAccessibleName(HWND control, const std::wstring& name);
void AnnotateAccessibleDescription(HWND control, const std::wstring& description);

}  // namespace toolkit::win32
