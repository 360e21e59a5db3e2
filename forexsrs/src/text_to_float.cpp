// SPDX-License-Identifier: MIT
// Reading a decimal text: separator checks, trimming, syntax, the 28-digit
// significand, and the value nearest in the extended format.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal_to_extended.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"
#include "wide_arithmetic.h"

namespace forexsrs {
namespace {

using detail::DecimalNumber;
using detail::kMaxSignificantDigits;
using detail::Wide128;

// Texts longer than this after trimming are refused.
constexpr std::size_t kMaxTrimmedLength = 255;

// An exponent beyond this many decades yields infinity or zero for any
// significand a text can hold, so larger ones are held at this value and
// never overflow.
constexpr std::int32_t kExponentLimit = 100000;

// Significant digits that fit a 64-bit significand exactly.
constexpr int kFastDigits = 19;

// Texts up to this length are first tried as plain amounts.
constexpr std::size_t kShortText = 64;

bool isBlank(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) noexcept { return static_cast<unsigned>(c - '0') < 10; }
char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isWord(const char* p, const char* end, std::string_view word) noexcept {
  if (static_cast<std::size_t>(end - p) != word.size()) return false;
  for (char c : word) {
    if (lower(*p++) != c) return false;
  }
  return true;
}

// More than 19 significant digits in [first, digitsEnd), where `point` is
// the position of the "." (or digitsEnd) and `first` the first non-zero
// digit: the first 28 form the significand, rounded half to even on the rest.
DecimalNumber collectLong(bool negative, const char* first, const char* point, const char* digitsEnd,
                          std::int32_t exponentPart) noexcept {
  // The first 19 digits and the rest (at most 9) each fit 64 bits; then
  // significand = leading * 10^trailingCount + trailing.
  std::uint64_t leading = 0, trailing = 0, trailingScale = 1;
  const char* p = first;
  int count = 0;
  const char* last = first;
  for (; count < kMaxSignificantDigits && p < digitsEnd; ++p) {
    if (*p == '.') continue;
    const auto digit = static_cast<unsigned>(*p - '0');
    if (count < kFastDigits) {
      leading = leading * 10 + digit;
    } else {
      trailing = trailing * 10 + digit;
      trailingScale *= 10;
    }
    ++count;
    last = p;
  }
  // The power of ten of the last digit taken: integer digits after it still
  // count, fraction digits after it do not.
  const std::int32_t scale =
      last < point ? static_cast<std::int32_t>(point - last - 1) : -static_cast<std::int32_t>(last - point);
  const Wide128 product = detail::multiply64(leading, trailingScale);
  Wide128 significand{product.high, product.low + trailing};
  if (significand.low < product.low) ++significand.high;
  if (p < digitsEnd && *p == '.') ++p;
  if (p < digitsEnd) {
    const int next = *p - '0';
    bool laterNonZero = false;
    for (const char* q = p + 1; q < digitsEnd && !laterNonZero; ++q) laterNonZero = *q > '0';  // '.' is below '0'
    const bool odd = ((*last - '0') & 1) != 0;
    if (next > 5 || (next == 5 && (laterNonZero || odd))) {
      // At most 10^28 then, all nines rounded up.
      if (++significand.low == 0) ++significand.high;
    }
  }
  return {negative, significand, scale + exponentPart};
}

// Reads the trimmed text [p, end), at most 255 characters, its decimal
// separator already replaced by ".".
bool readTrimmed(const char* p, const char* end, Extended& value) noexcept {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (end - p == 3 && !isDigit(*p) && *p != '.') {
    if (isWord(p, end, "inf")) {
      value = Extended::infinity(negative);
      return true;
    }
    if (isWord(p, end, "nan")) {
      value = Extended::quietNaN();
      return true;
    }
  }

  // Up to 19 significant digits go straight into a 64-bit significand;
  // longer runs are collected again with rounding. Any of digits, a point or
  // an exponent makes a number; a sign alone does not.
  const char* const numberBegin = p;
  while (p < end && *p == '0') ++p;  // leading zeros are not significant
  const char* first = p;
  std::uint64_t significand = 0;  // wraps for long runs, which do not use it
  for (; p < end && isDigit(*p); ++p) significand = significand * 10 + static_cast<unsigned>(*p - '0');
  std::ptrdiff_t significant = p - first;
  const char* const point = p;
  std::int32_t scale = 0;  // the power of ten of the last digit, when all are taken
  if (p < end && *p == '.') {
    ++p;
    if (significant == 0) {
      while (p < end && *p == '0') ++p;  // nor are zeros right after the point
      first = p;
    }
    const char* const taken = p;
    for (; p < end && isDigit(*p); ++p) significand = significand * 10 + static_cast<unsigned>(*p - '0');
    significant += p - taken;
    scale = -static_cast<std::int32_t>(p - (point + 1));
  }
  const char* const digitsEnd = p;

  std::int32_t exponentPart = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p == end) return false;  // the exponent letter may not be last
    bool exponentNegative = false;
    if (*p == '+' || *p == '-') {
      exponentNegative = *p == '-';
      ++p;
    } else if (!isDigit(*p)) {
      return false;
    }
    for (; p < end && isDigit(*p); ++p) {
      if (exponentPart < kExponentLimit) exponentPart = exponentPart * 10 + (*p - '0');
    }
    if (exponentNegative) exponentPart = -exponentPart;
  }
  if (p != end || p == numberBegin) return false;

