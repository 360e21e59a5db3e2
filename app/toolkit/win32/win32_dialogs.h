// SPDX-License-Identifier: MIT
#pragma once

// The message dialog and the error dialog as task dialogs, or as message
// boxes where the task dialog is missing.

#include <windows.h>

#include "toolkit/widget_set.h"

namespace toolkit::win32 {

// Shows the dialog owned by `owner`, centred on the screen, with every
// other window of the program disabled while it is open. True when closed
// with OK; the message dialog counts every way of closing it as OK.
bool RunDialog(const DialogRequest& request, HWND owner);

}  // namespace toolkit::win32
