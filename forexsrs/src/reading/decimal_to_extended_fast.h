// SPDX-License-Identifier: MIT
#pragma once

// The fast paths from a decimal significand and exponent to the nearest
// extended value. Each either proves its answer or declines (returns false),
// and decimalToExtended then tries the next one:
//   - byExactProduct: m * 10^e for 0 <= e <= 27 is (m * 5^e) * 2^e, exact in
//     128 bits; m / 10^k is a binary fraction when 5^k divides m.
//   - byTable: the significand times a 128-bit power of five from the
//     tables, taken only when its error bound cannot change the rounding.
//   - byShortFraction: the same for the plain amounts, m / 10^k with
//     0 <= k <= 27, where the result is always a normal number (a whole
//     amount, k = 0, is exact and always answers).
//   - byDivision: m / 10^k for k <= 27 as one exact 128 / 64-bit division,
//     for the short fractions that lie too close to a rounding boundary for
//     the table.
// Inline, so that the plain amounts run through them without a call; the
// answer comes back through a reference because an optional Extended would
// be returned through memory.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "arithmetic/small_powers_of_five.h"
#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/numtext.h"
#include "reading/powers_of_five_128.h"
#include "reading/round_extended.h"

// Keeps a function out of line where the compiler has a way to say so; the
// standard has none, and an attribute a compiler does not know may warn.
// For the paths that are seldom taken, so that the common ones, inlined,
// do not pay for their registers and stack.
#if defined(__GNUC__) || defined(__clang__)
#define FOREXSRS_OUT_OF_LINE [[gnu::noinline]]
#elif defined(_MSC_VER)
#define FOREXSRS_OUT_OF_LINE __declspec(noinline)
#else
#define FOREXSRS_OUT_OF_LINE
#endif

// Keeps a function inline where the compiler's own measure of size would
// otherwise call it: for the plain amounts' path, where a call and the
// number passed through memory cost more than the function's work.
#if defined(__GNUC__) || defined(__clang__)
#define FOREXSRS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define FOREXSRS_INLINE __forceinline
#else
#define FOREXSRS_INLINE inline
#endif

namespace forexsrs::detail::fast_paths {

// m * 10^exponent for m < 2^64 when the arithmetic is exact in 128 bits.
constexpr bool byExactProduct(bool negative, std::uint64_t m, std::int32_t exponent, Extended& result) noexcept {
  if (exponent >= 0 && exponent <= kMaxSmallPowerOfFive) {
    result = roundToExtended(negative, multiply64(m, kSmallPowersOfFive[static_cast<std::size_t>(exponent)]), exponent);
    return true;
  }
  if (exponent < 0 && exponent >= -kMaxSmallPowerOfFive) {
    if (const auto quotient = divideByPowerOfFiveExactly(m, -exponent)) {
      result = roundToExtended(negative, Wide128{0, *quotient}, exponent);
      return true;
    }
  }
  return false;
}

// 5^e as a 128-bit value p with 5^e = (p + f) * 2^exponent, 0 <= f < 3 and
// bit 127 of p set: for -27 <= e <= 0 straight from the table of reciprocals
// (f < 1), else a table entry 5^(28j) times an exact 5^r, truncated once more.
constexpr Wide128 powerOfFive128(int e, std::int64_t& exponent) noexcept {
  if (e <= 0 && e >= -kMaxSmallPowerOfFive) {
    const PowerOfFive128& entry = kReciprocalPowersOfFive[-e];
    exponent = entry.binaryExponent;
    return {entry.high, entry.low};
  }
  const int j = (e >= 0 ? e : e - (kPowerOfFiveStep - 1)) / kPowerOfFiveStep;
  const int r = e - j * kPowerOfFiveStep;
  const PowerOfFive128& entry = kCoarsePowersOfFive[j - kPowerOfFiveFirst];
  exponent = entry.binaryExponent;
  if (r == 0) return {entry.high, entry.low};
  const TopBits128 product =
      topBits128(multiply64x128(kSmallPowersOfFive[static_cast<std::size_t>(r)], {entry.high, entry.low}));
  exponent += 64 - product.leadingZeros;
  return product.bits;
}

// The truncated table product t lies below the exact value by less than
// kTableSlack units of its last bit.
inline constexpr std::uint64_t kTableSlack = 16;

// Whether the bits of t below a 64-bit mantissa, `rest`, lie within the
// slack of half a unit (a tie or near tie) or of a whole one: then the
// exact value may round the other way. Each distance is one compare of a
// wrapped-around difference, so that no branch depends on where `rest` lies.
constexpr bool nearRoundingBoundary(std::uint64_t rest) noexcept {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const bool nearHalf = rest - kHalf + kTableSlack <= 2 * kTableSlack;
  const bool nearWhole = rest + kTableSlack + 1 <= kTableSlack;
  return nearHalf || nearWhole;
}

// Rounds t (top bit at 127) times 2^(binaryExponent - 127), or declines when
// a rounding boundary lies within the slack of t.
constexpr bool roundTableProduct(bool negative, Wide128 t, std::int64_t binaryExponent, Extended& result) noexcept {
  const std::int64_t biased = binaryExponent + Extended::kExponentBias;
  // Bits below the rounding point: 64 for a normal result, more for a denormal.
  const std::int64_t below = biased >= 1 ? 64 : 64 + (1 - biased);
  // Far below the smallest denormal the value rounds to zero unless the
  // product is just under the next power of two.
  if (below > 128) {
    if (t.high == ~std::uint64_t{0}) return false;
    result = Extended::zero(negative);
    return true;
  }
  // The remainder under the rounding point, compared with half a unit and
  // with a whole one.
  const std::uint64_t remLow = t.low;
  if (below == 64) {
    if (nearRoundingBoundary(remLow)) return false;
  } else {
    const int highBits = static_cast<int>(below - 64);
    const std::uint64_t mask = highBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << highBits) - 1;
    const std::uint64_t remHigh = t.high & mask;
    const std::uint64_t halfHigh = std::uint64_t{1} << (highBits - 1);
    const bool nearHalf = (remHigh == halfHigh && remLow <= kTableSlack) ||
                          (remHigh == halfHigh - 1 && remLow >= ~std::uint64_t{0} - kTableSlack);
    const bool nearFull = remHigh == mask && remLow >= ~std::uint64_t{0} - kTableSlack;
    if (nearHalf || nearFull) return false;
  }
  result = roundToExtended(negative, binaryExponent, t.high, (t.low >> 63) != 0, (t.low << 1) != 0);
  return true;
}

