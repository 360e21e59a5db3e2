// The double nearest to an extended value, ties to even, built bit by bit
// so the result is the same on every processor.

#include <bit>
#include <cstdint>

#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;
// What the processor stores for an operand it cannot interpret: the
// negative quiet NaN without payload.
constexpr std::uint64_t kDefaultNaN = kSignBit | kDoubleInfinity | kDoubleQuietBit;

// Rounds `bits` right by `shift` (1..63) bits, ties to even.
std::uint64_t shiftRightRounded(std::uint64_t bits, unsigned shift) noexcept {
  const std::uint64_t kept = bits >> shift;
  const std::uint64_t lost = bits & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + ((lost > half || (lost == half && (kept & 1U) != 0)) ? 1 : 0);
}

}  // namespace

double ExtendedToDouble(const Extended& value) noexcept {
  const std::uint64_t sign = value.sign() ? kSignBit : 0;
  const std::uint64_t significand = value.significand();
  const int exponent = value.exponent();
  const bool leadingBit = (significand & Extended::kLeadingBit) != 0;

  if (exponent == Extended::kMaxExponent) {
    // Without the leading bit the encoding is no valid operand.
    if (!leadingBit) return std::bit_cast<double>(kDefaultNaN);
    if (significand == Extended::kLeadingBit) return std::bit_cast<double>(sign | kDoubleInfinity);
    // A NaN stays quiet and keeps the top bits of its payload.
    const std::uint64_t payload = (significand << 1) >> 12;
    return std::bit_cast<double>(sign | kDoubleInfinity | kDoubleQuietBit | payload);
  }
  if (significand == 0) return std::bit_cast<double>(sign);
  // An unnormal (exponent above zero, leading bit clear) is no valid operand
  // either; with exponent zero the leading bit may be clear (denormal) or
  // set (pseudo-denormal), both meaning exponent 1.
  if (exponent != 0 && !leadingBit) return std::bit_cast<double>(kDefaultNaN);

  // value = significand * 2^(e - 16383 - 63); normalise to [2^63, 2^64).
  const int shiftIn = std::countl_zero(significand);
  const std::uint64_t normalised = significand << shiftIn;
  const int binaryExponent = (exponent == 0 ? 1 : exponent) - Extended::kExponentBias - shiftIn;
  const int biased = binaryExponent + 1023;

  if (biased >= 1) {
    if (biased >= 0x7FF) return std::bit_cast<double>(sign | kDoubleInfinity);
    // The 53-bit significand added to the exponent field: a carry out of the
    // rounding moves into the exponent, up to infinity.
    const std::uint64_t rounded = shiftRightRounded(normalised, 11);
    return std::bit_cast<double>(sign | ((static_cast<std::uint64_t>(biased - 1) << 52) + rounded));
  }
  // Subnormal: 11 bits plus one per step below the normal range.
  const int shift = 11 + (1 - biased);
  if (shift > 64) return std::bit_cast<double>(sign);
  if (shift == 64) {
    // Only the leading bit is at the rounding position: above half rounds up.
    const bool up = normalised > Extended::kLeadingBit;
    return std::bit_cast<double>(sign | (up ? 1U : 0U));
  }
  return std::bit_cast<double>(sign | shiftRightRounded(normalised, static_cast<unsigned>(shift)));
}

}  // namespace forexsrs
