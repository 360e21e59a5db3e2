// SPDX-License-Identifier: MIT
#include "form.h"

#include <algorithm>

#include "handler_gate.h"
#include "toolkit_errors.h"

namespace toolkit {

// Builds a form from its stored layout and passes requests between its native window, its controls
// and its owner. Attaching comes first, because the window object, widget set and gate used by
// nearly everything else are null until then. Applying the layout creates the controls, ties them
// to the members and handlers published by the form class, and sets the tab order from the result.
// Handlers and close requests go through the gate, so an error in them is reported instead of
// reaching the native window.
bool RequireDerivedFormResource = false;

namespace {

// Accepts only a stored int; a value of another alternative is not converted but raises
// EReadError.
int intValue(std::string_view property, const StoredValue& value) {
  if (const int* number = std::get_if<int>(&value)) return *number;
  throw EReadError("Invalid property value of " + std::string(property));
}

std::string readingError(std::string_view owner, std::string_view property, std::string_view what) {
  return "Error reading " + std::string(owner) + "." + std::string(property) + ": " + std::string(what);
}

}  // namespace

TForm::TForm() = default;

// The three references are kept as plain pointers, so what they refer to must outlive the form's
// use of them. The form passes itself as the receiver of the window's events.
void TForm::attach(WidgetSet& widgets, HandlerGate& gate, FormOwner& owner) {
  widgets_ = &widgets;
  gate_ = &gate;
  owner_ = &owner;
  native_ = widgets.createWindow(*this);
}

TForm::~TForm() {
  // The controls go before the window that holds them.
  controls_.clear();
}

std::string TForm::Caption() const { return native_->getCaption(); }

void TForm::SetCaption(std::string_view caption) { native_->putCaption(caption); }

Rect TForm::ClientRect() const { return native_->clientArea(); }

void TForm::applyStoredLayout(const LayoutStore& store) {
  const TPublished& table = published();
  const StoredLayout* layout = store.find(table.className());
  if (layout == nullptr) {
    // Without the flag, a missing layout is no error: the form keeps its empty name and gets no
    // controls.
    if (!RequireDerivedFormResource) return;
    throw EResNotFound("Form resource " + table.className() +
                       " not found. For resourceless forms CreateNew constructor must be used."
                       " See the global variable RequireDerivedFormResource.");
  }

  // Set before the properties, because their error messages name the form through name_.
  SetName(layout->name);
  // Applied in stored order, so of two entries that set the same edge, such as Width and
  // ClientWidth, the later one wins.
  for (const StoredProperty& property : layout->properties) setStoredProperty(property.name, property.value);

  for (const StoredControl& stored : layout->controls) {
    std::unique_ptr<TControl> created = CreateControl(stored.className);
    if (created == nullptr) {
      throw EReadError(
          readingError(layout->name, stored.name, "Class " + std::string(stored.className) + " not found"));
    }
    // Taken before the unique_ptr is moved into controls_; the rest of the loop works through this
    // pointer.
    TControl* control = created.get();
    control->SetName(stored.name);
    control->createNative(*widgets_, *native_, *gate_);
    // Change events stay silent until the whole layout has been read.
    control->beginLoading();
    controls_.push_back(std::move(created));
    // A published member is optional: a control without one is still created and can be found with
    // FindControl. The member gets a plain pointer, while ownership stays with controls_.
    if (const TPublished::FieldSetter* field = table.findField(stored.name)) {
      if (!(*field)(*this, control)) {
        throw EReadError(readingError(layout->name, stored.name, "the member is of another type"));
      }
    }
    for (const StoredProperty& property : stored.properties) {
      if (std::holds_alternative<HandlerName>(property.value)) {
        const auto& handler = std::get<HandlerName>(property.value);
        // handlerNamed raises its own error for an unpublished method, so a false result here
        // concerns the event name alone.
        if (!control->bindEvent(property.name, handlerNamed(stored.name, handler.name))) {
          throw EReadError(readingError(stored.name, property.name, "Unknown event"));
        }
      } else if (!control->setStoredProperty(property.name, property.value)) {
        throw EReadError(readingError(stored.name, property.name, "Unknown property"));
      }
    }
  }

  // A separate pass, so that no control leaves the loading state before the last one has been
  // created and given its properties.
  for (const auto& control : controls_) control->endLoading();
  applyTabOrder();
}

// Changes one part of the current client area and writes the whole back: Left = 40 on an area of
// left 10, top 20, width 300, height 200 gives 40, 20, 300, 200. Caption and OnCreate return
// early, as they leave the area alone.
void TForm::setStoredProperty(std::string_view name, const StoredValue& value) {
  Rect area = native_->clientArea();
  if (SameName(name, "Left")) {
    area.left = intValue(name, value);
  } else if (SameName(name, "Top")) {
    area.top = intValue(name, value);
  } else if (SameName(name, "Width") || SameName(name, "ClientWidth")) {
    // The frame's size is the widget set's business; the outer size is
    // therefore taken as the client size, which a stored ClientWidth then
    // settles.
    area.width = intValue(name, value);
  } else if (SameName(name, "Height") || SameName(name, "ClientHeight")) {
    area.height = intValue(name, value);
  } else if (SameName(name, "Caption")) {
    const auto* caption = std::get_if<std::string_view>(&value);
    if (caption == nullptr) throw EReadError(readingError(name_, name, "Invalid property value"));
    SetCaption(*caption);
    return;
  } else if (SameName(name, "OnCreate")) {
    bindHandler(name_, name, value, OnCreate);
    return;
  } else {
    throw EReadError(readingError(name_, name, "Unknown property"));
  }
  native_->setClientArea(area);
}

void TForm::bindHandler(std::string_view owner, std::string_view event, const StoredValue& value,
                        TNotifyEvent& target) {
  const auto* handler = std::get_if<HandlerName>(&value);
  if (handler == nullptr) throw EReadError(readingError(owner, event, "Invalid property value"));
  target = handlerNamed(owner, handler->name);
}

// The result is bound to this form object, so it must not be called after the form is gone.
TNotifyEvent TForm::handlerNamed(std::string_view owner, std::string_view handler) {
  const TPublished::Method* method = published().findMethod(handler);
  if (method == nullptr) {
    throw EReadError(readingError(owner, handler, "Method " + std::string(handler) + " not found"));
  }
  return (*method)(*this);
}

// Controls without a TabOrder are left out, and equal values keep creation order: orders 2, none,
// 0, 2 give the third control, then the first, then the fourth.
std::vector<TControl*> TForm::tabStops() const {
  std::vector<TControl*> stops;
  for (const auto& control : controls_) {
    if (control->TabOrder) stops.push_back(control.get());
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TControl* a, const TControl* b) { return *a->TabOrder < *b->TabOrder; });
  return stops;
}