// significand * 10^exponent for a significand below 10^28 and an exponent
// that the tables cover (kZeroExponent < exponent < kInfinityExponent).
FOREXSRS_OUT_OF_LINE constexpr bool byTable(bool negative, Wide128 significand, std::int32_t exponent,
                                            Extended& result) noexcept {
  std::int64_t powerExponent = 0;
  const Wide128 power = powerOfFive128(exponent, powerExponent);
  // value = significand * (power * 2^powerExponent) * 2^exponent.
  if (significand.high == 0) {
    // At most 64 bits: shifted so that its top bit is bit 63, a 64 x 128-bit
    // product of 191 or 192 bits.
    const int shift = std::countl_zero(significand.low);
    const TopBits128 t = multiplyTop64x128(significand.low << shift, power);
    return roundTableProduct(negative, t.bits, 127 + 64 - t.leadingZeros + powerExponent - shift + exponent, result);
  }
  // Up to 94 bits, shifted so that its top bit is bit 127: a 128 x 128-bit
  // product of 255 or 256 bits.
  const int shift = std::countl_zero(significand.high);
  const Wide128 normalised = {(significand.high << shift) | ((significand.low >> 1) >> (63 - shift)),
                              significand.low << shift};
  const TopBits128 t = multiplyTop128x128(normalised, power);
  return roundTableProduct(negative, t.bits, 127 + 128 - t.leadingZeros + powerExponent - shift + exponent, result);
}

// m / 10^k for 0 < m < 2^64 and 0 <= k <= 27, the plain amounts, by the
// table of reciprocals alone. What these operands allow keeps it short:
// 10^-27 <= value < 2^64 is always a normal number, so the rounding point is
// always 64 bits down and neither infinity nor a denormal can come out.
constexpr bool byShortFraction(bool negative, std::uint64_t m, int k, Extended& result) noexcept {
  const int shift = std::countl_zero(m);
  const PowerOfFive128& power = kReciprocalPowersOfFive[k];
  const TopBits128 t = multiplyTop64x128(m << shift, {power.high, power.low});
  if (nearRoundingBoundary(t.bits.low)) return false;
  // value = t * 2^(binaryExponent - 127); away from a boundary the first bit
  // below the mantissa alone says which way to round.
  auto biased = static_cast<std::uint16_t>(Extended::kExponentBias + 127 + 64 - t.leadingZeros + power.binaryExponent -
                                           shift - k);
  std::uint64_t mantissa = t.bits.high + (t.bits.low >> 63);
  // A carry out of the top bit would need a value within 2^-65 of a power
  // of two, which m / 10^k with m < 2^64 never comes that close to unless it
  // is one (and those lie on a boundary); the step keeps this rounding right
  // on its own.
  if (mantissa == 0) {
    mantissa = Extended::kLeadingBit;
    ++biased;
  }
  result = {negative, biased, mantissa};
  return true;
}

// m / 10^k = m / 5^k * 2^-k for 0 < m < 2^64 and 1 <= k <= 27, where 5^k
// fits 64 bits: an exact 128 / 64 division whose remainder settles the
// rounding. Always answers.
FOREXSRS_OUT_OF_LINE constexpr Extended byDivision(bool negative, std::uint64_t m, int k) noexcept {
  const std::uint64_t d = kSmallPowersOfFive[static_cast<std::size_t>(k)];
  // Shift m so that the quotient lies in [2^63, 2^64).
  int shift = 63 + (64 - std::countl_zero(d)) - (64 - std::countl_zero(m));
  Wide128 num{};
  Division128 q{};
  for (;;) {
    // 2 <= shift < 128 here: m has at most 64 bits and d at least 3 and at
    // most 63 bits.
    assert(shift >= 2 && shift < 128);
    const auto bits = static_cast<unsigned>(shift);
    num = bits >= 64 ? Wide128{m << (bits - 64), 0} : Wide128{m >> (64 - bits), m << bits};
    if (num.high >= d) {  // quotient would not fit: one bit less
      --shift;
      continue;
    }
    q = divide128(num.high, num.low, d);
    if ((q.quotient >> 63) == 0) {
      ++shift;
      continue;
    }
    break;
  }
  const std::uint64_t twice = q.remainder * 2;  // d < 2^63, so no overflow
  const bool roundBit = twice >= d;
  const bool sticky = roundBit ? twice != d : q.remainder != 0;
  return roundToExtended(negative, 63 - shift - k, q.quotient, roundBit, sticky);
}

}  // namespace forexsrs::detail::fast_paths
