// SPDX-License-Identifier: MIT
// Writing doubles and integers as text: the converter's own quotients and
// values that show each rule, the special values, the choice between fixed
// and scientific form after the rounding, the two roundings in their order,
// the ends of the range, and integers.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <ios>
#include <limits>
#include <ostream>
#include <string>

#include "forexsrs/numtext.h"

namespace forexsrs {
namespace {

constexpr double kRate = 0.666;  // the double nearest 0.666
constexpr TFormatSettings kDot{'.', ','};
constexpr TFormatSettings kComma{',', '.'};

struct WritingCase {
  const char* name;
  double value;
  const char* text;  // with "." as the decimal separator
};

std::string withSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

// Amounts divided by the rate are what the converter writes.
const WritingCase kQuotientCases[] = {
    {"100 / r", 100 / kRate, "150.15015015015"},
    {"1 / r", 1 / kRate, "1.5015015015015"},
    {"0.666 / r", 0.666 / kRate, "1"},
    {"-5 / r", -5 / kRate, "-7.50750750750751"},
    {"12.5 / r", 12.5 / kRate, "18.7687687687688"},
    {"666 / r", 666 / kRate, "1000"},
    {"1E20 / r", 1E20 / kRate, "1.5015015015015E20"},
    {"0.00001 / r", 0.00001 / kRate, "0.000015015015015015"},
    {"0.000001 / r", 0.000001 / kRate, "1.5015015015015E-6"},
    {"666000000000000 / r", 666000000000000 / kRate, "1E15"},
};

const WritingCase kValueCases[] = {
    {"15 digits", 123456789012345, "123456789012345"},
    {"half at the 16th digit rounds up", 123456789012344.5, "123456789012345"},
    // The 17-digit step gives 57526376813677050, whose 16th digit 5 rounds
    // up; one rounding of the exact value to 15 digits would round down.
    {"two roundings, not one", 575263768136770496.0, "5.75263768136771E17"},
    {"rounds up to 1E15", 999999999999999.9, "1E15"},
    {"rounds up to 0.00001", 0.000009999999999999999, "0.00001"},
    {"0.1", 0.1, "0.1"},
    // 0.30000000000000004: fifteen digits do not tell it from 0.3.
    {"0.1 + 0.2", 0.1 + 0.2, "0.3"},
    {"2 / 3", 2.0 / 3.0, "0.666666666666667"},
    {"smallest positive", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {"largest finite", std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {"negative zero", -0.0, "0"},
};

// The form follows the exponent after both roundings: fixed from 1E-5 up to
// just below 1E15, scientific outside.
const WritingCase kFormCases[] = {
    {"1E-6 is scientific", 0.000001, "1E-6"},
    {"1E-5 is fixed", 0.00001, "0.00001"},
    {"just below 1E-5 stays scientific", 9.99999999999999E-6, "9.99999999999999E-6"},
    {"-1E-5", -0.00001, "-0.00001"},
    {"1E14 is fixed", 1E14, "100000000000000"},
    {"1E15 is scientific", 1E15, "1E15"},
    {"below 1E15 without rounding up", 999999999999999.4, "999999999999999"},
    {"rounding up within the fixed range", 99999999999999.99, "100000000000000"},
    {"negative rounding up to 1E15", -999999999999999.9, "-1E15"},
    {"fraction digits after a whole part", 1234.5, "1234.5"},
    {"trailing zeros of the whole part kept", 1200, "1200"},
    {"one", 1, "1"},
    {"two-digit exponent", 1.25E-20, "1.25E-20"},
    {"three-digit exponent", 6.02214076E123, "6.02214076E123"},
    {"negative scientific", -3.5E300, "-3.5E300"},
};

// Subnormals and the edge of the normal range, their digits taken from
// their exact values.
const WritingCase kRangeCases[] = {
    {"smallest normal", std::numeric_limits<double>::min(), "2.2250738585072E-308"},
    {"largest subnormal", std::nextafter(std::numeric_limits<double>::min(), 0.0), "2.2250738585072E-308"},
    {"three times the smallest", 3 * std::numeric_limits<double>::denorm_min(), "1.48219693752374E-323"},
    {"negative smallest", -std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-324"},
    {"negative largest", -std::numeric_limits<double>::max(), "-1.79769313486232E308"},
    {"2^-1030", std::ldexp(1.0, -1030), "8.69169475979376E-311"},
};

class FloatToStrCases : public ::testing::TestWithParam<WritingCase> {};

TEST_P(FloatToStrCases, WritesTheTextWithEitherSeparator) {
  const WritingCase& c = GetParam();
  EXPECT_EQ(FloatToStr(c.value, kDot), c.text) << c.name;
  EXPECT_EQ(FloatToStr(c.value, kComma), withSeparator(c.text, ',')) << c.name;
}

// The double by its bits, which print the same on every system.
void PrintTo(const WritingCase& c, std::ostream* out) {
  const std::ios_base::fmtflags flags = out->flags();
  const char fill = out->fill();
  *out << c.name << ": the double " << std::hex << std::uppercase << std::setfill('0') << std::setw(16)
       << std::bit_cast<std::uint64_t>(c.value) << " writes " << c.text;
  out->flags(flags);
  out->fill(fill);
}

std::string caseName(const ::testing::TestParamInfo<WritingCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Quotients, FloatToStrCases, ::testing::ValuesIn(kQuotientCases), caseName);
INSTANTIATE_TEST_SUITE_P(Values, FloatToStrCases, ::testing::ValuesIn(kValueCases), caseName);
INSTANTIATE_TEST_SUITE_P(Forms, FloatToStrCases, ::testing::ValuesIn(kFormCases), caseName);
INSTANTIATE_TEST_SUITE_P(Range, FloatToStrCases, ::testing::ValuesIn(kRangeCases), caseName);

// The quotient rows stand for the double nearest the exact quotient; plain
// IEEE division gives that double. Checked exactly: the remainder
// a - q·r (exact in a fused multiply-add, since q is at worst one unit off)
// is at most half a unit of q times r.
TEST(FloatToStrQuotients, EachQuotientIsTheDoubleNearestTheExactQuotient) {
  const double amounts[] = {100, 1, 0.666, -5, 12.5, 666, 1E20, 0.00001, 0.000001, 666000000000000};
  for (double a : amounts) {
    const double q = a / kRate;
    const double remainder = std::fma(-q, kRate, a);
    const double gap = std::min(std::nextafter(std::fabs(q), INFINITY) - std::fabs(q),
                                std::fabs(q) - std::nextafter(std::fabs(q), 0.0));
    EXPECT_LE(2 * std::fabs(remainder), gap * kRate) << a;
  }
  EXPECT_EQ(0.666 / kRate, 1.0);
  EXPECT_EQ(666 / kRate, 1000.0);
  EXPECT_EQ(666000000000000 / kRate, 1E15);
}

TEST(FloatToStrSpecial, SpecialValuesHaveFixedTexts) {
  const double quietNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FloatToStr(quietNaN, kDot), "Nan");
  EXPECT_EQ(FloatToStr(-quietNaN, kDot), "Nan");
  EXPECT_EQ(FloatToStr(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}), kDot), "Nan");
  EXPECT_EQ(FloatToStr(std::bit_cast<double>(std::uint64_t{0xFFFFFFFFFFFFFFFF}), kDot), "Nan");
  EXPECT_EQ(FloatToStr(INFINITY, kDot), "+Inf");
  EXPECT_EQ(FloatToStr(-INFINITY, kDot), "-Inf");
  EXPECT_EQ(FloatToStr(0.0, kComma), "0");
  EXPECT_EQ(FloatToStr(-0.0, kComma), "0");
}

// The separator byte is written as it is, whatever its code: after a reload
// it may be any 8-bit character.
TEST(FloatToStrSeparator, AnySeparatorByteIsWrittenAsItIs) {
  EXPECT_EQ(FloatToStr(0.5, TFormatSettings{'\xB7', ','}),
            "0\xB7"
            "5");
  EXPECT_EQ(FloatToStr(1.5E-7, TFormatSettings{'\xB7', ','}),
            "1\xB7"
            "5E-7");
  EXPECT_EQ(FloatToStr(0.5, TFormatSettings{'\0', ','}), std::string("0\0"
                                                                     "5",
                                                                     3));
  // Whole numbers and single-digit scientific texts have no separator.
  EXPECT_EQ(FloatToStr(1E200, TFormatSettings{'\xB7', ','}), "1E200");
  EXPECT_EQ(FloatToStr(42, TFormatSettings{'\xB7', ','}), "42");
}

TEST(FloatToStrSeparator, OneArgumentFormUsesTheProcessWideSettings) {
  const TFormatSettings saved = DefaultFormatSettings;
  DefaultFormatSettings.DecimalSeparator = ',';
  const std::string withComma = FloatToStr(100 / kRate);
  DefaultFormatSettings.DecimalSeparator = '.';
  const std::string withDot = FloatToStr(100 / kRate);
  DefaultFormatSettings = saved;
  EXPECT_EQ(withComma, "150,15015015015");
  EXPECT_EQ(withDot, "150.15015015015");
}

TEST(IntToStr, WritesTheWholeRange) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {10, "10"},
      {-100, "-100"},
      {123456789, "123456789"},
      {1000000000, "1000000000"},
      {-999999999, "-999999999"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {std::numeric_limits<std::int32_t>::min() + 1, "-2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text) << c.value;
}

// IntToStr ignores the number format settings.
TEST(IntToStr, IgnoresTheSeparators) {
  const TFormatSettings saved = DefaultFormatSettings;
  DefaultFormatSettings = TFormatSettings{',', '.'};
  const std::string text = IntToStr(-1234567);
  DefaultFormatSettings = saved;
  EXPECT_EQ(text, "-1234567");
}

}  // namespace
}  // namespace forexsrs
