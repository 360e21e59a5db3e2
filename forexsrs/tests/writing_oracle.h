// SPDX-License-Identifier: MIT
#pragma once

// A slow, plain model of writing a double, for checking the library's fast
// writing paths: the exact decimal expansion of the double in base-10^9
// arithmetic, rounded as decimal digit strings step by step (17 digits ties
// to even, then 15 digits with a 16th digit of 5 or more rounding up), then
// laid out. Nothing here shares code with the library.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace forexsrs::writing_oracle {

// A positive finite double as significand * 2^binaryExponent, the form the
// writing paths take.
struct Decomposed {
  std::uint64_t significand;
  int binaryExponent;
};

inline Decomposed decompose(double positive) {
  const auto bits = std::bit_cast<std::uint64_t>(positive);
  const int biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// A non-negative integer in base 10^9, least significant limb first, with no
// zero limb on top.
class DecimalInteger {
 public:
  static constexpr std::uint32_t kBase = 1'000'000'000;

  explicit DecimalInteger(std::uint64_t value) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
      value /= kBase;
    }
  }

  // *this = *this × factor + addend
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend = 0) {
    // Plain pointers: this loop is most of the checking time in unoptimised builds.
    std::uint64_t carry = addend;
    std::uint32_t* limb = limbs_.data();
    for (std::uint32_t* const end = limb + limbs_.size(); limb != end; ++limb) {
      const std::uint64_t t = std::uint64_t{*limb} * factor + carry;
      carry = t / kBase;
      *limb = static_cast<std::uint32_t>(t - carry * kBase);
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  void multiplyByPowerOfTwo(int count) {
    for (; count >= 31; count -= 31) multiplyAdd(std::uint32_t{1} << 31);
    if (count > 0) multiplyAdd(std::uint32_t{1} << count);
  }

  void multiplyByPowerOfTen(int count) {
    if (limbs_.empty()) return;
    for (; count >= 9; count -= 9) limbs_.insert(limbs_.begin(), 0U);
    for (; count > 0; --count) multiplyAdd(10);
  }

  // Schoolbook product.
  friend DecimalInteger operator*(const DecimalInteger& a, const DecimalInteger& b) {
    DecimalInteger product(0);
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        const std::uint64_t t = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
        carry = t / kBase;
        product.limbs_[i + j] = static_cast<std::uint32_t>(t - carry * kBase);
      }
      for (std::size_t k = i + b.limbs_.size(); carry != 0; ++k) {
        const std::uint64_t t = product.limbs_[k] + carry;
        carry = t / kBase;
        product.limbs_[k] = static_cast<std::uint32_t>(t - carry * kBase);
      }
    }
    while (!product.limbs_.empty() && product.limbs_.back() == 0) product.limbs_.pop_back();
    return product;
  }

  std::string digits() const {
    if (limbs_.empty()) return "0";
    std::string text(9 * limbs_.size(), '0');
    char* end = text.data() + text.size();
    for (std::uint32_t limb : limbs_) {
      for (int i = 0; i < 9; ++i, limb /= 10) *--end = static_cast<char>('0' + limb % 10);
    }
    text.erase(0, text.find_first_not_of('0'));
    return text;
  }

  friend int compare(const DecimalInteger& a, const DecimalInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// The exact value of a positive finite double: all its decimal digits, the
// first not zero, and the decimal exponent of the first one.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// 2^count or 5^count, each made once by repeated multiplication.
inline const DecimalInteger& powerOf(std::uint32_t base, int count) {
  static std::vector<DecimalInteger> twos{DecimalInteger(1)}, fives{DecimalInteger(1)};
  std::vector<DecimalInteger>& powers = base == 2 ? twos : fives;
  while (powers.size() <= static_cast<std::size_t>(count)) {
    powers.push_back(powers.back());
    powers.back().multiplyAdd(base);
  }
  return powers[static_cast<std::size_t>(count)];
}

inline ExactDecimal exactDecimal(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int binaryExponent = -1074;
  if (biased != 0) {
    significand |= std::uint64_t{1} << 52;
    binaryExponent = biased - 1075;
  }
  // m × 2^e, or m / 2^k = m × 5^k / 10^k; the powers are kept once made.
  const DecimalInteger number =
      DecimalInteger(significand) * (binaryExponent >= 0 ? powerOf(2, binaryExponent) : powerOf(5, -binaryExponent));
  const int decimalShift = binaryExponent >= 0 ? 0 : binaryExponent;
  ExactDecimal exact{number.digits(), 0};
  exact.exponent = static_cast<int>(exact.digits.size()) - 1 + decimalShift;
  return exact;
}

// Adds one to the last digit; true when the carry ran out of the first.
inline bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return true;
}

struct Rounded17 {
  std::string digits;  // exactly 17
  int exponent = 0;
  bool wasTie = false;  // the dropped digits were exactly one half
};

inline Rounded17 roundTo17(const ExactDecimal& exact) {
  Rounded17 result{exact.digits.substr(0, 17), exact.exponent, false};
  result.digits.resize(17, '0');
  const std::string rest = exact.digits.size() > 17 ? exact.digits.substr(17) : std::string();
  bool up = false;
  if (!rest.empty() && rest[0] > '5') {
    up = true;
  } else if (!rest.empty() && rest[0] == '5') {
    const bool exactlyHalf = rest.find_first_not_of('0', 1) == std::string::npos;
    result.wasTie = exactlyHalf;
    up = !exactlyHalf || (result.digits[16] - '0') % 2 == 1;
  }
  if (up && incrementDigits(result.digits)) ++result.exponent;
  return result;
}

// The text of a nonzero value from its 17-digit rounding.
inline std::string layOut(const Rounded17& first, bool negative, char separator) {
  std::string digits = first.digits.substr(0, 15);
  int exponent = first.exponent;
  if (first.digits[15] >= '5' && incrementDigits(digits)) ++exponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  if (exponent >= 15 || exponent <= -6) {
    text += digits[0];
    if (digits.size() > 1) text += separator + digits.substr(1);
    text += 'E';
    text += std::to_string(exponent);
  } else if (exponent >= 0) {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + separator + digits.substr(whole);
    }
  } else {
    text += std::string("0") + separator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return text;
}

// The whole text for a finite double, with the given decimal separator.
inline std::string floatText(double value, char separator) {
  if (value == 0) return "0";
  const bool negative = std::bit_cast<std::uint64_t>(value) >> 63 != 0;
  return layOut(roundTo17(exactDecimal(negative ? -value : value)), negative, separator);
}

}  // namespace forexsrs::writing_oracle
