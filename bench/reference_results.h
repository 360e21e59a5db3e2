// SPDX-License-Identifier: MIT
#pragma once

// Expected results for the benchmark inputs, from the C library and the x87
// unit, so the benchmarks can show that the fast code they time is also
// exact on every one of its inputs.

#include <string>
#include <vector>

#include "bench_inputs.h"
#include "forexsrs/numtext.h"

namespace bench {

// Whether long double is the x87 80-bit format here; the reading and
// conversion cross-checks need it.
bool hasX87LongDouble();

// How many texts TextToFloat reads with `settings` differently from strtold
// on the 28-digit form (bit for bit), or refuses.
std::size_t readingMismatches(const std::vector<NumberText>& inputs, const forexsrs::TFormatSettings& settings);

// The text FloatToStr must give for `value` with "." as the decimal
// separator: the exact value rounded to 17 digits (ties to even), then to 15
// (a 16th digit of 5 or more rounds up), in fixed or scientific form.
std::string expectedFloatToStr(double value);

std::size_t writingMismatches(const std::vector<double>& values);

// How many amounts sCalcUSD converts differently at the rate 0.666 than
// strtold, rounding to double, an x87 quotient rounded to double and
// expectedFloatToStr do. Leaves the rate at 0.666.
std::size_t conversionMismatches(const std::vector<NumberText>& amounts);

}  // namespace bench
