#pragma once

// The text cursor blinks as the desktop says (Qt's cursor flash time from
// the platform theme) and, as GNOME's own programs do, stops blinking ten
// seconds after the last key or mouse button, shown steady; the next key
// or button starts it blinking again. Once it stands still nothing wakes an
// idle program up.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace toolkit::qt {

// GTK's cursor-blink-timeout.
inline constexpr std::chrono::milliseconds kCursorBlinkTimeout{10'000};

class CursorBlink : public QObject {
 public:
  // Watches every input event of the running QApplication.
  explicit CursorBlink(std::chrono::milliseconds timeout = kCursorBlinkTimeout);
  ~CursorBlink() override;

  CursorBlink(const CursorBlink&) = delete;
  CursorBlink& operator=(const CursorBlink&) = delete;

  bool blinking() const noexcept { return blinking_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restart();
  void stop();

  QTimer timeout_;
  bool blinking_ = true;
};

}  // namespace toolkit::qt
