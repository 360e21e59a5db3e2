// Decimal significand and exponent to the nearest extended value.
//
// Three ways, tried in order: exact 128-bit arithmetic when the significand
// fits 64 bits and the power of ten is small; a product with a 128-bit power
// of five from a table, taken only when its error bound cannot change the
// rounding; and the exact big-integer path, which settles every value, ties
// and near ties included.

#include "decimal_to_extended.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "big_integer.h"
#include "power_of_five_table.h"
#include "wide_arithmetic.h"

namespace forexsrs::detail {
namespace {

constexpr std::int64_t kBias = Extended::kExponentBias;
constexpr std::int64_t kMaxBiased = Extended::kMaxExponent - 1;  // largest finite

// Beyond these decimal magnitudes the result is infinity or zero whatever the
// digits: 10^4933 exceeds the largest extended value (about 1.19e4932), and
// anything below 10^-4952 is under half the smallest denormal (about 3.6e-4951).
constexpr std::int64_t kInfinityMagnitude = 4933;
constexpr std::int64_t kZeroMagnitude = -4952;

// Big enough for the largest integer formed: below 10^4933 < 2^16388, and for
// 5^k with k <= 4952 + 28, plus headroom for shifts.
constexpr std::size_t kExactLimbs = 520;
using Big = BigInteger<kExactLimbs>;

constexpr std::uint64_t kPow5[28] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
    11920928955078125ULL,
    59604644775390625ULL,
    298023223876953125ULL,
    1490116119384765625ULL,
    7450580596923828125ULL,
};

// The digits as one 64-bit number when there are at most 19 of them.
bool smallSignificand(const DecimalNumber& n, std::uint64_t& value) noexcept {
  if (n.count > 19) return false;
  std::uint64_t v = 0;
  for (int i = 0; i < n.count; ++i) v = v * 10 + n.digits[i];
  value = v;
  return true;
}

// Value = (high:low) * 2^scale, exactly, with (high:low) != 0.
Extended roundWide(bool negative, std::uint64_t high, std::uint64_t low, std::int64_t scale) noexcept {
  if (high == 0) {
    const int lz = std::countl_zero(low);
    return roundToExtended(negative, scale + 63 - lz, low << lz, false, false);
  }
  const int lz = std::countl_zero(high);
  const int used = 64 - lz;  // bits of low that fall below the mantissa
  const std::uint64_t mantissa = lz == 0 ? high : (high << lz) | (low >> used);
  const std::uint64_t rest = lz == 0 ? low : low << lz;  // those bits, at the top
  return roundToExtended(negative, scale + 127 - lz, mantissa, (rest >> 63) != 0, (rest << 1) != 0);
}

// The inverse of an odd number modulo 2^64, by Newton steps (each doubles
// the number of correct low bits, from 3).
constexpr std::uint64_t inverseModulo64(std::uint64_t d) noexcept {
  std::uint64_t x = d;
  for (int i = 0; i < 5; ++i) x *= 2 - d * x;
  return x;
}

struct Divisibility {
  std::uint64_t inverse;  // of 5^k modulo 2^64
  std::uint64_t limit;    // (2^64 - 1) / 5^k
};

// m is a multiple of the odd d exactly when m * inverse(d), modulo 2^64, is
// at most (2^64 - 1) / d; that product is then m / d.
constexpr auto kDivisibility = [] {
  std::array<Divisibility, 28> table{};
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = {inverseModulo64(kPow5[k]), ~std::uint64_t{0} / kPow5[k]};
  return table;
}();

// m / 5^k * 2^-k for m below 2^64 and 1 <= k <= 27, where 5^k fits 64 bits:
// an exact 128 / 64 division whose remainder settles the rounding.
Extended divideExact(bool negative, std::uint64_t m, int k) noexcept {
  const std::uint64_t d = kPow5[k];
  // Shift m so that the quotient lies in [2^63, 2^64).
  int shift = 63 + (64 - std::countl_zero(d)) - (64 - std::countl_zero(m));
  Wide128 num{};
  Division128 q{};
  for (;;) {
    // shift >= 2 here: m has at most 64 bits and d at least 3.
    num = shift >= 64 ? Wide128{m << (shift - 64), 0} : Wide128{m >> (64 - shift), m << shift};
    if (num.high >= d) {  // quotient would not fit: one bit less
      --shift;
      continue;
    }
    q = divide128(num.high, num.low, d);
    if ((q.quotient >> 63) == 0) {
      ++shift;
      continue;
    }
    break;
  }
  const std::uint64_t twice = q.remainder * 2;  // d < 2^63, so no overflow
  const bool roundBit = twice >= d;
  const bool sticky = roundBit ? twice != d : q.remainder != 0;
  return roundToExtended(negative, 63 - shift - k, q.quotient, roundBit, sticky);
}

// The significand, shifted so that its top bit is bit 127 (28 digits need
// at most 94 bits, so this is exact); `shift` says by how much.
Wide128 normalisedSignificand(const DecimalNumber& n, int& shift) noexcept {
  // The first 19 digits and the rest (at most 9) each fit 64 bits; then
  // significand = first * 10^restCount + rest.
  const int split = n.count < 19 ? n.count : 19;
  std::uint64_t first = 0, rest = 0, scale = 1;
  for (int i = 0; i < split; ++i) first = first * 10 + n.digits[i];
  for (int i = split; i < n.count; ++i) {
    rest = rest * 10 + n.digits[i];
    scale *= 10;
  }
  const Wide128 p = multiply64(first, scale);
  const std::uint64_t low = p.low + rest;
  const std::uint64_t high = p.high + (low < p.low ? 1 : 0);
  if (high == 0) {
    const int lz = std::countl_zero(low);
    shift = 64 + lz;
    return {low << lz, 0};
  }
  const int lz = std::countl_zero(high);
  shift = lz;
  return {lz == 0 ? high : (high << lz) | (low >> (64 - lz)), low << lz};
}

// The top 128 bits of a * b and whether the product reached bit 255.
Wide128 multiplyHigh128(Wide128 a, Wide128 b, bool& top) noexcept {
  const Wide128 hh = multiply64(a.high, b.high), hl = multiply64(a.high, b.low);
  const Wide128 lh = multiply64(a.low, b.high), ll = multiply64(a.low, b.low);
  // Sum the four partial products in 64-bit columns, carries included.
  std::uint64_t c1 = ll.high, carry2 = 0;
  c1 += hl.low;
  carry2 += c1 < hl.low ? 1 : 0;
  c1 += lh.low;
  carry2 += c1 < lh.low ? 1 : 0;
  std::uint64_t c2 = hh.low, carry3 = 0;
  c2 += hl.high;
  carry3 += c2 < hl.high ? 1 : 0;
  c2 += lh.high;
  carry3 += c2 < lh.high ? 1 : 0;
  c2 += carry2;
  carry3 += c2 < carry2 ? 1 : 0;
  const std::uint64_t c3 = hh.high + carry3;
  top = (c3 >> 63) != 0;
  if (top) return {c3, c2};
  return {(c3 << 1) | (c2 >> 63), (c2 << 1) | (c1 >> 63)};
}

// 5^e as a 128-bit value p with 5^e = (p + f) * 2^exponent, 0 <= f < 3:
// for -27 <= e < 0 straight from the table of short fractions (f < 1), else
// a table entry 5^(28j) times an exact 5^r, truncated once more.
Wide128 powerOfFive(int e, std::int64_t& exponent) noexcept {
  if (e < 0 && e >= -27) {
    const PowerOfFive& entry = kNegativePowersOfFive[-e];
    exponent = entry.binaryExponent;
    return {entry.high, entry.low};
  }
  const int j = (e >= 0 ? e : e - (kPowerOfFiveStep - 1)) / kPowerOfFiveStep;
  const int r = e - j * kPowerOfFiveStep;
  const PowerOfFive& entry = kPowersOfFive[j - kPowerOfFiveFirst];
  exponent = entry.binaryExponent;
  if (r == 0) return {entry.high, entry.low};
  const Wide128 high = multiply64(entry.high, kPow5[r]), low = multiply64(entry.low, kPow5[r]);
  // The 192-bit product high * 2^64 + low, normalised to its top 128 bits.
  const std::uint64_t mid = high.low + low.high;
  const std::uint64_t top = high.high + (mid < high.low ? 1 : 0);
  const int lz = std::countl_zero(top);  // top != 0: the entry has bit 127 set
  exponent += 64 - lz;
  if (lz == 0) return {top, mid};
  return {(top << lz) | (mid >> (64 - lz)), (mid << lz) | (low.low >> (64 - lz))};
}

// A significand times a power of five from the tables: the truncated
// product t lies below the exact value by less than kTableSlack units of its
// last bit. The result is taken only when no rounding boundary lies within
// that distance of t; otherwise a slower path decides.
constexpr std::uint64_t kTableSlack = 16;

// Rounds t (top bit at 127) times 2^(binaryExponent - 127), or returns false
// when the slack could change the rounding.
bool roundTableProduct(bool negative, Wide128 t, std::int64_t binaryExponent, Extended& result) noexcept {
  const std::int64_t biased = binaryExponent + kBias;
  // Bits below the rounding point: 64 for a normal result, more for a denormal.
  const std::int64_t below = biased >= 1 ? 64 : 64 + (1 - biased);
  // Far below the smallest denormal the value rounds to zero unless the
  // product is just under the next power of two.
  if (below > 128 && t.high != ~std::uint64_t{0}) {
    result = Extended::zero(negative);
    return true;
  }
  if (below > 128) return false;
  // The remainder under the rounding point, compared with half a unit and
  // with a whole one.
  const std::uint64_t remLow = t.low;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (below == 64) {
    const std::uint64_t distance = remLow > kHalf ? remLow - kHalf : kHalf - remLow;
    if (distance <= kTableSlack || remLow >= ~std::uint64_t{0} - kTableSlack) return false;
  } else {
    const int highBits = static_cast<int>(below - 64);
    const std::uint64_t mask = highBits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << highBits) - 1;
    const std::uint64_t remHigh = t.high & mask;
    const std::uint64_t halfHigh = std::uint64_t{1} << (highBits - 1);
    const bool nearHalf = (remHigh == halfHigh && remLow <= kTableSlack) ||
                          (remHigh == halfHigh - 1 && remLow >= ~std::uint64_t{0} - kTableSlack);
    const bool nearFull = remHigh == mask && remLow >= ~std::uint64_t{0} - kTableSlack;
    if (nearHalf || nearFull) return false;
  }
  result = roundToExtended(negative, binaryExponent, t.high, (t.low >> 63) != 0, (t.low << 1) != 0);
  return true;
}

