// SPDX-License-Identifier: MIT
// Inputs built to lie next to a rounding boundary, closer than any random
// input ever comes: the fast paths of reading and writing must notice that
// their error bound does not settle these and hand them on, or round them
// right themselves.
//
// Reading: D / 10^k with D * 2^s = 5^k * Q + r, Q a 65-bit integer and r a
// tiny non-zero integer. An odd Q puts the value r / 5^k units of Q away
// from the midpoint between two neighbouring extended values, an even Q
// just as close to an extended value itself; the sign of r says on which
// side. The answer follows from that identity alone.
//
// Writing: doubles m * 2^e whose exact value lies next to the midpoint
// between two neighbouring 17-digit decimals. They come from the extended
// Euclidean algorithm on (M, c): every remainder r_i = s_i * M + t_i * c
// with |t_i| below 2^53 gives m = |t_i| with m * c within r_i of a multiple
// of M, for M a power of five (values above 10^17) or of two (values below
// 10^-11); the exact decimal expansion then says which of them are near a
// midpoint and on which side.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extended_printer.h"
#include "forexsrs/numtext.h"
#include "int128.h"
#include "reading/decimal_to_extended.h"
#include "writing/seventeen_digits.h"
#include "writing_oracle.h"

namespace forexsrs {
namespace {

// 128-bit integers of the tests' own, so that these constructions build
// for 32-bit targets too.
using U128 = test_support::UInt128;
using S128 = test_support::Int128;

namespace oracle = writing_oracle;
using detail::Digits17;
using writing_oracle::decompose;
using writing_oracle::Decomposed;

constexpr TFormatSettings kDot{'.', ','};

// The constructed cases of one kind, made once for all the tests that use
// them (the construction is the slow part of these tests).
template <class Case, std::vector<Case> (*kConstruct)()>
class ConstructedCases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cases_ = new std::vector<Case>(kConstruct()); }
  static void TearDownTestSuite() {
    delete cases_;
    cases_ = nullptr;
  }
  static const std::vector<Case>& cases() { return *cases_; }

 private:
  static inline std::vector<Case>* cases_ = nullptr;
};

// ---------------------------------------------------------------- reading

struct ReadingCase {
  U128 significand;  // D, below 10^28
  int decimals;      // k
  int shift;         // s
  U128 quotient;     // Q, in [2^64, 2^65)
  int offset;        // r
};

constexpr U128 kLow = U128{1} << 64;
constexpr U128 kHigh = U128{1} << 65;

U128 powerOfFive(int k) {
  U128 p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  return p;
}

// The inverse of an odd number modulo 2^128, by Newton steps (each doubles
// the number of correct low bits, from 3).
U128 inverse128(U128 d) {
  U128 x = d;
  for (int i = 0; i < 7; ++i) x *= 2 - d * x;
  return x;
}

struct Wide256 {
  U128 high;
  U128 low;
};

Wide256 multiply(U128 a, U128 b) {
  const U128 mask = (U128{1} << 64) - 1;
  const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const U128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & mask)};
}

