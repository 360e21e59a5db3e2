// SPDX-License-Identifier: MIT
// Reading decimal text: syntax, separators, trimming, the 28-digit
// significand, rounding to the nearest extended value and its boundaries.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "arithmetic/big_integer.h"
#include "arithmetic/wide_arithmetic.h"
#include "case_names.h"
#include "extended_printer.h"
#include "forexsrs/errors.h"
#include "forexsrs/numtext.h"
#include "reading/decimal_to_extended.h"
#include "reading/powers_of_five_128.h"
#include "reading/round_extended.h"

namespace {

using forexsrs::Extended;
using forexsrs::TFormatSettings;
using forexsrs::testing_names::nameOf;
using forexsrs::testing_names::printText;
using namespace std::string_literals;

// A separator as a one-character text.
void printSeparator(char separator, std::ostream* out) { printText(std::string_view(&separator, 1), out); }

std::string hexOf(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return digits;
}

constexpr TFormatSettings kDot{'.', ','};
constexpr std::uint64_t kLead = Extended::kLeadingBit;

// before, then n copies of c, then after.
std::string around(std::string_view before, std::size_t n, char c, std::string_view after) {
  std::string text(before);
  text.append(n, c);
  text.append(after);
  return text;
}

struct Accepted {
  std::string text;
  Extended expected;
};

void PrintTo(const Accepted& c, std::ostream* out) {
  printText(c.text, out);
  *out << " reads as ";
  forexsrs::PrintTo(c.expected, out);
}

class ReadsAs : public ::testing::TestWithParam<Accepted> {};

TEST_P(ReadsAs, ExactBitPattern) {
  const Accepted& c = GetParam();
  Extended value(true, 0x1234, 0x5555);  // anything the reading must overwrite
  ASSERT_TRUE(forexsrs::TextToFloat(c.text, value, kDot)) << c.text;
  EXPECT_EQ(value, c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ReadsAs,
    ::testing::Values(
        Accepted{"100", {false, 0x4005, 0xC800000000000000}}, Accepted{"12.5", {false, 0x4002, 0xC800000000000000}},
        Accepted{" \t\r\n12.5\n\t ", {false, 0x4002, 0xC800000000000000}},
        Accepted{"\x01\x1F 12.5 \x20", {false, 0x4002, 0xC800000000000000}},
        Accepted{"5.", {false, 0x4001, 0xA000000000000000}}, Accepted{".5", {false, 0x3FFE, kLead}},
        Accepted{"+.5", {false, 0x3FFE, kLead}}, Accepted{"-7", {true, 0x4001, 0xE000000000000000}},
        Accepted{"000012.500000", {false, 0x4002, 0xC800000000000000}}, Accepted{".", Extended::zero(false)},
        Accepted{"-.", Extended::zero(true)}, Accepted{"-0", Extended::zero(true)},
        Accepted{"-0.000e12", Extended::zero(true)}, Accepted{"e5", Extended::zero(false)},
        Accepted{"E+", Extended::zero(false)}, Accepted{"-e7", Extended::zero(true)},
        Accepted{"0e999", Extended::zero(false)}, Accepted{"0E99999", Extended::zero(false)},
        Accepted{"5e+", {false, 0x4001, 0xA000000000000000}}, Accepted{"5e-", {false, 0x4001, 0xA000000000000000}},
        Accepted{"5e+0001", {false, 0x4004, 0xC800000000000000}},
        Accepted{"500e-2", {false, 0x4001, 0xA000000000000000}},
        // 0.005 = 2^68 / 25 * 2^-63 * 2^-8; the remainder 6/25 rounds down.
        Accepted{"5E-3", {false, 0x3FF7, 0xA3D70A3D70A3D70A}},
        // 0.1 = 2^66 / 5 * 2^-63 * 2^-4; the remainder 4/5 rounds up.
        Accepted{"0.1", {false, 0x3FFB, 0xCCCCCCCCCCCCCCCD}}, Accepted{"-0.1e0", {true, 0x3FFB, 0xCCCCCCCCCCCCCCCD}},
        Accepted{"inf", Extended::infinity(false)}, Accepted{"INF", Extended::infinity(false)},
        Accepted{"+Inf", Extended::infinity(false)}, Accepted{"-inf", Extended::infinity(true)},
        Accepted{"  -iNf\t", Extended::infinity(true)}, Accepted{"nan", Extended::quietNaN()},
        Accepted{"NaN", Extended::quietNaN()}, Accepted{"-nAN", Extended::quietNaN()},
        Accepted{"1E5000", Extended::infinity(false)}, Accepted{"-1E5000", Extended::infinity(true)},
        Accepted{"1e999999999999999999999", Extended::infinity(false)}, Accepted{"1E-5000", Extended::zero(false)},
        Accepted{"-1e-999999999999999999999", Extended::zero(true)},
        Accepted{around("0.", 99, '0', "1e100"), {false, 0x3FFF, kLead}},
        // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours; ties go to
        // the even significand.
        Accepted{"18446744073709551617", {false, 0x403F, kLead}},
        Accepted{"18446744073709551619", {false, 0x403F, kLead | 2}},
        Accepted{"1.8446744073709551617000001e19", {false, 0x403F, kLead | 1}},
        Accepted{"18446744073709551618.99999", {false, 0x403F, kLead | 1}},
        // 2^56 + 2^-8 as a 26-digit text: half a unit above 2^56, a tie.
        Accepted{"72057594037927936.00390625", {false, 0x4037, kLead}},
        Accepted{"72057594037927936.00390626", {false, 0x4037, kLead | 1}},
        // The 29th digit and beyond: 9 rounds up to the tie 2^64 + 3 (even
        // neighbour above); without the rounding the value stays below it.
        Accepted{"18446744073709551618.999999999", {false, 0x403F, kLead | 2}},
        Accepted{"18446744073709551618.9999999951", {false, 0x403F, kLead | 2}},
        // 5 then zeros with an odd 28th digit: up to the tie.
        Accepted{"18446744073709551618.9999999950000", {false, 0x403F, kLead | 2}},
        // 5 then zeros with an even 28th digit: stays on the tie 2^64 + 1.
        Accepted{"18446744073709551617.0000000050000", {false, 0x403F, kLead}},
        // ... but a later non-zero digit lifts it above the tie.
        Accepted{"18446744073709551617.0000000050001", {false, 0x403F, kLead | 1}},
        // Below the 29th, fraction digits only round: these have no effect.
        Accepted{"18446744073709551617.00000000499999999", {false, 0x403F, kLead}}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return nameOf(info.param.text, info.index); });

// Texts that differ only in how the same 28-digit significand and exponent
// are written must read alike: integer digits beyond the 28th raise the
// exponent, fraction digits beyond it only round.
TEST(Significand, EquivalentTexts) {
  const std::pair<std::string, std::string> pairs[] = {
      {"184467440737095516190000000000", "1.8446744073709551619e29"},
      {"1844674407370955161899999999990", "1.8446744073709551619e30"},
      {"99999999999999999999999999999", "1e29"},
      {"9999999999999999999999999999.5", "1e28"},
      {"-0.99999999999999999999999999995e-10", "-1e-10"},
      {"0.000000000000000000000000000000000000000012345678901234567890123456785", "1.234567890123456789012345678e-41"},
      {"12345678901234567890.1234567891", "1.234567890123456789012345679e19"},
      {"000000000000000000000000000000000000000000000001.5", "15e-1"},
      {around("1", 200, '0', "e-200"), "1"},
      {around("0.", 200, '0', "7e200"), ".7"},
  };
  for (const auto& [text, reference] : pairs) {
    Extended a, b;
    ASSERT_TRUE(forexsrs::TextToFloat(text, a, kDot)) << text;
    ASSERT_TRUE(forexsrs::TextToFloat(reference, b, kDot)) << reference;
    EXPECT_EQ(a, b) << text;
  }
}

struct Refused {
  std::string text;
};

void PrintTo(const Refused& c, std::ostream* out) { printText(c.text, out); }

class Refuses : public ::testing::TestWithParam<Refused> {};

TEST_P(Refuses, ReturnsFalse) {
  Extended value;
  EXPECT_FALSE(forexsrs::TextToFloat(GetParam().text, value, kDot)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Refuses,
    ::testing::Values(Refused{"1,000"}, Refused{"1 000"}, Refused{"12.5.3"}, Refused{"5e"}, Refused{"5E"},
                      Refused{"+-5"}, Refused{"--5"}, Refused{"- 5"}, Refused{"$10"}, Refused{"0x10"}, Refused{"5d"},
                      Refused{""}, Refused{"   "}, Refused{"+"}, Refused{"-"}, Refused{"Infinity"}, Refused{"In f"},
                      Refused{"Inf5"}, Refused{"nan0"}, Refused{"+-inf"}, Refused{"5e+-3"}, Refused{"5e3.5"},
                      Refused{"5e 3"}, Refused{"1e5e5"}, Refused{"12\xC2\xA0"}, Refused{"\xFF"}, Refused{"5\x80"},
                      Refused{around("1", 255, '0', "")}, Refused{std::string(251, '0') + "12.50"},
                      Refused{"\0"
                              "12"s},
                      Refused{"5 e3"}, Refused{".e"}, Refused{"e"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return nameOf(info.param.text, info.index); });

TEST(Trimming, TheLimitIsTwoHundredFiftyFiveCharactersAfterTrimming) {
  Extended value;
  const std::string longest = std::string(251, '0') + "12.5";
  ASSERT_EQ(longest.size(), 255U);
  ASSERT_TRUE(forexsrs::TextToFloat("  " + longest + "\t\n", value, kDot));
  EXPECT_EQ(value, (Extended{false, 0x4002, 0xC800000000000000}));
  EXPECT_FALSE(forexsrs::TextToFloat("0" + longest, value, kDot));
}

TEST(Trimming, TheTextEndsAtTheFirstNul) {
  Extended value;
  ASSERT_TRUE(forexsrs::TextToFloat("12.5\0garbage,."s, value, kDot));
  EXPECT_EQ(value, (Extended{false, 0x4002, 0xC800000000000000}));
  // Among blanks too: a NUL after the amount leaves the blanks before it to
  // the trimming, one before the amount leaves nothing.
  for (const std::string& text : {"\t12.5 \0 x"s, "12.5\0"s, " 12.500\0\0"s, "12.5\0 7"s}) {
    ASSERT_TRUE(forexsrs::TextToFloat(text, value, kDot)) << text;
    EXPECT_EQ(value, (Extended{false, 0x4002, 0xC800000000000000})) << text;
  }
  for (const std::string& text : {" \0 12.5"s, "\0\t12.5"s, "\t\0"s}) {
    EXPECT_FALSE(forexsrs::TextToFloat(text, value, kDot)) << text;
  }
}

struct SeparatorCase {
  TFormatSettings settings;
  std::string text;
  bool accepted;
};

void PrintTo(const SeparatorCase& c, std::ostream* out) {
  *out << "decimal ";
  printSeparator(c.settings.DecimalSeparator, out);
  *out << " thousands ";
  printSeparator(c.settings.ThousandSeparator, out);
  *out << ' ';
  printText(c.text, out);
  *out << (c.accepted ? " accepted" : " refused");
}

std::string separatorCaseName(const ::testing::TestParamInfo<SeparatorCase>& info) {
  const SeparatorCase& c = info.param;
  return "Decimal" + hexOf(static_cast<unsigned char>(c.settings.DecimalSeparator)) + "Thousands" +
         hexOf(static_cast<unsigned char>(c.settings.ThousandSeparator)) + "_" + nameOf(c.text, info.index);
}

class Separators : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(Separators, AcceptOrRefuse) {
  const SeparatorCase& c = GetParam();
  Extended value;
  const bool accepted = forexsrs::TextToFloat(c.text, value, c.settings);
  ASSERT_EQ(accepted, c.accepted) << "'" << c.text << "'";
  if (accepted) {
    EXPECT_EQ(value, (Extended{false, 0x4002, 0xC800000000000000})) << c.text;
  }
}

constexpr TFormatSettings kCommaDot{',', '.'};
constexpr TFormatSettings kCommaBoth{',', ','};
constexpr TFormatSettings kCommaSpace{',', ' '};

INSTANTIATE_TEST_SUITE_P(
    Variants, Separators,
    ::testing::Values(SeparatorCase{kCommaDot, "12,5", true}, SeparatorCase{kCommaDot, "12.5", false},
                      SeparatorCase{kCommaDot, "1.000,5", false}, SeparatorCase{kCommaDot, "1,2,3", false},
                      SeparatorCase{kCommaDot, " 12,5 ", true}, SeparatorCase{kCommaBoth, "12,5", true},
                      SeparatorCase{kCommaBoth, "12.5", false}, SeparatorCase{kCommaBoth, "1,2,5", false},
                      SeparatorCase{kCommaSpace, "12,5", true}, SeparatorCase{kCommaSpace, " 12,5", false},
                      SeparatorCase{kCommaSpace, "12,5 ", false}, SeparatorCase{kCommaSpace, "\t12,5\n", true},
                      SeparatorCase{kCommaSpace, "12.5", false},
                      // A byte outside ASCII as thousands separator, as after a reload.
                      SeparatorCase{{',', '\xA0'}, " 12,5 ", true}, SeparatorCase{{',', '\xA0'}, "12,5\xA0", false},
                      // A blank as decimal separator: the first one becomes the point
                      // before trimming, so it is not trimmed away.
                      SeparatorCase{{' ', ','}, "12 5", true}, SeparatorCase{{' ', ','}, "12 5 5", false},
                      SeparatorCase{{'.', '\0'}, "12.5", true}),
    separatorCaseName);

TEST(Extremes, LargestAndSmallestMagnitudes) {
  Extended value;
  ASSERT_TRUE(forexsrs::TextToFloat("1E4932", value, kDot));
  EXPECT_TRUE(value.isFinite());
  EXPECT_EQ(value.exponent(), 0x7FFE);
  ASSERT_TRUE(forexsrs::TextToFloat("1.2e4932", value, kDot));  // above the largest, about 1.1897e4932
  EXPECT_EQ(value, Extended::infinity(false));
  ASSERT_TRUE(forexsrs::TextToFloat("1e-4950", value, kDot));  // denormal, a few units of 2^-16445
  EXPECT_EQ(value.exponent(), 0);
  EXPECT_EQ(value.significand(), 3U);  // 1e-4951 / 2^-16445 is about 2.74, so 3
  // Half the smallest denormal is about 1.8225e-4951.
  ASSERT_TRUE(forexsrs::TextToFloat("1.8e-4951", value, kDot));
  EXPECT_EQ(value, Extended::zero(false));
  ASSERT_TRUE(forexsrs::TextToFloat("-1.9e-4951", value, kDot));
  EXPECT_EQ(value, (Extended{true, 0, 1}));
}

// Rounding at the edges of the format, given the exact binary value.
struct RoundingCase {
  std::int64_t binaryExponent;
  std::uint64_t mantissa;
  bool roundBit;
  bool sticky;
  Extended expected;
};

void PrintTo(const RoundingCase& c, std::ostream* out) {
  *out << "0x" << hexOf(c.mantissa) << " times 2^" << c.binaryExponent << " round bit " << c.roundBit << " sticky "
       << c.sticky << " gives ";
  forexsrs::PrintTo(c.expected, out);
}

std::string roundingCaseName(const ::testing::TestParamInfo<RoundingCase>& info) {
  const RoundingCase& c = info.param;
  const std::string exponent =
      c.binaryExponent < 0 ? "Minus" + std::to_string(-c.binaryExponent) : std::to_string(c.binaryExponent);
  return "Exponent" + exponent + "_" + hexOf(c.mantissa) + (c.roundBit ? "_Round" : "") + (c.sticky ? "_Sticky" : "") +
         "_" + std::to_string(info.index);
}

class FormatEdges : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(FormatEdges, RoundToExtended) {
  const RoundingCase& c = GetParam();
  const Extended got =
      forexsrs::detail::roundToExtended(c.expected.sign(), c.binaryExponent, c.mantissa, c.roundBit, c.sticky);
  EXPECT_EQ(got, c.expected);
}

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FormatEdges,
    ::testing::Values(
        RoundingCase{0, kLead, true, false, {false, 0x3FFF, kLead}},          // tie, even stays
        RoundingCase{0, kLead | 1, true, false, {false, 0x3FFF, kLead | 2}},  // tie, odd goes up
        RoundingCase{0, kLead, true, true, {false, 0x3FFF, kLead | 1}},
        RoundingCase{0, kAllOnes, true, false, {false, 0x4000, kLead}},         // carry into the exponent
        RoundingCase{16383, kAllOnes, false, true, {false, 0x7FFE, kAllOnes}},  // largest finite
        RoundingCase{16383, kAllOnes, true, false, Extended::infinity(false)},  // rounds past it
        RoundingCase{16384, kLead, false, false, Extended::infinity(true)},
        RoundingCase{-16382, kLead, false, false, {false, 0x0001, kLead}},            // smallest normal
        RoundingCase{-16383, kLead, false, false, {false, 0, kLead >> 1}},            // largest power-2 denormal
        RoundingCase{-16383, kAllOnes, false, false, {false, 0x0001, kLead}},         // denormal rounds up to normal
        RoundingCase{-16383, kAllOnes - 1, false, false, {false, 0, kAllOnes >> 1}},  // ...a tie with even result
        RoundingCase{-16383, kLead | 1, false, false, {true, 0, kLead >> 1}},         // tie, even stays
        RoundingCase{-16445, kLead, false, false, {false, 0, 1}},                     // smallest denormal
        RoundingCase{-16446, kLead, false, false, Extended::zero(false)},             // half of it: tie to zero
        RoundingCase{-16446, kLead, false, true, {false, 0, 1}},                      // just above half
        RoundingCase{-16446, kLead | 1, false, false, {true, 0, 1}},
        RoundingCase{-16447, kAllOnes, true, true, Extended::zero(true)},          // below a quarter
        RoundingCase{-16445, kLead | (kLead >> 1), false, false, {false, 0, 2}}),  // 1.5 units, tie to 2
    roundingCaseName);

TEST(StrToFloat, UsesTheDefaultSettingsAndReportsTheTextAsGiven) {
  const TFormatSettings saved = forexsrs::DefaultFormatSettings;
  forexsrs::DefaultFormatSettings = kDot;
  EXPECT_EQ(forexsrs::StrToFloat(" 12.5 "), (Extended{false, 0x4002, 0xC800000000000000}));
  try {
    forexsrs::StrToFloat("12a");
    ADD_FAILURE() << "no error for 12a";
  } catch (const forexsrs::EConvertError& e) {
    EXPECT_EQ(e.message(), "\"12a\" is an invalid float");
  }
  // The message holds the text exactly, blanks and all, before the first
  // decimal separator is replaced.
  forexsrs::DefaultFormatSettings = kCommaDot;
  try {
    forexsrs::StrToFloat(" 1,5,5 ");
    ADD_FAILURE() << "no error for 1,5,5";
  } catch (const forexsrs::EConvertError& e) {
    EXPECT_EQ(e.message(), "\" 1,5,5 \" is an invalid float");
  }
  EXPECT_EQ(forexsrs::StrToFloat("12,5"), (Extended{false, 0x4002, 0xC800000000000000}));
  forexsrs::DefaultFormatSettings = saved;
}

// Megabyte inputs: every one must be settled in one pass, without a crash.
TEST(LargeInputs, MegabyteTexts) {
  constexpr std::size_t kMegabyte = 1 << 20;
  Extended value;
  const std::string padded = std::string(kMegabyte, ' ') + "12.5" + std::string(kMegabyte, '\n');
  ASSERT_TRUE(forexsrs::TextToFloat(padded, value, kDot));
  EXPECT_EQ(value, (Extended{false, 0x4002, 0xC800000000000000}));
  EXPECT_FALSE(forexsrs::TextToFloat(std::string(kMegabyte, '7'), value, kDot));
  EXPECT_FALSE(forexsrs::TextToFloat(std::string(kMegabyte, ','), value, kDot));
  EXPECT_FALSE(forexsrs::TextToFloat(around("1e", kMegabyte, '9', ""), value, kDot));
  ASSERT_TRUE(forexsrs::TextToFloat(around("12.5\0"s, kMegabyte, 'x', ""), value, kDot));
  std::mt19937_64 rng(7);
  std::string noise(kMegabyte, '\0');
  for (char& c : noise) c = static_cast<char>(1 + rng() % 255);  // no NUL, so all of it is read
  for (const TFormatSettings& s : {kDot, kCommaDot, kCommaSpace, TFormatSettings{'\xA0', '\0'}}) {
    Extended ignored;
    forexsrs::TextToFloat(noise, ignored, s);  // any answer; it must only come back
    forexsrs::TextToFloat(noise.substr(1000), ignored, s);
  }
}

// The fast paths must agree with the exact big-integer reading.
TEST(Paths, FastAndExactAgree) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    forexsrs::detail::DecimalNumber n;
    n.negative = rng() % 2 == 0;
    // 1 to 28 digits, the first not zero, as texts give them.
    const int count = 1 + static_cast<int>(rng() % 28);
    std::uint8_t digits[28];
    for (int d = 0; d < count; ++d) digits[d] = static_cast<std::uint8_t>(rng() % 10);
    digits[0] = static_cast<std::uint8_t>(1 + rng() % 9);
    n.exponent = static_cast<std::int32_t>(rng() % 2 == 0 ? static_cast<int>(rng() % 80) - 40
                                                          : static_cast<int>(rng() % 9960) - 4990);
    for (int d = 0; d < count; ++d) {
      const auto product = forexsrs::detail::multiply64(n.significand.low, 10);
      n.significand = {n.significand.high * 10 + product.high, product.low + digits[d]};
      if (n.significand.low < product.low) ++n.significand.high;
    }
    const Extended fast = forexsrs::detail::decimalToExtended(n);
    const Extended exact = forexsrs::detail::decimalToExtendedExact(n);
    ASSERT_EQ(fast, exact) << "count " << count << " exponent " << n.exponent;
  }
}

}  // namespace

