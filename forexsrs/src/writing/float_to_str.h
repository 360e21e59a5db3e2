// SPDX-License-Identifier: MIT
#pragma once

// Writing a double in the general format with 15 significant digits into a
// caller's buffer, the text FloatToStr returns. Inline, so that the
// conversion goes from a quotient to its text without a call; the
// benchmarks use it too.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "arithmetic/double_bits.h"
#include "writing/digit_characters.h"
#include "writing/seventeen_digits.h"

namespace forexsrs::detail {

// Room the writing needs: the longest text (a sign, "0", the separator, four
// zeros and fifteen digits, or a sign, fifteen digits, the separator and
// "E-324") is 22 characters, and the writing copies fixed blocks of 16 bytes
// past its last character.
inline constexpr std::size_t kFloatTextRoom = 48;

inline constexpr std::uint64_t kTenPow14 = 100'000'000'000'000ULL;
inline constexpr std::uint64_t kTenPow15 = 1'000'000'000'000'000ULL;

// Eight characters from one word, the first from the lowest byte, on any
// byte order.
inline void store64(char* p, std::uint64_t word) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &word, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(word >> (8 * i));
  }
}

// The sixteen characters (low:high) with `separator` put in after the first
// `k` (1 <= k <= 15) and the rest moved one place on, the last dropped;
// stored as two words at `out`. Masks and shifts, not a loop or a choice.
inline void storeWithSeparator(char* out, std::uint64_t low, std::uint64_t high, int k, char separator) noexcept {
  const auto bits = static_cast<unsigned>(8 * (k & 7));
  const bool inLow = k < 8;
  const std::uint64_t keepLow = inLow ? (std::uint64_t{1} << bits) - 1 : ~std::uint64_t{0};
  const std::uint64_t keepHigh = inLow ? 0 : (std::uint64_t{1} << bits) - 1;
  const std::uint64_t movedLow = low & ~keepLow, movedHigh = high & ~keepHigh;
  const std::uint64_t mark = std::uint64_t{static_cast<unsigned char>(separator)} << bits;
  store64(out, (low & keepLow) | (movedLow << 8) | (inLow ? mark : 0));
  store64(out + 8, (high & keepHigh) | (movedHigh << 8) | (movedLow >> 56) | (inLow ? 0 : mark));
}

// The digits of every exponent's magnitude a double's text can have, 0 to
// 324, without leading zeros, the first in the lowest byte, and their count
// in the top byte: one load instead of three divisions and the choice of a
// width.
inline constexpr int kMaxExponentMagnitude = 324;

constexpr std::array<std::uint32_t, kMaxExponentMagnitude + 1> exponentDigits() noexcept {
  std::array<std::uint32_t, kMaxExponentMagnitude + 1> table{};
  for (std::uint32_t m = 0; m <= kMaxExponentMagnitude; ++m) {
    const std::uint32_t width = m >= 100 ? 3 : m >= 10 ? 2 : 1;
    const std::uint32_t threeDigits = (m / 100) | ((m / 10 % 10) << 8) | ((m % 10) << 16) | 0x303030;
    table[m] = (threeDigits >> (8 * (3 - width))) | (width << 24);
  }
  return table;
}

inline constexpr auto kExponentDigits = exponentDigits();

// Writes `value` at `out`, which has kFloatTextRoom bytes, with `separator`
// as decimal separator; returns the end of the text. No NUL follows it.
inline char* writeFloatText(double value, char separator, char* out) noexcept {
  const auto [negative, biasedExponent, fraction] = fieldsOf(value);
  const auto copy = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  };
  if (biasedExponent == kDoubleSpecialExponent) {
    if (fraction != 0) return copy("Nan");
    return copy(negative ? "-Inf" : "+Inf");
  }
  if (biasedExponent == 0 && fraction == 0) return copy("0");

  // value = significand * 2^binaryExponent; a subnormal has the exponent of
  // the smallest normal and no hidden bit.
  const std::uint64_t significand = biasedExponent == 0 ? fraction : fraction | kDoubleHiddenBit;
  const int binaryExponent = (biasedExponent == 0 ? 1 : biasedExponent) - kDoubleExponentBias - kDoubleFractionBits;
  const Digits17 rounded = roundTo17Digits(significand, binaryExponent);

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

  // The 15 digits, as sixteen characters with a leading '0' in two words,
  // then in `digitsLow` and `digitsHigh` the fifteen and a '0' after them.
  // They stay in registers: reading back bytes just stored at another
  // offset would wait for the stores. The trailing zeros are dropped by
  // counting them; every text below is stored in whole words, into room the
  // caller's buffer keeps past its end.
  const DigitCharacters characters = fifteenDigitCharacters(digits);
  const int count = characters.count;
  const std::uint64_t digitsLow = characters.low;
  const std::uint64_t digitsHigh = characters.high;

  // Without a branch: the sign is a coin toss for a run of amounts.
  *out = '-';
  out += negative ? 1 : 0;
  if (exponent >= 15 || exponent <= -6) {
    storeWithSeparator(out, digitsLow, digitsHigh, 1, separator);
    out += count > 1 ? count + 1 : 1;
    // "E", a "-" for a negative exponent, and its one to three digits: all
    // stored, the "-" and the leading zeros then stepped over or shifted
    // out, without a branch on the sign or the width.
    out[0] = 'E';
    out[1] = '-';
    out += exponent < 0 ? 2 : 1;
    const std::uint32_t digits = kExponentDigits[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
    store64(out, digits & 0xFFFFFF);
    return out + (digits >> 24);
  }
  if (exponent >= 0) {
    // The digits after `count` are zeros already.
    const int integerDigits = exponent + 1;
    if (count <= integerDigits) {
      store64(out, digitsLow);
      store64(out + 8, digitsHigh);
      return out + integerDigits;
    }
    storeWithSeparator(out, digitsLow, digitsHigh, integerDigits, separator);
    return out + count + 1;
  }
  const int zeros = -exponent - 1;  // 0 to 4
  store64(out, kZeroCharacters);
  out[1] = separator;
  store64(out + 2 + zeros, digitsLow);
  store64(out + 10 + zeros, digitsHigh);
  return out + 2 + zeros + count;
}

}  // namespace forexsrs::detail
