// SPDX-License-Identifier: MIT
// The quotient with a 64-bit intermediate significand: faults, signs, special
// operands, subnormal results, the overflow boundary, and operands built so
// that the two roundings give another double than one rounding would.

#include "arithmetic/extended_quotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "forexsrs/errors.h"
#include "near_tie_quotients.h"

namespace forexsrs::detail {
namespace {

using Limits = std::numeric_limits<double>;

// Constant-evaluated where a signalling NaN is made: the 32-bit x86 calling
// convention returns a double on the x87 stack, which would quiet it before
// the quotient ever saw it.
constexpr double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
std::uint64_t toBits(double value) { return std::bit_cast<std::uint64_t>(value); }

enum class Fault { None, InvalidOp, DivByZero, Overflow };

struct Outcome {
  Fault fault = Fault::None;
  std::uint64_t bits = 0;
};

Outcome divide(double a, double b) {
  try {
    return {Fault::None, toBits(extendedQuotient(a, b))};
  } catch (const EInvalidOp&) {
    return {Fault::InvalidOp, 0};
  } catch (const EDivByZero&) {
    return {Fault::DivByZero, 0};
  } catch (const EOverflow&) {
    return {Fault::Overflow, 0};
  }
}

constexpr std::uint64_t kPlusInf = 0x7FF0000000000000;
constexpr std::uint64_t kMinusInf = 0xFFF0000000000000;
constexpr std::uint64_t kMinusZero = 0x8000000000000000;
constexpr std::uint64_t kQuietNaN = 0x7FF8000000000000;
constexpr std::uint64_t kSignallingNaN = 0x7FF0000000000001;

struct Case {
  std::string_view name;
  double a;
  double b;
  Fault fault;
  std::uint64_t bits;  // meaningful when fault is None
};

void checkCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->name));
    const Outcome got = divide(c->a, c->b);
    EXPECT_EQ(static_cast<int>(got.fault), static_cast<int>(c->fault));
    if (c->fault == Fault::None) {
      EXPECT_EQ(got.bits, c->bits) << std::hex << got.bits << " vs " << c->bits;
    }
  }
}

TEST(Quotient, FaultsAndSpecialOperands) {
  constexpr double inf = Limits::infinity();
  constexpr double qnan = fromBits(kQuietNaN);
  constexpr double snan = fromBits(kSignallingNaN);
  static constexpr Case cases[] = {
      {"0/0", 0.0, 0.0, Fault::InvalidOp, 0},
      {"-0/0", -0.0, 0.0, Fault::InvalidOp, 0},
      {"0/-0", 0.0, -0.0, Fault::InvalidOp, 0},
      {"inf/inf", inf, inf, Fault::InvalidOp, 0},
      {"-inf/inf", -inf, inf, Fault::InvalidOp, 0},
      {"5/0", 5.0, 0.0, Fault::DivByZero, 0},
      {"-5/-0", -5.0, -0.0, Fault::DivByZero, 0},
      {"subnormal/0", Limits::denorm_min(), 0.0, Fault::DivByZero, 0},
      {"max/-0", Limits::max(), -0.0, Fault::DivByZero, 0},
      // A signalling NaN is invalid wherever it stands, even beside a quiet one.
      {"snan/1", snan, 1.0, Fault::InvalidOp, 0},
      {"1/snan", 1.0, snan, Fault::InvalidOp, 0},
      {"snan/0", snan, 0.0, Fault::InvalidOp, 0},
      {"qnan/snan", qnan, fromBits(0xFFF4000000000000), Fault::InvalidOp, 0},
      // Infinity over zero is an exact infinity, no fault.
      {"inf/0", inf, 0.0, Fault::None, kPlusInf},
      {"inf/-0", inf, -0.0, Fault::None, kMinusInf},
      {"-inf/-0", -inf, -0.0, Fault::None, kPlusInf},
      {"inf/2", inf, 2.0, Fault::None, kPlusInf},
      {"-inf/subnormal", -inf, Limits::denorm_min(), Fault::None, kMinusInf},
      {"1/inf", 1.0, inf, Fault::None, 0},
      {"1/-inf", 1.0, -inf, Fault::None, kMinusZero},
      {"-max/inf", -Limits::max(), inf, Fault::None, kMinusZero},
      {"0/inf", 0.0, inf, Fault::None, 0},
      {"0/5", 0.0, 5.0, Fault::None, 0},
      {"-0/5", -0.0, 5.0, Fault::None, kMinusZero},
      {"0/-5", 0.0, -5.0, Fault::None, kMinusZero},
      {"-0/-5", -0.0, -5.0, Fault::None, 0},
      // A quiet NaN passes without a fault, also with a zero divisor.
      {"qnan/1", qnan, 1.0, Fault::None, kQuietNaN},
      {"1/-qnan", 1.0, fromBits(0xFFF8000000000003), Fault::None, 0xFFF8000000000003},
      {"qnan/0", qnan, 0.0, Fault::None, kQuietNaN},
      {"0/qnan", 0.0, qnan, Fault::None, kQuietNaN},
      {"qnan/inf", fromBits(0x7FF8000000000010), inf, Fault::None, 0x7FF8000000000010},
      // Of two quiet NaNs the larger payload wins, the positive one on a tie.
      {"nan payloads 1,2", fromBits(0x7FF8000000000001), fromBits(0x7FF8000000000002), Fault::None, 0x7FF8000000000002},
      {"nan payloads 5,1", fromBits(0xFFF8000000000005), fromBits(0x7FF8000000000001), Fault::None, 0xFFF8000000000005},
      {"nan equal payloads", fromBits(0xFFF8000000000001), fromBits(0x7FF8000000000001), Fault::None,
       0x7FF8000000000001},
  };
  checkCases(std::begin(cases), std::end(cases));
}

