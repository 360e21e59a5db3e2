// SPDX-License-Identifier: MIT
#pragma once

// The message dialog and the error dialog as Qt message boxes.

#include "toolkit/widget_set.h"

class QWidget;

namespace toolkit::qt {

// Shows the dialog modal over every window of the program, owned by the
// active window, else by `mainWindow`, else by none, centred on the
// screen; afterwards the window that was active is active again and the
// control that had the focus has it back. True when closed with OK.
bool RunDialog(const DialogRequest& request, QWidget* mainWindow);

}  // namespace toolkit::qt
