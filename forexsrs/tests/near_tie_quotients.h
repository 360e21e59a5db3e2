// SPDX-License-Identifier: MIT
#pragma once

// Operands whose quotient lies next to a rounding boundary, built by
// multiplication only, so that tests of the division do not lean on a
// division of their own.
//
// For an odd divisor significand B and a small integer t, u is chosen so that
// B*u + t is divisible by 2^m (m = 65 - p), and the dividend significand is
// A = (B*u + t) / 2^m. Then
//     A * 2^64 / B = 2^(p-1) * u + 2^(p-1) * t / B:
// a 64-bit significand q = 2^(p-1) * u plus a remainder of sign t below half
// a unit of q (when |t| * 2^p < B). With t odd, u is odd and the low p bits
// of q are a one and p - 1 zeros: a midpoint for a rounding that drops p bits.

#include <cstdint>
#include <optional>

namespace forexsrs::testing {

struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

inline Wide multiplyWide(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t x0 = x & 0xFFFFFFFF, x1 = x >> 32;
  const std::uint64_t y0 = y & 0xFFFFFFFF, y1 = y >> 32;
  const std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

inline std::uint64_t inverseModulo2To64(std::uint64_t odd) {
  std::uint64_t x = odd;  // right to 3 bits; each step doubles that
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}

struct NearTie {
  std::uint64_t dividend;  // A, below 2^53
  std::uint64_t divisor;   // B, odd
  std::uint64_t u;         // q = 2^(p-1) * u, u in [2^(m-1), 2^m)
};

// nullopt when this B gives a u without its top bit (q would not fill 64
// bits); callers then try another B. Requires 11 <= p <= 50, B odd below
// 2^53 and |t| * 2^p < B.
inline std::optional<NearTie> nearTieQuotient(unsigned p, std::int64_t t, std::uint64_t divisor) {
  const unsigned m = 65 - p;
  const std::uint64_t mask = (std::uint64_t{1} << m) - 1;
  const std::uint64_t minusT = 0 - static_cast<std::uint64_t>(t);
  const std::uint64_t u = (minusT * inverseModulo2To64(divisor)) & mask;  // B*u = -t (mod 2^m)
  if ((u >> (m - 1)) == 0) return std::nullopt;
  Wide n = multiplyWide(divisor, u);
  const std::uint64_t oldLow = n.low;
  n.low += static_cast<std::uint64_t>(t);
  if (t > 0 && n.low < oldLow) ++n.high;
  if (t < 0 && n.low > oldLow) --n.high;
  if ((n.low & mask) != 0) return std::nullopt;  // cannot happen; keeps a broken build visible
  return NearTie{(n.low >> m) | (n.high << (64 - m)), divisor, u};
}

}  // namespace forexsrs::testing
