// SPDX-License-Identifier: MIT
#pragma once

// The two fast ways to the 17-digit rounding. Each either proves its answer
// or declines (returns nothing), and roundTo17Digits then tries the next:
//   - roundTo17DigitsSmall: value * 10^(16 - X) exact in 128 bits, for
//     values from about 1E-11 up to 1E17, the converted amounts among them;
//   - roundTo17DigitsTable: the product with a 128-bit power of ten from
//     powers_of_ten_128.h, taken only when its error bound cannot change the
//     rounding.
// Inline, so that a common amount goes through the writing without a call.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "arithmetic/small_powers_of_five.h"
#include "arithmetic/wide_arithmetic.h"
#include "writing/digits17.h"
#include "writing/powers_of_ten_128.h"

namespace forexsrs::detail {

constexpr std::uint64_t lowMask(int bits) noexcept { return (std::uint64_t{1} << bits) - 1; }

// Whether (aHigh:aLow) is above, and whether it equals, (bHigh:bLow): with
// bitwise operators on the word comparisons, so that no branch depends on
// them (which side of the midpoint a value lies is a coin toss).
struct Comparison128 {
  bool above;
  bool equal;
};

constexpr Comparison128 compare128(std::uint64_t aHigh, std::uint64_t aLow, std::uint64_t bHigh,
                                   std::uint64_t bLow) noexcept {
  const bool highEqual = aHigh == bHigh;
  return {((aHigh > bHigh) | (highEqual & (aLow > bLow))) != 0, (highEqual & (aLow == bLow)) != 0};
}

// Exact in 128 bits; answers for values from about 1E-11 up to 1E17.
inline std::optional<Digits17> roundTo17DigitsSmall(std::uint64_t significand, int binaryExponent) noexcept {
  int exponent = estimateDecimalExponent(significand, binaryExponent);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // y = significand × 5^power × 2^(binaryExponent + power), power = 16 - X:
    // with power at most 27 the first product is exact in 128 bits and the
    // power of two only moves the binary point.
    const int power = 16 - exponent;
    if (power < 0 || power > kMaxSmallPowerOfFive) return std::nullopt;
    const Wide128 product = multiply64(significand, kSmallPowersOfFive[static_cast<std::size_t>(power)]);
    const int shift = -(binaryExponent + power);
    std::uint64_t quotient = 0;
    bool up = false;
    if (shift <= 0) {
      // y is an integer; it must stay below 2^63.
      const int left = -shift;
      if (product.high != 0 || left >= 63 || (product.low >> (63 - left)) != 0) return std::nullopt;
      quotient = product.low << left;
    } else {
      // The remainder decides: above half rounds up, exactly half goes to
      // the even neighbour.
      if (shift >= 128) return std::nullopt;
      if (shift >= 64) {
        const int highShift = shift - 64;
        quotient = product.high >> highShift;
        const std::uint64_t restHigh = product.high & lowMask(highShift);
        const std::uint64_t halfHigh = highShift == 0 ? 0 : std::uint64_t{1} << (highShift - 1);
        const std::uint64_t halfLow = highShift == 0 ? std::uint64_t{1} << 63 : 0;
        const Comparison128 side = compare128(restHigh, product.low, halfHigh, halfLow);
        up = side.above | (side.equal & ((quotient & 1) != 0));
      } else {
        // The common case, the converted amounts among it: the remainder
        // lies in one word.
        if ((product.high >> shift) != 0) return std::nullopt;
        quotient = (product.low >> shift) | (product.high << (64 - shift));
        const std::uint64_t rest = product.low & lowMask(shift);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        up = ((rest > half) | ((rest == half) & ((quotient & 1) != 0))) != 0;
      }
    }
    if (Digits17 digits; settleDigits(quotient, up, exponent, digits)) return digits;
  }
  return std::nullopt;
}

// Answers over the whole range unless the value lies too close to a
// midpoint between two 17-digit values for the table's precision to decide.
inline std::optional<Digits17> roundTo17DigitsTable(std::uint64_t significand, int binaryExponent) noexcept {
  // With the significand's top bit at bit 63, the product with a table entry
  // fills 191 or 192 bits, whatever the magnitude.
  const int leadingZeros = std::countl_zero(significand);
  const std::uint64_t normalised = significand << leadingZeros;
  const int normalisedExponent = binaryExponent - leadingZeros;

  int exponent = estimateDecimalExponent(significand, binaryExponent);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int power = 16 - exponent;
    if (power < kMinTablePower || power > kMaxTablePower) return std::nullopt;
    const PowerOfTen128& ten = powerOfTen128(power);

    // (w2:w1:w0) = normalised × (ten.high:ten.low), all 192 bits.
    const Wide128 lowPart = multiply64(normalised, ten.low);
    const Wide128 highPart = multiply64(normalised, ten.high);
    const std::uint64_t w0 = lowPart.low;
    const std::uint64_t w1 = lowPart.high + highPart.low;
    const std::uint64_t w2 = highPart.high + (w1 < lowPart.high ? 1 : 0);

    // y' = (w2:w1:w0) × 2^-shift. y' < 10^18 < 2^60 keeps the integer part
    // within w2; y' >= 10^15 keeps at least one fraction bit in it.
    const int shift = -(normalisedExponent + ten.binaryExponent);
    const int highShift = shift - 128;
    if (highShift < 1 || highShift > 63) return std::nullopt;
    std::uint64_t quotient = w2 >> highShift;
    if (quotient >= kTenPow17) {
      ++exponent;
      continue;
    }

    // The table entry is truncated by less than one unit, so the exact
    // product lies in [w, w + normalised), less than 2^64 above w: the exact
    // fraction is at least the computed one and less than one unit of w1
    // above it. Decide only when that whole interval falls on one side of
    // the midpoint; nothing here can be an exact tie then.
    const std::uint64_t fractionHigh = w2 & lowMask(highShift);
    const std::uint64_t halfHigh = std::uint64_t{1} << (highShift - 1);
    // (Bitwise, so that only the rare undecided case is a branch: which side
    // of the midpoint a value lies is a coin toss.)
    const bool up = ((fractionHigh > halfHigh) | ((fractionHigh == halfHigh) & ((w1 | w0) != 0))) != 0;
    const bool down =
        ((fractionHigh + 1 < halfHigh) | ((fractionHigh + 1 == halfHigh) & (w1 != ~std::uint64_t{0}))) != 0;
    if (!up && !down) return std::nullopt;
    if (Digits17 digits; settleDigits(quotient, up, exponent, digits)) return digits;
  }
  return std::nullopt;
}

}  // namespace forexsrs::detail
