// SPDX-License-Identifier: MIT
// The conversion into the caller's room: the text sCalcUSD returns and the
// errors it raises, on amounts as people type them and on the texts of every
// kind of result; 0 and nothing written in a room too small, and nothing
// written when the division raises.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"
#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"
#include "room_fixture.h"

namespace forexsrs {
namespace {

using test_support::Room;

// The text or the kind of the error, from either function.
template <typename Convert>
std::string outcome(Convert convert) {
  try {
    return convert();
  } catch (const Exception& e) {
    return "raised " + e.kind();
  }
}

std::string intoRoom(std::string_view text) {
  return outcome([&] {
    char room[kCalcUSDTextMaxLength];
    const std::size_t length = CalcUSDToText(text, room, sizeof room);
    EXPECT_NE(length, 0U) << text;
    return std::string(room, length);
  });
}

std::string returned(std::string_view text) {
  return outcome([&] { return sCalcUSD(text); });
}

// Texts whose results differ in kind and length: refusals, zeros, the
// infinities and NaN, fixed and scientific quotients, the longest ones.
const char* const kTexts[] = {
    "",
    "abc",
    "1,000",
    "1e400",
    "0",
    "-0",
    "0.666",
    "7",
    "100",
    "-5",
    "12.5",
    " \t12.5\r\n",
    "1E20",
    "0.00001",
    "0.000001",
    "666000000000000",
    "Inf",
    "-Inf",
    "1e5000",
    "-1e5000",
    "Nan",
    "-nan",
    "1e-400",
    "5e-324",
    "1.19e308",
    "-0.0000082222222222222",
    "-8.2222222222222e-306",
    "1.5e308",
};

class CalcUSDToTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSettings_ = DefaultFormatSettings;
    DefaultFormatSettings = TFormatSettings{'.', ','};
    ASSERT_EQ(InitForEx(0.666), 0);
  }
  void TearDown() override { DefaultFormatSettings = savedSettings_; }

 private:
  TFormatSettings savedSettings_;
};

TEST_F(CalcUSDToTextTest, GivesWhatSCalcUSDGivesOnTextsOfEveryKind) {
  std::size_t longest = 0;
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const std::string expected = returned(text);
    EXPECT_EQ(intoRoom(text), expected);
    if (expected.rfind("raised ", 0) != 0) longest = std::max(longest, expected.size());
  }
  // The longest result of an initialised library is among them.
  EXPECT_EQ(longest, kFloatTextMaxLength);
  EXPECT_EQ(returned("1.5e308"), "raised EOverflow");
}

TEST_F(CalcUSDToTextTest, GivesWhatSCalcUSDGivesOnTypedAmounts) {
  std::mt19937_64 random(417);
  std::uniform_int_distribution<std::int64_t> digits(-9'999'999'999, 9'999'999'999);
  std::uniform_int_distribution<int> decimals(0, 6);
  const TFormatSettings separators[] = {{'.', ','}, {',', '.'}};
  for (int i = 0; i < 50000 && !HasFailure(); ++i) {
    DefaultFormatSettings = separators[i % 2];
    std::string text = std::to_string(digits(random));
    const int places = decimals(random);
    if (places > 0 && text.size() > static_cast<std::size_t>(places)) {
      text.insert(text.size() - static_cast<std::size_t>(places), 1, DefaultFormatSettings.DecimalSeparator);
    }
    ASSERT_EQ(intoRoom(text), returned(text)) << text;
  }
}

TEST_F(CalcUSDToTextTest, RoomTooSmallGivesZeroAndWritesNothing) {
  for (const char* text : kTexts) {
    const std::string expected = returned(text);
    if (expected.rfind("raised ", 0) == 0) continue;
    SCOPED_TRACE(text);
    for (std::size_t size = 0; size < expected.size(); ++size) {
      Room room(size);
      EXPECT_EQ(CalcUSDToText(text, room.data(), room.size()), 0U) << size;
      EXPECT_TRUE(room.untouchedFrom(0)) << size;
    }
    for (std::size_t size = expected.size(); size <= 80; ++size) {
      Room room(size);
      ASSERT_EQ(CalcUSDToText(text, room.data(), room.size()), expected.size()) << size;
      EXPECT_EQ(room.text(expected.size()), expected) << size;
      EXPECT_TRUE(room.guardUntouched()) << size;
    }
  }
  EXPECT_EQ(CalcUSDToText("100", nullptr, 0), 0U);
}

TEST_F(CalcUSDToTextTest, RaisesWhereSCalcUSDRaisesAndWritesNothing) {
  struct Case {
    double rate;
    const char* text;
    std::string_view kind;
  };
  const Case cases[] = {{0.666, "1.5e308", "EOverflow"}, {0.0, "5", "EDivByZero"}, {0.0, "0", "EInvalidOp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InitForEx(c.rate);
    Room room(kCalcUSDTextMaxLength);
    EXPECT_EQ(outcome([&] { return std::to_string(CalcUSDToText(c.text, room.data(), room.size())); }),
              "raised " + std::string(c.kind));
    EXPECT_TRUE(room.untouchedFrom(0));
  }
}

}  // namespace
}  // namespace forexsrs
