// SPDX-License-Identifier: MIT
#pragma once

// The Win32 widget set: the invisible application window that owns the
// main window and the program's one taskbar entry, the main icon, the
// event loop, the settings-change notification and the two dialogs.

#include <windows.h>

#include <memory>
#include <vector>

#include "toolkit/widget_set.h"
#include "win32_base_window.h"

namespace toolkit::win32 {

class CursorBlink;
class WindowIcons;
class Win32Window;

// The widget set is the application window's object too.
class Win32WidgetSet : public WidgetSet, public BaseWindow<Win32WidgetSet> {
 public:
  Win32WidgetSet();
  ~Win32WidgetSet() override;

  Win32WidgetSet(const Win32WidgetSet&) = delete;
  Win32WidgetSet& operator=(const Win32WidgetSet&) = delete;

  void initialize(std::string_view title, ProgramEvents& events) override;
  void reportFailedStart(std::string_view title, std::string_view message) noexcept override;
  std::string executablePath() const override;
  std::unique_ptr<NativeWindow> createWindow(WindowEvents& events) override;
  std::unique_ptr<NativeControl> createControl(ControlKind kind, ControlEvents& events, NativeWindow& parent) override;
  void setMainWindow(NativeWindow* window) override;
  void activate(NativeWindow& window) override;
  void runLoop() override;
  void quitLoop() override;
  void deliverWaiting() override;
  bool showDialog(const DialogRequest& request) override;
  void releaseMouseCapture() override;
  void setCursorBlinkTimeout(std::chrono::milliseconds timeout) override;

  HWND applicationWindow() const noexcept { return handle(); }
  // The main window; null when there is none.
  const Win32Window* mainWindow() const noexcept { return mainWindow_; }
  // The window classes' icons, the system's own at the system DPI; each
  // window gives itself its own at its DPI (WindowIcons).
  HICON bigIcon() const noexcept { return bigIcon_; }
  HICON smallIcon() const noexcept { return smallIcon_; }
  // Null before initialize().
  CursorBlink* cursorBlink() const noexcept { return cursorBlink_.get(); }
  // One of the program's windows heard that system settings changed. A
  // broadcast reaches several of them: one notification waits at a time,
  // and the program hears of it once.
  void settingsChanged() noexcept;
  // The program minimised through its taskbar entry: its windows hidden,
  // the application window minimised. Restoring shows them again as they
  // were and activates the main window, or the dialog open over it.
  void minimize();
  void restore();
  // The application window's taskbar entry appears with the main window,
  // or with a dialog opened before the main window exists.
  void showApplicationWindow();

  // Takes one message from the queue and delivers it; false when none was
  // waiting.
  bool deliverOne();

 private:
  friend class BaseWindow<Win32WidgetSet>;
  // The application window's messages.
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void loadIcons();
  void activateProgram();
  static BOOL CALLBACK collectShown(HWND window, LPARAM self);

  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  // The application window's, which the taskbar entry shows.
  std::unique_ptr<WindowIcons> icons_;
  Win32Window* mainWindow_ = nullptr;
  ProgramEvents* programEvents_ = nullptr;
  std::unique_ptr<CursorBlink> cursorBlink_;
  std::vector<HWND> hiddenWhileMinimized_;
  bool minimizing_ = false;
  bool settingsChangePosted_ = false;
  bool quit_ = false;
  bool comInitialized_ = false;
};

// The native handles behind the toolkit's windows and controls.
HWND HandleOf(const NativeWindow& window);
HWND HandleOf(const NativeControl& control);

}  // namespace toolkit::win32
