// SPDX-License-Identifier: MIT
// The exact path of the reading: the significand and the power of ten as big
// integers, so that every value is rounded right, ties and near ties
// included. Slow (thousands of limb operations for large exponents), and
// only reached where the fast paths cannot prove their answer.

#include <cstddef>
#include <cstdint>

#include "arithmetic/big_integer.h"
#include "reading/decimal_to_extended.h"
#include "reading/round_extended.h"

namespace forexsrs::detail {
namespace {

// Big enough for the largest integer formed: a significand below 2^94 times
// 10^4932 (under 16,480 bits), and 5^k for k below 4980, plus headroom for
// the shifts.
constexpr std::size_t kExactLimbs = 520;
using Big = BigInteger<kExactLimbs>;

Big bigOf(Wide128 value) noexcept {
  Big high(value.high);
  high.shiftLeft(64);
  high.add(Big(value.low));
  return high;
}

// The extended value nearest to v * 2^scale, v != 0.
Extended roundBigToExtended(bool negative, const Big& v, std::int64_t scale) noexcept {
  const unsigned bits = v.bitLength();
  if (bits <= 64) return roundToExtended(negative, Wide128{0, v.bitsFrom(0, bits)}, scale);
  const std::uint64_t mantissa = v.bitsFrom(bits - 64, 64);
  const bool roundBit = v.bitsFrom(bits - 65, 1) != 0;
  const bool sticky = v.anyBitBelow(bits - 65);
  return roundToExtended(negative, scale + bits - 1, mantissa, roundBit, sticky);
}

}  // namespace

Extended decimalToExtendedExact(const DecimalNumber& n) noexcept {
  if (n.significand.high == 0 && n.significand.low == 0) return Extended::zero(n.negative);
  if (n.exponent >= kInfinityExponent) return Extended::infinity(n.negative);
  if (n.exponent <= kZeroExponent) return Extended::zero(n.negative);

  if (n.exponent >= 0) {
    Big v = bigOf(n.significand);
    v.mulPow10(static_cast<unsigned>(n.exponent));
    return roundBigToExtended(n.negative, v, 0);
  }

  // m / 10^k = (m / 5^k) * 2^-k: long division, one quotient bit at a time,
  // after lining the numerator up with the divisor so the first bit is 1.
  const unsigned k = static_cast<unsigned>(-n.exponent);
  Big num = bigOf(n.significand);
  Big den(1);
  den.mulPow5(k);
  const unsigned numBits = num.bitLength(), denBits = den.bitLength();
  std::int64_t exponent = -std::int64_t{k};
  if (numBits < denBits) {
    num.shiftLeft(denBits - numBits);
    exponent -= denBits - numBits;
  } else {
    den.shiftLeft(numBits - denBits);
    exponent += numBits - denBits;
  }
  if (compare(num, den) < 0) {
    num.shiftLeft(1);
    --exponent;
  }
  // Now 1 <= num / den < 2 and the value is (num / den) * 2^exponent.
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 64; ++i) {
    mantissa <<= 1;
    if (compare(num, den) >= 0) {
      num.subtract(den);
      mantissa |= 1U;
    }
    num.shiftLeft(1);
  }
  const bool roundBit = compare(num, den) >= 0;
  if (roundBit) num.subtract(den);
  const bool sticky = !num.isZero();
  return roundToExtended(n.negative, exponent, mantissa, roundBit, sticky);
}

}  // namespace forexsrs::detail
