#pragma once

// The full 128-bit product of two 64-bit numbers, for the writing paths: the
// compiler's 128-bit type where there is one, else four 32-bit products,
// with the same result either way.

#include <cstdint>

namespace forexsrs::detail {

struct Unsigned128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(const Unsigned128&, const Unsigned128&) noexcept = default;
};

constexpr Unsigned128 multiplyPortable(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t aLow = a & 0xFFFFFFFFU, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xFFFFFFFFU, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
  // The middle column collects three 32-bit parts, so it cannot overflow.
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFU) + (highLow & 0xFFFFFFFFU);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFFU)};
}

constexpr Unsigned128 multiply(std::uint64_t a, std::uint64_t b) noexcept {
#ifdef __SIZEOF_INT128__
  __extension__ using Native = unsigned __int128;
  const Native product = static_cast<Native>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return multiplyPortable(a, b);
#endif
}

}  // namespace forexsrs::detail
