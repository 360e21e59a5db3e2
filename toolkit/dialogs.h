// SPDX-License-Identifier: MIT
#pragma once

// The message dialog and the error dialog of the default error report.
// Both are captioned with the application title and modal over every
// window of the program; the widget set shows them (owned by the active
// window, else the main window, else the application window, centred on
// the screen) and gives the focus back where it was when they close.

#include <string>
#include <string_view>

namespace toolkit {

// A CR, an LF, or a pair of two different ones (CR LF, LF CR) is one line
// break, written as LF; two equal ones in a row are two breaks.
std::string NormalizeLineBreaks(std::string_view text);

// Shows `text` (UTF-8) with no icon and one button, "&OK", the default;
// Esc and the close button close it too. Returns when it has been closed.
void ShowMessage(std::string_view text);

// Shows the error dialog for the message `message` (UTF-8) with the
// standard error icon and the buttons "&OK" (the default) and "Cancel"; Esc
// and the close button count as Cancel. True when the answer was OK.
bool ShowErrorDialog(std::string_view message);

// The error dialog's text for `message`, line breaks normalised.
std::string ErrorDialogText(std::string_view message);

}  // namespace toolkit
