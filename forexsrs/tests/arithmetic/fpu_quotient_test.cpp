// SPDX-License-Identifier: MIT
// The quotient against the x87 unit: where long double is the 80-bit
// extended format, dividing two widened doubles rounds to a 64-bit
// significand and storing the result to a double rounds again, which is the
// rule the quotient follows in integer arithmetic. Seeded random operands
// over the whole double range are compared bit for bit and fault for fault.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "arithmetic/extended_quotient.h"
#include "forexsrs/errors.h"
#include "near_tie_quotients.h"
#include "x87_quotient.h"

namespace forexsrs::detail {
namespace {

using x87::Fault;
using x87::hardware;
using x87::hardwareHasExtendedDivision;
using x87::library;
using x87::Outcome;

std::string describe(const Outcome& o) {
  switch (o.fault) {
    case Fault::InvalidOp:
      return "EInvalidOp";
    case Fault::DivByZero:
      return "EDivByZero";
    case Fault::Overflow:
      return "EOverflow";
    case Fault::None:
      break;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(o.bits));
  return text;
}

double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// One generator per region of interest; each yields a dividend and divisor.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t bits() { return random_(); }

  // Any bit pattern: NaNs of both kinds and infinities now and then.
  std::pair<double, double> anyBits() { return {fromBits(bits()), fromBits(bits())}; }

  // Finite values spread over all exponents, zeros and subnormals included.
  std::pair<double, double> anyFinite() { return {finite(0, 2046), finite(0, 2046)}; }

  std::pair<double, double> subnormalOperands() {
    return {pick(3) == 0 ? finite(0, 0) : finite(0, 2046), pick(3) == 0 ? finite(0, 2046) : finite(0, 0)};
  }

  // Quotients near the largest double: a large dividend over a divisor near
  // one, or other pairs whose exponents differ by about 1024.
  std::pair<double, double> nearOverflow() {
    if (pick(2) == 0) {
      // The largest binade over a divisor a few units from one, on either side.
      const std::uint64_t one = 0x3FF0000000000000;
      const std::uint64_t b = pick(2) == 0 ? one - 1 - pick(8) : one + pick(8);
      return {finite(2044, 2046), fromBits(b | (bits() & 0x8000000000000000))};
    }
    // Biased exponents that differ by 1023 or 1024.
    const unsigned eb = static_cast<unsigned>(pick(1022));
    const unsigned ea = eb + 1023 + static_cast<unsigned>(pick(2));
    return {finite(ea, ea), finite(eb, eb)};
  }

  // Quotients near the bottom of the normal range and through the
  // subnormals, where the second rounding drops more than 11 bits.
  std::pair<double, double> nearUnderflow() {
    // The quotient's exponent is about ea - eb: from -1080 to -1010.
    const unsigned eb = 1080 + static_cast<unsigned>(pick(967));
    const unsigned ea = eb - 1010 - static_cast<unsigned>(pick(71));
    return {finite(ea, ea), finite(eb, eb)};
  }

  // The first rounding lands on, or right next to, a midpoint of the second.
  std::pair<double, double> nearTie() {
    for (;;) {
      const unsigned p = pick(4) == 0 ? 11 + static_cast<unsigned>(pick(40)) : 11;
      const std::uint64_t b = (std::uint64_t{1} << 52) | (bits() & 0xFFFFFFFFFFFFF) | 1;
      const std::int64_t limit = static_cast<std::int64_t>(b >> (p + 1));
      std::int64_t t = 1 + static_cast<std::int64_t>(bits() % static_cast<std::uint64_t>(pick(2) == 0 ? 3 : limit));
      if (pick(2) == 0) t = -t;
      const auto tie = testing::nearTieQuotient(p, t, b);
      if (!tie) continue;
      // The quotient's leading bit: anywhere normal for p = 11, else where
      // dropping p bits reaches the subnormal step.
      const int exponent = p == 11 ? static_cast<int>(pick(2045)) - 1022 : -1022 - static_cast<int>(p - 11);
      const int divisorScale = exponent > 900 ? -100 : exponent < -900 ? 0 : static_cast<int>(pick(101)) - 50;
      double a = std::ldexp(static_cast<double>(tie->dividend), exponent + 1 + divisorScale);
      const double d = std::ldexp(static_cast<double>(tie->divisor), divisorScale);
      if (pick(2) == 0) a = -a;
      return {a, pick(2) == 0 ? d : -d};
    }
  }

