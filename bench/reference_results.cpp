// SPDX-License-Identifier: MIT
#include "reference_results.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"

namespace bench {
namespace {

// Serves both as the rate given to InitForEx and as the divisor of the expected quotient, so the
// two sides stay in step.
constexpr double kRate = 0.666;

// Reads with "." as the decimal separator whatever locale the process has set. The locale object
// is made on the first call and kept for later ones.
long double readWithC(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtold_l(text.c_str(), nullptr, cLocale);
}

// Splits the x87 format into its parts: the low eight bytes are the significand with its explicit
// leading bit, the next two the sign and the 15-bit exponent. Padding bytes are left out, so they
// can't upset a comparison. 1.0 gives false, 0x3FFF and 0x8000000000000000.
forexsrs::Extended bitsOf(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value) + sizeof significand, sizeof signExponent);
  return {(signExponent & 0x8000U) != 0, static_cast<std::uint16_t>(signExponent & 0x7FFFU), significand};
}

}  // namespace

bool hasX87LongDouble() {
  return std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;
}

std::size_t readingMismatches(const std::vector<NumberText>& inputs, const forexsrs::TFormatSettings& settings) {
  std::size_t mismatches = 0;
  for (const NumberText& n : inputs) {
    forexsrs::Extended value;
    const bool ok = forexsrs::TextToFloat(n.text, value, settings);
    // The fast code reads the original text, the C library the rounded form. A refusal counts as a
    // mismatch before value is looked at.
    if (!ok || !(value == bitsOf(readWithC(n.rounded)))) ++mismatches;
  }
  return mismatches;
}

std::string expectedFloatToStr(double value) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // Negative zero also ends here and loses its sign. From here on the first digit is nonzero.
  if (value == 0) return "0";

  // The C library prints the exact binary value rounded to nearest, ties to
  // even: "d.dddddddddddddddde[+-]x", 17 significant digits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, 16);
  const char* e = std::strchr(buffer, 'e') + 1;
  if (*e == '+') ++e;  // from_chars takes no plus sign
  int exponent = 0;
  std::from_chars(e, buffer + std::strlen(buffer), exponent);

  // The 16th digit alone decides; the 17th is ignored. 999999999999999.5 gives fifteen nines, then
  // "50", so it rounds up.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // Every digit was a nine and the carry ran off the front: the fifteen nines become 1 and
    // fourteen zeros, the exponent goes from 14 to 15, and the result is "1E15".
    if (i == 0) {
      digits.assign(1, '1');
      digits.append(14, '0');
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string text;
  if (value < 0) text += '-';
  // 0.00001 (exponent -5) stays in fixed form, while 0.000001 becomes "1E-6".
  if (exponent >= 15 || exponent <= -6) {
    text += digits[0];
    if (digits.size() > 1) text.append(1, '.').append(digits, 1);
    text += 'E';
    text += std::to_string(exponent);
  } else if (exponent >= 0) {
    // For 1200 the digits "12" and exponent 3 give four integer places, so two zeros are added;
    // "125" with exponent 1 is split into "12.5".
    const auto intCount = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intCount) {
      text.append(digits).append(intCount - digits.size(), '0');
    } else {
      text.append(digits, 0, intCount).append(1, '.').append(digits, intCount);
    }
  } else {
    text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  }
  return text;
}

std::size_t writingMismatches(const std::vector<double>& values) {
  const forexsrs::TFormatSettings settings{'.', ','};
  std::size_t mismatches = 0;
  for (double v : values) {
    if (forexsrs::FloatToStr(v, settings) != expectedFloatToStr(v)) ++mismatches;
  }
  return mismatches;
}

std::size_t conversionMismatches(const std::vector<NumberText>& amounts) {
  // Sets the process-wide settings and rate before the loop, as sCalcUSD is given just the text;
  // both stay set afterwards.
  forexsrs::DefaultFormatSettings = forexsrs::TFormatSettings{'.', ','};
  forexsrs::InitForEx(kRate);
  std::size_t mismatches = 0;
  for (const NumberText& n : amounts) {
    const auto amount = static_cast<double>(readWithC(n.text));
    // The quotient with a 64-bit significand, then rounded to double.
    const auto quotient = static_cast<double>(static_cast<long double>(amount) / static_cast<long double>(kRate));
    if (forexsrs::sCalcUSD(n.text) != expectedFloatToStr(quotient)) ++mismatches;
  }
  return mismatches;
}

}  // namespace bench
