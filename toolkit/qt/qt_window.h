// SPDX-License-Identifier: MIT
#pragma once

// A form's native window on Qt Widgets: a top-level QWidget whose geometry
// is its client area.

#include <QWidget>

#include "toolkit/widget_set.h"

namespace toolkit::qt {

class QtWindow : public QWidget, public NativeWindow {
 public:
  explicit QtWindow(WindowEvents& events);

  std::string getCaption() const override;
  void putCaption(std::string_view caption) override;
  Rect clientArea() const override;
  void setClientArea(const Rect& area) override;
  void setTabStops(const std::vector<NativeControl*>& stops) override;
  void createHandle() override { create(); }
  bool handleCreated() const override { return testAttribute(Qt::WA_WState_Created); }
  void showInNormalState() override { showNormal(); }
  bool shown() const override { return isVisible(); }
  void focusControl(NativeControl& control) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowEvents& events_;
};

// Whether `widget` is a form's native window.
bool isFormWindow(const QWidget* widget);

}  // namespace toolkit::qt
