// SPDX-License-Identifier: MIT
// The process-wide decimal and thousands separators and the two ways they
// are taken from the user's regional settings: the start-up load, which
// keeps the separators ASCII, and the reload after a settings change, which
// takes the 8-bit form as it is.

#include <array>
#include <optional>
#include <string>

#include "forexsrs/numtext.h"

namespace forexsrs {

TFormatSettings DefaultFormatSettings;

namespace {

constexpr char kDefaultDecimalSeparator = '.';
constexpr char kDefaultThousandSeparator = ',';

struct Substitution {
  char16_t symbol;
  char separator;
};

// Single non-ASCII symbols that users pick as separators, and the ASCII
// character that stands for each of them: the blanks become a space, the
// dots and marks the ASCII character that looks or works like them.
constexpr std::array<Substitution, 11> kSubstitutions{{
    {u'\u00A0', ' '},   // no-break space
    {u'\u2002', ' '},   // en space
    {u'\u2003', ' '},   // em space
    {u'\u2009', ' '},   // thin space
    {u'\u202F', ' '},   // narrow no-break space
    {u'\u00B7', '.'},   // middle dot
    {u'\u02D9', '\''},  // dot above
    {u'\u066C', '\''},  // Arabic thousands separator
    {u'\u2396', '\''},  // decimal separator key symbol
    {u'\u066B', ','},   // Arabic decimal separator
    {u'\u2014', '-'},   // em dash
}};

char defaultSeparator(SeparatorItem item) {
  return item == SeparatorItem::Decimal ? kDefaultDecimalSeparator : kDefaultThousandSeparator;
}

char loadedSeparator(RegionalSettingsSource& source, SeparatorItem item) {
  const std::optional<std::u16string> text = source.wideText(item);
  if (!text) return defaultSeparator(item);
  // An empty setting reads as its terminating NUL: the character with code 0.
  const char16_t first = text->empty() ? u'\0' : (*text)[0];
  if (first < 128) return static_cast<char>(first);
  if (text->size() == 1) {
    for (const Substitution& substitution : kSubstitutions) {
      if (substitution.symbol == first) return substitution.separator;
    }
  }
  return defaultSeparator(item);
}

char reloadedSeparator(RegionalSettingsSource& source, SeparatorItem item) {
  const std::optional<std::string> text = source.narrowText(item);
  if (!text) return defaultSeparator(item);
  // The first byte whatever its value, so a non-ASCII symbol keeps its byte
  // in the 8-bit code page; an empty setting gives code 0.
  return text->empty() ? '\0' : (*text)[0];
}

}  // namespace

void LoadSeparators(RegionalSettingsSource& source, TFormatSettings& settings) {
  source.selectUserLocale();
  settings.DecimalSeparator = loadedSeparator(source, SeparatorItem::Decimal);
  settings.ThousandSeparator = loadedSeparator(source, SeparatorItem::Thousand);
}

void LoadSeparators() { LoadSeparators(SystemRegionalSettings(), DefaultFormatSettings); }

void ReloadSeparators(RegionalSettingsSource& source, TFormatSettings& settings) {
  settings.DecimalSeparator = reloadedSeparator(source, SeparatorItem::Decimal);
  settings.ThousandSeparator = reloadedSeparator(source, SeparatorItem::Thousand);
}

void ReloadSeparators() { ReloadSeparators(SystemRegionalSettings(), DefaultFormatSettings); }

}  // namespace forexsrs
