// SPDX-License-Identifier: MIT
#pragma once

// The four native controls on Qt Widgets. Each is the Qt widget itself and
// reports changes, clicks and focus entries to the events of the core
// control it stands for.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "toolkit/widget_set.h"

namespace toolkit::qt {

// What every Qt control does the same way.
template <class Widget>
class QtControl : public Widget, public NativeControl {
 public:
  QtControl(ControlEvents& events, QWidget* parent) : Widget(parent), events_(events) {}

  Rect bounds() const override {
    const QRect r = this->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  void setBounds(const Rect& r) override { this->setGeometry(r.left, r.top, r.width, r.height); }
  void fitToContent() override {}
  void selectWholeText() override {}
  bool focused() const override { return this->hasFocus(); }
  void putAccessibleName(std::string_view name) override {
    this->setAccessibleName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  void putAccessibleDescription(std::string_view description) override {
    this->setAccessibleDescription(QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size())));
  }

  ControlEvents& events() const noexcept { return events_; }

 private:
  ControlEvents& events_;
};

class QtEdit : public QtControl<QLineEdit> {
 public:
  QtEdit(ControlEvents& events, QWidget* parent);

  std::string getText() const override;
  void putText(std::string_view text) override;
  void fitToContent() override;
  void selectWholeText() override { selectAll(); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class QtLabel : public QtControl<QLabel> {
 public:
  QtLabel(ControlEvents& events, QWidget* parent);

  std::string getText() const override;
  void putText(std::string_view text) override;
  void fitToContent() override;
};

class QtButton : public QtControl<QPushButton> {
 public:
  QtButton(ControlEvents& events, QWidget* parent);

  std::string getText() const override;
  void putText(std::string_view text) override;
};

class QtMemo : public QtControl<QPlainTextEdit> {
 public:
  QtMemo(ControlEvents& events, QWidget* parent);

  std::string getText() const override;
  void putText(std::string_view text) override;
};

// The Qt widget behind a native control of this widget set.
QWidget& widgetOf(NativeControl& control);

}  // namespace toolkit::qt
