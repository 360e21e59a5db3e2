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

#include <optional>
#include <string>

namespace toolkit::win32 {

// Gives `control`, a child window of a standard class, the name and the
// description a screen reader reads; an empty text leaves the system's own
// (a label's or a button's text is its name). Its role follows from its
// class and style, as the system's standard object decides it on Windows.
// From the first call on, the control's window procedure answers
// WM_GETOBJECT with it through AccessibleObjectMessage, until the control
// is destroyed.
void ServeAccessibleObject(HWND control, const std::wstring& name, const std::wstring& description);

// Called by the window procedure of a control with each of its messages:
// the answer to a screen reader's request for the object served, and on
// WM_NCDESTROY the object disconnected and let go: a reader that still
// holds it hears CO_E_OBJNOTCONNECTED from every call. Nothing where the
// message goes on to the control's class.
std::optional<LRESULT> AccessibleObjectMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace toolkit::win32