 private:
  std::uint64_t pick(std::uint64_t n) { return random_() % n; }

  // A finite double with a biased exponent in [lo, hi] (0 gives a zero or
  // a subnormal), a random sign and a random fraction that is sometimes
  // all zeros or all ones, the edges where carries happen.
  double finite(unsigned lo, unsigned hi) {
    const std::uint64_t exponent = lo + pick(hi - lo + 1);
    std::uint64_t fraction = bits() & 0xFFFFFFFFFFFFF;
    switch (pick(8)) {
      case 0:
        fraction = 0;
        break;
      case 1:
        fraction = 0xFFFFFFFFFFFFF;
        break;
      case 2:
        fraction &= 0xFFFFF00000000;
        break;  // few significant bits
      default:
        break;
    }
    return fromBits((bits() & 0x8000000000000000) | (exponent << 52) | fraction);
  }

  std::mt19937_64 random_;
};

class FpuQuotient : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hardwareHasExtendedDivision()) {
      GTEST_SKIP() << "long double is not the 80-bit extended format with 64-bit precision here; "
                      "the hardware cross-check needs an x87 unit";
    }
  }

  template <typename Generate>
  void compare(std::uint64_t seed, int count, Generate generate) {
    OperandSource source(seed);
    int mismatches = 0;
    for (int i = 0; i < count && mismatches < 10; ++i) {
      const auto [a, b] = generate(source);
      const Outcome want = hardware(a, b);
      const Outcome got = library(a, b);
      if (!(want == got)) {
        ++mismatches;
        ADD_FAILURE() << std::hex << std::bit_cast<std::uint64_t>(a) << " / " << std::bit_cast<std::uint64_t>(b)
                      << ": hardware " << describe(want) << ", library " << describe(got);
      }
    }
  }

  static constexpr int kCount = 200000;
};

TEST_F(FpuQuotient, AnyBitPatterns) {
  compare(1, kCount, [](OperandSource& s) { return s.anyBits(); });
}
TEST_F(FpuQuotient, FiniteOverAllExponents) {
  compare(2, kCount, [](OperandSource& s) { return s.anyFinite(); });
}
TEST_F(FpuQuotient, SubnormalOperands) {
  compare(3, kCount, [](OperandSource& s) { return s.subnormalOperands(); });
}
TEST_F(FpuQuotient, NearOverflow) {
  compare(4, kCount, [](OperandSource& s) { return s.nearOverflow(); });
}
TEST_F(FpuQuotient, NearUnderflowAndSubnormalResults) {
  compare(5, kCount, [](OperandSource& s) { return s.nearUnderflow(); });
}
TEST_F(FpuQuotient, NearMidpointsOfTheSecondRounding) {
  compare(6, kCount, [](OperandSource& s) { return s.nearTie(); });
}

// The special operands pair by pair, so none of them depends on luck.
TEST_F(FpuQuotient, SpecialOperandsPairwise) {
  const std::uint64_t specials[] = {
      0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x800FFFFFFFFFFFFF, 0x0010000000000000,
      0x3FF0000000000000, 0xBFEFFFFFFFFFFFFF, 0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x7FF0000000000000,
      0xFFF0000000000000, 0x7FF8000000000000, 0xFFF8000000000001, 0x7FF0000000000001, 0xFFF4000000000000,
  };
  for (std::uint64_t a : specials) {
    for (std::uint64_t b : specials) {
      const Outcome want = hardware(fromBits(a), fromBits(b));
      const Outcome got = library(fromBits(a), fromBits(b));
      EXPECT_TRUE(want == got) << std::hex << a << " / " << b << ": hardware " << describe(want) << ", library "
                               << describe(got);
    }
  }
}

}  // namespace
}  // namespace forexsrs::detail
