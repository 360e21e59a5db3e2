// SPDX-License-Identifier: MIT

#include "win32_test_windows.h"

#include "toolkit/win32/win32_text.h"

namespace win32_test {

namespace {

using toolkit::win32::narrow;
using toolkit::win32::windowText;

// Sorts visible children by their exact window class and ignores the others. It returns TRUE
// throughout, as FALSE would end the enumeration and lose the remaining children.
BOOL CALLBACK collectChild(HWND window, LPARAM children) {
  auto* found = reinterpret_cast<ChildWindows*>(children);
  if (IsWindowVisible(window) == FALSE) return TRUE;
  const std::wstring kind = className(window);
  if (kind == L"Static") found->statics.push_back(window);
  if (kind == L"Button") found->buttons.push_back(window);
  return TRUE;
}

// Matches the window class of the system's dialog boxes. Returning FALSE stops the enumeration at
// the first visible one, so a later match can't overwrite it.
BOOL CALLBACK findDialog(HWND window, LPARAM found) {
  if (className(window) != L"#32770" || IsWindowVisible(window) == FALSE) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

std::wstring className(HWND window) {
  // Holds 63 characters and the terminator, so a longer name is cut; zeroed, so a failed call
  // yields an empty string.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::string withoutCr(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c != '\r') result += c;
  }
  return result;
}

ChildWindows visibleChildren(HWND dialog) {
  ChildWindows children;
  EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

DialogContents readDialog(HWND dialog) {
  DialogContents contents;
  contents.caption = narrow(windowText(dialog));
  const ChildWindows children = visibleChildren(dialog);
  for (HWND item : children.statics) {
    // An icon control is a Static too; the style's type bits tell it from text, and it must not
    // add to the text.
    if ((GetWindowLongPtrW(item, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(item, STM_GETICON, 0, 0));
      if (icon != nullptr) contents.icon = icon;
      continue;
    }
    const std::string text = withoutCr(narrow(windowText(item)));
    if (text.empty()) continue;
    // Separates several text controls: "a" and "b" read as "a\nb", with no newline at either end.
    if (!contents.text.empty()) contents.text += '\n';
    contents.text += text;
  }
  for (HWND button : children.buttons) {
    const std::string caption = narrow(windowText(button));
    contents.buttons.push_back(caption);
    if ((SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) contents.defaultButton = caption;
  }
  contents.owner = GetWindow(dialog, GW_OWNER);
  return contents;
}

// Looks only at the calling thread's windows; null when no dialog is visible.
HWND openDialog() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
  return dialog;
}

// The input names no window: the system sends it to whichever has the keyboard focus, so activate
// the target first.
void sendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

void tap(WORD key) {
  sendKey(key, false);
  sendKey(key, true);
}

void dispatchWaiting() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void pump(DWORD milliseconds, void (*deliver)()) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  // Delivers at least once, even for 0 milliseconds.
  do {
    deliver();
    Sleep(1);
  } while (GetTickCount64() < until);
}

void activate(HWND window, void (*deliver)()) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  // Gives up silently after 100 rounds of at least 10 ms, about a second.
  for (int i = 0; i < 100 && GetActiveWindow() != window; ++i) pump(10, deliver);
}

}  // namespace win32_test
