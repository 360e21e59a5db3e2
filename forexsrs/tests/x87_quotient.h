// SPDX-License-Identifier: MIT
#pragma once

// The quotient's outcome, from the library and from the x87 unit, for the
// hardware cross-check and the quotient fuzzer: dividing two widened doubles
// on the unit rounds to a 64-bit significand, and storing the result to a
// double rounds again, which is the rule the library follows in integer
// arithmetic.

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>

#include "arithmetic/extended_quotient.h"
#include "forexsrs/errors.h"

namespace forexsrs::x87 {

enum class Fault { None, InvalidOp, DivByZero, Overflow };

struct Outcome {
  Fault fault = Fault::None;
  std::uint64_t bits = 0;  // only meaningful without a fault
  friend bool operator==(const Outcome& x, const Outcome& y) {
    return x.fault == y.fault && (x.fault != Fault::None || x.bits == y.bits);
  }
};

inline Outcome library(double a, double b) {
  try {
    return {Fault::None, std::bit_cast<std::uint64_t>(detail::extendedQuotient(a, b))};
  } catch (const EInvalidOp&) {
    return {Fault::InvalidOp};
  } catch (const EDivByZero&) {
    return {Fault::DivByZero};
  } catch (const EOverflow&) {
    return {Fault::Overflow};
  }
}

// The same through a divisor made ready once, as the conversion divides by
// the stored rate.
inline Outcome libraryPrepared(double a, double b) {
  try {
    return {Fault::None, std::bit_cast<std::uint64_t>(detail::extendedQuotient(a, detail::prepareDivisor(b)))};
  } catch (const EInvalidOp&) {
    return {Fault::InvalidOp};
  } catch (const EDivByZero&) {
    return {Fault::DivByZero};
  } catch (const EOverflow&) {
    return {Fault::Overflow};
  }
}

// With the exceptions masked (the default) the unit sets flags and carries
// on; an invalid operation takes precedence over anything it may also flag.
inline Outcome hardware(double a, double b) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // Through memory, so the widening happens on the unit at run time (a
  // compiler widening a known signalling NaN itself would quieten it
  // without the invalid-operation flag).
  volatile double storedA = a;
  volatile double storedB = b;
  volatile long double x = storedA;
  volatile long double y = storedB;
  volatile long double q = x / y;
  volatile double r = static_cast<double>(q);
  const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (flags & FE_INVALID) return {Fault::InvalidOp};
  if (flags & FE_DIVBYZERO) return {Fault::DivByZero};
  if (flags & FE_OVERFLOW) return {Fault::Overflow};
  return {Fault::None, std::bit_cast<std::uint64_t>(static_cast<double>(r))};
}

// Whether long double is the 80-bit format and the unit divides with a
// 64-bit significand.
inline bool hardwareHasExtendedDivision() {
  if (std::numeric_limits<long double>::digits != 64) return false;
  // A precision control set to 53 bits would make the first rounding a
  // double rounding already; 1 + 2^-63 only survives with 64 bits.
  volatile long double one = 1.0L;
  volatile long double tiny = 1.0L / 9223372036854775808.0L;
  volatile long double sum = one + tiny;
  return sum != one;
}

}  // namespace forexsrs::x87
