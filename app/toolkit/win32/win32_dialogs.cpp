// SPDX-License-Identifier: MIT
#include "win32_dialogs.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "win32_functions.h"
#include "win32_text.h"

namespace toolkit::win32 {

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The program's other windows, disabled while a dialog is open; the owner
// the dialog disables and enables itself, so that it is active again when
// the dialog closes.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(this));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (HWND window : disabled_) {
      if (IsWindow(window) != FALSE) EnableWindow(window, TRUE);
    }
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK collect(HWND window, LPARAM self) {
    auto* disabling = reinterpret_cast<OtherWindowsDisabled*>(self);
    if (window != disabling->owner_ && IsWindowEnabled(window) != FALSE) disabling->disabled_.push_back(window);
    return TRUE;
  }

  HWND owner_;
  std::vector<HWND> disabled_;
};

void centreOnScreen(HWND dialog) {
  RECT box{};
  GetWindowRect(dialog, &box);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE) return;
  const RECT& screen = monitor.rcMonitor;
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  SetWindowPos(dialog, nullptr, screen.left + (screen.right - screen.left - width) / 2,
               screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Esc in a dialog without a Cancel button comes as IDCANCEL from no
// control, which some task dialog implementations ignore even when the
// dialog may be cancelled; the close command they all honour.
LRESULT CALLBACK escapeAsClose(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                               DWORD_PTR /*data*/) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, escapeAsClose, 1);
  return DefSubclassProc(dialog, message, wParam, lParam);
}

HRESULT CALLBACK taskDialogCallback(HWND dialog, UINT notification, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    LONG_PTR withoutCancel) {
  if (notification == TDN_CREATED) {
    centreOnScreen(dialog);
    if (withoutCancel != 0) SetWindowSubclass(dialog, escapeAsClose, 1, 0);
  }
  return S_OK;
}

// Every way of closing the task dialog other than its OK button ends with
// IDCANCEL: Esc and the close button count as Cancel in the error dialog,
// and in the message dialog, whose only button is OK, as OK.
bool runTaskDialog(TaskDialogIndirectFunction taskDialog, const DialogRequest& request, HWND owner) {
  const bool error = request.kind == DialogKind::Error;
  const std::wstring caption = widen(request.caption);
  const std::wstring text = widen(request.text);
  const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"&OK"}, {IDCANCEL, L"Cancel"}};

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner;
  config.hInstance = GetModuleHandleW(nullptr);
  config.dwFlags = error ? 0 : TDF_ALLOW_DIALOG_CANCELLATION;
  config.pszWindowTitle = caption.c_str();
  config.pszMainIcon = error ? TD_ERROR_ICON : nullptr;
  config.pszContent = text.c_str();
  config.cButtons = error ? 2 : 1;
  config.pButtons = buttons;
  config.nDefaultButton = IDOK;
  config.pfCallback = taskDialogCallback;
  config.lpCallbackData = error ? 0 : 1;

  int pressed = 0;
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return !error;
  return !error || pressed == IDOK;
}

bool runMessageBox(const DialogRequest& request, HWND owner) {
  const bool error = request.kind == DialogKind::Error;
  const std::wstring caption = widen(request.caption);
  const std::wstring text = widen(request.text);
  const UINT style = error ? MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1 : MB_OK;
  const int pressed = MessageBoxW(owner, text.c_str(), caption.c_str(), style | MB_SETFOREGROUND);
  return !error || pressed == IDOK;
}

}  // namespace

bool RunDialog(const DialogRequest& request, HWND owner) {
  // Looked up rather than imported: where the common controls of version 6
  // are missing, the program still starts and falls back to message boxes.
  static const auto taskDialog = LoadFunction<TaskDialogIndirectFunction>(L"comctl32.dll", "TaskDialogIndirect");
  const OtherWindowsDisabled disabled(owner);
  if (taskDialog != nullptr) return runTaskDialog(taskDialog, request, owner);
  return runMessageBox(request, owner);
}

}  // namespace toolkit::win32
