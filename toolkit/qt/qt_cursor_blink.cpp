// SPDX-License-Identifier: MIT
#include "qt_cursor_blink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

#include <optional>

namespace toolkit::qt {

namespace {

// A flash time below zero hands the choice back to the platform theme, so
// the desktop's setting (and a change of it) holds again.
constexpr int kDesktopFlashTime = -1;
// Qt draws the cursor steady, and shown, with no flash time.
constexpr int kSteady = 0;

std::optional<UserInput> userInputOf(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
      return UserInput::Key;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return UserInput::MouseButton;
    case QEvent::Wheel:
      return UserInput::Wheel;
    case QEvent::TouchBegin:
      return UserInput::Touch;
    case QEvent::InputMethod:
      return UserInput::InputMethod;
    case QEvent::MouseMove:
      return UserInput::PointerMotion;
    default:
      return std::nullopt;
  }
}

}  // namespace

CursorBlink::CursorBlink(std::chrono::milliseconds timeout) {
  timeout_.setSingleShot(true);
  timeout_.setInterval(timeout);
  connect(&timeout_, &QTimer::timeout, this, [this] { stop(); });
  QGuiApplication::styleHints()->setCursorFlashTime(kDesktopFlashTime);
  QCoreApplication::instance()->installEventFilter(this);
  timeout_.start();
}

CursorBlink::~CursorBlink() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::instance()->removeEventFilter(this);
  QGuiApplication::styleHints()->setCursorFlashTime(kDesktopFlashTime);
}

bool CursorBlink::eventFilter(QObject* /*watched*/, QEvent* event) {
  const std::optional<UserInput> input = userInputOf(event->type());
  if (input && restartsCursorBlink(*input)) restart();
  return false;
}

void CursorBlink::setTimeout(std::chrono::milliseconds timeout) {
  timeout_.setInterval(timeout);
  restart();
}

void CursorBlink::restart() {
  timeout_.start();
  if (blinking_) return;
  blinking_ = true;
  QGuiApplication::styleHints()->setCursorFlashTime(kDesktopFlashTime);
}

void CursorBlink::stop() {
  blinking_ = false;
  QGuiApplication::styleHints()->setCursorFlashTime(kSteady);
}

}  // namespace toolkit::qt
