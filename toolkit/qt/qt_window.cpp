// SPDX-License-Identifier: MIT
#include "qt_window.h"

#include <QAccessibleWidget>
#include <QCloseEvent>

#include "qt_controls.h"
#include "qt_text.h"

namespace toolkit::qt {

namespace {

// A screen reader takes a program's window for a frame and announces it by
// its caption; Qt would offer a form, to it a plain widget, as a filler.
QAccessibleInterface* accessibleForm(const QString& /*className*/, QObject* object) {
  auto* window = dynamic_cast<QtWindow*>(object);
  if (window == nullptr) return nullptr;
  return new QAccessibleWidget(window, QAccessible::Window);
}

}  // namespace

QtWindow::QtWindow(WindowEvents& events) : QWidget(nullptr, Qt::Window), events_(events) {
  static const bool kFactoryInstalled = [] {
    QAccessible::installFactory(accessibleForm);
    return true;
  }();
  (void)kFactoryInstalled;
}

std::string QtWindow::getCaption() const { return toUtf8(windowTitle()); }

void QtWindow::putCaption(std::string_view caption) { setWindowTitle(fromUtf8(caption)); }

Rect QtWindow::clientArea() const {
  // On a top-level widget the geometry is that of the client area, so its
  // top-left corner lands at the stored position with the frame around it.
  const QRect r = geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void QtWindow::setClientArea(const Rect& area) { setGeometry(area.left, area.top, area.width, area.height); }

void QtWindow::setTabStops(const std::vector<NativeControl*>& stops) {
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(&widgetOf(*stops[i - 1]), &widgetOf(*stops[i]));
}

void QtWindow::focusControl(NativeControl& control) { widgetOf(control).setFocus(Qt::TabFocusReason); }

void QtWindow::closeEvent(QCloseEvent* event) {
  if (events_.closeRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool isFormWindow(const QWidget* widget) { return dynamic_cast<const QtWindow*>(widget) != nullptr; }

}  // namespace toolkit::qt
