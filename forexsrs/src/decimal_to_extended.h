#pragma once

// A decimal significand and exponent to the nearest 80-bit extended value
// (ties to even), in integer arithmetic only. One entry point,
// decimalToExtended, chooses among the paths:
//   decimal_to_extended_fast.h     exact 64/128-bit arithmetic and the table
//                                  product with its error bound;
//   decimal_to_extended_exact.cpp  big integers, for everything else;
//   round_extended.h               the rounding to the format they share.

#include <cstdint>

#include "forexsrs/numtext.h"
#include "wide_arithmetic.h"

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

// The extended value nearest to `number`, ties to even; infinity beyond the
// format's range, denormals and signed zero below it.
Extended decimalToExtended(const DecimalNumber& number) noexcept;

// The same by exact big-integer arithmetic alone, for an exponent in
// (kZeroExponent, kInfinityExponent): the path that settles what the fast
// ones cannot, ties and near ties included, and the reference for them.
Extended decimalToExtendedExact(const DecimalNumber& number) noexcept;

}  // namespace forexsrs::detail
