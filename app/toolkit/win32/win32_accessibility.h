// SPDX-License-Identifier: MIT
#pragma once

// What a screen reader announces of a control: its role, and beyond its
// own text its name and description. The control answers the reader's
// request for its accessible object (WM_GETOBJECT, OBJID_CLIENT) with the
// system's standard object for its window, wrapped so that these are the
// wrapper's own; state, value, actions, location and navigation stay the
// system's. This works alike on every system, whether or not it honours
// annotations of the standard object or knows the roles of the standard
// window classes (Wine's standard object takes no annotations and calls a
// label or a button a client area).

#include <windows.h>

#include <string>

#include "toolkit/widget_set.h"

namespace toolkit::win32 {

// Gives `control`, a control of kind `kind`, the name and the description
// a screen reader reads; an empty text leaves the system's own (a label's
// or a button's text is its name). From the first call on, the control
// answers WM_GETOBJECT itself, until it is destroyed.
void ServeAccessibleObject(HWND control, ControlKind kind, const std::wstring& name, const std::wstring& description);

}  // namespace toolkit::win32