// m is the significand with its top bit at bit 127, shifted left by
// significandShift; 10^exponent must lie within the tables.
bool fastTable(bool negative, Wide128 m, int significandShift, std::int32_t exponent, Extended& result) noexcept {
  std::int64_t powerExponent = 0;
  const Wide128 p = powerOfFive(exponent, powerExponent);
  bool top = false;
  const Wide128 t = multiplyHigh128(m, p, top);
  // value = m * 2^-shift * p * 2^powerExponent * 2^e, and m * p = t * 2^(128 or 127).
  return roundTableProduct(negative, t, 127 + (top ? 128 : 127) + powerExponent - significandShift + exponent, result);
}

// The same for a significand of at most 64 bits, top bit at bit 63 after a
// shift of significandShift: a 64 x 128-bit product.
bool fastTable64(bool negative, std::uint64_t m, int significandShift, std::int32_t exponent,
                 Extended& result) noexcept {
  std::int64_t powerExponent = 0;
  const Wide128 p = powerOfFive(exponent, powerExponent);
  const Wide128 high = multiply64(m, p.high), low = multiply64(m, p.low);
  const std::uint64_t mid = high.low + low.high;
  const std::uint64_t top = high.high + (mid < high.low ? 1 : 0);
  // The 192-bit product has its top bit at 191 or 190.
  const bool full = (top >> 63) != 0;
  const Wide128 t = full ? Wide128{top, mid} : Wide128{(top << 1) | (mid >> 63), (mid << 1) | (low.low >> 63)};
  // value = m * 2^-shift * p * 2^powerExponent * 2^e, and m * p = t * 2^(64 or 63).
  return roundTableProduct(negative, t, 127 + (full ? 64 : 63) + powerExponent - significandShift + exponent, result);
}

