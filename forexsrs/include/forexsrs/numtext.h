// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Decimal number text: reading decimal text into an 80-bit extended value,
/// writing doubles and integers as text, and the decimal and thousands
/// separators taken from the user's regional settings.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forexsrs/export.h"

namespace forexsrs {

/// The two symbols of a number format. Either may be any byte, code 0
/// included (what an empty regional setting gives).
struct TFormatSettings {
  /// The symbol between the integer digits and the fraction; "." by default.
  char DecimalSeparator = '.';
  /// The symbol that groups digits; "," by default. The reading refuses a
  /// text that holds it, and the writing never puts it in.
  char ThousandSeparator = ',';
};

/// The process-wide separators that StrToFloat, FloatToStr and sCalcUSD use:
/// "." and "," until LoadSeparators runs. Written only by LoadSeparators and
/// ReloadSeparators; read and written without locking, from one thread.
FOREXSRS_EXPORT extern TFormatSettings DefaultFormatSettings;

/// A value of the 80-bit extended format: a sign, a 15-bit exponent biased by
/// 16383 and a 64-bit significand whose leading bit is explicit. Held as bits,
/// so it means the same on every compiler and processor. A default one is +0.
class Extended {
 public:
  /// The bias of the exponent: a biased exponent of 16383 stands for 2^0.
  static constexpr std::uint16_t kExponentBias = 16383;
  /// The biased exponent of the infinities and NaNs, all 15 bits set.
  static constexpr std::uint16_t kMaxExponent = 0x7FFF;
  /// The significand's explicit leading bit, set in every normal value.
  static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;

  /// +0.
  constexpr Extended() noexcept = default;
  /// The value of these bits: the sign, the biased exponent (of which only
  /// the low 15 bits count) and the significand, taken as they are, whether
  /// or not they make a normal value.
  constexpr Extended(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) noexcept
      : significand_(significand),
        signExponent_(static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | (biasedExponent & kMaxExponent))) {}

  /// The infinity of the given sign.
  static constexpr Extended infinity(bool negative) noexcept { return {negative, kMaxExponent, kLeadingBit}; }
  /// The positive quiet NaN that the reading gives for "Nan".
  static constexpr Extended quietNaN() noexcept { return {false, kMaxExponent, kLeadingBit | (kLeadingBit >> 1)}; }
  /// The zero of the given sign.
  static constexpr Extended zero(bool negative) noexcept { return {negative, 0, 0}; }

  /// True when the sign bit is set: for negative values, -0 and NaNs with it.
  constexpr bool sign() const noexcept { return (signExponent_ & 0x8000U) != 0; }
  /// The biased exponent, 0 to kMaxExponent.
  constexpr std::uint16_t exponent() const noexcept { return signExponent_ & kMaxExponent; }
  /// The 64 bits of the significand, the leading bit included.
  constexpr std::uint64_t significand() const noexcept { return significand_; }

  /// True for both infinities.
  constexpr bool isInfinity() const noexcept { return exponent() == kMaxExponent && significand_ == kLeadingBit; }
  /// True for every NaN: the largest exponent with any significand but the
  /// infinities'.
  constexpr bool isNaN() const noexcept { return exponent() == kMaxExponent && significand_ != kLeadingBit; }
  /// True for +0 and -0.
  constexpr bool isZero() const noexcept { return exponent() == 0 && significand_ == 0; }
  /// True for every value but the infinities and NaNs.
  constexpr bool isFinite() const noexcept { return exponent() != kMaxExponent; }

  /// Bit-for-bit equality: +0 and -0 differ, a NaN equals the same NaN.
  /// Written out rather than defaulted, so that the header stays C++17.
  friend constexpr bool operator==(const Extended& a, const Extended& b) noexcept {
    return a.significand_ == b.significand_ && a.signExponent_ == b.signExponent_;
  }
  /// Bit-for-bit inequality, the opposite of operator==.
  friend constexpr bool operator!=(const Extended& a, const Extended& b) noexcept { return !(a == b); }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

/// Reads `text` with the separators of `settings`. Returns false for a text
/// that is no number; `value` is then not meaningful. Never throws.
///
/// The text counts up to its first NUL. It is refused when it holds the
/// thousands separator anywhere (unless that equals the decimal separator),
/// or a "." while the decimal separator is another character; the first
/// decimal separator stands for the point. Bytes 0 to 32 are trimmed from both
/// ends, and at most 255 characters may remain. What remains is an optional
/// "+" or "-", then either "Inf" or "Nan" in any case (an infinity of that
/// sign; for "Nan" the sign is dropped: "-Nan" reads, like "Nan", as the
/// positive quiet NaN, Extended::quietNaN()), or digits with at most one
/// point and an optional exponent ("E" or "e", then a sign, digits or both;
/// "5e+" reads as 5). There are no thousands groups, no blanks inside and no
/// hexadecimal form; "", "-", "1..2" and "1e" are refused, while ".", "e5"
/// and "-0" read as zeros with their sign. The
/// value is rounded once to the nearest 80-bit value, ties to even, from at
/// most 28 significant digits (more are rounded half to even first); beyond
/// the 80-bit range it is an infinity, below it a denormal or a zero.
FOREXSRS_EXPORT bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings);

