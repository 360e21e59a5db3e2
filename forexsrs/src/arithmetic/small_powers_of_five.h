// SPDX-License-Identifier: MIT
#pragma once

// The powers of five that fit 64 bits, 5^0 to 5^27, and the test whether a
// 64-bit number is a multiple of one of them. A decimal fraction m / 10^k is
// a binary fraction exactly when 5^k divides m, so these decide which short
// decimals are exact in binary; the exact paths multiply by them in steps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace forexsrs::detail {

// 5^27 is the largest power of five below 2^63.
inline constexpr int kMaxSmallPowerOfFive = 27;

inline constexpr std::array<std::uint64_t, kMaxSmallPowerOfFive + 1> kSmallPowersOfFive = [] {
  std::array<std::uint64_t, kMaxSmallPowerOfFive + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

namespace powers_of_five_detail {

// The inverse of an odd number modulo 2^64, by Newton steps (each doubles
// the number of correct low bits, from 3).
constexpr std::uint64_t inverseModulo64(std::uint64_t odd) noexcept {
  std::uint64_t x = odd;
  for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
  return x;
}

struct Divisibility {
  std::uint64_t inverse;  // of 5^k modulo 2^64
  std::uint64_t limit;    // (2^64 - 1) / 5^k
};

inline constexpr std::array<Divisibility, kMaxSmallPowerOfFive + 1> kDivisibility = [] {
  std::array<Divisibility, kMaxSmallPowerOfFive + 1> table{};
  for (std::size_t k = 0; k < table.size(); ++k) {
    table[k] = {inverseModulo64(kSmallPowersOfFive[k]), ~std::uint64_t{0} / kSmallPowersOfFive[k]};
  }
  return table;
}();

}  // namespace powers_of_five_detail

// m / 5^k when 5^k divides m, else nothing; 0 <= k <= 27. One product: m is
// a multiple of the odd d exactly when m * inverse(d), modulo 2^64, is at
// most (2^64 - 1) / d, and that product is then m / d.
constexpr std::optional<std::uint64_t> divideByPowerOfFiveExactly(std::uint64_t m, int k) noexcept {
  const auto& entry = powers_of_five_detail::kDivisibility[static_cast<std::size_t>(k)];
  const std::uint64_t quotient = m * entry.inverse;
  if (quotient > entry.limit) return std::nullopt;
  return quotient;
}

}  // namespace forexsrs::detail
