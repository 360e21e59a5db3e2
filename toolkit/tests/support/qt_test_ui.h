// SPDX-License-Identifier: MIT
#pragma once

// Driving the toolkit's windows on Qt as the window system does: the Qt
// widgets behind the toolkit's controls, clicks and keys delivered to the
// window, and a test window shown and active.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

#include "test_application.h"
#include "test_form.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/qt/qt_controls.h"
#include "toolkit/qt/qt_window.h"

namespace testing_support {

// The Qt widgets behind the toolkit's windows and controls.
inline QWidget* qt(toolkit::TForm* form) { return dynamic_cast<QWidget*>(&form->native()); }
inline QWidget* qt(toolkit::TControl* control) { return &toolkit::qt::widgetOf(toolkit::TestSeam::nativeOf(*control)); }
inline QLineEdit* qt(toolkit::TEdit* edit) { return dynamic_cast<QLineEdit*>(&toolkit::TestSeam::nativeOf(*edit)); }
inline QLabel* qt(toolkit::TLabel* label) { return dynamic_cast<QLabel*>(&toolkit::TestSeam::nativeOf(*label)); }
inline QPushButton* qt(toolkit::TButton* button) {
  return dynamic_cast<QPushButton*>(&toolkit::TestSeam::nativeOf(*button));
}
inline QPlainTextEdit* qt(toolkit::TMemo* memo) {
  return dynamic_cast<QPlainTextEdit*>(&toolkit::TestSeam::nativeOf(*memo));
}

// Whether any window of the toolkit is visible.
inline bool anyFormVisible() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (toolkit::qt::isFormWindow(window) && window->isVisible()) return true;
  }
  return false;
}

// A click as the window system delivers it: to the window, at the centre of
// `widget`, so that modality and the widget under the pointer decide where
// it goes.
inline void clickOn(QWidget* widget) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}
inline void clickOn(toolkit::TControl* control) { clickOn(qt(control)); }

// Keys as the window system delivers them: to the window with the focus.
inline void typeInto(QWidget* window, const QString& keys) {
  for (QChar key : keys) QTest::keyClick(window->windowHandle(), key.toLatin1());
}
inline void typeInto(toolkit::TForm* form, const QString& keys) { typeInto(qt(form), keys); }

// The test form, created, shown and active.
inline TTestForm* showTestForm(TestApplication& app) {
  TTestForm* form = app.createTestForm();
  form->Show();
  QWidget* window = qt(form);
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) throw std::runtime_error("the test window did not become active");
  return form;
}

}  // namespace testing_support
