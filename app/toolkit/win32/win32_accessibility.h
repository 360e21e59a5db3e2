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
// WM_GETOBJECT with it through AnswerAccessibleObjectRequest, until
// ReleaseAccessibleObject lets it go as the control is destroyed.
void ServeAccessibleObject(HWND control, const std::wstring& name, const std::wstring& description);

// The control's answer to a screen reader's WM_GETOBJECT: the object
// served; nothing where the request goes on to the control's class.
std::optional<LRESULT> AnswerAccessibleObjectRequest(HWND control, WPARAM wParam, LPARAM lParam);

// Lets go of the object served for `control`, if any, as its window goes:
// the object is disconnected, and a reader that still holds it hears
// CO_E_OBJNOTCONNECTED from every call.
void ReleaseAccessibleObject(HWND control) noexcept;

}  // namespace toolkit::win32
