// SPDX-License-Identifier: MIT
#pragma once

// The inputs of the benchmarks, made once from fixed seeds before any timing,
// so that every run measures the same texts and values. Each reading set
// holds well over 100,000 different texts in random order: a branch
// predictor that learns a small set that is repeated would make branchy code
// look far faster than it is on text it has not seen.

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// How many texts (or values) each set holds.
constexpr std::size_t kReadingSetSize = 131072;
constexpr std::size_t kWritingSetSize = 131072;

// The fewest different texts a reading set may hold for its figures to mean
// anything; the benchmark program checks it.
constexpr std::size_t kMinDistinctTexts = 100000;

// A number text and the same value with at most 28 significant digits
// (rounded half to even) written with "." and an exponent, which is what the
// library's reading keeps of a longer significand; strtold of `rounded` is
// then the exact expected value.
struct NumberText {
  std::string text;
  std::string rounded;
};

// Amounts as people type them: 1 to 10 integer digits (uniformly), none, one
// or two decimals (uniformly), one in eight negative, "12.5", "-7", "0.99",
// "1234567.00". The decimal separator is `separator`; nothing else separates.
// Drawn independently, so short amounts such as "7" recur as often as people
// would type them.
std::vector<NumberText> everydayAmounts(char separator);

// 20 to 40 significant digits with decimal exponents up to 300 either way.
std::vector<NumberText> longTexts();

// Exponents near the ends of the 80-bit range, the denormal and overflow
// ranges, and texts of exactly 255 characters.
std::vector<NumberText> extremeTexts();

// The quotients by 0.666 of the everyday amounts (with ".").
std::vector<double> quotientsOfEverydayAmounts();

// Finite doubles drawn uniformly over their bit patterns, so every binary
// exponent and the subnormals occur.
std::vector<double> randomDoubles();

std::vector<std::string> textsOf(const std::vector<NumberText>& inputs);

// The texts with every "," made a ".": the amounts of a set with the comma as
// decimal separator as the C locale and std::from_chars read them.
std::vector<std::string> pointTextsOf(const std::vector<NumberText>& inputs);

std::size_t distinctCount(const std::vector<std::string>& texts);
std::size_t distinctCount(const std::vector<double>& values);

}  // namespace bench
