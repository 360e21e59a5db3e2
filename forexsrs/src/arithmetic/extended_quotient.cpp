// SPDX-License-Identifier: MIT
// The quotient with a 64-bit intermediate significand, in integer arithmetic.

#include "arithmetic/extended_quotient.h"

#include <bit>
#include <cstdint>

#include "arithmetic/double_bits.h"
#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/errors.h"

namespace forexsrs::detail {
namespace {

constexpr int kMaxBiasedExponent = kDoubleSpecialExponent - 1;

// A double taken apart. For a finite non-zero value, significand has its
// leading bit at bit 52 (subnormals are normalised here) and the value is
// significand * 2^(exponent - 52).
struct Unpacked {
  bool negative = false;
  bool zero = false;
  bool infinity = false;
  bool nan = false;
  bool signalling = false;
  std::uint64_t significand = 0;
  int exponent = 0;
  std::uint64_t bits = 0;
};

Unpacked unpack(double value) {
  Unpacked u;
  u.bits = std::bit_cast<std::uint64_t>(value);
  const DoubleFields fields = fieldsOf(value);
  u.negative = fields.negative;
  std::uint64_t fraction = fields.fraction;
  if (fields.biasedExponent == kDoubleSpecialExponent) {
    if (fraction == 0) {
      u.infinity = true;
    } else {
      u.nan = true;
      u.signalling = (fraction & kDoubleQuietBit) == 0;
    }
  } else if (fields.biasedExponent == 0) {
    if (fraction == 0) {
      u.zero = true;
    } else {
      int exponent = kDoubleMinNormalExponent;
      while ((fraction & kDoubleHiddenBit) == 0) {
        fraction <<= 1;
        --exponent;
      }
      u.significand = fraction;
      u.exponent = exponent;
    }
  } else {
    u.significand = fraction | kDoubleHiddenBit;
    u.exponent = fields.biasedExponent - kDoubleExponentBias;
  }
  return u;
}

double signedZero(bool negative) { return std::bit_cast<double>(negative ? kDoubleSignBit : std::uint64_t{0}); }

double signedInfinity(bool negative) {
  return std::bit_cast<double>((negative ? kDoubleSignBit : std::uint64_t{0}) | kDoubleInfinityBits);
}

// Of two quiet NaN operands the one with the larger payload is the result;
// with equal payloads the positive one. Widening a double NaN to the
// extended format and back keeps its payload, so the operand comes back bit
// for bit.
double propagateNaN(const Unpacked& a, const Unpacked& b) {
  if (!b.nan) return std::bit_cast<double>(a.bits);
  if (!a.nan) return std::bit_cast<double>(b.bits);
  const std::uint64_t payloadA = a.bits & kDoubleFractionMask;
  const std::uint64_t payloadB = b.bits & kDoubleFractionMask;
  if (payloadA != payloadB) return std::bit_cast<double>(payloadA > payloadB ? a.bits : b.bits);
  return std::bit_cast<double>(a.negative ? b.bits : a.bits);
}

// The quotient of two finite non-zero magnitudes rounded to a 64-bit
// significand: the result is significand * 2^(exponent - 63) with the
// leading bit of significand at bit 63.
struct Extended64 {
  std::uint64_t significand;
  int exponent;
};

Extended64 divideSignificands(const Unpacked& a, const Unpacked& b) {
  std::uint64_t dividend = a.significand;
  const std::uint64_t divisor = b.significand;
  int exponent = a.exponent - b.exponent;
  // Scale the dividend so that the quotient lies in [1, 2) and its first bit
  // is the leading bit of the significand.
  // Without branches: whether the dividend's significand is the smaller is
  // a coin toss, and so is the rounding below.
  const unsigned smaller = dividend < divisor ? 1 : 0;
  dividend <<= smaller;
  exponent -= static_cast<int>(smaller);
  // The 64 quotient bits are floor(dividend * 2^63 / divisor): one 128 / 64
  // division. dividend < 2 * divisor, so the high word dividend / 2 is below
  // the divisor and the quotient fits 64 bits.
  const Division128 q = divide128(dividend >> 1, dividend << 63, divisor);
  std::uint64_t quotient = q.quotient;
  // The exact remainder decides the rounding to 64 bits: twice it against
  // the divisor (both below 2^54, so no overflow).
  const std::uint64_t twice = q.remainder * 2;
  quotient += static_cast<std::uint64_t>((twice > divisor) | ((twice == divisor) & ((quotient & 1) != 0)));
  if (quotient == 0) {  // carried out of the top bit: 2^64 = 2^63 * 2
    quotient = std::uint64_t{1} << 63;
    ++exponent;
  }
  return {quotient, exponent};
}

// The same quotient with the divisor's reciprocal R = floor((2^116 - 1) /
// d), d its significand in [2^52, 2^53): with x the dividend's significand,
// scaled into [d, 2d), the estimate floor(x * R / 2^53) lies at most two
// below q = floor(x * 2^63 / d): R is at most 1 below 2^116 / d (it drops
// (2^116 - 1) mod d, at most d - 1, over d, and the 1 over d), so x * R /
// 2^53 lies less than x / 2^53 < 2 below x * 2^63 / d, and never above it.
// The exact remainder, x * 2^63 less the estimate times d, then corrects it
// a step at a time, without branches.
Extended64 divideByReciprocal(const Unpacked& a, const Unpacked& b, std::uint64_t reciprocal) {
  std::uint64_t dividend = a.significand;
  const std::uint64_t divisor = b.significand;
  int exponent = a.exponent - b.exponent;
  // Without branches: whether the dividend's significand is the smaller is
  // a coin toss, and so is the rounding below.
  const unsigned smaller = dividend < divisor ? 1 : 0;
  dividend <<= smaller;
  exponent -= static_cast<int>(smaller);
  const Wide128 product = multiply64(dividend, reciprocal);
  std::uint64_t quotient = (product.high << 11) | (product.low >> 53);
  // The remainder is below 3d < 2^55, so its low word alone holds it: the
  // high words of x * 2^63 and of the estimate times d cancel.
  std::uint64_t remainder = (dividend << 63) - quotient * divisor;
  for (int step = 0; step < 2; ++step) {
    const std::uint64_t more = remainder >= divisor ? 1 : 0;
    quotient += more;
    remainder -= divisor & (0 - more);
  }
  const std::uint64_t twice = remainder * 2;
  quotient += static_cast<std::uint64_t>((twice > divisor) | ((twice == divisor) & ((quotient & 1) != 0)));
  if (quotient == 0) {
    quotient = std::uint64_t{1} << 63;
    ++exponent;
  }
  return {quotient, exponent};
}

// Rounds the 64-bit intermediate to a double, ties to even. Below the normal
// range the rounding is at the fixed step of the smallest subnormal.
double roundToDouble(const Extended64& value, bool negative) {
  const std::uint64_t bits = roundToDoubleBits(negative, value.significand, value.exponent);
  if (((bits >> kDoubleFractionBits) & kDoubleSpecialExponent) > kMaxBiasedExponent) throw EOverflow();
  return std::bit_cast<double>(bits);
}

}  // namespace

namespace {

// The special operands and faults; for two finite non-zero operands, the
// quotient `divide` gives.
template <typename Divide>
double quotientOf(double dividend, double divisor, Divide divide) {
  const Unpacked a = unpack(dividend);
  const Unpacked b = unpack(divisor);
  const bool negative = a.negative != b.negative;

  if (a.signalling || b.signalling) throw EInvalidOp();
  if (a.nan || b.nan) return propagateNaN(a, b);
  if (a.infinity) {
    if (b.infinity) throw EInvalidOp();
    return signedInfinity(negative);  // also for a zero divisor: exact, no fault
  }
  if (b.infinity) return signedZero(negative);
  if (b.zero) {
    if (a.zero) throw EInvalidOp();
    throw EDivByZero();
  }
  if (a.zero) return signedZero(negative);
  return roundToDouble(divide(a, b), negative);
}

}  // namespace

double extendedQuotient(double dividend, double divisor) { return quotientOf(dividend, divisor, divideSignificands); }

Divisor prepareDivisor(double divisor) noexcept {
  const Unpacked b = unpack(divisor);
  if (b.significand == 0) return {divisor, 0};  // zero, infinity or NaN: never divided by
  // (2^116 - 1) / d with d in [2^52, 2^53): the high word 2^52 - 1 is below d.
  return {divisor, divide128((std::uint64_t{1} << 52) - 1, ~std::uint64_t{0}, b.significand).quotient};
}

double extendedQuotient(double dividend, const Divisor& divisor) {
  return quotientOf(dividend, divisor.value,
                    [&](const Unpacked& a, const Unpacked& b) { return divideByReciprocal(a, b, divisor.reciprocal); });
}

}  // namespace forexsrs::detail
