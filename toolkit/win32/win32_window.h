// SPDX-License-Identifier: MIT
#pragma once

// A form's native window: an overlapping top-level window of the form's
// own window class, owned by the application window, placed so that its
// client area is at the stored position with the frame around it. One
// window procedure hands each message to a small function of its own.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/widget_set.h"
#include "win32_base_window.h"

namespace toolkit::win32 {

class Win32Control;
class WindowIcons;
class Win32WidgetSet;

class Win32Window : public NativeWindow, public BaseWindow<Win32Window> {
 public:
  Win32Window(WindowEvents& events, Win32WidgetSet& widgetSet);
  ~Win32Window() override;

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  std::string getCaption() const override;
  void putCaption(std::string_view caption) override;
  Rect clientArea() const override;
  void setClientArea(const Rect& area) override;
  void setTabStops(const std::vector<NativeControl*>& stops) override;
  void createHandle() override;
  bool handleCreated() const override { return handle() != nullptr; }
  void showInNormalState() override;
  bool shown() const override;
  void focusControl(NativeControl& control) override;

  Win32WidgetSet& widgetSet() const noexcept { return widgetSet_; }
  // The DPI the window was created at, or the one WM_DPICHANGED last gave.
  UINT dpi() const;
  // The message font at the window's DPI, made when first needed and made
  // anew when the DPI or the system's message font changed; every control
  // gets the new one before the old one goes.
  HFONT font();

  void addControl(Win32Control& control);
  void removeControl(const Win32Control& control);

  // Keys that the window handles before the control with the focus sees
  // them: Tab and Shift+Tab move through the tab order, Enter presses a
  // focused button. True when the key was handled.
  bool preTranslateKey(const MSG& message);

  // How the focus comes to the control that receives it next; set while
  // the window itself moves the focus, or while a mouse button goes down.
  FocusEntry nextFocusEntry() const noexcept { return nextFocusEntry_.value_or(FocusEntry::Keyboard); }
  void setNextFocusEntry(std::optional<FocusEntry> entry) noexcept { nextFocusEntry_ = entry; }

  // Gives the focus back to the control that had it, as a restore.
  void restoreFocus();
  // Remembers the control with the focus, before the window loses it.
  void rememberFocus();

 private:
  friend class BaseWindow<Win32Window>;
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The control behind a child window, from the child's own data; null
  // for any other window.
  Win32Control* controlOf(HWND child) const;

  LRESULT onCommand(WPARAM wParam, LPARAM lParam);
  LRESULT onClose();
  LRESULT onActivate(WPARAM wParam, LPARAM lParam);
  LRESULT onSetFocus();
  LRESULT onSettingChange(WPARAM wParam, LPARAM lParam);
  LRESULT onDpiChanged(WPARAM wParam, LPARAM lParam);
  LRESULT onSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT onColorStatic(WPARAM wParam, LPARAM lParam);

  void registerClass();
  void placeFrame();
  void moveFocus(bool backwards);
  // Focus rectangles and access-key underlines shown from now on.
  void showKeyboardCues();
  void focusAs(HWND control, FocusEntry entry);
  void applyFont();
  void remakeFont();

  WindowEvents& events_;
  Win32WidgetSet& widgetSet_;
  std::wstring className_;
  HFONT font_ = nullptr;
  UINT fontDpi_ = 0;
  UINT dpi_ = 0;
  std::wstring caption_;
  Rect area_;
  std::vector<Win32Control*> controls_;
  std::vector<Win32Control*> tabStops_;
  HWND lastFocus_ = nullptr;
  std::optional<FocusEntry> nextFocusEntry_;
  // Its own, at its DPI; they go after the window.
  std::unique_ptr<WindowIcons> icons_;
};

}  // namespace toolkit::win32
