// SPDX-License-Identifier: MIT
#include "bench_inputs.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <unordered_set>

namespace bench {
namespace {

// Makes the number texts and doubles that the benchmarks read and write, pairing each valid text
// with the value it must read as. A random set starts an Rng from a fixed seed and draws until it
// is full; the drawing functions choose digits, signs and exponents and hand them to compose,
// which writes the text and, from the same digits, its rounded counterpart. Typed amounts then get
// their shape and point form, while refused texts have no value. The engine is the state the draws
// share, so one draw more or less changes the later texts of that set.
constexpr std::size_t kKeptDigits = 28;

// Draws from the engine's raw output only: the standard distributions may
// differ between library implementations, the engine may not.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t bits() { return engine_(); }
  int between(int lo, int hi) {  // both ends included
    // The remainder is shifted up by lo: between(1, 8) takes the output modulo 8, giving 0 to 7,
    // and adds 1. hi must not be below lo; hi = lo - 1 would divide by zero.
    return lo + static_cast<int>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return between(1, 100) <= percent; }
  char digit() { return static_cast<char>('0' + between(0, 9)); }
  char nonZeroDigit() { return static_cast<char>('1' + between(0, 8)); }
  // A count of 0 gives an empty string and draws nothing from the engine. nonZeroFirst concerns
  // the first digit alone, so the string has exactly count significant digits when it is set.
  std::string digits(int count, bool nonZeroFirst) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i == 0 && nonZeroFirst) ? nonZeroDigit() : digit();
    return s;
  }

 private:
  std::mt19937_64 engine_;
};

// Rounds a run of significant digits to at most 28, half to even on the
// dropped ones; returns the kept digits and how many places were dropped.
std::pair<std::string, int> roundTo28(const std::string& digits) {
  // The digits are expected without leading zeros, which would otherwise take up some of the 28
  // places; compose strips them before the call.
  if (digits.size() <= kKeptDigits) return {digits, 0};
  std::string kept = digits.substr(0, kKeptDigits);
  const std::string rest = digits.substr(kKeptDigits);
  int dropped = static_cast<int>(rest.size());
  // Looks past the first dropped digit: only when that digit is 5 and nothing but zeros follows is
  // it an exact half, and then the parity of the last kept digit decides. A kept 2 with "500"
  // dropped stays 2, a kept 3 becomes 4, and "501" rounds up either way.
  const bool laterNonZero = rest.find_first_not_of('0', 1) != std::string::npos;
  const bool odd = ((kept.back() - '0') % 2) == 1;
  const bool up = rest[0] > '5' || (rest[0] == '5' && (laterNonZero || odd));
  if (up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    // The carry ran through all 28 nines, leaving 28 zeros. A 1 goes in front and one zero goes
    // from the end to keep 28 digits, and that zero counts as one more dropped place: 28 nines and
    // a 5 become 1 and 27 zeros with 2 places dropped, which is 1e29.
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++dropped;
    } else {
      ++kept[i - 1];
    }
  }
  return {kept, dropped};
}

// Builds the text sign, integer digits, optional separator and fraction
// digits, optional exponent, and its 28-digit counterpart.
NumberText compose(bool negative, const std::string& intDigits, bool point, const std::string& fracDigits,
                   std::optional<int> exponent, bool plusInExponent = false, char separator = '.') {
  NumberText n;
  const std::string sign = negative ? "-" : "";
  n.text = sign + intDigits;
  if (point) n.text += separator + fracDigits;
  if (exponent) {
    n.text += 'e';
    // A negative exponent brings its own minus from to_string, so the plus is added to zero and
    // positive exponents only.
    if (plusInExponent && *exponent >= 0) n.text += '+';
    n.text += std::to_string(*exponent);
  }
  std::string all = intDigits + fracDigits;
  const std::size_t first = all.find_first_not_of('0');
  // No digit other than zero: there are no significant digits to round, and the exponent cannot
  // matter. The sign is kept, so "-0.00" has the counterpart "-0" and negative zero can be told
  // from zero.
  if (first == std::string::npos) {
    n.rounded = sign + "0";
    return n;
  }
  auto [kept, dropped] = roundTo28(all.substr(first));
  // The kept digits are read as an integer, so the exponent makes up for the fraction digits and
  // the dropped places. "12.50e3" has the digits 1250 and the scale 3 - 2 + 0 = 1, giving
  // "1250e1", which is 12500.
  const long scale = long{exponent.value_or(0)} - static_cast<long>(fracDigits.size()) + dropped;
  n.rounded = sign + kept + "e" + std::to_string(scale);
  return n;
}

