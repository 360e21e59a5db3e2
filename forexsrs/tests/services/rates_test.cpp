// SPDX-License-Identifier: MIT
// Exchange-rate services after InitForEx: conversions of amount texts, the
// faults of the division, rate changes, the error-code texts, the version
// and the two-text record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"
#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

constexpr std::string_view kCannotConvert = "Cannot convert";

// The result of one conversion: its text, or the kind of the error raised.
std::string convert(std::string_view text) {
  try {
    return sCalcUSD(text);
  } catch (const EOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
    return "raised " + e.kind();
  } catch (const EDivByZero& e) {
    EXPECT_STREQ(e.what(), "Division by zero");
    return "raised " + e.kind();
  } catch (const EInvalidOp& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
    return "raised " + e.kind();
  }
}

struct Conversion {
  std::string_view text;
  std::string_view result;
};

// The library state is process-wide: every test starts from its own rate and
// separators and puts the separators back.
class Rates : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSettings_ = DefaultFormatSettings;
    DefaultFormatSettings = TFormatSettings{'.', ','};
    ASSERT_EQ(InitForEx(0.666), 0);
  }
  void TearDown() override { DefaultFormatSettings = savedSettings_; }

  static void expectConversions(std::initializer_list<Conversion> cases) {
    for (const Conversion& c : cases) {
      SCOPED_TRACE(std::string(c.text));
      EXPECT_EQ(convert(c.text), c.result);
    }
  }

 private:
  TFormatSettings savedSettings_;
};

TEST_F(Rates, ConvertsAmountsByTheRate) {
  expectConversions({
      {"0.666", "1"},  // the amount read equals the stored rate exactly
      {"-0.666", "-1"},
      {"0", "0"},
      {"-0", "0"},
      {"100", "150.15015015015"},
      {"1", "1.5015015015015"},
      {"-5", "-7.50750750750751"},
      {"12.5", "18.7687687687688"},
      {" \t12.5\r\n", "18.7687687687688"},
      {"666", "1000"},
      {"1E20", "1.5015015015015E20"},
      {"0.00001", "0.000015015015015015"},
      {"0.000001", "1.5015015015015E-6"},
      {"666000000000000", "1E15"},
      {"1.19e308", "1.78678678678679E308"},
      // A subnormal amount: 1.5 quanta, rounded to 2.
      {"5e-324", "9.88131291682493E-324"},
  });
}

TEST_F(Rates, TextsThatAreNoNumberOrBeyondTheDoubleRangeCannotBeConverted) {
  expectConversions({
      {"", kCannotConvert},
      {"abc", kCannotConvert},
      {"1,000", kCannotConvert},
      {"12.5.3", kCannotConvert},
      {"+", kCannotConvert},
      {"1e400", kCannotConvert},
      {"-1e400", kCannotConvert},
      // Just above and just below the least magnitude that rounds beyond the
      // largest double (2^1024 - 2^970, about 1.797693134862315807e308).
      {"1.7976931348623159e308", kCannotConvert},
      {"1.7976931348623158e308", "raised EOverflow"},
  });
}

TEST_F(Rates, InfinitiesAndNaNPassWithoutError) {
  expectConversions({
      {"Inf", "+Inf"},
      {"inf", "+Inf"},
      {"1e5000", "+Inf"},  // beyond even the reading's range
      {"-Inf", "-Inf"},
      {"-1e5000", "-Inf"},
      {"Nan", "Nan"},
      {"-nan", "Nan"},
      {"1e-400", "0"},  // too small for a double: zero without notice
      {"-1e-400", "0"},
  });
}

TEST_F(Rates, QuotientBeyondTheDoubleRangeRaisesOverflow) {
  expectConversions({
      {"1.5e308", "raised EOverflow"},
      {"-1.5e308", "raised EOverflow"},
      {"1.1973e308", "raised EOverflow"},
  });
  // The failed call changed nothing.
  EXPECT_EQ(convert("0.666"), "1");
}

