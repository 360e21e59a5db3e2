// SPDX-License-Identifier: MIT
// Writing a double in the general format with 15 significant digits.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "float_format.h"
#include "float_text.h"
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

// Eight characters as one word, the first in the lowest byte, on any byte
// order, and back.
std::uint64_t load64(const char* p) noexcept {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(p[i]);
  }
  return word;
}

void store64(char* p, std::uint64_t word) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &word, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(word >> (8 * i));
  }
}

// The eight digits of value < 10^8, leading zeros included, as eight
// characters in one word: the value split in halves of four digits, each
// half in pairs, each pair in digits, all lanes of a word at once. Each
// quotient is a product and a shift that is exact for its lane's range
// (5243 / 2^19 for below 43,699 over 100, 103 / 2^10 for below 179 over 10),
// and no lane's product reaches the next lane.
std::uint64_t eightDigitCharacters(std::uint64_t value) noexcept {
  const std::uint64_t halves = (value / 10'000) | ((value % 10'000) << 32);
  const std::uint64_t hundreds = ((halves * 5243) >> 19) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  return digits + 0x3030303030303030;
}

// The digits up to the last that is not '0' among the 16 at `digits` (whose
// first is not '0'): the bytes that differ from '0', counted from the end by
// the leading zeros of each word, without a loop over the digits.
int significantCount(const char* digits) noexcept {
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  const std::uint64_t first = load64(digits) ^ kZeros, second = load64(digits + 8) ^ kZeros;
  return second != 0 ? 16 - std::countl_zero(second) / 8 : 8 - std::countl_zero(first) / 8;
}

}  // namespace

namespace detail {

char* writeFloatText(double value, char separator, char* out) noexcept {
  const auto [negative, biasedExponent, fraction] = detail::fieldsOf(value);
  const auto copy = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  };
  if (biasedExponent == detail::kDoubleSpecialExponent) {
    if (fraction != 0) return copy("Nan");
    return copy(negative ? "-Inf" : "+Inf");
  }
  if (biasedExponent == 0 && fraction == 0) return copy("0");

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

  // The 15 digits and a '0' after them; the trailing zeros are dropped by
  // counting them. Every copy below is of a fixed 16 bytes, whatever the
  // count, into room the caller's buffer keeps for it.
  // The digits are written as sixteen with a leading '0', so that they
  // start at buffer[1].
  char buffer[kFloatTextRoom];
  std::memset(buffer + 16, '0', 16);
  store64(buffer, eightDigitCharacters(digits / 100'000'000));
  store64(buffer + 8, eightDigitCharacters(digits % 100'000'000));
  const char* const significant = buffer + 1;
  const int count = significantCount(significant);

  // Without a branch: the sign is a coin toss for a run of amounts.
  *out = '-';
  out += negative ? 1 : 0;
  if (exponent >= 15 || exponent <= -6) {
    out[0] = significant[0];
    out[1] = separator;
    std::memcpy(out + 2, significant + 1, 16);
    out += count > 1 ? count + 1 : 1;
    *out++ = 'E';
    if (exponent < 0) *out++ = '-';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int width = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    writeDigits(static_cast<std::uint64_t>(magnitude), out + width, width);
    return out + width;
  }
  if (exponent >= 0) {
    const int integerDigits = exponent + 1;
    std::memcpy(out, significant, 16);
    if (count <= integerDigits) {
      std::memset(out + count, '0', 16);
      return out + integerDigits;
    }
    out[integerDigits] = separator;
    std::memcpy(out + integerDigits + 1, significant + integerDigits, 16);
    return out + count + 1;
  }
  const int zeros = -exponent - 1;  // 0 to 4
  out[0] = '0';
  out[1] = separator;
  std::memset(out + 2, '0', 8);
  std::memcpy(out + 2 + zeros, significant, 16);
  return out + 2 + zeros + count;
}

}  // namespace detail

std::string FloatToStr(double value, const TFormatSettings& settings) {
  char text[detail::kFloatTextRoom];
  return std::string(text, detail::writeFloatText(value, settings.DecimalSeparator, text));
}

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings); }

}  // namespace forexsrs