NumberText everydayAmount(Rng& rng, char separator) {
  const bool negative = rng.between(1, 8) == 1;
  const int intCount = rng.between(1, 10);
  const int decimals = rng.between(0, 2);
  // A single integer digit may be 0 ("0.99"); longer ones start with 1 to 9.
  const std::string intDigits = rng.digits(intCount, intCount > 1);
  return compose(negative, intDigits, decimals > 0, rng.digits(decimals, false), std::nullopt, false, separator);
}

NumberText longText(Rng& rng) {
  const int n = rng.between(20, 40);
  const bool negative = rng.chance(50);
  const int intCount = rng.between(0, n);
  // Without integer digits a plain "0" stands before the point and the first fraction digit is
  // made nonzero, so the text still has n significant digits. When all n digits are before the
  // point, the fraction is empty and no point is written.
  const std::string intDigits = intCount == 0 ? "0" : rng.digits(intCount, true);
  const std::string fracDigits = rng.digits(n - intCount, intCount == 0);
  std::optional<int> exponent;
  if (rng.chance(80)) exponent = rng.between(-300, 300);
  return compose(negative, intDigits, intCount < n, fracDigits, exponent, rng.chance(20));
}

// One significant digit before the point and a few after it, scaled into
// the given range of decimal exponents.
NumberText scaled(Rng& rng, int loExponent, int hiExponent) {
  // At most 28 digits are drawn, so nothing is rounded away in the counterpart. With a nonzero
  // digit before the point, the exponent drawn is also the decimal exponent of the value, which is
  // what lets extremeText aim at exact ranges.
  const int n = rng.between(1, 28);
  return compose(rng.chance(50), rng.digits(1, true), n > 1, rng.digits(n - 1, false),
                 rng.between(loExponent, hiExponent));
}

NumberText text255(Rng& rng, int kind) {
  constexpr int kLength = 255;
  switch (kind) {
    case 0:  // 255 integer digits
      return compose(false, rng.digits(kLength, true), false, "", std::nullopt);
    case 1: {  // a fraction below 1e-200 written out with its zeros
      const int zeros = rng.between(200, 240);
      // The "0." takes 2 of the 255 characters, and the zeros and digits share the other 253: 200
      // zeros leave 53 digits, 240 leave 13.
      return compose(false, "0", true,
                     std::string(static_cast<std::size_t>(zeros), '0') + rng.digits(kLength - 2 - zeros, true),
                     std::nullopt);
    }
    default: {  // digits on both sides of the point and an exponent near the low end
      const int exponent = rng.between(-4900, -4700);
      // What is left for digits after the point, the "e" and the exponent with its minus: 255 - 1
      // - 5 - 1 = 248. intCount stops at 247, so at least one digit follows the point.
      const int body = kLength - 1 - static_cast<int>(std::to_string(exponent).size()) - 1;
      const int intCount = rng.between(1, body - 1);
      return compose(false, rng.digits(intCount, true), true, rng.digits(body - intCount, false), exponent);
    }
  }
}

NumberText extremeText(Rng& rng, std::size_t i) {
  // The position in the set picks the range, so the six kinds are equally frequent. The exponents
  // 4932, -4932 and -4951 are left out because the largest finite, smallest normal and smallest
  // denormal values lie within those decades, where a text could fall on either side.
  switch (i % 6) {
    case 0:
      return scaled(rng, 4900, 4931);  // large, still finite
    case 1:
      return scaled(rng, 4933, 4999);  // beyond the largest finite value
    case 2:
      return scaled(rng, -4931, -4900);  // small, still normal
    case 3:
      return scaled(rng, -4950, -4933);  // denormal
    case 4:
      return scaled(rng, -4990, -4952);  // below the smallest denormal
    default:
      // Division by 6 moves on one kind each time this case returns: positions 5, 11 and 17 give
      // kinds 0, 1 and 2, and 23 gives 0 again.
      return text255(rng, static_cast<int>((i / 6) % 3));
  }
}

