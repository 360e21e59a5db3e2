// SPDX-License-Identifier: MIT
// Plain amounts (digits with at most one decimal separator) take their own
// path from the characters to the extended value and the shortest ways of
// the conversion; they must give what the exact big-integer reading gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "case_names.h"
#include "extended_printer.h"
#include "forexsrs/numtext.h"
#include "reading/decimal_to_extended.h"

namespace {

using forexsrs::Extended;

// significand * 10^-decimals by the exact reading alone.
Extended exactly(bool negative, std::uint64_t significand, int decimals) {
  return forexsrs::detail::decimalToExtendedExact({negative, {0, significand}, -decimals});
}

// significand * 10^-decimals as a plain amount: its digits with a point
// `decimals` places from the right ("0." and zeros first where needed).
std::string plainText(bool negative, std::uint64_t significand, int decimals) {
  std::string digits = std::to_string(significand);
  const auto k = static_cast<std::size_t>(decimals);
  if (k >= digits.size()) digits.insert(0, k + 1 - digits.size(), '0');
  if (k > 0) digits.insert(digits.size() - k, 1, '.');
  return negative ? "-" + digits : digits;
}

void expectExact(bool negative, std::uint64_t significand, int decimals) {
  const std::string text = plainText(negative, significand, decimals);
  Extended read;
  ASSERT_TRUE(forexsrs::TextToFloat(text, read, {'.', ','})) << text;
  ASSERT_EQ(read, exactly(negative, significand, decimals)) << text;
}

// Significands where the binary result is exact, or its mantissa is all
// ones or a power of two, so a carry out of the top bit or an off-by-one in
// the exponent shows; for every number of decimals the path accepts.
TEST(ShortDecimal, BoundarySignificandsAgreeWithTheExactReading) {
  constexpr std::uint64_t kMax = 9999999999999999999U;  // 19 nines
  for (int k = 0; k <= 27; ++k) {
    std::uint64_t power5 = 1;
    for (int i = 0; i < k && power5 <= kMax / 5; ++i) power5 *= 5;
    const std::uint64_t significands[] = {0,
                                          1,
                                          9,
                                          10,
                                          power5,
                                          power5 - 1,
                                          power5 + 1,
                                          power5 * 3,
                                          (std::uint64_t{1} << 63) - 3,
                                          (std::uint64_t{1} << 63) - 1,
                                          std::uint64_t{1} << 63,
                                          (std::uint64_t{1} << 63) + 1,
                                          std::uint64_t{1} << 53,
                                          (std::uint64_t{1} << 53) + 1,
                                          std::uint64_t{1000000000000000000U},
                                          kMax - 1,
                                          kMax};
    for (const std::uint64_t m : significands) {
      if (m > kMax) continue;
      expectExact(false, m, k);
      expectExact(true, m, k);
    }
  }
}

// Random significands of every length with every number of decimals.
TEST(ShortDecimal, RandomSignificandsAgreeWithTheExactReading) {
  std::mt19937_64 rng(417);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(rng() % 19);
    std::uint64_t m = 0;
    for (int d = 0; d < digits; ++d) m = m * 10 + rng() % 10;
    expectExact(rng() % 2 == 0, m, static_cast<int>(rng() % 28));
  }
}

// The word-wise scan puts a text of up to 16 characters after the sign into
// two words: every length, each place of the separator (taken where one or
// two decimals put it, the full reading deciding elsewhere), both signs and
// both kinds of separator must read as the exact reading of the same digits.
TEST(WordScan, EveryLengthAndSeparatorPlaceReadsExactly) {
  std::mt19937_64 rng(16);
  const forexsrs::TFormatSettings settingsOf[] = {{'.', ','}, {',', '.'}};
  for (const forexsrs::TFormatSettings& settings : settingsOf) {
    for (std::size_t length = 1; length <= 19; ++length) {
      // The separator's index among the digits, the last one after them
      // ("5,"); length + 1: no separator.
      for (std::size_t place = 0; place <= length + 1; ++place) {
        for (const char* sign : {"", "-", "+"}) {
          for (int trial = 0; trial < 8; ++trial) {
            std::string digits;
            for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + rng() % 10);
            if (trial == 0) digits.assign(length, '9');
            if (trial == 1) digits.assign(length, '0');
            std::string text = sign + digits;
            int decimals = 0;
            if (place <= length) {
              text.insert(std::string(sign).size() + place, 1, settings.DecimalSeparator);
              decimals = static_cast<int>(length - place);
            }
            std::uint64_t m = 0;
            for (char c : digits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
            Extended read;
            ASSERT_TRUE(forexsrs::TextToFloat(text, read, settings)) << text;
            ASSERT_EQ(read, exactly(sign[0] == '-', m, decimals)) << text;
          }
        }
      }
    }
  }
}

