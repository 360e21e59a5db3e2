// SPDX-License-Identifier: MIT
#pragma once

// The fifteen digits of the writing as characters, held in two words rather
// than stored, so that what follows can put the separator in with shifts:
// once in portable integer arithmetic, and once with SSE2, which does the
// divisions of all the digit groups at once. Both give the same words; the
// tests compare them.

#include <bit>
#include <cstdint>

#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <emmintrin.h>
#define FOREXSRS_SSE2_DIGITS 1
#endif

namespace forexsrs::detail {

// The digits of a value in [10^14, 10^15): `low` holds the first eight
// characters, the first in the lowest byte, `high` the other seven and a
// '0' after them; `count` is how many digits there are up to the last that
// is not '0' (1 to 15).
struct DigitCharacters {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  int count = 0;

  friend constexpr bool operator==(const DigitCharacters&, const DigitCharacters&) noexcept = default;
};

inline constexpr std::uint64_t kZeroCharacters = 0x3030303030303030;

// The eight digits of value < 10^8, leading zeros included, as eight
// characters in one word: the value split in halves of four digits, each
// half in pairs, each pair in digits, all lanes of a word at once. Each
// quotient is a product and a shift that is exact for its lane's range
// (5243 / 2^19 for below 43,699 over 100, 103 / 2^10 for below 179 over 10),
// and no lane's product reaches the next lane.
constexpr std::uint64_t eightDigitCharacters(std::uint64_t value) noexcept {
  const std::uint64_t halves = (value / 10'000) | ((value % 10'000) << 32);
  const std::uint64_t hundreds = ((halves * 5243) >> 19) & 0x0000007F0000007F;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;
  const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
  return digits + kZeroCharacters;
}

// In integer arithmetic alone: a '0' and the fifteen digits in two words of
// eight, then shifted by one character. The count comes from the bytes that
// differ from '0', counted from the end by the leading zeros of each word,
// without a loop over the digits.
constexpr DigitCharacters fifteenDigitCharactersPortable(std::uint64_t digits) noexcept {
  const std::uint64_t first = eightDigitCharacters(digits / 100'000'000);
  const std::uint64_t second = eightDigitCharacters(digits % 100'000'000);
  const std::uint64_t firstMarks = first ^ kZeroCharacters;
  const std::uint64_t secondMarks = second ^ kZeroCharacters;
  // firstMarks != 0: its second character is the first digit, never '0'.
  const int count = secondMarks != 0 ? 15 - std::countl_zero(secondMarks) / 8 : 7 - std::countl_zero(firstMarks) / 8;
  return {(first >> 8) | (second << 56), (second >> 8) | (std::uint64_t{'0'} << 56), count};
}

#if defined(FOREXSRS_SSE2_DIGITS)
// With SSE2: the two halves of eight digits in two lanes, split into four
// groups of four, eight pairs and sixteen digits, each step one division by
// a product and a shift for all lanes (the same exact ranges as above:
// 0xD1B71759 / 2^45 for below 10^8 over 10^4, 5243 / 2^19 over 100, 6554 /
// 2^16 for below 100 over 10), and the digits moved one character down, so
// that the leading '0' drops out and a '0' comes in at the end.
inline DigitCharacters fifteenDigitCharactersSse2(std::uint64_t digits) noexcept {
  const std::uint64_t upper = digits / 100'000'000;
  const __m128i halves =
      _mm_set_epi64x(static_cast<long long>(digits - upper * 100'000'000), static_cast<long long>(upper));
  const __m128i fours = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
  const __m128i lastFours = _mm_sub_epi32(halves, _mm_mul_epu32(fours, _mm_set1_epi32(10'000)));
  // Sixteen-bit lanes: the four groups in the order of their digits.
  const __m128i groups = _mm_shuffle_epi32(_mm_or_si128(fours, _mm_slli_epi64(lastFours, 16)), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(groups, _mm_set1_epi16(5243)), 3);
  const __m128i lastPairs = _mm_sub_epi16(groups, _mm_mullo_epi16(hundreds, _mm_set1_epi16(100)));
  const __m128i pairs = _mm_unpacklo_epi16(hundreds, lastPairs);
  const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
  const __m128i units = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
  // Bytes: each pair's tens, then its units.
  const __m128i values = _mm_or_si128(tens, _mm_slli_epi16(units, 8));
  const auto zeroMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128())));
  // The highest byte that is not zero is the last significant digit; byte 1,
  // the first digit, is never zero.
  const int count = 31 - std::countl_zero(~zeroMask & 0xFFFFU);
  const __m128i characters = _mm_add_epi8(_mm_srli_si128(values, 1), _mm_set1_epi8('0'));
  return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(characters)),
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(characters, characters))), count};
}
#endif

// The digits of a value in [10^14, 10^15), by the fastest way at hand.
inline DigitCharacters fifteenDigitCharacters(std::uint64_t digits) noexcept {
#if defined(FOREXSRS_SSE2_DIGITS)
  return fifteenDigitCharactersSse2(digits);
#else
  return fifteenDigitCharactersPortable(digits);
#endif
}

}  // namespace forexsrs::detail
