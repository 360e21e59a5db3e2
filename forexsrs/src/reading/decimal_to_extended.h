// SPDX-License-Identifier: MIT
#pragma once

// A decimal significand and exponent to the nearest 80-bit extended value
// (ties to even), in integer arithmetic only. One entry point,
// decimalToExtended, tries the paths in turn:
//   decimal_to_extended_fast.h     exact 64/128-bit arithmetic and the table
//                                  products with their error bound;
//   decimal_to_extended_exact.cpp  big integers, for everything else;
//   round_extended.h               the rounding to the format they share.

#include <cstdint>

#include "arithmetic/small_powers_of_five.h"
#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/numtext.h"
#include "reading/decimal_to_extended_fast.h"

namespace forexsrs::detail {

// The most significant digits a number text keeps; the rest only round.
inline constexpr int kMaxSignificantDigits = 28;

// A decimal value: significand * 10^exponent, with the significand at most
// 10^28 (so below 2^94); a zero significand means a signed zero.
struct DecimalNumber {
  bool negative = false;
  Wide128 significand;
  std::int32_t exponent = 0;
};

// Beyond these decimal exponents the result is infinity or zero whatever the
// significand: 10^4933 exceeds the largest extended value (about 1.19e4932),
// and 10^(28 + exponent) at or below 10^-4952 is under half the smallest
// denormal (about 3.6e-4951).
inline constexpr std::int32_t kInfinityExponent = 4933;
inline constexpr std::int32_t kZeroExponent = -4952 - kMaxSignificantDigits;

// The same by exact big-integer arithmetic alone (decimal_to_extended_exact.cpp).
Extended decimalToExtendedExact(const DecimalNumber& number) noexcept;

// The extended value nearest to `number`, ties to even; infinity beyond the
// format's range, denormals and signed zero below it. Every path in the
// order it is tried, each proving its result or declining; inline, so that
// a plain amount goes from its characters to its value without a call.
FOREXSRS_INLINE Extended decimalToExtended(const DecimalNumber& n) noexcept {
  using fast_paths::byDivision, fast_paths::byExactProduct, fast_paths::byShortFraction, fast_paths::byTable;
  const bool narrow = n.significand.high == 0;
  if (narrow && n.significand.low == 0) return Extended::zero(n.negative);
  Extended result;
  if (narrow && n.exponent <= 0 && n.exponent >= -kMaxSmallPowerOfFive) {
    // A plain amount: a 64-bit significand and at most 27 decimals. The
    // table of reciprocals settles all but those next to a rounding
    // boundary (whole amounts always); those are exact binary fractions or
    // one exact division decides.
    const int decimals = -n.exponent;
    if (byShortFraction(n.negative, n.significand.low, decimals, result)) return result;
    if (byExactProduct(n.negative, n.significand.low, n.exponent, result)) return result;
    return byDivision(n.negative, n.significand.low, decimals);
  }
  if (n.exponent >= kInfinityExponent) return Extended::infinity(n.negative);
  if (n.exponent <= kZeroExponent) return Extended::zero(n.negative);
  if (narrow && byExactProduct(n.negative, n.significand.low, n.exponent, result)) return result;
  if (byTable(n.negative, n.significand, n.exponent, result)) return result;
  return decimalToExtendedExact(n);
}

}  // namespace forexsrs::detail