// A character that is no digit, at any place of a text the word-wise scan
// would take, makes the text refused, as the full reading refuses it.
TEST(WordScan, AStrayCharacterAnywhereIsRefused) {
  const forexsrs::TFormatSettings settings{',', '.'};
  for (const char stray : {'x', '/', ':', '.', ',', '_', '\x80', '\xff', ' ', '\x01'}) {
    for (const std::string base : {"1234567890123456", "-123456789012,34", "12,5", "7"}) {
      for (std::size_t at = 0; at < base.size(); ++at) {
        std::string text = base;
        if (text[at] == '-' || text[at] == ',') continue;
        // A blank (any character up to the space) at either end is trimmed,
        // and "," is the separator itself where the text has none.
        const bool blank = static_cast<unsigned char>(stray) <= ' ';
        if (blank && (at == 0 || at + 1 == text.size())) continue;
        if (stray == ',' && base.find(',') == std::string::npos) continue;
        text[at] = stray;
        Extended value;
        EXPECT_FALSE(forexsrs::TextToFloat(text, value, settings)) << text;
      }
    }
  }
}

// The table product is declined exactly when the bits below its mantissa
// lie within the slack of half a unit or of a whole one, wrap-around
// included: one step past the slack either way is taken.
TEST(TableSlack, DeclinesExactlyWithinTheSlackOfABoundary) {
  using forexsrs::detail::fast_paths::kTableSlack;
  using forexsrs::detail::fast_paths::nearRoundingBoundary;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  const struct {
    std::uint64_t rest;
    bool near;
  } cases[] = {{0, false},
               {kTableSlack, false},
               {kHalf - kTableSlack - 1, false},
               {kHalf - kTableSlack, true},
               {kHalf, true},
               {kHalf + kTableSlack, true},
               {kHalf + kTableSlack + 1, false},
               {kAllOnes - kTableSlack - 1, false},
               {kAllOnes - kTableSlack, true},
               {kAllOnes, true}};
  for (const auto& c : cases) EXPECT_EQ(nearRoundingBoundary(c.rest), c.near) << c.rest;
}

struct SameValue {
  const char* text;
  const char* plain;  // the same value, written the plain way
};

void PrintTo(const SameValue& c, std::ostream* out) {
  forexsrs::testing_names::printText(c.text, out);
  *out << " reads as ";
  forexsrs::testing_names::printText(c.plain, out);
}

class PlainAmountText : public ::testing::TestWithParam<SameValue> {};

// Texts just outside what the plain path takes (more than 19 digits only
// because of leading zeros, blanks inside) go the full way and must read
// alike or be refused alike.
TEST_P(PlainAmountText, ReadsAsItsPlainForm) {
  const forexsrs::TFormatSettings settings{',', '.'};
  Extended a, b;
  const bool okA = forexsrs::TextToFloat(GetParam().text, a, settings);
  const bool okB = forexsrs::TextToFloat(GetParam().plain, b, settings);
  ASSERT_TRUE(okB) << GetParam().plain;
  ASSERT_TRUE(okA) << GetParam().text;
  EXPECT_EQ(a, b) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(LongerForms, PlainAmountText,
                         ::testing::Values(SameValue{"0000000000000000000000012,5", "12,5"},
                                           SameValue{"-0,000000000000000000000001234", "-1234e-27"},
                                           SameValue{"00000000000000000000,", "0"},
                                           SameValue{"  \t-0000000000000000000007  ", "-7"},
                                           SameValue{"1234567890123456789", "1,234567890123456789e18"},
                                           SameValue{"12345678901234567890", "1,234567890123456789e19"},
                                           SameValue{"0,1234567890123456789", "1234567890123456789e-19"}),
                         [](const ::testing::TestParamInfo<SameValue>& info) {
                           return forexsrs::testing_names::nameOf(info.param.text, info.index);
                         });

TEST(PlainAmountText, RefusedWhereTheFullReadingRefuses) {
  const forexsrs::TFormatSettings settings{',', '.'};
  Extended value;
  for (const char* text : {"", "-", "+", "1,2,3", "1.5", "12 5", "1-", "--1", ",,", "0x10", "1,5e", "1\x80"}) {
    EXPECT_FALSE(forexsrs::TextToFloat(text, value, settings)) << text;
  }
}

}  // namespace