namespace {

using TableBig = forexsrs::detail::BigInteger<420>;

TableBig times64(const TableBig& a, std::uint64_t factor) {
  TableBig high = a, low = a;
  high.mulAddSmall(static_cast<std::uint32_t>(factor >> 32));
  high.shiftLeft(32);
  low.mulAddSmall(static_cast<std::uint32_t>(factor));
  high.add(low);
  return high;
}

// a * (high * 2^64 + low)
TableBig times128(const TableBig& a, std::uint64_t high, std::uint64_t low) {
  TableBig h = times64(a, high);
  h.shiftLeft(64);
  h.add(times64(a, low));
  return h;
}

TableBig powerOfTwo(unsigned k) {
  TableBig v(1);
  v.shiftLeft(k);
  return v;
}

// Whether e is 5^j truncated to 128 bits, checked by exact arithmetic:
// p * 2^b <= 5^j < (p + 1) * 2^b with p of exactly 128 bits.
void expectTruncatedPower(const forexsrs::detail::PowerOfFive128& e, int j) {
  {
    ASSERT_NE(e.high >> 63, 0U) << j;
    const unsigned n = static_cast<unsigned>(j < 0 ? -j : j);
    TableBig five(1);
    five.mulPow5(n);
    // Both sides scaled to integers: left <= right < left + step.
    TableBig left, right, step;
    const TableBig one(1);
    if (j >= 0) {
      left = times128(one, e.high, e.low);
      step = one;
      right = five;
      if (e.binaryExponent >= 0) {
        left.shiftLeft(static_cast<unsigned>(e.binaryExponent));
        step.shiftLeft(static_cast<unsigned>(e.binaryExponent));
      } else {
        right.shiftLeft(static_cast<unsigned>(-e.binaryExponent));
      }
    } else {
      // 5^-n = (p + f) * 2^b  <=>  p * 5^n <= 2^-b < (p + 1) * 5^n
      ASSERT_LT(e.binaryExponent, 0);
      left = times128(five, e.high, e.low);
      step = five;
      right = powerOfTwo(static_cast<unsigned>(-e.binaryExponent));
    }
    EXPECT_LE(compare(left, right), 0) << j;
    left.add(step);
    EXPECT_GT(compare(left, right), 0) << j;
  }
}

TEST(PowerOfFiveTable, EveryEntryIsTheTruncatedExactPower) {
  using forexsrs::detail::kCoarsePowersOfFive;
  using forexsrs::detail::kPowerOfFiveFirst;
  using forexsrs::detail::kPowerOfFiveLast;
  using forexsrs::detail::kPowerOfFiveStep;
  using forexsrs::detail::kReciprocalPowersOfFive;
  ASSERT_EQ(std::size(kCoarsePowersOfFive), static_cast<std::size_t>(kPowerOfFiveLast - kPowerOfFiveFirst + 1));
  for (int j = kPowerOfFiveFirst; j <= kPowerOfFiveLast; ++j) {
    expectTruncatedPower(kCoarsePowersOfFive[j - kPowerOfFiveFirst], j * kPowerOfFiveStep);
  }
  ASSERT_EQ(std::size(kReciprocalPowersOfFive), 28U);
  for (int k = 0; k <= 27; ++k) expectTruncatedPower(kReciprocalPowersOfFive[k], -k);
}

}  // namespace