// --- typed amounts -------------------------------------------------------------

int typedIntegerDigits(Rng& rng) {
  // 50 of 100 picks give the short amounts, 33 the middle ones and the last 17 the long ones.
  const int pick = rng.between(1, 100);
  return pick <= 50 ? rng.between(1, 3) : pick <= 83 ? rng.between(4, 6) : rng.between(7, 9);
}

TypedText typed(TypedShape shape, const NumberText& n, bool comma = false) {
  // Both texts start out the same, and the loop then turns commas into points in the second one.
  // The comma flag is not derived from the text, so a caller that passes a comma amount must set
  // it.
  TypedText t{n.text, n.text, n.rounded, shape, comma};
  for (char& c : t.pointText) c = c == ',' ? '.' : c;
  return t;
}

// An everyday amount with `decimals` decimals and the given separator.
NumberText plainAmount(Rng& rng, bool negative, int decimals, char separator) {
  const int intCount = typedIntegerDigits(rng);
  return compose(negative, rng.digits(intCount, intCount > 1), decimals > 0, rng.digits(decimals, false), std::nullopt,
                 false, separator);
}

NumberText leadingZeroAmount(Rng& rng) {
  switch (rng.between(0, 2)) {
    case 0:  // "0.05", "0.000123"
      return compose(
          false, "0", true,
          std::string(static_cast<std::size_t>(rng.between(1, 4)), '0') + rng.digits(rng.between(1, 3), true),
          std::nullopt);
    case 1: {  // "0.5", "0.75": no significant digit before the point
      return compose(false, "0", true, rng.digits(rng.between(1, 6), false), std::nullopt);
    }
    default: {  // "007.5", "0012"
      const int decimals = rng.between(0, 2);
      return compose(
          false, std::string(static_cast<std::size_t>(rng.between(1, 3)), '0') + rng.digits(rng.between(1, 4), true),
          decimals > 0, rng.digits(decimals, false), std::nullopt);
    }
  }
}

std::string blank(Rng& rng) {
  static const char* const kBlanks[] = {" ", "  ", "\t", "\n", " \t"};
  return kBlanks[rng.between(0, 4)];
}

TypedText refusedText(Rng& rng) {
  std::string text;
  const int kind = rng.between(1, 100);
  if (kind <= 40) {  // a grouping symbol: "1,000", "12,500.50"
    // These groups are well formed, the first of 1 to 3 digits and the others of 3, so it is the
    // grouping symbol itself that makes the text a refused one.
    text = rng.digits(rng.between(1, 3), true);
    for (int groups = rng.between(1, 2); groups > 0; --groups) text.append(1, ',').append(rng.digits(3, false));
    if (rng.chance(30)) text.append(1, '.').append(rng.digits(2, false));
  } else if (kind <= 75) {  // a letter or symbol typed by mistake: "12.5x", "100$"
    static const char kTail[] = "xX$a%lo";
    text = plainAmount(rng, false, rng.between(0, 2), '.').text + kTail[rng.between(0, 6)];
  } else if (kind <= 85) {  // the first key of an amount, or none: "-", "+", ""
    // ("1e" and "1-e" rather than "e", which reads as zero.)
    static const char* const kLone[] = {"-", "+", "", "1e", "1-e"};
    text = kLone[rng.between(0, 4)];
  } else {  // a second point or a blank inside: "1.2.3", "12 5"
    text = rng.digits(rng.between(1, 3), true) + (rng.chance(50) ? "." : " ") + rng.digits(rng.between(1, 2), false);
    // A point chosen as separator gets a second one with a digit after it, since "12.5" alone
    // would be a valid amount. With a blank as separator the text is left as it is.
    if (text.find('.') != std::string::npos) text.append(1, '.').append(rng.digits(1, false));
  }
  // The expected value stays empty, and validOf leaves these texts out by their shape.
  return {text, text, "", TypedShape::refused, false};
}

