/*
 * Turns stored layout values into live Qt widgets and routes their signals to the program's
 * handlers. CreateControl picks the class; the form then feeds in properties through
 * setStoredProperty, where each class tries its own names before TControl's, and events through
 * bindEvent. From beginLoading to endLoading edits and buttons raise no events, and endLoading
 * finally calls loaded(), where an edit or a label settles its automatic size.
 */
#include "controls.h"

#include <QFocusEvent>

#include <limits>
#include <stdexcept>

#include "error_guard.h"
#include "toolkit_errors.h"

namespace toolkit {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string toUtf8(const QString& text) { return text.toUtf8().toStdString(); }

// The stored type must match exactly, with no conversion: an int given for ParentColor raises
// EReadError. The reference points into `value` and must not outlive it.
template <class T>
const T& valueAs(std::string_view property, const StoredValue& value) {
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  throw EReadError("Invalid property value of " + std::string(property));
}

}  // namespace

// Position and size arrive one number at a time, so the other half is read back from the widget:
// Left 8 and then Top 16 gives move(8, y()) and then move(8, 16), and the reverse order ends at
// the same place.
bool TControl::setStoredProperty(std::string_view name, const StoredValue& value) {
  QWidget& self = widget();
  if (SameName(name, "Left")) {
    self.move(valueAs<int>(name, value), self.y());
  } else if (SameName(name, "Top")) {
    self.move(self.x(), valueAs<int>(name, value));
  } else if (SameName(name, "Width")) {
    self.resize(valueAs<int>(name, value), self.height());
  } else if (SameName(name, "Height")) {
    self.resize(self.width(), valueAs<int>(name, value));
  } else if (SameName(name, "TabOrder")) {
    TabOrder = valueAs<int>(name, value);
  } else if (SameName(name, "ParentColor")) {
    ParentColor = valueAs<bool>(name, value);
  } else {
    return false;
  }
  return true;
}

// Labels and memos keep this version, so the form refuses a layout that stores an event for one of
// them.
bool TControl::bindEvent(std::string_view, const TNotifyEvent&) { return false; }

void TControl::SetAccessibleName(std::string_view name) { widget().setAccessibleName(fromUtf8(name)); }

void TControl::SetAccessibleDescription(std::string_view description) {
  widget().setAccessibleDescription(fromUtf8(description));
}

void TControl::endLoading() {
  loading_ = false;
  loaded();
}

// --- TEdit

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  // No length limit of its own.
  setMaxLength(std::numeric_limits<int>::max());
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QLineEdit::textChanged, this, [this] { changed(); });
}

bool TEdit::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Text")) {
    SetText(valueAs<std::string_view>(name, value));
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

bool TEdit::bindEvent(std::string_view name, const TNotifyEvent& handler) {
  if (!SameName(name, "OnChange")) return false;
  OnChange = handler;
  return true;
}

std::string TEdit::Text() const { return toUtf8(text()); }

void TEdit::SetText(std::string_view text) { setText(fromUtf8(text)); }

// A change made while events are suppressed is dropped, not raised later. A handler that sets a
// different text comes back here before it returns.
void TEdit::changed() {
  if (eventsSuppressed() || !OnChange) return;
  Guarded(nullptr, [this] { OnChange(this); });
}

// Can run twice for one arrival, from the focus event and from the form's focusFirstControl;
// selecting everything again changes nothing.
void TEdit::enter() {
  if (AutoSelect) selectAll();
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // A click places the caret where it lands, and a closing popup menu hands
  // the focus back to the control that already had it; every other way in
  // selects the whole text.
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) enter();
}

void TEdit::loaded() { adjustHeight(); }

// Runs after the stored properties, so it replaces the stored height and keeps the width: 120 by
// 21 with a size hint 24 high becomes 120 by 24.
void TEdit::adjustHeight() {
  if (AutoSize) resize(width(), sizeHint().height());
}

// --- TLabel

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  // Plain text keeps a caption such as "<b>" from being read as markup.
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setFocusPolicy(Qt::NoFocus);
}

bool TLabel::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Caption")) {
    SetCaption(valueAs<std::string_view>(name, value));
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

std::string TLabel::Caption() const { return toUtf8(text()); }

void TLabel::SetCaption(std::string_view caption) {
  setText(fromUtf8(caption));
  // While loading, the stored size stands until the whole layout is read.
  if (!loading()) adjustToCaption();
}

void TLabel::loaded() { adjustToCaption(); }

void TLabel::adjustToCaption() {
  if (AutoSize) resize(sizeHint());
}

// --- TButton

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Enter clicks the button that has the focus, as Space does; no button
  // is the window's default.
  setAutoDefault(true);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (eventsSuppressed() || !OnClick) return;
    Guarded(nullptr, [this] { OnClick(this); });
  });
}

bool TButton::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Caption")) {
    SetCaption(valueAs<std::string_view>(name, value));
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

bool TButton::bindEvent(std::string_view name, const TNotifyEvent& handler) {
  if (!SameName(name, "OnClick")) return false;
  OnClick = handler;
  return true;
}

std::string TButton::Caption() const { return toUtf8(text()); }

// Qt reads "&" as the mark of a shortcut letter: "&Save" shows as Save with S as its shortcut, and
// Caption() returns it with the "&" still in place.
void TButton::SetCaption(std::string_view caption) { setText(fromUtf8(caption)); }

// --- TMemo

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves the focus on; Enter starts a new line.
  setTabChangesFocus(true);
  setFocusPolicy(Qt::StrongFocus);
}

bool TMemo::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Lines")) {
    lines_.Clear();
    for (std::string_view line : valueAs<TextLines>(name, value)) lines_.Add(line);
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

std::string TMemo::Text() const { return toUtf8(toPlainText()); }

void TMemoLines::Clear() { memo_.clear(); }

void TMemoLines::Add(std::string_view line) {
  QString text = memo_.toPlainText();
  // The lines are the text split at its line breaks; an empty text has
  // none, so the first line added stands alone.
  if (Count() > 0) text += QLatin1Char('\n');
  text += fromUtf8(line);
  memo_.setPlainText(text);
}

// "a\nb\n" has two breaks and so three lines, the last one empty. Lines that are merely wrapped on
// screen do not count.
int TMemoLines::Count() const {
  const QString text = memo_.toPlainText();
  if (text.isEmpty()) return 0;
  return static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
}

std::string TMemoLines::Strings(int index) const {
  const QStringList lines = memo_.toPlainText().split(QLatin1Char('\n'));
  // The bound is Count(), not the size of the split list, because splitting an empty text yields
  // one empty entry; index 0 of an empty memo therefore raises too.
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return toUtf8(lines.at(index));
}

// --- factory

TControl* CreateControl(std::string_view className, QWidget* parent) {
  // The Qt parent owns the new widget and deletes it with itself. The result points at the
  // TControl base, so callers reach the Qt side through widget().
  if (SameName(className, "TEdit")) return new TEdit(parent);
  if (SameName(className, "TLabel")) return new TLabel(parent);
  if (SameName(className, "TButton")) return new TButton(parent);
  if (SameName(className, "TMemo")) return new TMemo(parent);
  return nullptr;
}

}  // namespace toolkit
