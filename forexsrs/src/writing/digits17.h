// SPDX-License-Identifier: MIT
#pragma once

// What the three ways to the 17-digit rounding share (seventeen_digits.h
// tries them in turn): the result, the estimate of its decimal exponent
// and the verdict on one attempt.

#include <bit>
#include <cstdint>

namespace forexsrs::detail {

inline constexpr std::uint64_t kTenPow16 = 10'000'000'000'000'000ULL;
inline constexpr std::uint64_t kTenPow17 = 100'000'000'000'000'000ULL;

// value ≈ digits × 10^(exponent - 16), digits in [10^16, 10^17): `exponent`
// is the decimal exponent of the first digit after the rounding.
struct Digits17 {
  std::uint64_t digits = 0;
  int exponent = 0;

  friend constexpr bool operator==(const Digits17&, const Digits17&) noexcept = default;
};

// All of these take value = significand × 2^binaryExponent with a
// significand in [1, 2^53) and a binary exponent in [-1074, 971], which
// covers every positive finite double.

// floor(log10(2) × (binary exponent of the leading bit)): the decimal
// exponent of the value or one below it. The paths correct it.
constexpr int estimateDecimalExponent(std::uint64_t significand, int binaryExponent) noexcept {
  const int leadingBit = binaryExponent - 1 + static_cast<int>(std::bit_width(significand));
  // 1292913986 / 2^32 is log10(2) rounded down to ten digits; an arithmetic
  // shift floors for negative products too.
  return static_cast<int>((std::int64_t{leadingBit} * 1292913986) >> 32);
}

// One attempt's verdict, shared by the three ways: y = value * 10^(16 -
// exponent) has the integer part `quotient`, and `up` says whether y rounds
// up from it. True, with the digits, when the rounded y has 17 of them;
// otherwise the estimate of the exponent was one off, and it moves for the
// next attempt. (Through a reference: an optional would go through memory.)
constexpr bool settleDigits(std::uint64_t quotient, bool up, int& exponent, Digits17& digits) noexcept {
  if (quotient >= kTenPow17) {
    ++exponent;
    return false;
  }
  quotient += up ? 1 : 0;
  if (quotient < kTenPow16) {
    // Below 10^16 - 1/2: the estimate was one too high.
    --exponent;
    return false;
  }
  digits = quotient == kTenPow17 ? Digits17{kTenPow16, exponent + 1} : Digits17{quotient, exponent};
  return true;
}

}  // namespace forexsrs::detail
