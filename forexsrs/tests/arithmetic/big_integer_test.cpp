// SPDX-License-Identifier: MIT
// The stack big integer behind the exact reading and writing paths.

#include "arithmetic/big_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arithmetic/wide_arithmetic.h"

namespace {

using Big = forexsrs::detail::BigInteger<40>;

Big fromDecimal(const std::string& digits) {
  Big v;
  for (char c : digits) v.mulAddSmall(10, static_cast<std::uint32_t>(c - '0'));
  return v;
}

std::string toDecimal(Big v) {
  std::string digits;
  while (!v.isZero()) digits.insert(digits.begin(), static_cast<char>('0' + v.divSmall(10)));
  return digits.empty() ? "0" : digits;
}

TEST(BigInteger, DecimalRoundTripAcrossLimbs) {
  const std::string digits = "340282366920938463463374607431768211457123456789";
  EXPECT_EQ(toDecimal(fromDecimal(digits)), digits);
  EXPECT_EQ(toDecimal(Big(0)), "0");
  EXPECT_EQ(toDecimal(Big(~std::uint64_t{0})), "18446744073709551615");
}

TEST(BigInteger, PowersOfFiveAndTen) {
  Big five(1);
  five.mulPow5(27);
  EXPECT_EQ(toDecimal(five), "7450580596923828125");
  Big big(1);
  big.mulPow5(40);
  EXPECT_EQ(toDecimal(big), "9094947017729282379150390625");
  Big ten(123);
  ten.mulPow10(30);
  EXPECT_EQ(toDecimal(ten), "123" + std::string(30, '0'));
}

// One 63-bit factor must equal the two 32-bit factors it is the product of,
// carries into one or two new limbs included.
TEST(BigInteger, WideFactorMatchesTwoSmallOnes) {
  constexpr std::uint32_t p = 4000000007U, q = 2000000011U;  // p * q < 2^63
  for (const std::string digits : {"1", "4294967295", "18446744073709551615", "98765432109876543210987654321"}) {
    Big wide = fromDecimal(digits), twice = fromDecimal(digits);
    wide.mulWide(std::uint64_t{p} * q);
    twice.mulAddSmall(p);
    twice.mulAddSmall(q);
    EXPECT_EQ(toDecimal(wide), toDecimal(twice)) << digits;
    EXPECT_EQ(wide.size(), twice.size()) << digits;
  }
}

TEST(BigInteger, ShiftsAndBits) {
  Big v(0xFFFFFFFFU);
  v.shiftLeft(33);
  EXPECT_EQ(v.bitLength(), 65U);
  EXPECT_EQ(v.bitsFrom(33, 32), 0xFFFFFFFFU);
  EXPECT_EQ(v.bitsFrom(0, 33), 0U);
  EXPECT_FALSE(v.anyBitBelow(33));
  EXPECT_TRUE(v.anyBitBelow(34));
  v.shiftLeft(64);  // whole limbs only
  EXPECT_EQ(v.bitLength(), 129U);
  EXPECT_EQ(v.bitsFrom(97, 32), 0xFFFFFFFFU);
  EXPECT_EQ(toDecimal(v), "680564733683420601898220539676448522240");  // 2^129 - 2^97
}

TEST(BigInteger, SubtractBorrowsAcrossLimbsAndCompareOrders) {
  Big a(1);
  a.shiftLeft(96);
  Big one(1);
  a.subtract(one);
  EXPECT_EQ(a.size(), 3U);
  EXPECT_EQ(a.limb(0), 0xFFFFFFFFU);
  EXPECT_EQ(a.limb(2), 0xFFFFFFFFU);
  Big b = a;
  EXPECT_EQ(compare(a, b), 0);
  b.mulAddSmall(1, 1);
  EXPECT_EQ(compare(a, b), -1);
  EXPECT_EQ(compare(b, a), 1);
  b.subtract(b);
  EXPECT_TRUE(b.isZero());
  EXPECT_EQ(compare(b, Big(0)), 0);
}

// The portable 128-bit helpers must agree with the compiler's where it has one.
TEST(WideArithmetic, PortableFormsMatch) {
  std::uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const std::uint64_t a = x, b = (x * 0xBF58476D1CE4E5B9ULL) >> (i % 64);
    const auto p = forexsrs::detail::multiply64(a, b), q = forexsrs::detail::multiply64Portable(a, b);
    ASSERT_EQ(p.high, q.high);
    ASSERT_EQ(p.low, q.low);
    const std::uint64_t divisor = b == 0 ? 3 : b;
    const std::uint64_t high = a % divisor;
    const auto d = forexsrs::detail::divide128(high, x * 31, divisor);
    const auto e = forexsrs::detail::divide128Portable(high, x * 31, divisor);
    ASSERT_EQ(d.quotient, e.quotient) << a << " " << divisor;
    ASSERT_EQ(d.remainder, e.remainder) << a << " " << divisor;
    // quotient * divisor + remainder gives the dividend back.
    const auto back = forexsrs::detail::multiply64(d.quotient, divisor);
    const std::uint64_t low = back.low + d.remainder;
    EXPECT_EQ(low, x * 31);
    EXPECT_EQ(back.high + (low < back.low ? 1U : 0U), high);
  }
  // A product known by hand, which also holds where there is no native
  // 128-bit type to compare with: (2^64 - 1)^2 = (2^64 - 2) * 2^64 + 1.
  const std::uint64_t all = ~std::uint64_t{0};
  const auto square = forexsrs::detail::multiply64Portable(all, all);
  EXPECT_EQ(square.high, all - 1);
  EXPECT_EQ(square.low, 1U);
}

}  // namespace
