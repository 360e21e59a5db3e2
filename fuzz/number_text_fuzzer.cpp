// SPDX-License-Identifier: MIT
// Fuzzes reading, writing and the conversion with arbitrary texts and
// separators. Input: byte 0 is the decimal separator, byte 1 the thousands
// separator (any 8-bit values, as a reload of the regional settings can give),
// byte 2 picks the exchange rate, and the rest is the text. A property that
// does not hold stops the run with a trap.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "forexsrs/errors.h"
#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"

namespace {

using forexsrs::Extended;
using forexsrs::TFormatSettings;

void require(bool holds) {
  if (!holds) __builtin_trap();
}

constexpr double kRates[] = {
    0.666,
    1.0,
    -3.5,
    0.0,
    -0.0,
    1e-300,
    std::numeric_limits<double>::denorm_min(),
    1e300,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

// The characters FloatToStr can write besides the decimal separator.
constexpr std::string_view kWrittenCharacters = "0123456789-+EInfNa";

// Whether a text written with these separators can be read back with them.
// It cannot when the decimal separator is NUL (the reading stops there) or
// one of the written characters (the reading takes its first occurrence for
// the separator), or when a thousands separator that differs from the
// decimal one can occur in the text (the reading refuses it).
bool roundTrips(const TFormatSettings& s) {
  const auto written = [](char c) { return kWrittenCharacters.find(c) != std::string_view::npos; };
  if (s.DecimalSeparator == '\0' || written(s.DecimalSeparator)) return false;
  return s.ThousandSeparator == s.DecimalSeparator || !written(s.ThousandSeparator);
}

void checkReading(std::string_view text, const TFormatSettings& settings) {
  Extended value;
  const bool read = forexsrs::TextToFloat(text, value, settings);

  // StrToFloat is the same reading with the process-wide settings.
  try {
    const Extended same = forexsrs::StrToFloat(text);
    require(read && same == value);
  } catch (const forexsrs::EConvertError& e) {
    require(!read);
    require(e.message() == forexsrs::SInvalidFloat(text));
    require(e.kind() == "EConvertError");
  }
  if (!read) return;

  const double number = forexsrs::ExtendedToDouble(value);
  const std::string written = forexsrs::FloatToStr(number, settings);
  require(forexsrs::FloatToStr(number) == written);
  // Into a room of the longest text's size, and into one a byte too small.
  char room[forexsrs::kFloatTextMaxLength];
  require(std::string_view(room, forexsrs::FloatToText(number, room, sizeof room, settings)) == written);
  require(forexsrs::FloatToText(number, room, written.size() - 1, settings) == 0);
  if (!roundTrips(settings)) return;

  Extended again;
  require(forexsrs::TextToFloat(written, again, settings));
  const double numberAgain = forexsrs::ExtendedToDouble(again);
  if (again.isFinite() && std::isinf(numberAgain)) {
    // Fifteen digits of the largest doubles (1.79769313486232E308) lie beyond
    // the double range: only their texts may fail to come back.
    const double max = std::numeric_limits<double>::max();
    require(written == forexsrs::FloatToStr(max, settings) || written == forexsrs::FloatToStr(-max, settings));
    return;
  }
  require(forexsrs::FloatToStr(numberAgain, settings) == written);
}

void checkConversion(std::string_view text, const TFormatSettings& settings, double rate) {
  require(forexsrs::InitForEx(rate) == (rate == 0.0 ? 1 : 0));
  Extended value;
  const bool read = forexsrs::TextToFloat(text, value, settings);
  const bool zeroRate = rate == 0.0;
  const bool infiniteRate = std::isinf(rate);
  // Only a divisor below one in magnitude can carry a double beyond the range.
  const bool overflowPossible = !zeroRate && !infiniteRate && std::fabs(rate) < 1.0;
  try {
    const std::string result = forexsrs::sCalcUSD(text);
    if (!read) require(result == "Cannot convert");
    require(!result.empty());
    char room[forexsrs::kCalcUSDTextMaxLength];
    require(std::string_view(room, forexsrs::CalcUSDToText(text, room, sizeof room)) == result);
  } catch (const forexsrs::EOverflow&) {
    require(read && overflowPossible);
  } catch (const forexsrs::EDivByZero&) {
    require(read && zeroRate);
  } catch (const forexsrs::EInvalidOp&) {
    require(read && (zeroRate || infiniteRate));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const TFormatSettings settings{static_cast<char>(data[0]), static_cast<char>(data[1])};
  const double rate = kRates[data[2] % (sizeof kRates / sizeof kRates[0])];
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  forexsrs::DefaultFormatSettings = settings;
  try {
    checkReading(text, settings);
    checkConversion(text, settings, rate);
  } catch (...) {
    __builtin_trap();  // nothing else may ever leave the library
  }
  return 0;
}