void TForm::applyTabOrder() {
  std::vector<NativeControl*> stops;
  for (TControl* control : tabStops()) stops.push_back(&control->native());
  native_->setTabStops(stops);
}

void TForm::doCreate() {
  if (!OnCreate) return;
  // The gate catches what the handler throws, so this returns normally even when OnCreate fails.
  gate_->run(this, [this] { OnCreate(this); });
}

void TForm::createNativeWindow() {
  for (const auto& control : controls_) control->beginCreatingWindow();
  try {
    native_->createHandle();
  } catch (...) {
    // Ends the creating state on failure as well, so that the controls are not left in it when the
    // error goes on to the caller.
    for (const auto& control : controls_) control->endCreatingWindow();
    throw;
  }
  for (const auto& control : controls_) control->endCreatingWindow();
}

void TForm::Show() {
  // The handle is made on the first Show; later calls find it and only show the window again.
  if (!native_->handleCreated()) createNativeWindow();
  native_->showInNormalState();
}

bool TForm::Visible() const { return native_->shown(); }

void TForm::focusFirstControl() {
  const std::vector<TControl*> stops = tabStops();
  if (stops.empty()) return;
  TControl* first = stops.front();
  native_->focusControl(first->native());
  // The window may not be active yet, so the native focus entry can come
  // later, as a restore; entering the first control is the keyboard's way.
  first->focusEntered(FocusEntry::Keyboard);
}

TControl* TForm::FocusedControl() const {
  for (const auto& control : controls_) {
    if (control->native().focused()) return control.get();
  }
  return nullptr;
}

TControl* TForm::FindControl(std::string_view name) const {
  for (const auto& control : controls_) {
    if (SameName(control->Name(), name)) return control.get();
  }
  return nullptr;
}

std::string TForm::className() const { return published().className(); }

bool TForm::closeRequested() {
  // The main window is not hidden when asked to close: it ends the program
  // and goes away when it is destroyed at shutdown. Another window hides.
  bool hide = false;
  // The gate runs this before returning, so the reference to hide stays valid. When the gate has
  // halted, CloseQuery refuses or an error escapes, hide keeps its false and the window stays as
  // it is.
  gate_->run(nullptr, [this, &hide] {
    if (!CloseQuery()) return;
    hide = !owner_->formClosed(*this);
  });
  return hide;
}

}  // namespace toolkit
