// SPDX-License-Identifier: MIT
#include "win32_dialogs.h"

#include <optional>
#include <string>
#include <vector>

#include "win32_text.h"

namespace toolkit::win32 {

namespace {

TaskDialogFunction taskDialogOverride = nullptr;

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

// The message dialog's one button is OK, and every way of closing it means
// OK. Esc arrives as IDCANCEL from no control, the close button and Alt+F4
// as WM_CLOSE. Without a Cancel button some task dialogs ignore that
// IDCANCEL, and Windows' own turns WM_CLOSE into it, so neither may be
// passed on as the other: both click OK, which ends the dialog everywhere.
LRESULT CALLBACK closingAsOk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                             DWORD_PTR /*data*/) {
  if ((message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) || message == WM_CLOSE) {
    SendMessageW(dialog, TDM_CLICK_BUTTON, IDOK, 0);
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(dialog, closingAsOk, 1);
  return DefSubclassProc(dialog, message, wParam, lParam);
}

HRESULT CALLBACK taskDialogCallback(HWND dialog, UINT notification, WPARAM /*wParam*/, LPARAM /*lParam*/,
                                    LONG_PTR withoutCancel) {
  if (notification == TDN_CREATED) {
    centreOnScreen(dialog);
    if (withoutCancel != 0) SetWindowSubclass(dialog, closingAsOk, 1, 0);
  }
  return S_OK;
}

// Esc and the close button count as Cancel in the error dialog; the message
// dialog ends with OK whichever way it is closed. Nothing when the task
// dialog could not be shown.
std::optional<bool> runTaskDialog(TaskDialogFunction taskDialog, const DialogRequest& request, HWND owner) {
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
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return std::nullopt;
  return !error || pressed == IDOK;
}

// The task dialog's buttons, default and icon; Esc and the close button
// answer OK where OK is the only button, else Cancel.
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
  // Imported: every program's manifest asks for the common controls of
  // version 6, which every Windows since Vista has, and they have it.
  const TaskDialogFunction taskDialog = taskDialogOverride != nullptr ? taskDialogOverride : TaskDialogIndirect;
  const OtherWindowsDisabled disabled(owner);
  if (const std::optional<bool> ok = runTaskDialog(taskDialog, request, owner)) return *ok;
  // A task dialog that fails shows nothing: the same question, asked the
  // older way, still gets the user's answer.
  return runMessageBox(request, owner);
}

void OverrideTaskDialog(TaskDialogFunction function) noexcept { taskDialogOverride = function; }

}  // namespace toolkit::win32
