#include "cursor_blink.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

namespace toolkit::qt {

namespace {

// A flash time below zero hands the choice back to the platform theme, so
// the desktop's setting (and a change of it) holds again.
constexpr int kDesktopFlashTime = -1;
// Qt draws the cursor steady, and shown, with no flash time.
constexpr int kSteady = 0;

// Pointer motion alone does not count, as in GTK: a cursor that starts to
// blink because the pointer passes over the window only distracts.
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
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
  if (isUserInput(event->type())) restart();
  return false;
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