  if (significant == 0) {
    value = Extended::zero(negative);
  } else if (significant <= kFastDigits) {
    value = detail::decimalToExtended({negative, {0, significand}, scale + exponentPart});
  } else {
    value = detail::decimalToExtended(collectLong(negative, first, point, digitsEnd, exponentPart));
  }
  return true;
}

// A character that can stand in a plain amount: digits, signs, blanks.
bool mayBeInPlainAmount(char c) noexcept { return isBlank(c) || isDigit(c) || c == '+' || c == '-'; }

// The plain amounts typed most: blanks, an optional sign, at most 19 digits
// with an optional decimal separator, blanks, nothing else. Returns false,
// without a verdict, for anything else (and when a separator could also be
// one of those characters); the full reading then decides. When it returns
// true, every separator rule has been met: the text holds no "." other than
// the decimal separator, and no thousands separator: neither separator can
// be one of its characters, and a "." can only stand in it as the decimal
// separator.
//
// One pass over the characters. Leading zeros are counted like any other
// digit: a text with more than 19 digits in all goes to the full reading,
// which skips them, so the 64-bit significand here never wraps when it is
// used.
bool readPlainAmount(std::string_view text, char decimal, char thousand, Extended& value) noexcept {
  if (mayBeInPlainAmount(decimal) || decimal == 'e' || decimal == 'E' || mayBeInPlainAmount(thousand)) return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && isBlank(*p) && *p != '\0') ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const char* const digitsBegin = p;
  const char* point = nullptr;
  std::uint64_t significand = 0;
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit < 10) {
      significand = significand * 10 + digit;
    } else if (*p == decimal && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  const char* const digitsEnd = p;
  const std::ptrdiff_t digits = (digitsEnd - digitsBegin) - (point != nullptr ? 1 : 0);
  while (p < end && isBlank(*p) && *p != '\0') ++p;
  if (p != end || digits == 0 || digits > kFastDigits) return false;
  const int decimals = point == nullptr ? 0 : static_cast<int>(digitsEnd - point - 1);
  value = detail::decimalToExtended({negative, {0, significand}, -decimals});
  return true;
}

// Keeps a function out of line where the compiler has a way to say so; the
// standard has none, and an attribute a compiler does not know may warn.
#if defined(__GNUC__) || defined(__clang__)
#define FOREXSRS_OUT_OF_LINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define FOREXSRS_OUT_OF_LINE __declspec(noinline)
#else
#define FOREXSRS_OUT_OF_LINE
#endif

// Every text the plain-amount reading leaves undecided. Kept out of line so
// that the plain amounts do not pay for this function's stack buffer (some
// compilers would otherwise inline this only call).
FOREXSRS_OUT_OF_LINE bool readAnyText(std::string_view text, Extended& value,
                                      const TFormatSettings& settings) noexcept {
  const char decimal = settings.DecimalSeparator;
  const char thousand = settings.ThousandSeparator;
  const bool checkThousand = thousand != decimal;
  const bool checkDot = decimal != '.';
  std::size_t pointAt = std::string_view::npos;

  // The text ends at its first NUL. Separator checks look at all of it,
  // blanks included.
  text = text.substr(0, text.find('\0'));
  if (checkThousand && text.find(thousand) != std::string_view::npos) return false;
  if (checkDot) {
    if (text.find('.') != std::string_view::npos) return false;
    pointAt = text.find(decimal);
  }

  // Trimming happens after the first separator became "." (so a blank used
  // as decimal separator is not trimmed away).
  std::size_t begin = 0, end = text.size();
  while (begin < end && begin != pointAt && isBlank(text[begin])) ++begin;
  while (end > begin && end - 1 != pointAt && isBlank(text[end - 1])) --end;
  const std::size_t length = end - begin;
  if (length > kMaxTrimmedLength) return false;

  if (pointAt == std::string_view::npos || decimal == '.') {
    return readTrimmed(text.data() + begin, text.data() + end, value);
  }
  char buffer[kMaxTrimmedLength];
  std::memcpy(buffer, text.data() + begin, length);
  if (pointAt >= begin && pointAt < end) buffer[pointAt - begin] = '.';
  return readTrimmed(buffer, buffer + length, value);
}

}  // namespace

bool TextToFloat(std::string_view text, Extended& value, const TFormatSettings& settings) {
  if (text.size() <= kShortText &&
      readPlainAmount(text, settings.DecimalSeparator, settings.ThousandSeparator, value)) {
    return true;
  }
  return readAnyText(text, value, settings);
}

Extended StrToFloat(std::string_view text) {
  Extended value;
  if (!TextToFloat(text, value, DefaultFormatSettings)) throw EConvertError(SInvalidFloat(text));
  return value;
}

}  // namespace forexsrs
