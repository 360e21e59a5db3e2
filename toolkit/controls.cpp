// SPDX-License-Identifier: MIT
#include "controls.h"

#include <stdexcept>

#include "handler_gate.h"
#include "toolkit_errors.h"

namespace toolkit {

namespace {

template <class T>
const T& valueAs(std::string_view property, const StoredValue& value) {
  if (const T* typed = std::get_if<T>(&value)) return *typed;
  throw EReadError("Invalid property value of " + std::string(property));
}

}  // namespace

TControl::~TControl() {
  if (gate_ != nullptr) gate_->dropHeld(this);
}

NativeControl& TControl::native() const { return *native_; }

HandlerGate& TControl::gate() const { return *gate_; }

bool TControl::loading() const noexcept { return loading_; }

bool TControl::eventsSuppressed() const noexcept { return loading_ || creatingWindow_; }

void TControl::createNative(WidgetSet& widgets, NativeWindow& parent, HandlerGate& gate) {
  gate_ = &gate;
  native_ = widgets.createControl(kind_, *this, parent);
}

bool TControl::setStoredProperty(std::string_view name, const StoredValue& value) {
  Rect bounds = native().bounds();
  if (SameName(name, "Left")) {
    bounds.left = valueAs<int>(name, value);
  } else if (SameName(name, "Top")) {
    bounds.top = valueAs<int>(name, value);
  } else if (SameName(name, "Width")) {
    bounds.width = valueAs<int>(name, value);
  } else if (SameName(name, "Height")) {
    bounds.height = valueAs<int>(name, value);
  } else if (SameName(name, "TabOrder")) {
    TabOrder = valueAs<int>(name, value);
    return true;
  } else if (SameName(name, "ParentColor")) {
    ParentColor = valueAs<bool>(name, value);
    return true;
  } else {
    return false;
  }
  native().setBounds(bounds);
  return true;
}

bool TControl::bindEvent(std::string_view /*name*/, const TNotifyEvent& /*handler*/) { return false; }

void TControl::SetAccessibleName(std::string_view name) {
  accessibleName_ = name;
  native().putAccessibleName(name);
}

void TControl::SetAccessibleDescription(std::string_view description) {
  accessibleDescription_ = description;
  native().putAccessibleDescription(description);
}

void TControl::endLoading() {
  loading_ = false;
  loaded();
}

// --- TEdit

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

std::string TEdit::Text() const { return native().getText(); }

void TEdit::SetText(std::string_view text) { native().putText(text); }

void TEdit::SelectAll() { native().selectWholeText(); }

void TEdit::changed() {
  if (eventsSuppressed() || !OnChange) return;
  // Behind a dialog not lost: raised once the dialog has closed, with the
  // text as it is then. Held under the control, which forgets it as it
  // goes.
  const TControl* source = this;
  gate().runOrHold(source, [this] { OnChange(this); });
}

void TEdit::focusEntered(FocusEntry how) {
  // Only the keyboard's way in selects: a click places the caret where it
  // lands, and focus given back to the control that already had it (after
  // a dialog, or when the window becomes active again) is not entering it,
  // so the selection the user left stays as it was.
  if (how == FocusEntry::Keyboard && AutoSelect) SelectAll();
}

void TEdit::loaded() {
  if (AutoSize) native().fitToContent();
}

// --- TLabel

bool TLabel::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Caption")) {
    SetCaption(valueAs<std::string_view>(name, value));
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

std::string TLabel::Caption() const { return native().getText(); }

void TLabel::SetCaption(std::string_view caption) {
  native().putText(caption);
  // While loading, the stored size stands until the whole layout is read.
  if (!loading() && AutoSize) native().fitToContent();
}

void TLabel::loaded() {
  if (AutoSize) native().fitToContent();
}

// --- TButton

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

std::string TButton::Caption() const { return native().getText(); }

void TButton::SetCaption(std::string_view caption) { native().putText(caption); }

void TButton::clicked() {
  // A click that reaches the button behind a dialog is dropped, as a
  // person's click on the disabled window is.
  if (eventsSuppressed() || !OnClick) return;
  gate().runUnlessDialogOpen([this] { OnClick(this); });
}

// --- TMemo

bool TMemo::setStoredProperty(std::string_view name, const StoredValue& value) {
  if (SameName(name, "Lines")) {
    lines_.Clear();
    for (std::string_view line : valueAs<TextLines>(name, value)) lines_.Add(line);
    return true;
  }
  return TControl::setStoredProperty(name, value);
}

std::string TMemo::Text() const { return native().getText(); }

void TMemo::SetText(std::string_view text) { native().putText(text); }

void TMemoLines::Clear() { memo_.SetText({}); }

void TMemoLines::Add(std::string_view line) {
  std::string text = memo_.Text();
  // The lines are the text split at its line breaks; an empty text has
  // none, so the first line added stands alone.
  if (Count() > 0) text += '\n';
  text += line;
  memo_.SetText(text);
}

int TMemoLines::Count() const {
  const std::string text = memo_.Text();
  if (text.empty()) return 0;
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

std::string TMemoLines::Strings(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  const std::string text = memo_.Text();
  std::size_t begin = 0;
  for (int line = 0; line < index; ++line) begin = text.find('\n', begin) + 1;
  const std::size_t end = text.find('\n', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// --- factory

std::unique_ptr<TControl> CreateControl(std::string_view className) {
  if (SameName(className, "TEdit")) return std::make_unique<TEdit>();
  if (SameName(className, "TLabel")) return std::make_unique<TLabel>();
  if (SameName(className, "TButton")) return std::make_unique<TButton>();
  if (SameName(className, "TMemo")) return std::make_unique<TMemo>();
  return nullptr;
}

}  // namespace toolkit