std::string toDecimal(U128 value) {
  std::string digits;
  for (; value != 0; value /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
  return digits;
}

oracle::DecimalInteger decimalOfWide(U128 value) {
  oracle::DecimalInteger n(0);
  for (int chunk = 7; chunk >= 0; --chunk)
    n.multiplyAdd(1U << 16, static_cast<std::uint32_t>((value >> (16 * chunk)) & 0xFFFF));
  return n;
}

// D * 2^s == 5^k * Q + r and |r| * 2^120 < 5^k * Q, checked in base 10^9
// arithmetic of its own: the value lies within 2^-120 (relative) of the
// boundary at Q.
void expectConstructionHolds(const ReadingCase& c) {
  SCOPED_TRACE(toDecimal(c.significand) + "e-" + std::to_string(c.decimals));
  const auto magnitude = static_cast<std::uint32_t>(std::abs(c.offset));
  oracle::DecimalInteger left = decimalOfWide(c.significand);
  left.multiplyByPowerOfTwo(c.shift);
  const oracle::DecimalInteger size = decimalOfWide(c.quotient) * oracle::powerOf(5, c.decimals);
  oracle::DecimalInteger right = size;
  if (c.offset > 0) {
    right.multiplyAdd(1, magnitude);
  } else {
    left.multiplyAdd(1, magnitude);
  }
  EXPECT_EQ(compare(left, right), 0);
  oracle::DecimalInteger distance(magnitude);
  distance.multiplyByPowerOfTwo(120);
  EXPECT_LT(compare(distance, size), 0);
}

// The value is (Q + r / 5^k) * 2^-(s + k) with |r| < 5^k / 2: an odd Q is
// a midpoint between the significands Q >> 1 and (Q >> 1) + 1, which r
// decides; an even Q is the significand Q >> 1 itself, whichever the sign.
Extended expectedReading(const ReadingCase& c, bool negative) {
  auto significand = static_cast<std::uint64_t>(c.quotient >> 1);
  int biased = Extended::kExponentBias + 64 - c.shift - c.decimals;
  if ((c.quotient & 1) != 0 && c.offset > 0 && ++significand == 0) {
    significand = Extended::kLeadingBit;
    ++biased;
  }
  return {negative, static_cast<std::uint16_t>(biased), significand};
}

// For k decimals, shifts s and offsets r = ±1, ±2, ±3: Q = -r / 5^k modulo
// 2^s makes 5^k * Q + r a multiple of 2^s; of the Q in [2^64, 2^65) the
// first, a middle and the last, wherever D stays below `limit`.
void addReadingCases(int k, int lowestShift, int highestShift, U128 limit, std::vector<ReadingCase>& cases) {
  const U128 five = powerOfFive(k);
  const U128 inverse = inverse128(five);
  for (int s = lowestShift; s <= highestShift; ++s) {
    const U128 modulus = U128{1} << s;
    for (const int r : {-3, -2, -1, 1, 2, 3}) {
      const U128 residue = (U128{0} - static_cast<U128>(static_cast<std::int64_t>(r)) * inverse) & (modulus - 1);
      const U128 first = kLow + ((residue - kLow) & (modulus - 1));
      if (first >= kHigh) continue;
      const U128 count = (kHigh - first + modulus - 1) / modulus;
      for (const U128 j : {U128{0}, count / 2, count - 1}) {
        const U128 q = first + j * modulus;
        Wide256 numerator = multiply(five, q);
        const auto magnitude = static_cast<U128>(r < 0 ? -r : r);
        // Near enough: |r| * 2^120 below 5^k * Q.
        if (numerator.high == 0 && numerator.low <= magnitude << 120) continue;
        const U128 low = r > 0 ? numerator.low + magnitude : numerator.low - magnitude;
        if (r > 0 && low < numerator.low) ++numerator.high;
        if (r < 0 && low > numerator.low) --numerator.high;
        if ((low & (modulus - 1)) != 0 || (numerator.high >> s) != 0) continue;
        const U128 d = (numerator.high << (128 - s)) | (low >> s);
        if (d >= limit) continue;
        cases.push_back({d, k, s, q, r});
      }
    }
  }
}

std::vector<ReadingCase> constructReadingCases() {
  std::vector<ReadingCase> cases;
  // Plain amounts: D below 10^19, at most 27 decimals; from 24 decimals on
  // 5^k exceeds 2^55, so that r = ±1 is closer than 2^-120.
  for (int k = 24; k <= 27; ++k) addReadingCases(k, 56, 64, U128{10'000'000'000'000'000'000ULL}, cases);
  // 28 digits and up to 40 decimals: the offset is then far below one unit
  // of the 128-bit table product.
  const U128 tenPow28 = U128{10'000'000'000'000'000'000ULL} * 1'000'000'000U;
  for (int k = 28; k <= 40; ++k) addReadingCases(k, 56, 65, tenPow28, cases);
  return cases;
}

// D as text with k decimals, "0." and leading zeros included.
std::string readingText(const ReadingCase& c, bool negative) {
  const std::string digits = toDecimal(c.significand);
  const auto k = static_cast<std::size_t>(c.decimals);
  std::string padded(digits.size() <= k ? k + 1 - digits.size() : 0, '0');
  padded += digits;
  const std::size_t whole = padded.size() - k;
  std::string text(negative ? 1 : 0, '-');
  text.append(padded, 0, whole);
  text.push_back('.');
  text.append(padded, whole, std::string::npos);
  return text;
}

detail::DecimalNumber decimalOf(U128 significand, std::int32_t exponent, bool negative) {
  return {negative, {static_cast<std::uint64_t>(significand >> 64), static_cast<std::uint64_t>(significand)}, exponent};
}

using NearTieReading = ConstructedCases<ReadingCase, constructReadingCases>;

TEST_F(NearTieReading, ConstructedValuesLieOnBothSidesOfMidpointsAndOfExtendedValues) {
  bool seen[2][2][2] = {};  // [more than 19 digits][odd Q][r > 0]
  for (const ReadingCase& c : cases()) {
    expectConstructionHolds(c);
    seen[toDecimal(c.significand).size() > 19 ? 1 : 0][(c.quotient & 1) != 0 ? 1 : 0][c.offset > 0 ? 1 : 0] = true;
  }
  for (int wide = 0; wide < 2; ++wide) {
    SCOPED_TRACE(wide != 0 ? "28 digits" : "19 digits");
    EXPECT_TRUE(seen[wide][1][0] && seen[wide][1][1]) << "no values just below or just above a midpoint";
    EXPECT_TRUE(seen[wide][0][0] && seen[wide][0][1]) << "no values just below or just above an extended value";
  }
}

TEST_F(NearTieReading, EveryEntryRoundsToTheNearestExtendedValue) {
  for (const ReadingCase& c : cases()) {
    for (const bool negative : {false, true}) {
      const Extended expected = expectedReading(c, negative);
      const std::string text = readingText(c, negative);
      SCOPED_TRACE(text);
      EXPECT_EQ(detail::decimalToExtended(decimalOf(c.significand, -c.decimals, negative)), expected);
      // The same value with 28 significant digits: the table path for wide
      // significands (a text would lose the trailing zeros).
      const int padding = detail::kMaxSignificantDigits - static_cast<int>(toDecimal(c.significand).size());
      U128 wide = c.significand;
      for (int i = 0; i < padding; ++i) wide *= 10;
      EXPECT_EQ(detail::decimalToExtended(decimalOf(wide, -c.decimals - padding, negative)), expected);
      Extended read;
      ASSERT_TRUE(TextToFloat(text, read, kDot));
      EXPECT_EQ(read, expected);
    }
  }
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The x87 format is the extended format: the C library's correctly rounded
// reading must agree with the construction.
TEST_F(NearTieReading, HardwareReadingAgreesWithTheConstruction) {
  for (const ReadingCase& c : cases()) {
    const std::string text = readingText(c, false);
    const long double value = std::strtold(text.c_str(), nullptr);
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent);  // in [0.5, 1)
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const Extended hardware{false, static_cast<std::uint16_t>(Extended::kExponentBias + exponent - 1), significand};
    EXPECT_EQ(hardware, expectedReading(c, false)) << text;
  }
}
#endif

// ---------------------------------------------------------------- writing

struct NearMidpoint {
  double value;
  bool above;  // the exact value lies above the midpoint
};

// Whether the digits after the seventeenth are 5 followed by at least 14
// zeros and something else, or 4 followed by at least 14 nines: within
// 10^-15 of half a unit of the seventeenth digit, so within 10^-31 < 2^-100
// of the midpoint, relative to the value.
bool nearMidpoint(double value, bool& above) {
  const oracle::ExactDecimal exact = oracle::exactDecimal(value);
  if (exact.digits.size() < 17 + 16) return false;
  const std::string rest = exact.digits.substr(17);
  if (rest[0] == '5' && rest.find_first_not_of('0', 1) >= 15) {
    above = true;
    return true;
  }
  if (rest[0] == '4' && rest.find_first_not_of('9', 1) >= 15) {
    above = false;
    return true;
  }
  return false;
}

// Every m below 2^53 that the extended Euclidean algorithm on (M, c) finds
// with m * c within less than M / 2^40 of a multiple of M.
std::vector<std::uint64_t> smallMultiples(U128 modulus, U128 c) {
  std::vector<std::uint64_t> found;
  constexpr std::int64_t kLimit = std::int64_t{1} << 53;
  U128 r0 = modulus, r1 = c;
  // The coefficients stay below 2^53 and so do the quotients, so their
  // products need the wider signed type.
  S128 t0 = 0, t1 = 1;
  while (r1 != 0) {
    const S128 magnitude = t1 < 0 ? -t1 : t1;
    if (magnitude >= kLimit) break;
    const auto m = static_cast<std::uint64_t>(magnitude);
    if (r1 < (modulus >> 40)) found.push_back(m);
    const U128 a = r0 / r1;
    if (a >= U128{kLimit}) break;
    const U128 r2 = r0 - a * r1;
    const S128 t2 = t0 - static_cast<S128>(a) * t1;
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  return found;
}

void keepNearMidpoints(const std::vector<std::uint64_t>& multiples, int binaryExponent,
                       std::vector<NearMidpoint>& out) {
  for (const std::uint64_t m : multiples) {
    const double value = std::ldexp(static_cast<double>(m), binaryExponent);
    bool above = false;
    if (std::isfinite(value) && value != 0 && nearMidpoint(value, above)) out.push_back({value, above});
  }
}

std::vector<NearMidpoint> constructWritingCases() {
  std::vector<NearMidpoint> cases;
  const double log2Of10 = std::log2(10.0);
  // Values above 10^17: m * 2^e = (2N + 1) * 10^p / 2 + ... needs
  // m * 2^(e - p + 1) near a multiple of 5^p.
  U128 five = 1;
  for (int p = 1; p <= 54; ++p) {
    five *= 5;
    const int lowest = static_cast<int>(std::floor((p + 16) * log2Of10)) - 53;
    const int highest = static_cast<int>(std::ceil((p + 17) * log2Of10));
    for (int e = lowest; e <= highest; ++e) {
      if (e - p + 1 < 0) continue;
      U128 c = 1 % five;
      for (int i = 0; i < e - p + 1; ++i) c = (c * 2) % five;
      keepNearMidpoints(smallMultiples(five, c), e, cases);
    }
  }
  // Values below 10^-11: m * 2^-k * 10^d = m * 5^d / 2^(k - d) near an odd
  // multiple of one half needs 2 * 5^d * m near a multiple of 2^(k - d).
  for (int d = 27; d <= 60; ++d) {
    U128 twiceFive = 2;
    for (int i = 0; i < d; ++i) twiceFive *= 5;  // modulo 2^128
    const int lowest = static_cast<int>(std::floor((d - 17) * log2Of10));
    const int highest = static_cast<int>(std::ceil((d - 16) * log2Of10)) + 53;
    for (int k = lowest; k <= highest; ++k) {
      const int t = k - d;
      if (t < 2 || t > 127) continue;
      const U128 modulus = U128{1} << t;
      keepNearMidpoints(smallMultiples(modulus, twiceFive & (modulus - 1)), -k, cases);
    }
  }
  return cases;
}

using NearTieWriting = ConstructedCases<NearMidpoint, constructWritingCases>;

TEST_F(NearTieWriting, ConstructedValuesLieOnBothSidesOfMidpointsAtBothEnds) {
  bool seen[2][2] = {};  // [value above 1][exact value above the midpoint]
  for (const NearMidpoint& c : cases()) seen[c.value > 1 ? 1 : 0][c.above ? 1 : 0] = true;
  EXPECT_TRUE(seen[1][0] && seen[1][1]) << "large values: one side missing";
  EXPECT_TRUE(seen[0][0] && seen[0][1]) << "small values: one side missing";
}

// The closest of these come within about 10^-36 of the value, nearer than any
// random double, yet still far outside the one unit of the 128-bit product
// (about 2^-127 of the value) within which the table path declines: they
// check the answers it gives next to a midpoint, on both sides.
TEST_F(NearTieWriting, EveryPathThatAnswersRoundsToTheNearestSeventeenDigits) {
  for (const NearMidpoint& c : cases()) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << c.value);
    const oracle::Rounded17 rounded = oracle::roundTo17(oracle::exactDecimal(c.value));
    const Digits17 expected{std::stoull(rounded.digits), rounded.exponent};
    const Decomposed d = decompose(c.value);
    if (const auto table = detail::roundTo17DigitsTable(d.significand, d.binaryExponent)) {
      EXPECT_EQ(*table, expected) << "table path";
    }
    EXPECT_EQ(detail::roundTo17Digits(d.significand, d.binaryExponent), expected);
    EXPECT_EQ(FloatToStr(c.value, kDot), oracle::layOut(rounded, false, '.'));
    EXPECT_EQ(FloatToStr(-c.value, kDot), oracle::layOut(rounded, true, '.'));
  }
}

}  // namespace
}  // namespace forexsrs
