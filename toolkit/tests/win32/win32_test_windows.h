// SPDX-License-Identifier: MIT
#pragma once

// What the in-process Win32 tests do with windows, whichever program's
// windows they are: read a dialog as a user sees it, find the dialog that is
// open, press keys as the keyboard does, and deliver messages meanwhile.

#include <windows.h>

#include <string>
#include <vector>

namespace win32_test {

std::wstring className(HWND window);

// The text without the CRs of its CR LF line ends.
std::string withoutCr(const std::string& text);

// A dialog's visible children of the kinds a user reads and presses.
struct ChildWindows {
  std::vector<HWND> statics;
  std::vector<HWND> buttons;
};

ChildWindows visibleChildren(HWND dialog);

// What a dialog shows, as the controls it is made of hold it.
struct DialogContents {
  std::string caption;
  // The static texts', LF between them.
  std::string text;
  HICON icon = nullptr;
  std::vector<std::string> buttons;
  std::string defaultButton;
  HWND owner = nullptr;
};

DialogContents readDialog(HWND dialog);

// The first visible dialog (class #32770) among this thread's top-level
// windows, or null.
HWND openDialog();

// A virtual key going down or up, through SendInput.
void sendKey(WORD key, bool up);
// Down and up.
void tap(WORD key);

// Takes the thread's waiting messages from its queue and dispatches them.
void dispatchWaiting();

// Runs `deliver` over and over for the given time, a millisecond between.
void pump(DWORD milliseconds, void (*deliver)() = dispatchWaiting);

// Brings the window to the foreground and delivers messages until it is the
// active window, for a second at the most.
void activate(HWND window, void (*deliver)() = dispatchWaiting);

}  // namespace win32_test