Big significandOf(const DecimalNumber& n) noexcept {
  Big m;
  for (int i = 0; i < n.count; ++i) m.mulAddSmall(10, n.digits[i]);
  return m;
}

// Mantissa, round bit and sticky of a big integer whose bit length is bits.
void topBits(const Big& v, unsigned bits, std::uint64_t& mantissa, bool& roundBit, bool& sticky) noexcept {
  if (bits <= 64) {
    // bits is at least 1: the callers pass non-zero values only.
    mantissa = bits == 0 ? 0 : v.bitsFrom(0, bits) << (64 - bits);
    roundBit = false;
    sticky = false;
    return;
  }
  mantissa = v.bitsFrom(bits - 64, 64);
  roundBit = v.bitsFrom(bits - 65, 1) != 0;
  sticky = v.anyBitBelow(bits - 65);
}

}  // namespace

Extended roundToExtended(bool negative, std::int64_t binaryExponent, std::uint64_t mantissa, bool roundBit,
                         bool sticky) noexcept {
  std::int64_t biased = binaryExponent + kBias;
  if (biased > kMaxBiased) return Extended::infinity(negative);
  if (biased < 1) {
    // Denormal: the stored significand is the value / 2^-16445, so the
    // mantissa moves right by 1 - biased bits and those bits join the rounding.
    const std::int64_t shift = 1 - biased;
    if (shift > 64) return Extended::zero(negative);  // below a quarter of the smallest denormal
    const bool lostRest = roundBit || sticky;
    if (shift == 64) {
      roundBit = (mantissa >> 63) != 0;
      sticky = (mantissa << 1) != 0 || lostRest;
      mantissa = 0;
    } else {
      roundBit = ((mantissa >> (shift - 1)) & 1U) != 0;
      sticky = (shift > 1 && (mantissa << (65 - shift)) != 0) || lostRest;
      mantissa >>= shift;
    }
    if (roundBit && (sticky || (mantissa & 1U) != 0)) ++mantissa;
    // A carry into the top bit makes the smallest normal value.
    const bool normal = (mantissa >> 63) != 0;
    if (mantissa == 0) return Extended::zero(negative);
    return {negative, static_cast<std::uint16_t>(normal ? 1 : 0), mantissa};
  }
  if (roundBit && (sticky || (mantissa & 1U) != 0)) {
    if (++mantissa == 0) {
      mantissa = Extended::kLeadingBit;
      if (++biased > kMaxBiased) return Extended::infinity(negative);
    }
  }
  return {negative, static_cast<std::uint16_t>(biased), mantissa};
}