TypedText typedText(Rng& rng, TypedShape shape) {
  switch (shape) {
    case TypedShape::whole:
      return typed(shape, plainAmount(rng, false, 0, '.'));
    case TypedShape::decimals1to2:
      return typed(shape, plainAmount(rng, false, rng.between(1, 2), '.'));
    case TypedShape::decimals3to4:
      return typed(shape, plainAmount(rng, false, rng.between(3, 4), '.'));
    case TypedShape::decimals5to6:
      return typed(shape, plainAmount(rng, false, rng.between(5, 6), '.'));
    case TypedShape::leadingZeros:
      return typed(shape, leadingZeroAmount(rng));
    case TypedShape::negative:
      return typed(shape, plainAmount(rng, true, rng.between(0, 6), '.'));
    case TypedShape::comma:
      return typed(shape, plainAmount(rng, rng.chance(10), rng.between(0, 6), ','), true);
    case TypedShape::blanks: {
      TypedText t = typed(shape, plainAmount(rng, rng.chance(10), rng.between(0, 6), '.'));
      const int where = rng.between(0, 2);  // before, after, both
      if (where != 1) t.text = blank(rng) + t.text;
      if (where != 0) t.text += blank(rng);
      // typed() filled pointText before the blanks were added, so it is copied again to have the
      // same ones. No comma needs replacing, as the amount was made with a point.
      t.pointText = t.text;
      return t;
    }
    case TypedShape::exponent: {
      const int intCount = rng.between(1, 3);
      const int decimals = rng.between(0, 3);
      NumberText n = compose(rng.chance(10), rng.digits(intCount, true), decimals > 0, rng.digits(decimals, false),
                             rng.between(-20, 20), rng.chance(20));
      // Only the text changes; the rounded counterpart keeps its own "e". An exponent was passed
      // to compose, so find always has a position to return.
      if (rng.chance(30)) n.text[n.text.find('e')] = 'E';
      return typed(shape, n);
    }
    case TypedShape::longText:
      return typed(shape, longText(rng));
    case TypedShape::refused:
      return refusedText(rng);
  }
  // The cases cover the whole enumeration, so only a value from outside it gets here.
  return refusedText(rng);
}

// The shares of the mixed set, in the order of TypedShape, in percent.
constexpr int kTypedShares[kTypedShapeCount] = {20, 25, 10, 5, 8, 7, 8, 5, 2, 5, 5};

}  // namespace

std::vector<NumberText> everydayAmounts(char separator) {
  // Different amounts for each separator, so the two sets are two workloads.
  Rng rng(separator == '.' ? 0x4B4D57343137ULL : 0x434F4D4D41ULL);
  std::vector<NumberText> v;
  v.reserve(kReadingSetSize);
  while (v.size() < kReadingSetSize) v.push_back(everydayAmount(rng, separator));
  return v;
}

std::vector<NumberText> longTexts() {
  Rng rng(0x4C4F4E47ULL);
  std::vector<NumberText> v;
  v.reserve(kReadingSetSize);
  while (v.size() < kReadingSetSize) v.push_back(longText(rng));
  return v;
}

std::vector<NumberText> extremeTexts() {
  Rng rng(0x45585452454D45ULL);
  std::vector<NumberText> v;
  v.reserve(kReadingSetSize);
  while (v.size() < kReadingSetSize) v.push_back(extremeText(rng, v.size()));
  return v;
}

std::vector<double> quotientsOfEverydayAmounts() {
  std::vector<double> v;
  v.reserve(kWritingSetSize);
  for (const NumberText& n : everydayAmounts('.')) {
    // Keeps the result at the writing size should the reading set ever be the larger one; with
    // equal sizes the loop ends by itself.
    if (v.size() == kWritingSetSize) break;
    double amount = 0;
    std::from_chars(n.text.data(), n.text.data() + n.text.size(), amount);
    v.push_back(amount / 0.666);
  }
  return v;
}