/// Reads `text` as TextToFloat does, with DefaultFormatSettings. Raises
/// EConvertError for a text that is no number, with the message
/// SInvalidFloat(text) (errors.h), e.g. "\"12a\" is an invalid float"; it
/// raises nothing else.
FOREXSRS_EXPORT Extended StrToFloat(std::string_view text);

/// The double nearest to `value` (ties to even); a value beyond the double
/// range gives an infinity, one below it a subnormal or a zero.
///
/// The value is rounded once, from its 64-bit significand to the double's
/// 53 bits, in integer arithmetic, so the result is the same on every
/// compiler and processor; sCalcUSD narrows the amount it reads this way.
/// Zeros and infinities keep their sign; a NaN stays a quiet NaN of the same
/// sign with the top bits of its payload, and an encoding that is no valid
/// 80-bit operand (an exponent above zero without the leading bit) gives
/// the negative quiet NaN, as the x87 does. Example: the 80-bit value of
/// "1e400" is finite, its double +infinity. Never raises.
FOREXSRS_EXPORT double ExtendedToDouble(const Extended& value) noexcept;

/// Writes `value` in general format with 15 significant digits, with the
/// decimal separator of DefaultFormatSettings, and never raises. The magnitude is rounded to 17 significant digits
/// (ties to even) and then to 15 (a 16th digit of 5 or more rounds up); trailing zeros are dropped. Fixed form for
/// decimal exponents -5 to 14 ("150.15015015015", "0.000015015015015015", "1000"), else scientific
/// ("1.5015015015015E-6", "1E15", "1.79769313486232E308"). "-" leads a negative value; there is no grouping and no "+"
/// but in "+Inf". Both zeros give "0", the infinities
/// "+Inf" and "-Inf", every NaN "Nan".
///
/// Fifteen digits are fewer than a double needs to be told apart from its
/// neighbours (seventeen), so a text read back does not always give the
/// same double: 0.1 + 0.2, which is 0.30000000000000004, is written "0.3".
///
/// The text is written straight into the returned string, which has room
/// for the longest one: every result takes one heap allocation. FloatToText
/// writes the same text into the caller's room without any.
FOREXSRS_EXPORT std::string FloatToStr(double value);
/// Writes `value` as FloatToStr(double) does, with the decimal separator of
/// `settings` in place of DefaultFormatSettings'.
///
/// Only `settings.DecimalSeparator` counts, whatever byte it is: no digit
/// groups are written, so the grouping symbol is never used. The
/// process-wide settings are neither read nor written, so a program can
/// write in a format other than the user's, e.g. for a file:
/// FloatToStr(1000.5, TFormatSettings{',', '.'}) gives "1000,5". Never
/// raises.
FOREXSRS_EXPORT std::string FloatToStr(double value, const TFormatSettings& settings);

/// The most characters FloatToText writes (and so the most that FloatToStr
/// returns): 22, as in "-1.23456789012345E-308" or "-0.0000123456789012345".
inline constexpr std::size_t kFloatTextMaxLength = 22;

/// Writes the text of FloatToStr(value, settings) into the caller's room,
/// the `size` bytes at `buffer`, without allocating, and returns its length,
/// at least 1. When the text is longer than `size` it returns 0 and writes
/// nothing (as strftime does). No NUL is added. A room of
/// kFloatTextMaxLength bytes always suffices; the bytes of the room past
/// the text may be changed. `buffer` may be null when `size` is 0. Never
/// raises.
///
///     char text[forexsrs::kFloatTextMaxLength];
///     const std::size_t length = forexsrs::FloatToText(150.15015015015, text, sizeof text);
///     std::fwrite(text, 1, length, stdout);  // 150.15015015015
///
/// `settings` is read at each call, so that the default is the current
/// DefaultFormatSettings, as for FloatToStr(double).
FOREXSRS_EXPORT std::size_t FloatToText(double value, char* buffer, std::size_t size,
                                        const TFormatSettings& settings = DefaultFormatSettings) noexcept;

