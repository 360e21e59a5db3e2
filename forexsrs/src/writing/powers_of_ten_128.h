// SPDX-License-Identifier: MIT
#pragma once

// 10^power for every power the writing of a double needs, each held as its
// first 128 bits, truncated: 10^power = (significand + delta) × 2^binaryExponent
// with 0 <= delta < 1 and the top bit of significand.high set. Computed here
// at compile time with exact big integers, so the table is its own generator.

#include <array>
#include <cstddef>
#include <cstdint>

#include "arithmetic/big_integer.h"

namespace forexsrs::detail {

struct PowerOfTen128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  int binaryExponent = 0;
};

// y = x × 10^(16 - X) with X from -324 (the smallest subnormal) to 308 (the
// largest double), and one more step down for an exponent estimate that was
// one too high.
inline constexpr int kMinTablePower = -292;
inline constexpr int kMaxTablePower = 341;

namespace powers_of_ten_generation {

using Big = BigInteger<40>;

// Bits [low, low + 64) of v.
constexpr std::uint64_t bitsAt(const Big& v, unsigned low) noexcept {
  const std::size_t word = low / 32;
  const unsigned shift = low % 32;
  const std::uint64_t pair = std::uint64_t{v.limb(word)} | (std::uint64_t{v.limb(word + 1)} << 32);
  const std::uint64_t next = v.limb(word + 2);
  return shift == 0 ? pair : (pair >> shift) | (next << (64 - shift));
}

// The first 128 bits of v, truncated, and the power of two they stand for
// beyond `scale`, where the exact value is v × 2^-scale.
constexpr PowerOfTen128 first128Bits(Big v, int scale) noexcept {
  int bits = static_cast<int>(v.bitLength());
  if (bits < 128) {
    v.shiftLeft(static_cast<unsigned>(128 - bits));
    scale += 128 - bits;
    bits = 128;
  }
  const auto low = static_cast<unsigned>(bits - 128);
  return {bitsAt(v, low + 64), bitsAt(v, low), bits - 128 - scale};
}

constexpr std::array<PowerOfTen128, kMaxTablePower - kMinTablePower + 1> generate() noexcept {
  std::array<PowerOfTen128, kMaxTablePower - kMinTablePower + 1> table{};
  Big power(1);
  for (int p = 0; p <= kMaxTablePower; ++p) {
    table[static_cast<std::size_t>(p - kMinTablePower)] = first128Bits(power, 0);
    power.mulAddSmall(10);
  }
  // floor(2^kScale / 10^k), one division by ten at a time (the floor of a
  // floor is the floor of the whole quotient); kScale leaves more than 128
  // bits at k = 292.
  constexpr int kScale = 1120;
  Big inverse(1);
  inverse.shiftLeft(kScale);
  for (int k = 1; k <= -kMinTablePower; ++k) {
    inverse.divSmall(10);
    table[static_cast<std::size_t>(-k - kMinTablePower)] = first128Bits(inverse, kScale);
  }
  return table;
}

}  // namespace powers_of_ten_generation

inline constexpr auto kPowersOfTen128 = powers_of_ten_generation::generate();

constexpr const PowerOfTen128& powerOfTen128(int power) noexcept {
  return kPowersOfTen128[static_cast<std::size_t>(power - kMinTablePower)];
}

}  // namespace forexsrs::detail
