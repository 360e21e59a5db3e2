// SPDX-License-Identifier: MIT
#pragma once

// What a window class makes reachable by name for its stored layout: its
// class name, the members that receive the controls the layout creates,
// and the handlers the layout binds to events.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "stored_layout.h"
#include "tobject.h"

namespace toolkit {

class TForm;

// How a screen reader announces a published control where its own text does
// not say what it is: a name (empty: the control's text) and a description.
struct TAccessibleText {
  std::string_view name{};
  std::string_view description{};
};

class TPublished {
 public:
  // Stores a newly created control in its member; false when the control
  // is not of the member's type.
  using FieldSetter = std::function<bool(TForm&, TControl*)>;
  // Binds the handler to a window of the class, once, as its layout is
  // applied: the event then calls the member function directly.
  using Method = std::function<TNotifyEvent(TForm&)>;

  explicit TPublished(std::string className) : className_(std::move(className)) {}

  // A member that receives the control of the same name; the control is
  // given `accessible` as it is stored.
  template <class Form, class Control>
  TPublished& field(std::string_view name, Control* Form::*member, TAccessibleText accessible = {}) {
    fields_.push_back({std::string(name), [member, accessible](TForm& form, TControl* object) {
                         auto* control = dynamic_cast<Control*>(object);
                         if (control == nullptr) return false;
                         static_cast<Form&>(form).*member = control;
                         if (!accessible.name.empty()) control->SetAccessibleName(accessible.name);
                         if (!accessible.description.empty()) control->SetAccessibleDescription(accessible.description);
                         return true;
                       }});
    return *this;
  }

  template <class Form>
  TPublished& method(std::string_view name, void (Form::*handler)(TObject*)) {
    methods_.push_back({std::string(name), [handler](TForm& form) -> TNotifyEvent {
                          return std::bind_front(handler, &static_cast<Form&>(form));
                        }});
    return *this;
  }

  const std::string& className() const noexcept { return className_; }

  // Both lookups ignore letter case; null when the name is not published.
  const FieldSetter* findField(std::string_view name) const { return find(fields_, name); }
  const Method* findMethod(std::string_view name) const { return find(methods_, name); }

 private:
  template <class T>
  struct Entry {
    std::string name;
    T item;
  };

  template <class T>
  static const T* find(const std::vector<Entry<T>>& entries, std::string_view name) {
    for (const Entry<T>& entry : entries) {
      if (SameName(entry.name, name)) return &entry.item;
    }
    return nullptr;
  }

  std::string className_;
  std::vector<Entry<FieldSetter>> fields_;
  std::vector<Entry<Method>> methods_;
};

}  // namespace toolkit
