// SPDX-License-Identifier: MIT
// The library before any successful InitForEx. Nothing in this program may
// initialise it: every test here relies on the state at program start.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "forexsrs/errors.h"
#include "forexsrs/forexsrs.h"

namespace forexsrs {
namespace {

const std::string kNotInitialised = "sCalcUSD called before\rIniForEx called.\rNot allowed.";

TEST(RatesUninitialised, ConversionGivesTheWarningForEveryText) {
  ASSERT_EQ(kNotInitialised.size(), 52U);
  // Also texts that would fail or fault after initialisation: the amount is
  // not looked at.
  for (const char* text : {"", "1", "0.666", "abc", "1e400", "1.5e308", "Nan", "-Inf", "0"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(sCalcUSD(text), kNotInitialised);
  }
}

// The warning is the longest text the conversion writes: it fills a room of
// kCalcUSDTextMaxLength and does not fit one byte less.
TEST(RatesUninitialised, WarningFillsTheLargestRoom) {
  char room[kCalcUSDTextMaxLength + 1] = {};
  ASSERT_EQ(CalcUSDToText("1", room, kCalcUSDTextMaxLength), kNotInitialised.size());
  EXPECT_EQ(std::string(room, kNotInitialised.size()), kNotInitialised);
  EXPECT_EQ(CalcUSDToText("1", room, kCalcUSDTextMaxLength - 1), 0U);
}

// A NaN rate cannot be compared with zero: the call raises and must not
// count as the first InitForEx.
TEST(RatesUninitialised, NaNRateRaisesAndLeavesTheLibraryUninitialised) {
  for (double nan : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::signaling_NaN()}) {
    try {
      InitForEx(nan);
      ADD_FAILURE() << "no error raised";
    } catch (const EInvalidOp& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(sCalcUSD("1"), kNotInitialised);
  }
}

TEST(RatesUninitialised, StatelessOperationsWorkBeforeInitialisation) {
  EXPECT_EQ(bHighestUsedErrorCode(), 1);
  EXPECT_EQ(sVerForExSRs(), "16 May 16");
  EXPECT_EQ(sInterpErrCode(0, true), "NoErr");
  EXPECT_EQ(sInterpErrCode(1, true), "Exch rate=zero not allowed.");
  EXPECT_EQ(sInterpErrCode(2, false),
            "The coding of the sub-unit needs revision to handle an as-yet "
            "un-provided for error code.");
  const TFXudrTwoStrings udr = sCalcDollarsAndEuros();
  EXPECT_EQ(udr.sDollars, "100");
  EXPECT_EQ(udr.sEuros, "85");
}

}  // namespace
}  // namespace forexsrs
