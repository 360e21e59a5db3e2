// SPDX-License-Identifier: MIT
#pragma once

// The first of the two roundings that writing a double makes: the exact
// value of a positive finite double rounded to 17 significant decimal
// digits, ties to even, in integer arithmetic only. One entry point,
// roundTo17Digits, tries the ways in turn:
//   seventeen_digits_fast.h     exact 128-bit arithmetic for common
//                               magnitudes, then the product with a 128-bit
//                               power of ten and its error bound;
//   seventeen_digits_exact.cpp  big integers, which always answer;
//   digits17.h                  the result and the verdict they share.
// All of them give the same digits wherever they answer.

#include <cstdint>

#include "writing/digits17.h"
#include "writing/seventeen_digits_fast.h"

namespace forexsrs::detail {

// The same by exact big-integer arithmetic alone (seventeen_digits_exact.cpp);
// slow (a few thousand limb operations).
Digits17 roundTo17DigitsExact(std::uint64_t significand, int binaryExponent) noexcept;

// value = significand × 2^binaryExponent, a positive finite double (a
// significand in [1, 2^53), a binary exponent in [-1074, 971]). Every way in
// the order it is tried, each proving its result or declining; inline, so
// that a converted amount goes from its bits to its digits without a call.
inline Digits17 roundTo17Digits(std::uint64_t significand, int binaryExponent) noexcept {
  if (const auto small = roundTo17DigitsSmall(significand, binaryExponent)) return *small;
  if (const auto table = roundTo17DigitsTable(significand, binaryExponent)) return *table;
  return roundTo17DigitsExact(significand, binaryExponent);
}

}  // namespace forexsrs::detail