Extended decimalToExtendedExact(const DecimalNumber& n) noexcept {
  if (n.count == 0) return Extended::zero(n.negative);
  const std::int64_t magnitude = std::int64_t{n.count} + n.exponent;  // value < 10^magnitude
  if (magnitude - 1 >= kInfinityMagnitude) return Extended::infinity(n.negative);
  if (magnitude <= kZeroMagnitude) return Extended::zero(n.negative);

  std::uint64_t mantissa = 0;
  bool roundBit = false, sticky = false;
  if (n.exponent >= 0) {
    Big v = significandOf(n);
    v.mulPow10(static_cast<unsigned>(n.exponent));
    const unsigned bits = v.bitLength();
    topBits(v, bits, mantissa, roundBit, sticky);
    return roundToExtended(n.negative, std::int64_t{bits} - 1, mantissa, roundBit, sticky);
  }

  // m / 10^k = (m / 5^k) * 2^-k: long division, one quotient bit at a time,
  // after lining the numerator up with the divisor so the first bit is 1.
  const unsigned k = static_cast<unsigned>(-n.exponent);
  Big num = significandOf(n);
  Big den(1);
  den.mulPow5(k);
  const unsigned numBits = num.bitLength(), denBits = den.bitLength();
  std::int64_t exponent = -std::int64_t{k};
  if (numBits < denBits) {
    num.shiftLeft(denBits - numBits);
    exponent -= denBits - numBits;
  } else {
    den.shiftLeft(numBits - denBits);
    exponent += numBits - denBits;
  }
  if (compare(num, den) < 0) {
    num.shiftLeft(1);
    --exponent;
  }
  // Now 1 <= num / den < 2 and the value is (num / den) * 2^exponent.
  for (int i = 0; i < 64; ++i) {
    mantissa <<= 1;
    if (compare(num, den) >= 0) {
      num.subtract(den);
      mantissa |= 1U;
    }
    num.shiftLeft(1);
  }
  roundBit = compare(num, den) >= 0;
  if (roundBit) num.subtract(den);
  sticky = !num.isZero();
  return roundToExtended(n.negative, exponent, mantissa, roundBit, sticky);
}