std::vector<double> randomDoubles() {
  Rng rng(0x444F55424C45ULL);
  std::vector<double> v;
  v.reserve(kWritingSetSize);
  while (v.size() < kWritingSetSize) {
    const std::uint64_t bits = rng.bits();
    // An exponent field of all ones marks infinities and NaNs. Such a draw is thrown away and
    // another made, so the set still reaches its full size and the finite patterns stay equally
    // likely.
    if (((bits >> 52) & 0x7FF) == 0x7FF) continue;  // no infinities or NaNs
    double d;
    std::memcpy(&d, &bits, sizeof d);
    v.push_back(d);
  }
  return v;
}

std::vector<std::string> textsOf(const std::vector<NumberText>& inputs) {
  std::vector<std::string> v;
  v.reserve(inputs.size());
  for (const NumberText& n : inputs) v.push_back(n.text);
  return v;
}

std::vector<std::string> pointTextsOf(const std::vector<NumberText>& inputs) {
  std::vector<std::string> v = textsOf(inputs);
  for (std::string& text : v) {
    for (char& c : text) c = c == ',' ? '.' : c;
  }
  return v;
}

const char* nameOf(TypedShape shape) {
  // Indexed by the value of the enumerator, so the names must stay in the order of TypedShape, as
  // must kTypedShares.
  static const char* const kNames[kTypedShapeCount] = {"whole",         "decimals-1-2", "decimals-3-4", "decimals-5-6",
                                                       "leading-zeros", "negative",     "comma",        "blanks",
                                                       "exponent",      "long",         "refused"};
  return kNames[static_cast<int>(shape)];
}

bool isEveryday(TypedShape shape) {
  return shape != TypedShape::exponent && shape != TypedShape::longText && shape != TypedShape::refused;
}

std::vector<TypedText> typedAmounts() {
  Rng rng(0x5459504544ULL);
  std::vector<TypedText> v;
  v.reserve(kReadingSetSize);
  while (v.size() < kReadingSetSize) {
    // Walks through the shares until the pick falls inside one: 47 less 20 is 27, less 25 is 2,
    // which is below the next share of 10, so the shape is decimals3to4. The shares add up to 100
    // and the pick is at most 99, so the walk ends inside the table.
    int pick = rng.between(0, 99), shape = 0;
    while (pick >= kTypedShares[shape]) pick -= kTypedShares[shape++];
    v.push_back(typedText(rng, static_cast<TypedShape>(shape)));
  }
  return v;
}

std::vector<TypedText> typedAmounts(TypedShape shape) {
  // Adding the shape's number to the seed gives each shape a different sequence.
  Rng rng(0x53484150450000ULL + static_cast<std::uint64_t>(shape));
  std::vector<TypedText> v;
  v.reserve(kReadingSetSize);
  while (v.size() < kReadingSetSize) v.push_back(typedText(rng, shape));
  return v;
}

std::vector<std::string> textsOf(const std::vector<TypedText>& inputs) {
  std::vector<std::string> v;
  v.reserve(inputs.size());
  for (const TypedText& t : inputs) v.push_back(t.text);
  return v;
}

std::vector<std::string> pointTextsOf(const std::vector<TypedText>& inputs) {
  std::vector<std::string> v;
  v.reserve(inputs.size());
  for (const TypedText& t : inputs) v.push_back(t.pointText);
  return v;
}

std::vector<NumberText> validOf(const std::vector<TypedText>& inputs, bool comma) {
  std::vector<NumberText> v;
  for (const TypedText& t : inputs) {
    // The text keeps its blanks and its comma, so a reader of the result needs the separators that
    // the comma argument stands for.
    if (t.shape != TypedShape::refused && t.comma == comma) v.push_back({t.text, t.rounded});
  }
  return v;
}

std::size_t distinctCount(const std::vector<std::string>& texts) {
  // The set owns a copy of each different text while it counts, so this belongs before the timing
  // and outside any allocation count.
  return std::unordered_set<std::string>(texts.begin(), texts.end()).size();
}

std::size_t distinctCount(const std::vector<double>& values) {
  // By bits, so +0 and -0 count as two values, as they print differently.
  std::unordered_set<std::uint64_t> bits;
  for (double d : values) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    bits.insert(b);
  }
  return bits.size();
}

}  // namespace bench
