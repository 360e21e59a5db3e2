// SPDX-License-Identifier: MIT
#pragma once

// 64 x 64 -> 128-bit products and 128 / 64-bit quotients for the fast
// reading and writing paths and the quotient: the compiler's 128-bit type
// where there is one, else plain 32-bit halves, with the same results either
// way. On top of them the truncated products of the reading's table path.

#include <bit>
#include <cstdint>
#include <type_traits>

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
#if defined(__x86_64__) && defined(__SIZEOF_INT128__) && (defined(__GNUC__) || defined(__clang__))
  // The processor's own 128 / 64-bit division, which the compilers reach
  // for unsigned __int128 only through a library call that handles any
  // 128-bit divisor; high < divisor keeps its quotient within 64 bits. (A
  // build without the 128-bit type takes the portable form throughout, so
  // that building with __SIZEOF_INT128__ undefined tests all of it.)
  if (!std::is_constant_evaluated()) {
    std::uint64_t quotient = 0, remainder = 0;
    __asm__("divq %[divisor]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [divisor] "rm"(divisor));
    return {quotient, remainder};
  }
#endif
#ifdef __SIZEOF_INT128__
  __extension__ using U128 = unsigned __int128;
  const U128 n = (static_cast<U128>(high) << 64) | low;
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
  return divide128Portable(high, low, divisor);
#endif
}

// (high:low) + addend, modulo 2^128: with the compiler's 128-bit type one
// add with carry (a comparison for the carry may become a branch, and a
// carry is a coin toss).
constexpr Wide128 add128(Wide128 value, std::uint64_t addend) noexcept {
#ifdef __SIZEOF_INT128__
  __extension__ using U128 = unsigned __int128;
  const U128 sum = ((static_cast<U128>(value.high) << 64) | value.low) + addend;
  return {static_cast<std::uint64_t>(sum >> 64), static_cast<std::uint64_t>(sum)};
#else
  const std::uint64_t low = value.low + addend;
  return {value.high + (low < addend ? 1 : 0), low};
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

// (top:mid:low) shifted left by one bit or none, so that its top bit is set
// (top >= 2^62), and its top 128 bits. Branch-free: which of the two it is
// cannot be predicted.
constexpr TopBits128 normaliseTopByOneBit(std::uint64_t top, std::uint64_t mid, std::uint64_t low) noexcept {
  // Shifts by a computed count, not a choice: compilers turn a choice into a
  // branch. (x >> 1) >> (63 - lz) is the top lz bits of x.
  const auto lz = static_cast<unsigned>(1 - (top >> 63));
  return {{(top << lz) | ((mid >> 1) >> (63 - lz)), (mid << lz) | ((low >> 1) >> (63 - lz))}, static_cast<int>(lz)};
}

}  // namespace wide_arithmetic_detail

// a * (b.high:b.low), 192 bits, as (top:mid:low).
struct Wide192 {
  std::uint64_t top = 0;
  std::uint64_t mid = 0;
  std::uint64_t low = 0;
};

constexpr Wide192 multiply64x128(std::uint64_t a, Wide128 b) noexcept {
  const Wide128 high = multiply64(a, b.high), low = multiply64(a, b.low);
  const Wide128 upper = add128(high, low.high);  // below 2^128: no carry out
  return {upper.high, upper.low, low.low};
}

// The top 128 bits of a non-zero 192-bit value whose top word is not zero,
// normalised.
constexpr TopBits128 topBits128(Wide192 v) noexcept {
  const int lz = std::countl_zero(v.top);
  const auto rest = static_cast<unsigned>(63 - lz);  // (x >> 1) >> rest is x >> (64 - lz), also for lz 0
  return {{(v.top << lz) | ((v.mid >> 1) >> rest), (v.mid << lz) | ((v.low >> 1) >> rest)}, lz};
}

// a * b for a and b.high with their top bits set, so that the product has
// 191 or 192 bits: its top 128 bits, normalised.
constexpr TopBits128 multiplyTop64x128(std::uint64_t a, Wide128 b) noexcept {
  const Wide192 p = multiply64x128(a, b);
  return wide_arithmetic_detail::normaliseTopByOneBit(p.top, p.mid, p.low);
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
  return wide_arithmetic_detail::normaliseTopByOneBit(c3, c2, c1);
}

}  // namespace forexsrs::detail
