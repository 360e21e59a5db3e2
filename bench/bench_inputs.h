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

// --- amounts as they are typed into the edit, keystroke by keystroke ---------

// The shapes of the typed set. Everyday amounts have 1 to 9 integer digits
// (1 to 3 in half of them, 4 to 6 in a third, 7 to 9 in the rest; the first
// digit is not zero unless it is the only one).
enum class TypedShape {
  whole,         // "250"
  decimals1to2,  // "12.5", "1999.99"
  decimals3to4,  // "0.666", "12.3456"
  decimals5to6,  // "3.14159", "1.234567"
  leadingZeros,  // "0.05", "0.000123", "007.5"
  negative,      // "-12.5", any of the four above with a minus
  comma,         // "12,5": "," as decimal symbol and "." as grouping symbol
  blanks,        // " 12.5", "12.5\t", blanks or tabs on either side or both
  exponent,      // "1.5e3", "2E-4"
  longText,      // 20 to 40 significant digits, as longTexts()
  refused,       // "1,000", "12.5x", "-", "1.2.3": refused while typing
};
inline constexpr int kTypedShapeCount = 11;

const char* nameOf(TypedShape shape);

// Whether a shape is an everyday amount, held to the cost of the cheapest.
bool isEveryday(TypedShape shape);

struct TypedText {
  std::string text;       // as TextToFloat reads it
  std::string pointText;  // as strtold_l (C locale) and std::from_chars read it
  std::string rounded;    // as in NumberText; empty for a refused text
  TypedShape shape;
  bool comma = false;  // read with "," as decimal and "." as grouping symbol
};

// The mixed set, in the share of each shape (in percent): whole 20,
// 1-2 decimals 25, 3-4 decimals 10, 5-6 decimals 5, leading zeros 8,
// negative 7, comma 8, blanks 5, exponent 2, long 5, refused 5.
std::vector<TypedText> typedAmounts();

// A set of kReadingSetSize texts of one shape only, from a seed of its own.
std::vector<TypedText> typedAmounts(TypedShape shape);

// The texts the library reads, and the valid ones as NumberText for
// readingMismatches, those read with "," apart.
std::vector<std::string> textsOf(const std::vector<TypedText>& inputs);
std::vector<std::string> pointTextsOf(const std::vector<TypedText>& inputs);
std::vector<NumberText> validOf(const std::vector<TypedText>& inputs, bool comma);

std::size_t distinctCount(const std::vector<std::string>& texts);
std::size_t distinctCount(const std::vector<double>& values);

}  // namespace bench
