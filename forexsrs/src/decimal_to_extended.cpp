// Which path reads which decimal value. Plain amounts (at most 19 digits,
// at most 27 decimals) are settled in 64 and 128 bits: exactly when the
// value is an integer or a binary fraction, else by the table product, and
// next to a rounding boundary by one exact division. Longer significands and
// larger exponents go by the table product; whatever it cannot settle, by
// big integers.

#include "decimal_to_extended.h"

#include "decimal_to_extended_fast.h"

namespace forexsrs::detail {

Extended decimalToExtended(const DecimalNumber& n) noexcept {
  const Wide128 significand = n.significand;
  if (significand.high == 0 && significand.low == 0) return Extended::zero(n.negative);
  if (n.exponent >= kInfinityExponent) return Extended::infinity(n.negative);
  if (n.exponent <= kZeroExponent) return Extended::zero(n.negative);
  if (significand.high == 0) {
    if (const auto exact = fast_paths::byExactProduct(n.negative, significand.low, n.exponent)) return *exact;
    if (const auto table = fast_paths::byTable(n.negative, significand, n.exponent)) return *table;
    if (n.exponent < 0 && n.exponent >= -kMaxSmallPowerOfFive) {
      return fast_paths::byDivision(n.negative, significand.low, -n.exponent);
    }
  } else if (const auto table = fast_paths::byTable(n.negative, significand, n.exponent)) {
    return *table;
  }
  return decimalToExtendedExact(n);
}

}  // namespace forexsrs::detail
