// SPDX-License-Identifier: MIT
// The double nearest to an extended value, ties to even, built bit by bit
// so the result is the same on every processor.

#include <bit>
#include <cstdint>

#include "arithmetic/double_bits.h"
#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

using detail::kDoubleInfinityBits;
using detail::kDoubleQuietBit;
using detail::kDoubleSignBit;

// What the processor stores for an operand it cannot interpret: the
// negative quiet NaN without payload.
constexpr std::uint64_t kDefaultNaN = kDoubleSignBit | kDoubleInfinityBits | kDoubleQuietBit;

}  // namespace

double ExtendedToDouble(const Extended& value) noexcept {
  const std::uint64_t sign = value.sign() ? kDoubleSignBit : 0;
  const std::uint64_t significand = value.significand();
  const int exponent = value.exponent();
  const bool leadingBit = (significand & Extended::kLeadingBit) != 0;

  if (exponent == Extended::kMaxExponent) {
    // Without the leading bit the encoding is no valid operand.
    if (!leadingBit) return std::bit_cast<double>(kDefaultNaN);
    if (significand == Extended::kLeadingBit) return std::bit_cast<double>(sign | kDoubleInfinityBits);
    // A NaN stays quiet and keeps the top bits of its payload.
    const std::uint64_t payload = (significand << 1) >> 12;
    return std::bit_cast<double>(sign | kDoubleInfinityBits | kDoubleQuietBit | payload);
  }
  if (significand == 0) return std::bit_cast<double>(sign);
  // An unnormal (exponent above zero, leading bit clear) is no valid operand
  // either; with exponent zero the leading bit may be clear (denormal) or
  // set (pseudo-denormal), both meaning exponent 1.
  if (exponent != 0 && !leadingBit) return std::bit_cast<double>(kDefaultNaN);

  // value = significand * 2^(e - 16383 - 63); normalised to [2^63, 2^64).
  const int shiftIn = std::countl_zero(significand);
  const int binaryExponent = (exponent == 0 ? 1 : exponent) - Extended::kExponentBias - shiftIn;
  return std::bit_cast<double>(detail::roundToDoubleBits(value.sign(), significand << shiftIn, binaryExponent));
}

}  // namespace forexsrs
