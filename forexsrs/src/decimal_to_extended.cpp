// SPDX-License-Identifier: MIT
// Which path reads which decimal value, beyond the plain amounts that
// decimalToExtended settles inline by the table of reciprocals. A plain
// amount next to a rounding boundary is settled exactly, as a binary
// fraction or by one exact division. Other short significands with small
// exponents are exact 128-bit products; everything else goes by the table
// product, and what it cannot settle by big integers.

#include "decimal_to_extended.h"

#include <cstdint>

#include "decimal_to_extended_fast.h"

namespace forexsrs::detail {

// A plain amount that lies next to a rounding boundary: an exact binary
// fraction (integers among them), or else one exact division decides.
Extended plainAmountNearBoundary(bool negative, std::uint64_t significand, int decimals) noexcept {
  Extended result;
  if (fast_paths::byExactProduct(negative, significand, -decimals, result)) return result;
  return fast_paths::byDivision(negative, significand, decimals);
}

// Every other value: an exact 128-bit product where the significand and the
// power of ten are small, else the table product, else big integers.
Extended otherDecimal(bool negative, Wide128 significand, std::int32_t exponent) noexcept {
  if (exponent >= kInfinityExponent) return Extended::infinity(negative);
  if (exponent <= kZeroExponent) return Extended::zero(negative);
  Extended result;
  if (significand.high == 0 && fast_paths::byExactProduct(negative, significand.low, exponent, result)) return result;
  if (fast_paths::byTable(negative, significand, exponent, result)) return result;
  return decimalToExtendedExact({negative, significand, exponent});
}

}  // namespace forexsrs::detail