namespace {

// significand * 10^exponent with 0 < significand < 10^19, by the fast paths
// only; false when none of them can settle it.
bool fastSmall(bool negative, std::uint64_t m, std::int32_t exponent, Extended& result) noexcept {
  if (exponent >= 0 && exponent <= 27) {
    // m * 10^e = (m * 5^e) * 2^e, an exact 128-bit product.
    const Wide128 p = multiply64(m, kPow5[exponent]);
    result = roundWide(negative, p.high, p.low, exponent);
    return true;
  }
  if (exponent < 0 && exponent >= -27) {
    const int k = -exponent;
    // A multiple of 5^k gives a binary fraction, exactly.
    const std::uint64_t quotient = m * kDivisibility[static_cast<std::size_t>(k)].inverse;
    if (quotient <= kDivisibility[static_cast<std::size_t>(k)].limit) {
      result = roundWide(negative, 0, quotient, -k);
      return true;
    }
  }
  const int lz = std::countl_zero(m);
  if (fastTable64(negative, m << lz, lz, exponent, result)) return true;
  // Near a rounding boundary: for a small power of ten one exact division.
  if (exponent < 0 && exponent >= -27) {
    result = divideExact(negative, m, -exponent);
    return true;
  }
  return false;
}

}  // namespace

Extended decimalToExtended(const DecimalNumber& n) noexcept {
  if (n.count == 0) return Extended::zero(n.negative);
  const std::int64_t magnitude = std::int64_t{n.count} + n.exponent;  // value < 10^magnitude
  if (magnitude - 1 >= kInfinityMagnitude) return Extended::infinity(n.negative);
  if (magnitude <= kZeroMagnitude) return Extended::zero(n.negative);
  Extended result;
  std::uint64_t m = 0;
  if (smallSignificand(n, m)) {
    if (fastSmall(n.negative, m, n.exponent, result)) return result;
  } else {
    int shift = 0;
    const Wide128 normalised = normalisedSignificand(n, shift);
    if (fastTable(n.negative, normalised, shift, n.exponent, result)) return result;
  }
  return decimalToExtendedExact(n);
}

namespace {

// A small significand by every path but the quickest.
Extended smallByAnyPath(bool negative, std::uint64_t significand, std::int32_t exponent) noexcept {
  // 1 <= significand < 10^19: beyond these exponents the value is out of range.
  if (exponent >= kInfinityMagnitude) return Extended::infinity(negative);
  if (exponent + 19 <= kZeroMagnitude) return Extended::zero(negative);
  Extended result;
  if (fastSmall(negative, significand, exponent, result)) return result;
  DecimalNumber n;
  n.negative = negative;
  n.exponent = exponent;
  std::uint8_t reversed[20];
  int count = 0;
  for (; significand != 0; significand /= 10) reversed[count++] = static_cast<std::uint8_t>(significand % 10);
  for (int i = 0; i < count; ++i) n.digits[i] = reversed[count - 1 - i];
  n.count = count;
  return decimalToExtendedExact(n);
}

}  // namespace

