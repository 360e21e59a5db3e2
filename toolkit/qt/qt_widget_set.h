// SPDX-License-Identifier: MIT
#pragma once

// The Qt Widgets widget set: the QApplication, the event loop, the
// settings-change notifications Qt hands on, and the two dialogs as
// message boxes.

#include <QObject>

#include <memory>

#include "toolkit/widget_set.h"

// Carries out the toolkit's widget-set interface on Qt. Construction only keeps the arguments;
// initialize readies the QApplication, cursor blinking and settings filter that the rest relies
// on.
class QApplication;
class QEventLoop;
class QWidget;

namespace toolkit::qt {

class CursorBlink;

class QtWidgetSet : public WidgetSet {
 public:
  QtWidgetSet(int* argc, char** argv);
  ~QtWidgetSet() override;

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

 private:
  class SettingsWatch;

  int* argc_;
  char** argv_;
  // Filled only when initialize finds no application running; one that already exists is never
  // destroyed here. The destructor resets it last, after the event filter and the blinking.
  std::unique_ptr<QApplication> ownQApplication_;
  std::unique_ptr<SettingsWatch> settingsWatch_;
  std::unique_ptr<CursorBlink> cursorBlink_;
  QWidget* mainWindow_ = nullptr;
  // Points at the loop on runLoop's stack and is null outside it, when quitLoop does nothing.
  QEventLoop* loop_ = nullptr;
};

}  // namespace toolkit::qt
