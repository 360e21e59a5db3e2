// SPDX-License-Identifier: MIT
// The writing paths against a slow exact model of the rules, on seeded
// random doubles over the whole range, on typical converted amounts, and on
// values at the rounding boundaries of both steps; and the power-of-ten
// table against exact arithmetic.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "forexsrs/numtext.h"
#include "writing/digit_characters.h"
#include "writing/powers_of_ten_128.h"
#include "writing/seventeen_digits.h"
#include "writing_oracle.h"

namespace forexsrs {
namespace {

using detail::Digits17;
namespace oracle = writing_oracle;
using writing_oracle::decompose;
using writing_oracle::Decomposed;

constexpr TFormatSettings kDot{'.', ','};

Digits17 oracleDigits(const oracle::Rounded17& r) { return {std::stoull(r.digits), r.exponent}; }

std::string show(const Digits17& d) { return std::to_string(d.digits) + "e" + std::to_string(d.exponent); }

// Checks every path on one value against the model; the slow exact path
// only when asked, to keep the run short.
struct PathChecker {
  std::size_t values = 0;
  std::size_t nonzero = 0;
  std::size_t smallAnswers = 0;
  std::size_t tableAnswers = 0;
  std::size_t ties = 0;

  void check(double value, bool withExactPath) {
    if (!std::isfinite(value)) return;
    ++values;
    const std::string written = FloatToStr(value, kDot);
    // The writing into a room of the longest text's size gives the same.
    char room[kFloatTextMaxLength];
    ASSERT_EQ(std::string_view(room, FloatToText(value, room, sizeof room, kDot)), written) << std::hexfloat << value;
    if (value == 0) {
      ASSERT_EQ(written, "0");
      return;
    }
    ++nonzero;
    const double magnitude = std::fabs(value);
    const oracle::Rounded17 rounded = oracle::roundTo17(oracle::exactDecimal(magnitude));
    ASSERT_EQ(written, oracle::layOut(rounded, value < 0, '.')) << std::hexfloat << value;
    ties += rounded.wasTie ? 1 : 0;
    const Digits17 expected = oracleDigits(rounded);
    const Decomposed d = decompose(magnitude);
    if (const auto small = detail::roundTo17DigitsSmall(d.significand, d.binaryExponent)) {
      ++smallAnswers;
      ASSERT_EQ(*small, expected) << "small path " << std::hexfloat << value << " " << show(*small);
    }
    if (const auto table = detail::roundTo17DigitsTable(d.significand, d.binaryExponent)) {
      ++tableAnswers;
      ASSERT_EQ(*table, expected) << "table path " << std::hexfloat << value << " " << show(*table);
    }
    if (withExactPath) {
      const Digits17 exact = detail::roundTo17DigitsExact(d.significand, d.binaryExponent);
      ASSERT_EQ(exact, expected) << "exact path " << std::hexfloat << value << " " << show(exact);
    }
  }
};

// Uniform random bit patterns: every binary exponent equally often, so the
// whole range, subnormals included.
TEST(WritingDifferential, RandomDoublesOverTheWholeRange) {
  std::mt19937_64 random(20240517);
  PathChecker checker;
  for (int i = 0; i < 200000 && !testing::Test::HasFatalFailure(); ++i) {
    checker.check(std::bit_cast<double>(random()), i % 32 == 0);
  }
  // A table path that proves nothing would pass the checks above by always
  // falling back; over random values it must decide practically always.
  EXPECT_GT(checker.tableAnswers, checker.nonzero * 99 / 100);
}

// Amounts as a user types them, divided by the rate: the converter's own
// values, which the 128-bit exact path must answer by itself.
TEST(WritingDifferential, TypicalAmountsDividedByTheRate) {
  std::mt19937_64 random(666);
  std::uniform_int_distribution<std::int64_t> cents(-1'000'000'000'000, 1'000'000'000'000);
  std::uniform_int_distribution<int> scale(0, 6);
  PathChecker checker;
  for (int i = 0; i < 100000 && !testing::Test::HasFatalFailure(); ++i) {
    const double amount = static_cast<double>(cents(random)) / std::pow(10.0, scale(random));
    checker.check(amount / 0.666, i % 16 == 0);
    checker.check(amount, false);
  }
  EXPECT_EQ(checker.smallAnswers, checker.nonzero);
}

// Exact ties at the 17th digit: M / 2^(j+1) with M odd and y = x × 10^j in
// [10^16, 10^17), so that y ends in exactly one half. They exist only from
// about 1E-7 up to 1E16 and must go to the even neighbour.
TEST(WritingDifferential, ExactTiesAtTheSeventeenthDigit) {
  std::mt19937_64 random(17);
  PathChecker checker;
  std::size_t generated = 0;
  for (int j = 1; j <= 23; ++j) {
    // M in [2^(j+1) × 10^(16-j), 2^(j+1) × 10^(17-j)), below 2^53.
    const double low = std::ceil(std::ldexp(std::pow(10.0, 16 - j), j + 1));
    const double high = std::min(std::ldexp(std::pow(10.0, 17 - j), j + 1), std::ldexp(1.0, 53));
    std::uniform_int_distribution<std::uint64_t> pick(static_cast<std::uint64_t>(low) / 2 + 1,
                                                      static_cast<std::uint64_t>(high) / 2 - 1);
    for (int i = 0; i < 1000 && !testing::Test::HasFatalFailure(); ++i) {
      const std::uint64_t odd = 2 * pick(random) + 1;
      checker.check(std::ldexp(static_cast<double>(odd), -(j + 1)), i % 8 == 0);
      ++generated;
    }
  }
  // The generator must really produce ties, or this test tests nothing.
  EXPECT_EQ(checker.ties, generated);
  // Within its error bound a tie looks like a near-tie, so the table path
  // must leave every one to an exact path rather than guess.
  EXPECT_EQ(checker.tableAnswers, 0U);
  EXPECT_EQ(checker.smallAnswers, generated);
}

// Values next to the boundaries of both roundings across the whole range:
// 17-digit values ending in 50 or 49 (the second rounding's boundary, where
// the first rounding can push a value over it), and 17 digits followed by a
// 5 (the first rounding's midpoint). Each is taken as the double nearest the
// decimal text and its neighbours.
TEST(WritingDifferential, ValuesNextToTheRoundingBoundaries) {
  std::mt19937_64 random(1515);
  std::uniform_int_distribution<std::uint64_t> fifteen(100'000'000'000'000, 999'999'999'999'999);
  std::uniform_int_distribution<std::uint64_t> seventeen(10'000'000'000'000'000, 99'999'999'999'999'999);
  std::uniform_int_distribution<int> exponent(-323, 308);
  const char* const tails[] = {"50", "49", "51", "4999999999", "5000000001"};
  PathChecker checker;
  char text[64];
  for (int i = 0; i < 20000 && !testing::Test::HasFatalFailure(); ++i) {
    const int x = exponent(random);
    if (i % 3 == 0) {
      std::snprintf(text, sizeof text, "%llu5e%d", static_cast<unsigned long long>(seventeen(random)), x - 17);
    } else {
      std::snprintf(text, sizeof text, "%llu%se%d", static_cast<unsigned long long>(fifteen(random)), tails[i % 5],
                    x - 14);
    }
    // strtod only places the inputs; the model decides what they give.
    const double nearest = std::strtod(text, nullptr);
    double value = nearest;
    for (int step = 0; step < 2; ++step) value = std::nextafter(value, 0.0);
    for (int step = 0; step < 5; ++step) {
      checker.check(value, i % 16 == 0 && step == 2);
      value = std::nextafter(value, INFINITY);
    }
  }
}

// The decisive inputs of the fixed/scientific choice and of the carry, at
// every decimal exponent: each power of ten and its two neighbours.
TEST(WritingDifferential, PowersOfTenAndTheirNeighbours) {
  PathChecker checker;
  char text[16];
  for (int x = -323; x <= 308 && !testing::Test::HasFatalFailure(); ++x) {
    std::snprintf(text, sizeof text, "1e%d", x);
    const double power = std::strtod(text, nullptr);
    checker.check(power, true);
    checker.check(std::nextafter(power, 0.0), true);
    checker.check(std::nextafter(power, INFINITY), true);
  }
}

// The fifteen digits as characters, by the way the writing takes here and
// by the portable one, against the decimal text of the same integer: every
// count of trailing zeros, the ends of the range and random values.
TEST(WritingDigits, CharactersAndCountOfEveryWayMatchTheDecimalText) {
  std::mt19937_64 random(1415);
  std::uniform_int_distribution<std::uint64_t> pick(100'000'000'000'000, 999'999'999'999'999);
  std::vector<std::uint64_t> values{100'000'000'000'000, 999'999'999'999'999, 100'000'000'000'001, 123'456'789'012'345};
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t v = pick(random);
    // With at least i % 15 trailing zeros.
    std::uint64_t power = 1;
    for (int zeros = 0; zeros < i % 15; ++zeros) power *= 10;
    values.push_back(std::max<std::uint64_t>(v / power * power, 100'000'000'000'000));
  }
  for (const std::uint64_t v : values) {
    const std::string text = std::to_string(v);
    const std::size_t last = text.find_last_not_of('0');
    const detail::DigitCharacters expected{0, 0, static_cast<int>(last + 1)};
    for (const detail::DigitCharacters& got :
         {detail::fifteenDigitCharacters(v), detail::fifteenDigitCharactersPortable(v)}) {
      char characters[16];
      for (int k = 0; k < 8; ++k) {
        characters[k] = static_cast<char>(got.low >> (8 * k));
        characters[8 + k] = static_cast<char>(got.high >> (8 * k));
      }
      ASSERT_EQ(std::string(characters, 16), text + "0") << v;
      ASSERT_EQ(got.count, expected.count) << v;
    }
  }
}

// Each entry must be 10^p truncated to 128 bits:
// T·2^b <= 10^p < (T + 1)·2^b, checked in base-10^9 arithmetic.
TEST(WritingTables, PowersOfTenAreTruncatedToTheirFirst128Bits) {
  for (int p = detail::kMinTablePower; p <= detail::kMaxTablePower; ++p) {
    const detail::PowerOfTen128& entry = detail::powerOfTen128(p);
    ASSERT_NE(entry.high >> 63, 0U) << p;
    const auto asNumber = [&](std::uint32_t plus) {
      oracle::DecimalInteger n(entry.high);
      n.multiplyAdd(std::uint32_t{1} << 16);
      n.multiplyAdd(std::uint32_t{1} << 16, static_cast<std::uint32_t>(entry.low >> 32));
      n.multiplyAdd(std::uint32_t{1} << 16);
      n.multiplyAdd(std::uint32_t{1} << 16, static_cast<std::uint32_t>(entry.low & 0xFFFFFFFFU));
      n.multiplyAdd(1, plus);
      // Both sides times 2^max(-b, 0) × 10^max(-p, 0).
      if (entry.binaryExponent > 0) n.multiplyByPowerOfTwo(entry.binaryExponent);
      if (p < 0) n.multiplyByPowerOfTen(-p);
      return n;
    };
    oracle::DecimalInteger power(1);
    if (p > 0) power.multiplyByPowerOfTen(p);
    if (entry.binaryExponent < 0) power.multiplyByPowerOfTwo(-entry.binaryExponent);
    EXPECT_LE(compare(asNumber(0), power), 0) << p;
    EXPECT_LT(compare(power, asNumber(1)), 0) << p;
  }
}

}  // namespace
}  // namespace forexsrs
