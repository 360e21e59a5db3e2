// SPDX-License-Identifier: MIT
// Writing a double into the caller's room: the same text as FloatToStr in
// every room large enough for it, nothing written and 0 returned in every
// room one byte or more too small, and the process-wide separator as the
// default.

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "forexsrs/numtext.h"
#include "room_fixture.h"

namespace forexsrs {
namespace {

using test_support::Room;

constexpr TFormatSettings kDot{'.', ','};

// Texts of many lengths, the shortest and the longest of both forms among
// them.
const double kValues[] = {
    0.0,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    7,
    -0.5,
    100 / 0.666,
    -5 / 0.666,
    123456789012345,
    -0.0000123456789012345,  // the longest fixed text
    1E15,
    -1.23456789012345E-308,  // the longest scientific text
    std::numeric_limits<double>::denorm_min(),
};

TEST(FloatToText, WritesWhatFloatToStrReturnsInEveryRoomLargeEnough) {
  std::size_t longest = 0;
  for (double value : kValues) {
    const std::string expected = FloatToStr(value, kDot);
    SCOPED_TRACE(expected);
    ASSERT_LE(expected.size(), kFloatTextMaxLength);
    longest = std::max(longest, expected.size());
    // Up to well past the room the writing keeps for itself, where it
    // writes in place instead of through a copy.
    for (std::size_t size = expected.size(); size <= 80; ++size) {
      Room room(size);
      ASSERT_EQ(FloatToText(value, room.data(), room.size(), kDot), expected.size()) << size;
      EXPECT_EQ(room.text(expected.size()), expected) << size;
      EXPECT_TRUE(room.guardUntouched()) << size;
    }
  }
  EXPECT_EQ(longest, kFloatTextMaxLength);
}

TEST(FloatToText, RoomTooSmallGivesZeroAndWritesNothing) {
  for (double value : kValues) {
    const std::size_t length = FloatToStr(value, kDot).size();
    for (std::size_t size = 0; size < length; ++size) {
      Room room(size);
      EXPECT_EQ(FloatToText(value, room.data(), room.size(), kDot), 0U) << value << " in " << size;
      EXPECT_TRUE(room.untouchedFrom(0)) << value << " in " << size;
    }
  }
  // No room at all needs no buffer.
  EXPECT_EQ(FloatToText(1.5, nullptr, 0, kDot), 0U);
}

TEST(FloatToText, DefaultSettingsAreTheProcessWideOnesAtTheCall) {
  const TFormatSettings saved = DefaultFormatSettings;
  char text[kFloatTextMaxLength];
  DefaultFormatSettings.DecimalSeparator = ',';
  const std::string withComma(text, FloatToText(0.25, text, sizeof text));
  DefaultFormatSettings.DecimalSeparator = '.';
  const std::string withDot(text, FloatToText(0.25, text, sizeof text));
  DefaultFormatSettings = saved;
  EXPECT_EQ(withComma, "0,25");
  EXPECT_EQ(withDot, "0.25");
}

}  // namespace
}  // namespace forexsrs
