#pragma once

// Turning a decimal significand and exponent into the nearest 80-bit
// extended value (ties to even), in integer arithmetic only.

#include <cstdint>

#include "forexsrs/numtext.h"

namespace forexsrs::detail {

// The most significant digits a number text keeps; the rest only round.
inline constexpr int kMaxSignificantDigits = 28;

// A decimal value: sign, digits[0..count) as a whole number (no leading
// zero; count 0 means zero), times 10^exponent.
struct DecimalNumber {
  bool negative = false;
  int count = 0;
  std::int32_t exponent = 0;
  std::uint8_t digits[kMaxSignificantDigits] = {};
};

// The extended value nearest to `number`, ties to even; infinity beyond the
// format's range, denormals and signed zero below it.
Extended decimalToExtended(const DecimalNumber& number) noexcept;

// The same for significand * 10^exponent with 0 < significand < 10^19.
Extended decimalToExtended(bool negative, std::uint64_t significand, std::int32_t exponent) noexcept;

// The same for significand * 10^-decimals with significand < 10^19 (zero
// included) and 0 <= decimals <= 27: the plain amounts, by the shortest path.
Extended shortDecimalToExtended(bool negative, std::uint64_t significand, int decimals) noexcept;

// The same by exact big-integer arithmetic alone, without the fast paths;
// the reference that the fast paths fall back on.
Extended decimalToExtendedExact(const DecimalNumber& number) noexcept;

// Rounds a positive value to the extended format. The value is
// (mantissa + f) * 2^(binaryExponent - 63) with the top bit of mantissa set and
// 0 <= f < 1; roundBit is the first bit of f, sticky whether any later bit of f
// is set.
Extended roundToExtended(bool negative, std::int64_t binaryExponent, std::uint64_t mantissa, bool roundBit,
                         bool sticky) noexcept;

}  // namespace forexsrs::detail