/// Writes `value` as plain decimal digits, with "-" when negative: no
/// padding, no grouping, no separator ("-2147483648", "0"). Never raises.
FOREXSRS_EXPORT std::string IntToStr(std::int32_t value);

/// Which of the two symbols a RegionalSettingsSource is asked for: the
/// decimal symbol (`Decimal`, for TFormatSettings::DecimalSeparator) or the
/// digit grouping symbol (`Thousand`, for TFormatSettings::ThousandSeparator).
enum class SeparatorItem { Decimal, Thousand };

/// Where the user's decimal and grouping symbols come from.
/// SystemRegionalSettings() is this system's; LoadSeparators and
/// ReloadSeparators take any other, such as a test's.
class FOREXSRS_EXPORT RegionalSettingsSource {
 public:
  /// A source is destroyed through this interface.
  virtual ~RegionalSettingsSource() = default;

  /// Called once before the loading queries; the Windows source chooses the
  /// user's default locale for the calling thread here.
  virtual void selectUserLocale() {}

  /// The setting as UTF-16 code units, or nothing when it cannot be read.
  virtual std::optional<std::u16string> wideText(SeparatorItem item) = 0;

  /// The setting in the system's 8-bit code page, or nothing when it cannot
  /// be read.
  virtual std::optional<std::string> narrowText(SeparatorItem item) = 0;
};

/// The source of this system: on POSIX systems the locale that LC_ALL, else
/// LC_NUMERIC, else LANG names (the first one set and not empty; "C" when
/// none is or when the named locale is not installed), opened when the
/// separators are first loaded; on Windows the user's regional settings.
///
/// One object for the whole process, made on the first call and kept until
/// the process ends; LoadSeparators() and ReloadSeparators() read it. Each
/// loading chooses the locale again (selectUserLocale), from the environment
/// as it is then on POSIX systems, and the reloads keep that choice. On
/// POSIX systems the process's global C locale is neither read nor changed.
/// Pass it to LoadSeparators(source, settings) to fill settings of one's
/// own. Never raises.
FOREXSRS_EXPORT RegionalSettingsSource& SystemRegionalSettings();

/// Start-up loading from `source` into `settings`, after
/// source.selectUserLocale(): for each separator the first UTF-16 code unit of
/// the setting when it is ASCII (an empty setting gives code 0); else, for a
/// setting of one character, its ASCII stand-in (the no-break, en, em, thin
/// and narrow no-break spaces a space; U+00B7 "."; U+02D9, U+066C and U+2396
/// "'"; U+066B ","; U+2014 "-"); else the default, "." or ",". Never raises.
FOREXSRS_EXPORT void LoadSeparators(RegionalSettingsSource& source, TFormatSettings& settings);
/// The start-up loading from SystemRegionalSettings() into
/// DefaultFormatSettings.
///
/// LoadSeparators(SystemRegionalSettings(), DefaultFormatSettings): call it
/// once at start-up, before any amount is read or written; until then the
/// separators are "." and ",". On POSIX systems it opens the locale that the
/// environment names at that moment, which later reloads keep. After it,
/// both separators are ASCII (code 0 for an empty setting, as the grouping
/// symbol of the "C" locale is). Never raises.
FOREXSRS_EXPORT void LoadSeparators();

/// Reloading after a settings change, from the same locale: for each
/// separator the first byte of the setting's 8-bit form (the system's code
/// page on Windows, Windows-1252 on POSIX systems, where a character it lacks
/// reads as "?"), whatever its value; the default, "." or ",", when the
/// setting cannot be read. Never raises.
FOREXSRS_EXPORT void ReloadSeparators(RegionalSettingsSource& source, TFormatSettings& settings);
/// The reloading from SystemRegionalSettings() into DefaultFormatSettings.
///
/// ReloadSeparators(SystemRegionalSettings(), DefaultFormatSettings): call it
/// whenever the system announces a change of its settings (on Windows the
/// message WM_SETTINGCHANGE, whatever setting it names); kmw417 does so for
/// each one. It asks the locale chosen by the last LoadSeparators() again;
/// on POSIX systems a change of the environment since then is not seen.
/// After it, either separator may be any byte, one above 127 included.
/// Never raises.
FOREXSRS_EXPORT void ReloadSeparators();

}  // namespace forexsrs
