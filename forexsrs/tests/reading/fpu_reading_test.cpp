// SPDX-License-Identifier: MIT
// Differential checks against the x87 hardware: random decimal texts read by
// the C library's strtold (which rounds exactly to the 80-bit format) and
// random 80-bit values stored to double by the FPU itself.

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cstdlib>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "extended_printer.h"
#include "forexsrs/numtext.h"

namespace {

using forexsrs::Extended;

constexpr bool kHaveX87LongDouble = std::numeric_limits<long double>::digits == 64;

Extended fromLongDouble(long double v) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &v, sizeof v);
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return Extended((signExponent & 0x8000U) != 0, static_cast<std::uint16_t>(signExponent & 0x7FFFU), significand);
}

long double toLongDouble(const Extended& e) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = e.significand();
  const std::uint16_t signExponent = static_cast<std::uint16_t>((e.sign() ? 0x8000U : 0U) | e.exponent());
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// A decimal text of 1 to 28 significant digits (plus leading zeros), with the
// point anywhere and an exponent drawn from `exponents`.
std::string randomText(std::mt19937_64& rng, int minExponent, int maxExponent, int maxDigits = 28) {
  std::string text;
  if (rng() % 2 == 0) text += '-';
  const int count = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxDigits));
  std::string digits;
  digits += static_cast<char>('1' + rng() % 9);
  for (int i = 1; i < count; ++i) {
    // Runs of zeros and nines make values near powers of two and ten likelier.
    const auto pick = rng() % 4;
    digits += pick == 0 ? '0' : pick == 1 ? '9' : static_cast<char>('0' + rng() % 10);
  }
  const int leadingZeros = static_cast<int>(rng() % 3);
  digits.insert(0, static_cast<std::size_t>(leadingZeros), '0');
  const std::size_t point = rng() % (digits.size() + 1);
  text += digits.substr(0, point);
  if (point < digits.size() || rng() % 2 == 0) text += '.';
  text += digits.substr(point);
  if (minExponent == 0 && maxExponent == 0) return text;  // a plain amount
  std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
  text += 'e';
  text += std::to_string(exponent(rng));
  return text;
}

class FpuReading : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveX87LongDouble) GTEST_SKIP() << "long double is not the 80-bit x87 format on this machine";
#ifndef _WIN32
    locale_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    ASSERT_NE(locale_, static_cast<locale_t>(0));
#endif
  }
#ifndef _WIN32
  void TearDown() override {
    if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
  }

  long double readWithCLibrary(const std::string& text) const { return strtold_l(text.c_str(), nullptr, locale_); }

  locale_t locale_ = static_cast<locale_t>(0);
#else
  // Windows has no strtold_l; a test program never leaves the "C" locale it
  // starts in, so plain strtold reads with "." there.
  static long double readWithCLibrary(const std::string& text) { return std::strtold(text.c_str(), nullptr); }
#endif

  void compareRange(std::uint64_t seed, int cases, int minExponent, int maxExponent, int maxDigits = 28) {
    std::mt19937_64 rng(seed);
    const forexsrs::TFormatSettings settings;
    int failures = 0;
    for (int i = 0; i < cases && failures < 10; ++i) {
      const std::string text = randomText(rng, minExponent, maxExponent, maxDigits);
      Extended ours;
      ASSERT_TRUE(forexsrs::TextToFloat(text, ours, settings)) << text;
      const Extended hardware = fromLongDouble(readWithCLibrary(text));
      if (!(ours == hardware)) {
        ++failures;
        ADD_FAILURE() << text << ": read " << ::testing::PrintToString(ours) << ", strtold "
                      << ::testing::PrintToString(hardware);
      }
    }
  }
};

// Amounts as typed, without exponent: up to 19 digits take the shortest path.
TEST_F(FpuReading, PlainAmounts) { compareRange(6, 30000, 0, 0, 19); }

TEST_F(FpuReading, EverydayMagnitudes) { compareRange(1, 30000, -30, 30); }

TEST_F(FpuReading, WholeExponentRange) { compareRange(2, 20000, -4990, 4970); }

// Where the result is denormal, the smallest denormal or zero.
TEST_F(FpuReading, DenormalRegion) { compareRange(3, 10000, -4980, -4920); }

// Where the result is the largest finite values or infinity.
TEST_F(FpuReading, OverflowRegion) { compareRange(4, 10000, 4900, 4960); }

class FpuDoubleRounding : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveX87LongDouble) GTEST_SKIP() << "long double is not the 80-bit x87 format on this machine";
  }
};

TEST_F(FpuDoubleRounding, RandomValuesRoundAsTheFpuStoresThem) {
  std::mt19937_64 rng(5);
  int failures = 0;
  for (int i = 0; i < 60000 && failures < 10; ++i) {
    const bool negative = rng() % 2 == 0;
    std::uint16_t exponent = 0;
    switch (rng() % 4) {
      case 0:  // anywhere, infinities and NaNs included
        exponent = static_cast<std::uint16_t>(rng() % 0x8000);
        break;
      case 1:  // the double subnormal range and just around it
        exponent = static_cast<std::uint16_t>(16383 - 1022 - 70 + rng() % 80);
        break;
      case 2:  // around the double overflow threshold
        exponent = static_cast<std::uint16_t>(16383 + 1020 + rng() % 8);
        break;
      default:  // NaN, infinity and extended denormals
        exponent = rng() % 2 == 0 ? 0x7FFF : 0;
        break;
    }
    std::uint64_t significand = rng();
    const auto shape = rng() % 6;
    if (shape == 0) significand = (significand & ~std::uint64_t{0x7FF}) | 0x400;  // a tie at 53 bits
    if (shape == 1) significand |= 0x7FF;                                         // just below a carry
    if (shape == 2) significand &= ~std::uint64_t{0x7FF};                         // exact in a double
    if (shape == 3 && exponent == 0x7FFF) significand = Extended::kLeadingBit;    // infinity
    if (exponent != 0) significand |= Extended::kLeadingBit;                      // valid operands only
    const Extended value(negative, exponent, significand);
    volatile long double hardwareInput = toLongDouble(value);
    const double hardware = static_cast<double>(hardwareInput);
    const double ours = forexsrs::ExtendedToDouble(value);
    std::uint64_t hardwareBits = 0, ourBits = 0;
    std::memcpy(&hardwareBits, &hardware, 8);
    std::memcpy(&ourBits, &ours, 8);
    if (hardwareBits != ourBits) {
      ++failures;
      ADD_FAILURE() << ::testing::PrintToString(value) << std::hex << ": ours " << ourBits << ", FPU " << hardwareBits;
    }
  }
}

}  // namespace