TEST(Quotient, ExactQuotientsAndSigns) {
  const Case cases[] = {
      {"6/3", 6.0, 3.0, Fault::None, toBits(2.0)},
      {"-6/3", -6.0, 3.0, Fault::None, toBits(-2.0)},
      {"6/-3", 6.0, -3.0, Fault::None, toBits(-2.0)},
      {"-6/-3", -6.0, -3.0, Fault::None, toBits(2.0)},
      {"10/-4", 10.0, -4.0, Fault::None, toBits(-2.5)},
      {"1/4", 1.0, 4.0, Fault::None, toBits(0.25)},
      // A dividend smaller than the divisor in significand: the scaling step.
      {"3/4", 3.0, 4.0, Fault::None, toBits(0.75)},
      {"1/3", 1.0, 3.0, Fault::None, 0x3FD5555555555555},
      {"2/3", 2.0, 3.0, Fault::None, 0x3FE5555555555555},
      {"-1/3", -1.0, 3.0, Fault::None, 0xBFD5555555555555},
      {"r/r", 0.666, 0.666, Fault::None, toBits(1.0)},
      {"max/1", Limits::max(), 1.0, Fault::None, toBits(Limits::max())},
      {"max/-1", Limits::max(), -1.0, Fault::None, toBits(-Limits::max())},
      {"max/max", Limits::max(), Limits::max(), Fault::None, toBits(1.0)},
      {"subnormal/subnormal", Limits::denorm_min(), Limits::denorm_min(), Fault::None, toBits(1.0)},
      // A normalised subnormal dividend: 3 quanta over 3.
      {"3 quanta/3", fromBits(3), 3.0, Fault::None, 1},
      {"min normal/subnormal", Limits::min(), Limits::denorm_min(), Fault::None, toBits(std::ldexp(1.0, 52))},
      {"subnormal/tiny", Limits::denorm_min(), std::ldexp(1.0, -1000), Fault::None, toBits(std::ldexp(1.0, -74))},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// Below the normal range the result is rounded at the step of the smallest
// subnormal, ties to even, and may vanish: all silently.
TEST(Quotient, SubnormalResults) {
  const double tiny = Limits::denorm_min();
  const Case cases[] = {
      {"min/4", Limits::min(), 4.0, Fault::None, toBits(std::ldexp(1.0, -1024))},
      {"min/-2^52", Limits::min(), -std::ldexp(1.0, 52), Fault::None, kMinusZero | 1},
      {"half quantum ties to even zero", tiny, 2.0, Fault::None, 0},
      {"minus half quantum", -tiny, 2.0, Fault::None, kMinusZero},
      {"1.5 quanta ties to even 2", fromBits(3), 2.0, Fault::None, 2},
      {"2.5 quanta ties to even 2", fromBits(5), 2.0, Fault::None, 2},
      {"a third of a quantum", tiny, 3.0, Fault::None, 0},
      {"two thirds of a quantum", fromBits(2), 3.0, Fault::None, 1},
      // Just above half a quantum: 1 / (1 - 2^-53) is 1 + 2^-53 + ...
      {"above half quantum", tiny, 2.0 * fromBits(0x3FEFFFFFFFFFFFFF), Fault::None, 1},
      {"far below", tiny, Limits::max(), Fault::None, 0},
      {"-far below", tiny, -Limits::max(), Fault::None, kMinusZero},
      // (2^52 - 1) quanta / (1 - 2^-53) lies a hair below 2^52 - 1/2 quanta: the
      // first rounding lands on that midpoint, the tie goes to even, and the
      // result is the smallest normal number (one rounding would give the
      // largest subnormal).
      {"double rounding up to min normal", fromBits(0x000FFFFFFFFFFFFF), fromBits(0x3FEFFFFFFFFFFFFF), Fault::None,
       toBits(Limits::min())},
      {"just below min normal", Limits::min(), fromBits(0x3FF0000000000001), Fault::None, 0x000FFFFFFFFFFFFF},
      {"largest subnormal", fromBits(0x000FFFFFFFFFFFFF), 1.0, Fault::None, 0x000FFFFFFFFFFFFF},
  };
  checkCases(std::begin(cases), std::end(cases));
}

TEST(Quotient, OverflowBoundary) {
  const double max = Limits::max();
  const double belowOne = fromBits(0x3FEFFFFFFFFFFFFF);  // 1 - 2^-53
  const Case cases[] = {
      // max / (1 - 2^-53) is exactly 2^1024.
      {"max/(1-2^-53)", max, belowOne, Fault::Overflow, 0},
      {"-max/(1-2^-53)", -max, belowOne, Fault::Overflow, 0},
      {"max/0.5", max, 0.5, Fault::Overflow, 0},
      {"1.5e308/0.666", 1.5e308, 0.666, Fault::Overflow, 0},
      {"1/subnormal", 1.0, Limits::denorm_min(), Fault::Overflow, 0},
      {"-1e300/1e-10", -1e300, 1e-10, Fault::Overflow, 0},
      {"half max/0.5", max / 2, 0.5, Fault::None, toBits(max)},
      {"max/(1+2^-52)", max, fromBits(0x3FF0000000000001), Fault::None, 0x7FEFFFFFFFFFFFFD},
      {"1/min normal", 1.0, Limits::min(), Fault::None, toBits(std::ldexp(1.0, 1022))},
      {"4/min normal", 4.0, Limits::min(), Fault::Overflow, 0},
  };
  checkCases(std::begin(cases), std::end(cases));
}

// Operands whose quotient needs both roundings (built in near_tie_quotients.h):
// the first rounding discards a small remainder and lands exactly on a
// midpoint of the second; the tie then goes to even, where one rounding of
// the exact quotient would follow the remainder's sign instead.

struct Built {
  testing::NearTie tie;
  std::uint64_t kept;  // q >> p, before the second rounding
};

// Searches divisors upwards from `start` for one where the two roundings and
// the one rounding disagree.
Built buildDisagreement(unsigned p, int t, std::uint64_t start) {
  EXPECT_GT(start, std::uint64_t{1} << p);
  EXPECT_LT(start, std::uint64_t{1} << 53);
  for (std::uint64_t b = start | 1;; b += 2) {
    const auto tie = testing::nearTieQuotient(p, t, b);
    if (!tie) continue;
    const std::uint64_t kept = tie->u >> 1;
    const bool tieGoesUp = (kept & 1) != 0;
    if (tieGoesUp != (t > 0)) return {*tie, kept};
  }
}

TEST(Quotient, TwoRoundingsWhereOneRoundingDiffers) {
  struct Row {
    std::string_view name;
    unsigned p;        // bits dropped by the second rounding
    int t;             // side of the midpoint the exact quotient lies on
    int exponent;      // binary exponent of the quotient's leading bit
    int divisorScale;  // keeps both operands in range
    bool negative;
    std::uint64_t start;
  };
  const Row rows[] = {
      {"normal, above the midpoint, tie goes down", 11, +1, 0, 0, false, std::uint64_t{1} << 52},
      {"normal, below the midpoint, tie goes up", 11, -1, 0, 0, false, std::uint64_t{1} << 52},
      {"normal, negative", 11, -1, 5, 3, true, 0x1A2B3C4D5E6F71},
      {"largest binade", 11, -1, 1023, -64, false, 0x1F000000000001},
      {"largest binade, negative", 11, +1, 1023, -64, true, 0x1F000000000001},
      {"smallest normal binade", 11, +1, -1022, 0, false, 0x18000000000001},
      {"large quotient", 11, +1, 700, -300, false, 0x1C000000000001},
      {"subnormal, 12 bits dropped", 12, +1, -1023, 0, false, std::uint64_t{1} << 52},
      {"subnormal, 30 bits dropped", 30, -1, -1041, 0, false, std::uint64_t{1} << 52},
      {"subnormal, 50 bits dropped", 50, +1, -1061, 0, true, 0x1FFF0000000001},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name));
    const Built built = buildDisagreement(row.p, row.t, row.start);
    const int dividendScale = row.exponent + 1 + row.divisorScale;
    const double sign = row.negative ? -1.0 : 1.0;
    const double a = sign * std::ldexp(static_cast<double>(built.tie.dividend), dividendScale);
    const double b = std::ldexp(static_cast<double>(built.tie.divisor), row.divisorScale);
    ASSERT_EQ(std::ldexp(std::fabs(a), -dividendScale), static_cast<double>(built.tie.dividend))
        << "dividend not held exactly";
    const int step = row.exponent - 63 + static_cast<int>(row.p);  // weight of the last kept bit
    const std::uint64_t twice = built.kept + (built.kept & 1);     // the tie goes to even
    const std::uint64_t once = built.kept + (row.t > 0 ? 1 : 0);   // follows the remainder
    const double expected = sign * std::ldexp(static_cast<double>(twice), step);
    const double oneRounding = sign * std::ldexp(static_cast<double>(once), step);
    ASSERT_NE(toBits(expected), toBits(oneRounding));
    const Outcome got = divide(a, b);
    ASSERT_EQ(static_cast<int>(got.fault), static_cast<int>(Fault::None));
    EXPECT_EQ(got.bits, toBits(expected))
        << std::hex << got.bits << " vs " << toBits(expected) << " (one rounding: " << toBits(oneRounding) << ")";
  }
}

}  // namespace
namespace {

// The reciprocal path of a prepared divisor must give the division's result
// bit for bit: for divisor significands at both ends of their range and
// random ones, against dividend significands at the ends of the scaled range
// (x = d and x = 2d - 1 after scaling) and random ones, both signs, across
// exponents, normal and subnormal results and overflow alike.
TEST(PreparedDivisor, GivesTheQuotientBitForBit) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<double> divisors = {1.0,
                                  0.666,
                                  1.5,
                                  fromBits(0x3FFFFFFFFFFFFFFF),
                                  fromBits(0x3FF0000000000001),
                                  Limits::min(),
                                  Limits::denorm_min(),
                                  Limits::max(),
                                  -3.0};
  for (int i = 0; i < 200; ++i) divisors.push_back(fromBits(next() & 0x7FEFFFFFFFFFFFFFULL));
  for (const double divisor : divisors) {
    const Divisor prepared = prepareDivisor(divisor);
    const std::uint64_t divisorFraction = toBits(divisor) & 0x000FFFFFFFFFFFFFULL;
    std::vector<double> dividends = {
        1.0,
        -1.0,
        1e300,
        1e-300,
        Limits::max(),
        Limits::denorm_min(),
        fromBits(0x3FF0000000000000ULL | divisorFraction),
        fromBits(0x3FF0000000000000ULL | (divisorFraction == 0 ? 0 : divisorFraction - 1))};
    for (int i = 0; i < 200; ++i) dividends.push_back(fromBits(next() & 0xFFEFFFFFFFFFFFFFULL));
    for (const double dividend : dividends) {
      const Outcome plain = divide(dividend, divisor);
      Outcome ready;
      try {
        ready = {Fault::None, toBits(extendedQuotient(dividend, prepared))};
      } catch (const EOverflow&) {
        ready = {Fault::Overflow, 0};
      }
      ASSERT_EQ(ready.fault, plain.fault) << dividend << " / " << divisor;
      ASSERT_EQ(ready.bits, plain.bits) << dividend << " / " << divisor;
    }
  }
}

}  // namespace
}  // namespace forexsrs::detail
