// SPDX-License-Identifier: MIT
#pragma once

// Decimal number text: reading decimal text into an 80-bit extended value,
// writing doubles and integers as text, and the decimal and thousands
// separators taken from the user's regional settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forexsrs/export.h"

namespace forexsrs {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

// The process-wide separators that StrToFloat and FloatToStr use. Written
// only by LoadSeparators and ReloadSeparators.
FOREXSRS_EXPORT extern TFormatSettings DefaultFormatSettings;

// A value of the 80-bit extended format: a sign, a 15-bit exponent biased by
// 16383 and a 64-bit significand whose leading bit is explicit. Held as bits,
// so it means the same on every compiler and processor. A default one is +0.
class Extended {
 public:
  static constexpr std::uint16_t kExponentBias = 16383;
  static constexpr std::uint16_t kMaxExponent = 0x7FFF;
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

  constexpr Extended() noexcept = default;
  constexpr Extended(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) noexcept
      : significand_(significand),
        signExponent_(static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biasedExponent & kMaxExponent))) {}

  static constexpr Extended infinity(bool negative) noexcept { return {negative, kMaxExponent, kLeadingBit}; }
  static constexpr Extended quietNaN() noexcept { return {false, kMaxExponent, kLeadingBit | (kLeadingBit >> 1)}; }
  static constexpr Extended zero(bool negative) noexcept { return {negative, 0, 0}; }

  constexpr bool sign() const noexcept { return (signExponent_ & 0x8000U) != 0; }
  constexpr std::uint16_t exponent() const noexcept { return signExponent_ & kMaxExponent; }
  constexpr std::uint64_t significand() const noexcept { return significand_; }

  constexpr bool isInfinity() const noexcept { return exponent() == kMaxExponent && significand_ == kLeadingBit; }
  constexpr bool isNaN() const noexcept { return exponent() == kMaxExponent && significand_ != kLeadingBit; }
  constexpr bool isZero() const noexcept { return exponent() == 0 && significand_ == 0; }
  constexpr bool isFinite() const noexcept { return exponent() != kMaxExponent; }

  // Bit-for-bit equality: +0 and -0 differ, a NaN equals the same NaN.
  // Written out rather than defaulted, so that the header stays C++17.
  friend constexpr bool operator==(const Extended& a, const Extended& b) noexcept {
    return a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_;
  }
  friend constexpr bool operator!=(const Extended& a, const Extended& b) noexcept { return !(a == b); }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

// Reads `text` with the separators of `settings`. Returns false for a text
// that is no number; `value` is then not meaningful. Never throws.
FOREXSRS_EXPORT bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

// Reads `text` with DefaultFormatSettings; raises EConvertError for a text
// that is no number.
FOREXSRS_EXPORT Extended StrToFloat(std::string_view text);

// The double nearest to `value` (ties to even); a value beyond the double
// range gives an infinity, one below it a subnormal or a zero.
FOREXSRS_EXPORT double ExtendedToDouble(const Extended& value) noexcept;

// Writes `value` in general format with 15 significant digits.
FOREXSRS_EXPORT std::string FloatToStr(double value);
FOREXSRS_EXPORT std::string FloatToStr(double value, const TFormatSettings& settings);

// Writes `value` as plain decimal digits, with "-" when negative.
FOREXSRS_EXPORT std::string IntToStr(std::int32_t value);

// Where the user's decimal and grouping symbols come from.
enum class SeparatorItem { Decimal, Thousand };

class FOREXSRS_EXPORT RegionalSettingsSource {
 public:
  virtual ~RegionalSettingsSource() = default;

  // Called once before the loading queries; the Windows source chooses the
  // user's default locale for the calling thread here.
  virtual void selectUserLocale() {}

  // The setting as UTF-16 code units, or nothing when it cannot be read.
  virtual std::optional<std::u16string> wideText(SeparatorItem item) = 0;

  // The setting in the system's 8-bit code page, or nothing when it cannot
  // be read.
  virtual std::optional<std::string> narrowText(SeparatorItem item) = 0;
};

// The source of this system: the locale the environment names for numbers
// on POSIX systems, the user's regional settings on Windows.
FOREXSRS_EXPORT RegionalSettingsSource& SystemRegionalSettings();

// Start-up loading: the first code unit of the wide form when it is ASCII,
// else a substitute for a few single non-ASCII symbols, else the defaults
// "." and ",".
FOREXSRS_EXPORT void LoadSeparators(RegionalSettingsSource& source, TFormatSettings& settings);
FOREXSRS_EXPORT void LoadSeparators();

// Reloading after a settings change: the first byte of the 8-bit form, or
// the defaults when it cannot be read.
FOREXSRS_EXPORT void ReloadSeparators(RegionalSettingsSource& source, TFormatSettings& settings);
FOREXSRS_EXPORT void ReloadSeparators();

}  // namespace forexsrs
