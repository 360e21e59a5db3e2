#pragma once

// The inputs of the benchmarks, made once from fixed seeds before any timing,
// so that every run measures the same texts and values.

#include <string>
#include <vector>

namespace bench {

// A number text and the same value with at most 28 significant digits
// (rounded half to even), which is what the library's reading keeps of a
// longer significand; strtold of `rounded` is then the exact expected value.
struct NumberText {
  std::string text;
  std::string rounded;
};

// Amounts as a user types them: "12.5", "1234.56", "0.666", "-7", up to
// eight digits.
std::vector<NumberText> typicalAmounts();

// 20 to 40 significant digits with decimal exponents up to 300 either way.
std::vector<NumberText> longTexts();

// Exponents near the ends of the 80-bit range, the denormal and overflow
// ranges, and texts of exactly 255 characters.
std::vector<NumberText> extremeTexts();

// The quotients of the typical amounts by 0.666.
std::vector<double> quotientsOfTypicalAmounts();

// Finite doubles drawn uniformly over their bit patterns, so every binary
// exponent and the subnormals occur.
std::vector<double> randomDoubles();

std::vector<std::string> textsOf(const std::vector<NumberText>& inputs);

}  // namespace bench