Extended decimalToExtended(bool negative, std::uint64_t significand, std::int32_t exponent) noexcept {
  // The everyday amounts: at most 27 decimals. A multiple of 5^k (k decimals)
  // is a binary fraction of at most 64 bits, so exact; anything else goes by
  // the table unless it lies near a rounding boundary.
  if (exponent <= 0 && exponent >= -27) {
    const std::size_t k = static_cast<std::size_t>(-exponent);
    const std::uint64_t quotient = significand * kDivisibility[k].inverse;
    if (quotient <= kDivisibility[k].limit) {
      const int lz = std::countl_zero(quotient);
      return {negative, static_cast<std::uint16_t>(kBias + 63 - lz + exponent), quotient << lz};
    }
    const int lz = std::countl_zero(significand);
    Extended result;
    if (fastTable64(negative, significand << lz, lz, exponent, result)) return result;
    return divideExact(negative, significand, static_cast<int>(k));
  }
  return smallByAnyPath(negative, significand, exponent);
}

Extended shortDecimalToExtended(bool negative, std::uint64_t significand, int decimals) noexcept {
  if (significand == 0) return Extended::zero(negative);
  const auto k = static_cast<std::size_t>(decimals);
  // A multiple of 5^k (integers among them: k = 0) is a binary fraction of
  // at most 64 bits, so exact.
  const std::uint64_t quotient = significand * kDivisibility[k].inverse;
  if (quotient <= kDivisibility[k].limit) {
    const int lz = std::countl_zero(quotient);
    return {negative, static_cast<std::uint16_t>(kBias + 63 - lz - decimals), quotient << lz};
  }
  // Otherwise the product with 5^-k from the table of short fractions, as in
  // fastTable64, with what these operands allow: 10^-27 <= value < 10^19 is
  // always a normal number, so the rounding point is always 64 bits down and
  // neither infinity nor a denormal can come out.
  const int lz = std::countl_zero(significand);
  const std::uint64_t m = significand << lz;
  const PowerOfFive& power = kNegativePowersOfFive[k];
  const Wide128 high = multiply64(m, power.high), low = multiply64(m, power.low);
  const std::uint64_t mid = high.low + low.high;
  const std::uint64_t top = high.high + (mid < high.low ? 1 : 0);
  // The 192-bit product has its top bit at 191 or 190; t is its top 128 bits.
  const bool full = (top >> 63) != 0;
  const std::uint64_t mantissa = full ? top : (top << 1) | (mid >> 63);
  const std::uint64_t rest = full ? mid : (mid << 1) | (low.low >> 63);
  // t lies below the exact value by less than kTableSlack units of its last
  // bit: near half a unit (a tie or near tie) or a whole one the division
  // decides.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const std::uint64_t distance = rest > kHalf ? rest - kHalf : kHalf - rest;
  if (distance <= kTableSlack || rest >= ~std::uint64_t{0} - kTableSlack) {
    return divideExact(negative, significand, decimals);
  }
  // value = t * 2^(binaryExponent - 127); away from a tie, the first bit
  // below the mantissa alone says which way to round.
  std::int64_t biased = kBias + 127 + (full ? 64 : 63) + power.binaryExponent - lz - decimals;
  std::uint64_t rounded = mantissa + (rest >> 63);
  // A carry out of the top bit would need a value within 2^-65 of a power
  // of two, which m / 10^k with m < 10^19 never comes that close to unless
  // it is one (and those were exact above); the step stays so that this
  // rounding is right on its own.
  if (rounded == 0) {
    rounded = Extended::kLeadingBit;  // 2^64 = 2^63 * 2
    ++biased;
  }
  return {negative, static_cast<std::uint16_t>(biased), rounded};
}

}  // namespace forexsrs::detail
