// SPDX-License-Identifier: MIT
#include "stored_layout.h"

namespace toolkit {

namespace {

char lowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

const StoredLayout* LayoutList::find(std::string_view className) const {
  for (const StoredLayout* layout : layouts_) {
    if (SameName(layout->className, className)) return layout;
  }
  return nullptr;
}

LayoutList& ProgramLayouts() {
  // Built on first use, so registrations from any translation unit find it.
  static LayoutList layouts;
  return layouts;
}

}  // namespace toolkit
