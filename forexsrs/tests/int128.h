// SPDX-License-Identifier: MIT
#pragma once

// 128-bit integers for the tests' own constructions, in two 64-bit halves,
// so that the same test code builds where the compiler has no 128-bit type
// (32-bit x86) and gives the same results where it has one. Arithmetic is
// modulo 2^128, as with unsigned __int128; Int128 is the two's-complement
// reading of the same bits, with signed comparison and negation. Only the
// operations the tests use are here.

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace forexsrs::test_support {

// The high half of a built-in integer widened to 128 bits.
template <std::integral T>
constexpr std::uint64_t signBits(T value) noexcept {
  if constexpr (std::is_signed_v<T>) {
    return value < 0 ? ~std::uint64_t{0} : 0;
  } else {
    return 0;
  }
}

class UInt128 {
 public:
  constexpr UInt128() = default;
  // Implicit, like the built-in conversions, so that `1 % x` and `x & 1`
  // read as they would with a built-in type. A negative value wraps modulo
  // 2^128.
  template <std::integral T>
  constexpr UInt128(T value) noexcept  // NOLINT(google-explicit-constructor)
      : high_(signBits(value)), low_(static_cast<std::uint64_t>(value)) {}
  constexpr UInt128(std::uint64_t high, std::uint64_t low) noexcept : high_(high), low_(low) {}

  [[nodiscard]] constexpr std::uint64_t high() const noexcept { return high_; }
  [[nodiscard]] constexpr std::uint64_t low() const noexcept { return low_; }

  // The low bits, as a static_cast to a built-in type keeps them.
  template <std::integral T>
  constexpr explicit operator T() const noexcept {
    return static_cast<T>(low_);
  }
  constexpr explicit operator bool() const noexcept { return (high_ | low_) != 0; }

  friend constexpr bool operator==(UInt128 a, UInt128 b) noexcept = default;
  friend constexpr bool operator<(UInt128 a, UInt128 b) noexcept {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(UInt128 a, UInt128 b) noexcept { return b < a; }
  friend constexpr bool operator<=(UInt128 a, UInt128 b) noexcept { return !(b < a); }
  friend constexpr bool operator>=(UInt128 a, UInt128 b) noexcept { return !(a < b); }

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) noexcept {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) noexcept {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) noexcept {
    // The full 64 x 64 product of the low halves from 32-bit pieces; the
    // cross terms only reach the high half.
    const std::uint64_t a0 = a.low_ & 0xFFFFFFFFU, a1 = a.low_ >> 32;
    const std::uint64_t b0 = b.low_ & 0xFFFFFFFFU, b1 = b.low_ >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
    const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    const std::uint64_t low = (middle << 32) | (p00 & 0xFFFFFFFFU);
    return {high + a.high_ * b.low_ + a.low_ * b.high_, low};
  }
  friend constexpr UInt128 operator&(UInt128 a, UInt128 b) noexcept { return {a.high_ & b.high_, a.low_ & b.low_}; }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) noexcept { return {a.high_ | b.high_, a.low_ | b.low_}; }
  friend constexpr UInt128 operator~(UInt128 a) noexcept { return {~a.high_, ~a.low_}; }

  // Shifts by 0 to 127 bits, as for the built-in type.
  friend constexpr UInt128 operator<<(UInt128 a, int count) noexcept {
    if (count == 0) return a;
    if (count >= 64) return {a.low_ << (count - 64), 0};
    return {(a.high_ << count) | (a.low_ >> (64 - count)), a.low_ << count};
  }
  friend constexpr UInt128 operator>>(UInt128 a, int count) noexcept {
    if (count == 0) return a;
    if (count >= 64) return {0, a.high_ >> (count - 64)};
    return {a.high_ >> count, (a.low_ >> count) | (a.high_ << (64 - count))};
  }

  struct Division;
  // Quotient and remainder by a non-zero divisor.
  friend constexpr Division divide(UInt128 n, UInt128 d) noexcept;
  friend constexpr UInt128 operator/(UInt128 a, UInt128 b) noexcept;
  friend constexpr UInt128 operator%(UInt128 a, UInt128 b) noexcept;

  constexpr UInt128& operator+=(UInt128 b) noexcept { return *this = *this + b; }
  constexpr UInt128& operator-=(UInt128 b) noexcept { return *this = *this - b; }
  constexpr UInt128& operator*=(UInt128 b) noexcept { return *this = *this * b; }
  constexpr UInt128& operator/=(UInt128 b) noexcept;
  constexpr UInt128& operator++() noexcept { return *this += 1; }
  constexpr UInt128& operator--() noexcept { return *this -= 1; }

  [[nodiscard]] constexpr int bitWidth() const noexcept {
    return high_ != 0 ? 128 - std::countl_zero(high_) : 64 - std::countl_zero(low_);
  }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

struct UInt128::Division {
  UInt128 quotient;
  UInt128 remainder;
};

// Binary long division: the divisor lined up under the dividend's top bit,
// then one quotient bit a step. Plainly right, which is what a test's
// yardstick needs, and quick when the quotient is short.
constexpr UInt128::Division divide(UInt128 n, UInt128 d) noexcept {
  // As with the built-in types, dividing by zero is the caller's fault:
  // stop there rather than give some number.
  if (d == 0) std::abort();
  if (n.high() == 0 && d.high() == 0) return {n.low() / d.low(), n.low() % d.low()};
  const int shift = n.bitWidth() - d.bitWidth();
  if (shift < 0) return {0, n};
  UInt128 quotient, remainder = n, step = d << shift;
  for (int bit = shift; bit >= 0; --bit, step = step >> 1) {
    if (remainder >= step) {
      remainder -= step;
      quotient = quotient | (UInt128{1} << bit);
    }
  }
  return {quotient, remainder};
}

constexpr UInt128 operator/(UInt128 a, UInt128 b) noexcept { return divide(a, b).quotient; }
constexpr UInt128 operator%(UInt128 a, UInt128 b) noexcept { return divide(a, b).remainder; }
constexpr UInt128& UInt128::operator/=(UInt128 b) noexcept { return *this = *this / b; }

// The same 128 bits read as a two's-complement signed number.
class Int128 {
 public:
  constexpr Int128() = default;
  template <std::integral T>
  constexpr Int128(T value) noexcept : bits_(value) {}  // NOLINT(google-explicit-constructor)
  constexpr explicit Int128(UInt128 bits) noexcept : bits_(bits) {}

  [[nodiscard]] constexpr UInt128 bits() const noexcept { return bits_; }
  template <std::integral T>
  constexpr explicit operator T() const noexcept {
    return static_cast<T>(bits_);
  }

  [[nodiscard]] constexpr bool negative() const noexcept { return (bits_.high() >> 63) != 0; }

  friend constexpr bool operator==(Int128 a, Int128 b) noexcept = default;
  friend constexpr bool operator<(Int128 a, Int128 b) noexcept {
    if (a.negative() != b.negative()) return a.negative();
    return a.bits_ < b.bits_;
  }
  friend constexpr bool operator>(Int128 a, Int128 b) noexcept { return b < a; }
  friend constexpr bool operator<=(Int128 a, Int128 b) noexcept { return !(b < a); }
  friend constexpr bool operator>=(Int128 a, Int128 b) noexcept { return !(a < b); }

  friend constexpr Int128 operator-(Int128 a) noexcept { return Int128{UInt128{0} - a.bits_}; }
  friend constexpr Int128 operator+(Int128 a, Int128 b) noexcept { return Int128{a.bits_ + b.bits_}; }
  friend constexpr Int128 operator-(Int128 a, Int128 b) noexcept { return Int128{a.bits_ - b.bits_}; }
  // Modulo 2^128 the signed product has the same bits as the unsigned one.
  friend constexpr Int128 operator*(Int128 a, Int128 b) noexcept { return Int128{a.bits_ * b.bits_}; }

 private:
  UInt128 bits_;
};

}  // namespace forexsrs::test_support
