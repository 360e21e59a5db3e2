// SPDX-License-Identifier: MIT
#include "qt_controls.h"

#include <QFocusEvent>

#include <limits>

#include "qt_text.h"

namespace toolkit::qt {

namespace {

FocusEntry entryFor(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::MouseFocusReason:
      return FocusEntry::Mouse;
    // The window became active again, or a popup or menu closed: the focus
    // goes back to the control that had it.
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
      return FocusEntry::Restored;
    default:
      return FocusEntry::Keyboard;
  }
}

}  // namespace

QWidget& widgetOf(NativeControl& control) {
  // Every native control of this widget set is one of the four below.
  if (auto* edit = dynamic_cast<QtEdit*>(&control)) return *edit;
  if (auto* label = dynamic_cast<QtLabel*>(&control)) return *label;
  if (auto* button = dynamic_cast<QtButton*>(&control)) return *button;
  return dynamic_cast<QtMemo&>(control);
}

// --- QtEdit

QtEdit::QtEdit(ControlEvents& events, QWidget* parent) : QtControl(events, parent) {
  // No length limit of its own.
  setMaxLength(std::numeric_limits<int>::max());
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QLineEdit::textChanged, this, [this] { this->events().changed(); });
}

std::string QtEdit::getText() const { return toUtf8(text()); }

void QtEdit::putText(std::string_view text) { setText(fromUtf8(text)); }

void QtEdit::fitToContent() { resize(width(), sizeHint().height()); }

void QtEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  events().focusEntered(entryFor(event->reason()));
}

// --- QtLabel

QtLabel::QtLabel(ControlEvents& events, QWidget* parent) : QtControl(events, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::NoFocus);
}

std::string QtLabel::getText() const { return toUtf8(text()); }

void QtLabel::putText(std::string_view text) { setText(fromUtf8(text)); }

void QtLabel::fitToContent() { resize(sizeHint()); }

// --- QtButton

QtButton::QtButton(ControlEvents& events, QWidget* parent) : QtControl(events, parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Enter clicks the button that has the focus, as Space does; no button
  // is the window's default.
  setAutoDefault(true);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { this->events().clicked(); });
}

std::string QtButton::getText() const { return toUtf8(text()); }

void QtButton::putText(std::string_view text) { setText(fromUtf8(text)); }

// --- QtMemo

QtMemo::QtMemo(ControlEvents& events, QWidget* parent) : QtControl(events, parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves the focus on; Enter starts a new line.
  setTabChangesFocus(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { this->events().changed(); });
}

std::string QtMemo::getText() const { return toUtf8(toPlainText()); }

void QtMemo::putText(std::string_view text) { setPlainText(fromUtf8(text)); }

}  // namespace toolkit::qt
