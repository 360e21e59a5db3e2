// SPDX-License-Identifier: MIT
#pragma once

// The text cursor blinks as the desktop says (Qt's cursor flash time from
// the platform theme) and stops blinking, shown steady, as the toolkit's
// cursor blink policy says.

#include <QObject>
#include <QTimer>

#include <chrono>

#include "toolkit/cursor_blink_policy.h"

namespace toolkit::qt {

class CursorBlink : public QObject {
 public:
  // Watches every input event of the running QApplication.
  explicit CursorBlink(std::chrono::milliseconds timeout = kCursorBlinkTimeout);
  ~CursorBlink() override;

  CursorBlink(const CursorBlink&) = delete;
  CursorBlink& operator=(const CursorBlink&) = delete;

  bool blinking() const noexcept { return blinking_; }
  // Counts from now on, blinking.
  void setTimeout(std::chrono::milliseconds timeout);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restart();
  void stop();

  QTimer timeout_;
  bool blinking_ = true;
};

}  // namespace toolkit::qt
