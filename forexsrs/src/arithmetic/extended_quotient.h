// SPDX-License-Identifier: MIT
#pragma once

// The quotient of two doubles as the conversion forms it: first rounded to a
// 64-bit significand (the extended format's range, so no overflow or
// underflow can happen at that stage for double operands), then rounded to a
// double, each time to nearest with ties to even. Two roundings, not one: in
// rare cases the result differs from the double nearest the exact quotient.
// Everything is done in integer arithmetic, so the result is the same on
// every compiler and processor and never depends on a floating-point unit.

#include <cstdint>

namespace forexsrs::detail {

// dividend / divisor.
// Raises EInvalidOp for 0 / 0, for an infinity divided by an infinity and for
// a signalling NaN operand; EDivByZero for a finite non-zero number divided by
// zero; EOverflow when the result rounds beyond the largest finite double.
// A quiet NaN operand gives a quiet NaN (of two, the one with the larger
// payload, the positive one when they are equal), an infinity divided by zero
// gives an infinity, and results below the normal range become subnormal
// numbers or zero silently.
double extendedQuotient(double dividend, double divisor);

// A divisor made ready for many quotients, as the stored rate is: with the
// reciprocal of its significand, so that each quotient takes products and
// no division. The quotients are the same, bit for bit and fault for fault.
struct Divisor {
  double value = 0.0;
  std::uint64_t reciprocal = 0;  // floor((2^116 - 1) / significand), for a finite non-zero value
};

Divisor prepareDivisor(double divisor) noexcept;

// dividend / divisor.value, as extendedQuotient(dividend, divisor.value).
double extendedQuotient(double dividend, const Divisor& divisor);

}  // namespace forexsrs::detail
