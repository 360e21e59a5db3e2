// SPDX-License-Identifier: MIT
// The tests' own 128-bit integers (int128.h), which the near-tie
// constructions build on: each operation against decimal arithmetic that
// shares no code with them, and, where the compiler has a 128-bit type,
// against that as well.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "int128.h"
#include "writing_oracle.h"

namespace forexsrs {
namespace {

using test_support::Int128;
using test_support::UInt128;
using writing_oracle::DecimalInteger;

// Runs every ordered pair from one shared operand table through each two-operand check and
// compares the results as decimal strings. The 128-bit values reach decimal through
// DecimalInteger, 32 bits at a time, and the expected sums are added digit by digit. Sums,
// differences and products are compared this way only where the true result fits, so wrapping has
// a test of its own with hand-worked values. The last test needs no such limits, because the
// compiler's type wraps as well.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// Both halves' edges, the carries between 32-bit pieces, and numbers of the
// sizes the constructions use (5^27, 10^28, 2^127).
const std::vector<UInt128>& operands() {
  // Built on the first call and shared by the tests. A value added here is paired with all the
  // others, itself included.
  static const std::vector<UInt128> values{
      {0, 0},
      {0, 1},
      {0, 3},
      {0, 10},
      {0, 0xFFFFFFFFU},
      {0, std::uint64_t{1} << 32},
      {0, std::uint64_t{1} << 63},
      {0, kAllOnes},
      {1, 0},
      {1, 1},
      {0, 7450580596923828125U},          // 5^27
      {0x204FCE5E, 0x3E25026110000000U},  // 10^28
      {std::uint64_t{1} << 63, 0},        // 2^127
      {kAllOnes, kAllOnes},               // 2^128 - 1
      {0x0123456789ABCDEFU, 0xFEDCBA9876543210U},
  };
  return values;
}

// Starts from the high half and appends the low half as two 32-bit pieces: {1, 1} goes 1, 2^32,
// 2^64, then 2^64 + 1.
std::string decimal(UInt128 value) {
  DecimalInteger n(value.high());
  n.multiplyByPowerOfTwo(32);
  n.multiplyAdd(1, static_cast<std::uint32_t>(value.low() >> 32));
  n.multiplyByPowerOfTwo(32);
  n.multiplyAdd(1, static_cast<std::uint32_t>(value.low()));
  return n.digits();
}

// Schoolbook addition of two digit strings.
std::string decimalSum(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  // The carry keeps the loop going past the longer string: "95" + "7" writes 2, then 0, then the
  // final 1, giving "102".
  for (std::size_t i = 0; i < a.size() || i < b.size() || carry != 0; ++i) {
    const int digit =
        carry + (i < a.size() ? a[a.size() - 1 - i] - '0' : 0) + (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    sum.insert(sum.begin(), static_cast<char>('0' + digit % 10));
    carry = digit / 10;
  }
  return sum;
}

std::string decimalProduct(UInt128 a, UInt128 b) {
  DecimalInteger p(a.high()), q(b.high());
  // The pairs hold pointers, so the loop fills p and q themselves; the product is then formed
  // without wrapping at 2^128.
  for (auto [n, v] : {std::pair<DecimalInteger*, UInt128>{&p, a}, {&q, b}}) {
    n->multiplyByPowerOfTwo(32);
    n->multiplyAdd(1, static_cast<std::uint32_t>(v.low() >> 32));
    n->multiplyByPowerOfTwo(32);
    n->multiplyAdd(1, static_cast<std::uint32_t>(v.low()));
  }
  return (p * q).digits();
}

TEST(Int128, SumsAndProductsThatFitAreExact) {
  for (const UInt128 a : operands()) {
    for (const UInt128 b : operands()) {
      SCOPED_TRACE(decimal(a) + " and " + decimal(b));
      // Equivalent to a + b < 2^128, but tested without a sum that could itself wrap.
      if (a <= UInt128{kAllOnes, kAllOnes} - b) {
        EXPECT_EQ(decimal(a + b), decimalSum(decimal(a), decimal(b)));
      }
      // Adding b back checks the difference without needing a decimal subtraction.
      if (b <= a) {
        EXPECT_EQ(decimalSum(decimal(a - b), decimal(b)), decimal(a));
      }
      // Factors of x and y bits have a product below 2^(x + y). This leaves out some products that
      // would fit, such as 2^127 * 1 with widths 128 and 1.
      if (a.bitWidth() + b.bitWidth() <= 128) {
        EXPECT_EQ(decimal(a * b), decimalProduct(a, b));
      }
    }
  }
}

TEST(Int128, ArithmeticWrapsModuloTwoToThe128) {
  const UInt128 max{kAllOnes, kAllOnes};
  EXPECT_EQ(max + 1, UInt128{0});
  EXPECT_EQ(UInt128{0} - 1, max);
  EXPECT_EQ(max * max, UInt128{1});
  EXPECT_EQ(UInt128(1, 1) * UInt128(0, kAllOnes), max);  // (2^64 + 1)(2^64 - 1)
  // 2^64 * 2^64 is exactly 2^128, so nothing is left in either half.
  EXPECT_EQ(UInt128(1, 0) * UInt128(1, 0), UInt128{0});
  // The sign must fill the high half too: -3 becomes 2^128 - 3.
  EXPECT_EQ(UInt128{-3}, max - 2);
  EXPECT_EQ(UInt128{-3} * 5, UInt128{-15});
}

// The quotient and remainder are the only pair with n = q * d + r and r < d.
TEST(Int128, QuotientAndRemainderRebuildTheDividend) {
  for (const UInt128 n : operands()) {
    for (const UInt128 d : operands()) {
      // divide() aborts on a zero divisor, which would end the whole test run.
      if (d == 0) continue;
      SCOPED_TRACE(decimal(n) + " / " + decimal(d));
      const UInt128 q = n / d, r = n % d;
      EXPECT_LT(r, d);
      EXPECT_EQ(decimalSum(decimalProduct(q, d), decimal(r)), decimal(n));
    }
  }
}

TEST(Int128, ShiftsMoveBitsAcrossTheHalves) {
  const UInt128 one{1};
  for (int count = 0; count < 128; ++count) {
    SCOPED_TRACE(count);
    const UInt128 bit = one << count;
    EXPECT_EQ(bit.bitWidth(), count + 1);
    EXPECT_EQ(bit >> count, one);
    // Each power of two must be twice the one before, which ties the shift to multiplication, also
    // at the step from bit 63 to bit 64.
    EXPECT_EQ(decimal(bit), decimal(count == 0 ? one : (one << (count - 1)) * 2));
    // Shifting right and back clears the low `count` bits; for 4 that takes 15 off the maximum.
    EXPECT_EQ(UInt128(kAllOnes, kAllOnes) >> count << count, UInt128(kAllOnes, kAllOnes) - (bit - 1));
  }
}

TEST(Int128, SignedValuesCompareAndNegateAsTwosComplement) {
  // -2^127, the one non-zero value that is its own negation modulo 2^128.
  const Int128 lowest{UInt128{std::uint64_t{1} << 63, 0}};
  // The order matters: the loops take the indices as the expected comparison results. The last
  // entry is 2^127 - 1, the largest value.
  const std::vector<Int128> ascending{
      lowest,    Int128{-(std::int64_t{1} << 53)}, Int128{-3},   Int128{-1}, Int128{0}, Int128{1},
      Int128{3}, Int128{std::int64_t{1} << 53},    -(lowest + 1)};
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(::testing::Message() << i << " against " << j);
      EXPECT_EQ(ascending[i] < ascending[j], i < j);
      EXPECT_EQ(ascending[i] >= ascending[j], i >= j);
    }
    EXPECT_EQ(-(-ascending[i]), ascending[i]);
    EXPECT_EQ(ascending[i] + (-ascending[i]), Int128{0});
  }
  EXPECT_EQ(Int128{-7} * Int128{6}, Int128{-42});
  EXPECT_EQ(Int128{5} - Int128{8}, Int128{-3});
  EXPECT_EQ(static_cast<std::int64_t>(Int128{-12345}), -12345);
}

#ifdef __SIZEOF_INT128__
__extension__ using Native = unsigned __int128;
__extension__ using NativeSigned = __int128;

Native native(UInt128 v) { return (static_cast<Native>(v.high()) << 64) | v.low(); }

TEST(Int128, AgreesWithTheCompilersType) {
  for (const UInt128 a : operands()) {
    for (const UInt128 b : operands()) {
      SCOPED_TRACE(decimal(a) + " and " + decimal(b));
      EXPECT_EQ(native(a + b), native(a) + native(b));
      EXPECT_EQ(native(a - b), native(a) - native(b));
      EXPECT_EQ(native(a * b), native(a) * native(b));
      EXPECT_EQ(native(a & b), native(a) & native(b));
      EXPECT_EQ(native(a | b), native(a) | native(b));
      EXPECT_EQ(a < b, native(a) < native(b));
      // Pairs whose top bits differ, such as 2^127 and 1, order the opposite way once read as
      // signed.
      EXPECT_EQ(Int128{a} < Int128{b}, static_cast<NativeSigned>(native(a)) < static_cast<NativeSigned>(native(b)));
      if (b != 0) {
        EXPECT_EQ(native(a / b), native(a) / native(b));
        EXPECT_EQ(native(a % b), native(a) % native(b));
      }
    }
    // Stops at 127, since shifting the built-in type by its full width is undefined.
    for (int count = 0; count < 128; ++count) {
      EXPECT_EQ(native(a << count), native(a) << count);
      EXPECT_EQ(native(a >> count), native(a) >> count);
    }
  }
}
#endif

}  // namespace
}  // namespace forexsrs
