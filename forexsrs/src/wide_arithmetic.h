#pragma once

// 64 x 64 -> 128-bit products and 128 / 64-bit quotients for the fast
// reading and writing paths and the quotient: the compiler's 128-bit type where there is one, else plain
// 32-bit halves, with the same results either way.

#include <bit>
#include <cstdint>

namespace forexsrs::detail {

struct Wide128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

constexpr Wide128 multiply64Portable(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t aLow = a & 0xFFFFFFFFU, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFU, bHigh = b >> 32;
  const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFU) + (hl & 0xFFFFFFFFU);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFU)};
}

constexpr Wide128 multiply64(std::uint64_t a, std::uint64_t b) noexcept {
#ifdef __SIZEOF_INT128__
  __extension__ using U128 = unsigned __int128;
  const U128 p = static_cast<U128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  return multiply64Portable(a, b);
#endif
}

// (high:low) / divisor with high < divisor, so the quotient fits 64 bits.
struct Division128 {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
};

constexpr Division128 divide128Portable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept {
  // Long division in base 2^32 with a normalised divisor: two quotient
  // digits, each estimated from the top words and corrected at most twice.
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int shift = std::countl_zero(divisor);
  divisor <<= shift;
  high = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  low <<= shift;
  const std::uint64_t dHigh = divisor >> 32, dLow = divisor & 0xFFFFFFFFU;
  const std::uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFFU;

  std::uint64_t q1 = high / dHigh, r = high % dHigh;
  while (q1 >= kBase || q1 * dLow > ((r << 32) | n1)) {
    --q1;
    r += dHigh;
    if (r >= kBase) break;
  }
  const std::uint64_t mid = (high << 32 | n1) - q1 * divisor;

  std::uint64_t q0 = mid / dHigh;
  r = mid % dHigh;
  while (q0 >= kBase || q0 * dLow > ((r << 32) | n0)) {
    --q0;
    r += dHigh;
    if (r >= kBase) break;
  }
  const std::uint64_t rest = ((mid << 32) | n0) - q0 * divisor;
  return {(q1 << 32) | q0, rest >> shift};
}

constexpr Division128 divide128(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept {
#ifdef __SIZEOF_INT128__
  __extension__ using U128 = unsigned __int128;
  const U128 n = (static_cast<U128>(high) << 64) | low;
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
  return divide128Portable(high, low, divisor);
#endif
}

}  // namespace forexsrs::detail
