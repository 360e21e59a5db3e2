// SPDX-License-Identifier: MIT
#pragma once

// The message dialog and the error dialog as task dialogs, or as message
// boxes where the task dialog cannot be shown.

#include <windows.h>
// windows.h first.
#include <commctrl.h>

#include "toolkit/widget_set.h"

namespace toolkit::win32 {

// Shows the dialog owned by `owner`, centred on the screen, with every
// other window of the program disabled while it is open. True when closed
// with OK; the message dialog counts every way of closing it as OK.
bool RunDialog(const DialogRequest& request, HWND owner);

// For tests: the function that shows task dialogs from now on, in place of
// the system's TaskDialogIndirect; null gives the system's again.
using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
void OverrideTaskDialog(TaskDialogFunction function) noexcept;

}  // namespace toolkit::win32
