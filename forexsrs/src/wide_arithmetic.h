#pragma once

// 64 x 64 -> 128-bit products and 128 / 64-bit quotients for the fast
// reading and writing paths and the quotient: the compiler's 128-bit type
// where there is one, else plain 32-bit halves, with the same results either
// way. On top of them the truncated products of the reading's table path.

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

// The top 128 bits of a product, shifted left until bit 127 is set:
// product = (bits + f) * 2^(width - 128 - leadingZeros), 0 <= f < 1, where
// width is the product's full width (192 or 256 bits).
struct TopBits128 {
  Wide128 bits;
  int leadingZeros = 0;
};

namespace wide_arithmetic_detail {

// (top:mid:low) shifted left by leadingZeros (0..63), its top 128 bits.
// Branch-free: the shift count is unpredictable on the hot path.
constexpr TopBits128 normaliseTop(std::uint64_t top, std::uint64_t mid, std::uint64_t low) noexcept {
  const int lz = std::countl_zero(top);
  const auto rest = static_cast<unsigned>(63 - lz);  // (x >> 1) >> rest is x >> (64 - lz), also for lz 0
  return {{(top << lz) | ((mid >> 1) >> rest), (mid << lz) | ((low >> 1) >> rest)}, lz};
}

}  // namespace wide_arithmetic_detail

// a * (b.high:b.low), 192 bits, normalised to its top 128; the top 64 bits
// of the product must not all be zero (a * b.high >= 2^64).
constexpr TopBits128 multiplyTop64x128(std::uint64_t a, Wide128 b) noexcept {
  const Wide128 high = multiply64(a, b.high), low = multiply64(a, b.low);
  const std::uint64_t mid = high.low + low.high;
  const std::uint64_t top = high.high + (mid < high.low ? 1 : 0);
  return wide_arithmetic_detail::normaliseTop(top, mid, low.low);
}

// a * b, 256 bits, normalised to its top 128, for a and b with bit 127 set
// (so leadingZeros is 0 or 1).
constexpr TopBits128 multiplyTop128x128(Wide128 a, Wide128 b) noexcept {
  const Wide128 hh = multiply64(a.high, b.high), hl = multiply64(a.high, b.low);
  const Wide128 lh = multiply64(a.low, b.high), ll = multiply64(a.low, b.low);
  // Sum the four partial products in 64-bit columns, carries included.
  std::uint64_t c1 = ll.high, carry2 = 0;
  c1 += hl.low;
  carry2 += c1 < hl.low ? 1 : 0;
  c1 += lh.low;
  carry2 += c1 < lh.low ? 1 : 0;
  std::uint64_t c2 = hh.low, carry3 = 0;
  c2 += hl.high;
  carry3 += c2 < hl.high ? 1 : 0;
  c2 += lh.high;
  carry3 += c2 < lh.high ? 1 : 0;
  c2 += carry2;
  carry3 += c2 < carry2 ? 1 : 0;
  const std::uint64_t c3 = hh.high + carry3;
  return wide_arithmetic_detail::normaliseTop(c3, c2, c1);
}

}  // namespace forexsrs::detail
