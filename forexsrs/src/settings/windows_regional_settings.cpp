// SPDX-License-Identifier: MIT
// The regional settings source of Windows: the decimal and digit-grouping
// symbols of the calling thread's locale, set to the user's default locale,
// with the user's own changes to them included.

// Empty on other systems, so that a build may compile every source in src/.
#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

LCTYPE localeItem(SeparatorItem item) { return item == SeparatorItem::Decimal ? LOCALE_SDECIMAL : LOCALE_STHOUSAND; }

class WindowsRegionalSettings final : public RegionalSettingsSource {
 public:
  void selectUserLocale() override { SetThreadLocale(GetUserDefaultLCID()); }

  // No LOCALE_NOUSEROVERRIDE: the symbols are the ones the user sees in the
  // regional settings. Both queries ask for the size first, so a setting of
  // any length is read whole; a count of 0 means the item cannot be read.
  std::optional<std::u16string> wideText(SeparatorItem item) override {
    const LCID locale = GetThreadLocale();
    const int size = GetLocaleInfoW(locale, localeItem(item), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring buffer(static_cast<std::size_t>(size), L'\0');
    const int written = GetLocaleInfoW(locale, localeItem(item), buffer.data(), size);
    if (written <= 0) return std::nullopt;
    // The count includes the terminating NUL.
    std::u16string text;
    for (int i = 0; i + 1 < written; ++i) text += static_cast<char16_t>(buffer[static_cast<std::size_t>(i)]);
    return text;
  }

  std::optional<std::string> narrowText(SeparatorItem item) override {
    const LCID locale = GetThreadLocale();
    const int size = GetLocaleInfoA(locale, localeItem(item), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const int written = GetLocaleInfoA(locale, localeItem(item), buffer.data(), size);
    if (written <= 0) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(written - 1));
    return buffer;
  }
};

}  // namespace

RegionalSettingsSource& SystemRegionalSettings() {
  static WindowsRegionalSettings source;
  return source;
}

}  // namespace forexsrs

#endif
