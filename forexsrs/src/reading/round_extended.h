// SPDX-License-Identifier: MIT
#pragma once

// The last step of every reading path: a positive binary value, given by its
// leading 64 bits and what lies below them, rounded to the 80-bit extended
// format, ties to even; an infinity beyond the largest finite value,
// denormals and signed zeros below the normal range.

#include <bit>
#include <cstdint>

#include "arithmetic/wide_arithmetic.h"
#include "forexsrs/numtext.h"

namespace forexsrs::detail {

// The value is (mantissa + f) * 2^(binaryExponent - 63) with the top bit of
// mantissa set and 0 <= f < 1; roundBit is the first bit of f, sticky
// whether any later bit of f is set.
constexpr Extended roundToExtended(bool negative, std::int64_t binaryExponent, std::uint64_t mantissa, bool roundBit,
                                   bool sticky) noexcept {
  constexpr std::int64_t kMaxBiased = Extended::kMaxExponent - 1;  // largest finite
  std::int64_t biased = binaryExponent + Extended::kExponentBias;
  if (biased > kMaxBiased) return Extended::infinity(negative);
  if (biased < 1) {
    // Denormal: the stored significand is the value / 2^-16445, so the
    // mantissa moves right by 1 - biased bits and those bits join the rounding.
    const std::int64_t shift = 1 - biased;
    if (shift > 64) return Extended::zero(negative);  // below a quarter of the smallest denormal
    const bool lostRest = roundBit || sticky;
    if (shift == 64) {
      roundBit = (mantissa >> 63) != 0;
      sticky = (mantissa << 1) != 0 || lostRest;
      mantissa = 0;
    } else {
      roundBit = ((mantissa >> (shift - 1)) & 1U) != 0;
      sticky = (shift > 1 && (mantissa << (65 - shift)) != 0) || lostRest;
      mantissa >>= shift;
    }
    if (roundBit && (sticky || (mantissa & 1U) != 0)) ++mantissa;
    // A carry into the top bit makes the smallest normal value.
    const bool normal = (mantissa >> 63) != 0;
    if (mantissa == 0) return Extended::zero(negative);
    return {negative, static_cast<std::uint16_t>(normal ? 1 : 0), mantissa};
  }
  // Without branches: whether the round bit is set is a coin toss for
  // typical values, and a mispredicted branch costs more than the arithmetic.
  mantissa += std::uint64_t{roundBit} & (std::uint64_t{sticky} | (mantissa & 1U));
  if (mantissa == 0) {  // carried out of the top bit: 2^64 = 2^63 * 2
    mantissa = Extended::kLeadingBit;
    if (++biased > kMaxBiased) return Extended::infinity(negative);
  }
  return {negative, static_cast<std::uint16_t>(biased), mantissa};
}

// The same for exact * 2^scale with every bit of the value given
// (exact != 0).
constexpr Extended roundToExtended(bool negative, Wide128 exact, std::int64_t scale) noexcept {
  if (exact.high == 0) {
    const int lz = std::countl_zero(exact.low);
    return roundToExtended(negative, scale + 63 - lz, exact.low << lz, false, false);
  }
  const int lz = std::countl_zero(exact.high);
  const int used = 64 - lz;  // bits of low that fall below the mantissa
  const std::uint64_t mantissa = lz == 0 ? exact.high : (exact.high << lz) | (exact.low >> used);
  const std::uint64_t rest = lz == 0 ? exact.low : exact.low << lz;  // those bits, at the top
  return roundToExtended(negative, scale + 127 - lz, mantissa, (rest >> 63) != 0, (rest << 1) != 0);
}

}  // namespace forexsrs::detail
