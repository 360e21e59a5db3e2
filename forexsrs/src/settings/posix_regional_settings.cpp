// SPDX-License-Identifier: MIT
// The regional settings source of POSIX systems: the decimal point and the
// thousands separator of the locale that the environment names for numbers.
// The process's global C locale is never touched: in a program with a GUI
// toolkit it belongs to the toolkit.

// Empty on Windows, so that a build may compile every source in src/.
#if !defined(_WIN32)

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "forexsrs/numtext.h"
#include "settings/posix_locale_text.h"

namespace forexsrs {

namespace {

// The locale name the environment gives for numbers, chosen as setlocale
// chooses it: LC_ALL, else LC_NUMERIC, else LANG, the first one set and not
// empty; "C" when none is.
std::string numericLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

class PosixRegionalSettings final : public RegionalSettingsSource {
 public:
  PosixRegionalSettings() = default;
  PosixRegionalSettings(const PosixRegionalSettings&) = delete;
  PosixRegionalSettings& operator=(const PosixRegionalSettings&) = delete;
  ~PosixRegionalSettings() override { release(); }

  // Opens the locale the environment names now; later queries, the reloads
  // included, keep using it.
  void selectUserLocale() override {
    release();
    // The codeset is an item of the character-type category, so both
    // categories come from the same named locale: the separators are in
    // that locale's codeset, whatever LC_CTYPE of the environment says.
    const std::string name = numericLocaleName();
    locale_ = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    // A locale that is not installed leaves a program in the "C" locale,
    // as setlocale does; its user sees the same numbers as in every other
    // program on the system.
    if (locale_ == static_cast<locale_t>(0)) {
      locale_ = newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    }
  }

  std::optional<std::u16string> wideText(SeparatorItem item) override {
    const std::optional<std::u32string> text = localeText(item);
    if (!text) return std::nullopt;
    return detail::toUtf16(*text);
  }

  std::optional<std::string> narrowText(SeparatorItem item) override {
    const std::optional<std::u32string> text = localeText(item);
    if (!text) return std::nullopt;
    return detail::toWindows1252(*text);
  }

 private:
  std::optional<std::u32string> localeText(SeparatorItem item) {
    if (locale_ == static_cast<locale_t>(0)) selectUserLocale();
    if (locale_ == static_cast<locale_t>(0)) return std::nullopt;
    const char* bytes = nl_langinfo_l(item == SeparatorItem::Decimal ? RADIXCHAR : THOUSEP, locale_);
    const char* codeset = nl_langinfo_l(CODESET, locale_);
    if (bytes == nullptr || codeset == nullptr) return std::nullopt;
    return detail::decodeLocaleText(bytes, codeset);
  }

  void release() {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
    locale_ = static_cast<locale_t>(0);
  }

  locale_t locale_ = static_cast<locale_t>(0);
};

}  // namespace

RegionalSettingsSource& SystemRegionalSettings() {
  static PosixRegionalSettings source;
  return source;
}

}  // namespace forexsrs

#endif
