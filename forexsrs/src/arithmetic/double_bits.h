// SPDX-License-Identifier: MIT
#pragma once

// The bit layout of a double and the one rounding step that every narrowing
// to a double uses: a right shift that rounds to nearest, ties to even. The
// reading, the quotient and the writing all take doubles apart and put them
// together here, so the layout is written down once.

#include <bit>
#include <cstdint>

namespace forexsrs::detail {

inline constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
inline constexpr int kDoubleFractionBits = 52;
inline constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
inline constexpr std::uint64_t kDoubleHiddenBit = std::uint64_t{1} << kDoubleFractionBits;
inline constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << (kDoubleFractionBits - 1);
// The biased exponent of infinities and NaNs.
inline constexpr int kDoubleSpecialExponent = 0x7FF;
inline constexpr std::uint64_t kDoubleInfinityBits = std::uint64_t{kDoubleSpecialExponent} << kDoubleFractionBits;
inline constexpr int kDoubleExponentBias = 1023;
inline constexpr int kDoubleMinNormalExponent = 1 - kDoubleExponentBias;  // -1022

// The three fields of a double, as stored.
struct DoubleFields {
  bool negative = false;
  int biasedExponent = 0;  // 0 for zero and subnormals, kDoubleSpecialExponent for infinities and NaNs
  std::uint64_t fraction = 0;
};

constexpr DoubleFields fieldsOf(double value) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return {(bits & kDoubleSignBit) != 0, static_cast<int>((bits >> kDoubleFractionBits) & kDoubleSpecialExponent),
          bits & kDoubleFractionMask};
}

// Drops the low `shift` bits of `value` (0 < shift <= 64), rounding to
// nearest with ties to even.
constexpr std::uint64_t roundShiftRight(std::uint64_t value, unsigned shift) noexcept {
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  if (shift == 64) return value > kTopBit ? 1 : 0;  // only the half-way test remains
  const std::uint64_t kept = value >> shift;
  const std::uint64_t dropped = value & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  // Without a branch: which side of the half a value lies is a coin toss.
  return kept + static_cast<std::uint64_t>((dropped > half) | ((dropped == half) & ((kept & 1) != 0)));
}

// The bits of the double nearest to significand * 2^(exponent - 63), whose
// significand has its top bit set: ties to even, an infinity beyond the
// largest finite double, and below the normal range a rounding at the fixed
// step of the smallest subnormal.
constexpr std::uint64_t roundToDoubleBits(bool negative, std::uint64_t significand, int exponent) noexcept {
  const std::uint64_t sign = negative ? kDoubleSignBit : 0;
  const int biased = exponent + kDoubleExponentBias;
  if (biased >= kDoubleSpecialExponent) return sign | kDoubleInfinityBits;
  if (biased >= 1) {
    // The 53-bit significand added to the exponent field: a carry out of the
    // rounding moves into the exponent, up to infinity.
    const std::uint64_t rounded = roundShiftRight(significand, 64 - 53);
    return sign | ((static_cast<std::uint64_t>(biased - 1) << kDoubleFractionBits) + rounded);
  }
  // A significand of 2^52 after rounding is the smallest normal number, and
  // its bit pattern is exactly that: the hidden bit lands in the exponent.
  const auto shift = static_cast<unsigned>(64 - 53 + (1 - biased));
  return sign | (shift > 64 ? 0 : roundShiftRight(significand, shift));
}

}  // namespace forexsrs::detail
