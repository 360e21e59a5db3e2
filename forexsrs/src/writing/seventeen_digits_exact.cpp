// SPDX-License-Identifier: MIT
// The exact 17-digit rounding with big integers: the value times a power of
// ten is written as a fraction num / den of integers, its integer part found
// by long division and the remainder compared with half the divisor.

#include <cassert>

#include "arithmetic/big_integer.h"
#include "writing/seventeen_digits.h"

namespace forexsrs::detail {
namespace {

// The largest number formed: a 53-bit significand times 2^971 (1024 bits),
// doubled for the remainder test, or the divisor shifted by 63 bits for the
// long division (under 800 bits).
using Big = BigInteger<40>;

}  // namespace

Digits17 roundTo17DigitsExact(std::uint64_t significand, int binaryExponent) noexcept {
  assert(significand != 0 && significand < (std::uint64_t{1} << 53));
  int exponent = estimateDecimalExponent(significand, binaryExponent);
  for (;;) {
    // y = significand × 2^binaryExponent × 10^power, which lies in
    // [10^16, 10^17) when `exponent` is the decimal exponent.
    const int power = 16 - exponent;
    Big num(significand);
    Big den(1);
    if (power >= 0) {
      num.mulPow5(static_cast<unsigned>(power));
    } else {
      den.mulPow5(static_cast<unsigned>(-power));
    }
    const int twos = binaryExponent + power;
    if (twos >= 0) {
      num.shiftLeft(static_cast<unsigned>(twos));
    } else {
      den.shiftLeft(static_cast<unsigned>(-twos));
    }

    // The estimate is at most one below the decimal exponent, so y < 10^18
    // and its integer part has at most 64 bits.
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
      Big shifted = den;
      shifted.shiftLeft(static_cast<unsigned>(bit));
      if (compare(num, shifted) >= 0) {
        num.subtract(shifted);
        quotient |= std::uint64_t{1} << bit;
      }
    }
    // num is now the remainder: above half the divisor rounds up, exactly
    // half goes to the even neighbour.
    num.shiftLeft(1);
    const int side = compare(num, den);
    const bool up = side > 0 || (side == 0 && (quotient & 1) != 0);
    if (Digits17 digits; settleDigits(quotient, up, exponent, digits)) return digits;
  }
}

}  // namespace forexsrs::detail
