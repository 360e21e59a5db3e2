// SPDX-License-Identifier: MIT
#pragma once

// The Win32 widget set: the invisible application window that owns the
// main window and the program's one taskbar entry, the main icon, the
// event loop, the settings-change notification and the two dialogs.

#include <windows.h>

#include <memory>

#include "toolkit/widget_set.h"

namespace toolkit::win32 {

class CaretBlink;
class Win32Window;

class Win32WidgetSet : public WidgetSet {
 public:
  Win32WidgetSet();
  ~Win32WidgetSet() override;

  Win32WidgetSet(const Win32WidgetSet&) = delete;
  Win32WidgetSet& operator=(const Win32WidgetSet&) = delete;

  void initialize(std::string_view title) override;
  std::string executablePath() const override;
  std::unique_ptr<NativeWindow> createWindow(TForm& form) override;
  std::unique_ptr<NativeControl> createControl(ControlKind kind, TControl& control, NativeWindow& parent) override;
  void setMainWindow(NativeWindow* window) override;
  void activate(NativeWindow& window) override;
  void runLoop() override;
  void quitLoop() override;
  void deliverWaiting() override;
  bool showDialog(const DialogRequest& request) override;
  void releaseMouseCapture() override;
  void setCursorBlinkTimeout(std::chrono::milliseconds timeout) override;

  HWND applicationWindow() const noexcept { return applicationWindow_; }
  // The main window; null when there is none.
  const Win32Window* mainWindow() const noexcept { return mainWindow_; }
  HICON bigIcon() const noexcept { return bigIcon_; }
  HICON smallIcon() const noexcept { return smallIcon_; }
  // Null before initialize().
  CaretBlink* caretBlink() const noexcept { return caretBlink_.get(); }
  // The application window's taskbar entry appears with the main window.
  void showApplicationWindow();

  // Takes one message from the queue and delivers it; false when none was
  // waiting.
  bool deliverOne();

 private:
  static LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onApplicationMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void loadIcons();

  HWND applicationWindow_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  Win32Window* mainWindow_ = nullptr;
  std::unique_ptr<CaretBlink> caretBlink_;
  bool quit_ = false;
  bool comInitialized_ = false;
};

// The native handles behind the toolkit's windows and controls.
HWND HandleOf(const NativeWindow& window);
HWND HandleOf(const NativeControl& control);

}  // namespace toolkit::win32
