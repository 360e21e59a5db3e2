// SPDX-License-Identifier: MIT
// Writing a double in the general format with 15 significant digits.

#include <cstdint>
#include <cstring>
#include <string>

#include "float_format.h"
#include "forexsrs/numtext.h"
#include "seventeen_digits.h"

namespace forexsrs {
namespace {

constexpr std::uint64_t kTenPow14 = 100'000'000'000'000ULL;
constexpr std::uint64_t kTenPow15 = 1'000'000'000'000'000ULL;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` decimal digits of `value` (which has no more) ending
// just before `end`.
void writeDigits(std::uint64_t value, char* end, int count) noexcept {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (count == 1) *--end = static_cast<char>('0' + value);
}

}  // namespace

std::string FloatToStr(double value, const TFormatSettings& settings) {
  const auto [negative, biasedExponent, fraction] = detail::fieldsOf(value);
  if (biasedExponent == detail::kDoubleSpecialExponent) {
    if (fraction != 0) return "Nan";
    return negative ? "-Inf" : "+Inf";
  }
  if (biasedExponent == 0 && fraction == 0) return "0";

  // value = significand * 2^binaryExponent; a subnormal has the exponent of
  // the smallest normal and no hidden bit.
  const std::uint64_t significand = biasedExponent == 0 ? fraction : fraction | detail::kDoubleHiddenBit;
  const int binaryExponent =
      (biasedExponent == 0 ? 1 : biasedExponent) - detail::kDoubleExponentBias - detail::kDoubleFractionBits;
  const detail::Digits17 rounded = detail::roundTo17Digits(significand, binaryExponent);

  // The second rounding, to 15 digits, works on the 17-digit value: a 16th
  // digit of 5 or more rounds up, whatever the digits the first rounding
  // dropped. A carry out of the first digit moves to the next power of ten,
  // and the form is chosen on that exponent.
  std::uint64_t digits = (rounded.digits + 50) / 100;
  int exponent = rounded.exponent;
  if (digits == kTenPow15) {
    digits = kTenPow14;
    ++exponent;
  }
  int count = 15;
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }

  char significant[16];
  writeDigits(digits, significant + count, count);

  // At most a sign, "0", the separator, four zeros and fifteen digits, or a
  // sign, fifteen digits, the separator and "E-324".
  char text[32];
  char* out = text;
  if (negative) *out++ = '-';
  const char separator = settings.DecimalSeparator;
  if (exponent >= 15 || exponent <= -6) {
    *out++ = significant[0];
    if (count > 1) {
      *out++ = separator;
      std::memcpy(out, significant + 1, static_cast<std::size_t>(count - 1));
      out += count - 1;
    }
    *out++ = 'E';
    if (exponent < 0) *out++ = '-';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int width = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    writeDigits(static_cast<std::uint64_t>(magnitude), out + width, width);
    out += width;
  } else if (exponent >= 0) {
    const int integerDigits = exponent + 1;
    if (count <= integerDigits) {
      std::memcpy(out, significant, static_cast<std::size_t>(count));
      out += count;
      std::memset(out, '0', static_cast<std::size_t>(integerDigits - count));
      out += integerDigits - count;
    } else {
      std::memcpy(out, significant, static_cast<std::size_t>(integerDigits));
      out += integerDigits;
      *out++ = separator;
      std::memcpy(out, significant + integerDigits, static_cast<std::size_t>(count - integerDigits));
      out += count - integerDigits;
    }
  } else {
    *out++ = '0';
    *out++ = separator;
    std::memset(out, '0', static_cast<std::size_t>(-exponent - 1));
    out += -exponent - 1;
    std::memcpy(out, significant, static_cast<std::size_t>(count));
    out += count;
  }
  return std::string(text, out);
}

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings); }

}  // namespace forexsrs