TEST_F(Rates, ZeroRateIsReportedStoredAndDividedBy) {
  for (double zero : {0.0, -0.0}) {
    SCOPED_TRACE(zero);
    EXPECT_EQ(InitForEx(zero), 1);
    const bool negative = std::signbit(zero);
    expectConversions({
        {"5", "raised EDivByZero"},
        {"-5", "raised EDivByZero"},
        {"1e-320", "raised EDivByZero"},
        {"0", "raised EInvalidOp"},
        {"1e-400", "raised EInvalidOp"},  // reads as zero
        {"Inf", negative ? "-Inf" : "+Inf"},
        {"-Inf", negative ? "+Inf" : "-Inf"},
        {"Nan", "Nan"},
        {"abc", kCannotConvert},
        {"1e400", kCannotConvert},
    });
  }
}

TEST_F(Rates, LaterRatesReplaceEarlierOnes) {
  EXPECT_EQ(InitForEx(2.0), 0);
  expectConversions({{"5", "2.5"}, {"1e308", "5E307"}});
  EXPECT_EQ(InitForEx(-0.5), 0);
  expectConversions({{"5", "-10"}, {"1e308", "raised EOverflow"}});
  EXPECT_EQ(InitForEx(0.0), 1);
  EXPECT_EQ(InitForEx(0.666), 0);
  expectConversions({{"100", "150.15015015015"}});
  EXPECT_EQ(InitForEx(std::numeric_limits<double>::infinity()), 0);
  expectConversions({{"5", "0"}, {"-5", "0"}, {"Inf", "raised EInvalidOp"}});
}

TEST_F(Rates, NaNRateRaisesAndKeepsTheRate) {
  try {
    InitForEx(std::numeric_limits<double>::quiet_NaN());
    ADD_FAILURE() << "no error raised";
  } catch (const EInvalidOp&) {
  }
  expectConversions({{"0.666", "1"}});
}

TEST_F(Rates, ConversionWritesWithTheUsersSeparators) {
  DefaultFormatSettings = TFormatSettings{',', '.'};
  expectConversions({
      {"100", "150,15015015015"},
      {"12,5", "18,7687687687688"},
      {"12.5", kCannotConvert},
      {"1.000,5", kCannotConvert},
      {"0,666", "1"},
  });
  // A separator that changes between two calls takes effect at the next one.
  DefaultFormatSettings = TFormatSettings{'.', ','};
  expectConversions({{"100", "150.15015015015"}});
}

TEST_F(Rates, ErrorCodeTexts) {
  struct Row {
    std::uint8_t code;
    std::string_view shortText;
    std::string_view longText;
  };
  constexpr std::string_view kUnrecognisedLong =
      "The coding of the sub-unit needs revision to handle an as-yet "
      "un-provided for error code.";
  const Row rows[] = {
      {0, "NoErr", "No error seen during subroutine call"},
      {1, "Exch rate=zero not allowed.",
       "Setting exchange rate to zero not possible because divisions by zero "
       "would arise."},
      {2, "Unrecognized err", kUnrecognisedLong},
      {255, "Unrecognized err", kUnrecognisedLong},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.code));
    EXPECT_EQ(sInterpErrCode(row.code, true), row.shortText);
    EXPECT_EQ(sInterpErrCode(row.code, false), row.longText);
  }
  // Every code beyond the highest in use shares the last row.
  ASSERT_EQ(bHighestUsedErrorCode(), 1);
  for (int code = bHighestUsedErrorCode() + 1; code <= 255; ++code) {
    EXPECT_EQ(sInterpErrCode(static_cast<std::uint8_t>(code), true), "Unrecognized err") << code;
    EXPECT_EQ(sInterpErrCode(static_cast<std::uint8_t>(code), false), kUnrecognisedLong) << code;
  }
}

TEST_F(Rates, VersionAndTwoTextRecordDoNotDependOnTheRate) {
  EXPECT_EQ(InitForEx(0.0), 1);
  EXPECT_EQ(sVerForExSRs(), "16 May 16");
  TFXudrTwoStrings first = sCalcDollarsAndEuros();
  EXPECT_EQ(first.sDollars, "100");
  EXPECT_EQ(first.sEuros, "85");
  // The caller's copy is its own: changing it does not reach the next record.
  first.sDollars += "0";
  const TFXudrTwoStrings second = sCalcDollarsAndEuros();
  EXPECT_EQ(second.sDollars, "100");
  EXPECT_EQ(second.sEuros, "85");
}

}  // namespace
}  // namespace forexsrs
