// SPDX-License-Identifier: MIT
#pragma once

// What a screen reader announces of a control: its role, and beyond its
// own text its name and description. Where the system takes direct
// annotations (IAccPropServices), the control's standard object is
// annotated with the name and description, and the control's class answers
// the reader's request for its accessible object (WM_GETOBJECT) itself, as
// for any standard control. Where it refuses them (Wine), the control
// answers the request for OBJID_CLIENT with the system's standard object
// for its window, wrapped so that the name, the description and the role
// are the wrapper's own (Wine's standard object calls a label or a button
// a client area); state, value, actions, location and navigation stay the
// system's.

#include <windows.h>

#include <optional>
#include <string>

// oleacc.h's, declared here alone: the interface ids it defines are
// defined in one source file.
struct IAccPropServices;

namespace toolkit::win32 {

// Gives `control`, a child window of a standard class, the name and the
// description a screen reader reads; an empty text leaves the system's own
// (a label's or a button's text is its name). The first call, as the
// control is made, decides between annotation and our own object for the
// control's lifetime. Its role follows from its class and style, as the
// system's standard object decides it on Windows. Where our object serves
// it, the control's window procedure answers WM_GETOBJECT with it through
// AnswerAccessibleObjectRequest, until ReleaseAccessibleObject lets it go
// as the control is destroyed.
// A control that is a live region (`liveRegion`, the same on every call)
// is also annotated as a polite one where the system takes annotations
// (UI Automation's LiveSetting), so that a screen reader speaks its new
// text after AnnounceLiveRegionChange without the focus coming to it.
void ServeAccessibleObject(HWND control, const std::wstring& name, const std::wstring& description,
                           bool liveRegion = false);

// After the text of a live region changed: tells a screen reader that
// watches the program (EVENT_OBJECT_LIVEREGIONCHANGED), whichever object
// serves the control.
void AnnounceLiveRegionChange(HWND control) noexcept;

// The control's answer to a screen reader's WM_GETOBJECT: our object where
// it serves the control; nothing where the request goes on to the
// control's class, as for an annotated control.
std::optional<LRESULT> AnswerAccessibleObjectRequest(HWND control, WPARAM wParam, LPARAM lParam);

// As the control's window goes (WM_NCDESTROY): our object, if any, is
// disconnected and let go, and a reader that still holds it hears
// CO_E_OBJNOTCONNECTED from every call; the annotations, if any, are
// cleared.
void ReleaseAccessibleObject(HWND control) noexcept;

// For tests: the annotation service that controls are annotated through
// from now on, in place of the system's; null gives the system's again.
// The caller keeps it alive until the controls annotated through it are
// gone.
void OverrideAnnotationService(IAccPropServices* service) noexcept;

}  // namespace toolkit::win32
