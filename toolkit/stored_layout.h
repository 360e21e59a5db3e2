// SPDX-License-Identifier: MIT
#pragma once

// Window layouts kept inside the program as data: a window's own properties
// and its child controls, each with its properties in stored order, looked
// up by the window's class name with letter case ignored.

#include <string_view>
#include <variant>
#include <vector>

namespace toolkit {

// A property value that names a handler of the window, bound by name.
struct HandlerName {
  std::string_view name;
};

using TextLines = std::vector<std::string_view>;

using StoredValue = std::variant<int, bool, std::string_view, HandlerName, TextLines>;

struct StoredProperty {
  std::string_view name;
  StoredValue value;
};

struct StoredControl {
  std::string_view name;
  std::string_view className;
  std::vector<StoredProperty> properties;
};

struct StoredLayout {
  std::string_view className;
  std::string_view name;
  std::vector<StoredProperty> properties;
  std::vector<StoredControl> controls;
};

// Letter case ignored in ASCII, as in every name the layouts use.
bool SameName(std::string_view a, std::string_view b) noexcept;

class LayoutStore {
 public:
  virtual ~LayoutStore() = default;
  // The layout stored under `className`, letter case ignored; null when
  // there is none.
  virtual const StoredLayout* find(std::string_view className) const = 0;
};

// A store of layouts held in a list; the program's own layouts register
// themselves into ProgramLayouts() before main runs.
class LayoutList : public LayoutStore {
 public:
  void add(const StoredLayout& layout) { layouts_.push_back(&layout); }
  const StoredLayout* find(std::string_view className) const override;

 private:
  std::vector<const StoredLayout*> layouts_;
};

LayoutList& ProgramLayouts();

// Registers a layout with ProgramLayouts() when the program's statics are
// initialised.
struct LayoutRegistration {
  explicit LayoutRegistration(const StoredLayout& layout) { ProgramLayouts().add(layout); }
};

}  // namespace toolkit
