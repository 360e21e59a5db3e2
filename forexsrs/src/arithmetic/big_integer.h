// SPDX-License-Identifier: MIT
#pragma once

// A non-negative integer of at most kLimbs 32-bit limbs, held on the stack,
// for the exact paths of reading and writing numbers. 32-bit limbs keep every
// step in plain 64-bit arithmetic, the same on every compiler and processor.
// Callers size kLimbs for the largest value they can form; exceeding it is a
// programming error caught by the assertions.

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "arithmetic/small_powers_of_five.h"

namespace forexsrs::detail {

template <std::size_t kLimbs>
class BigInteger {
 public:
  constexpr BigInteger() noexcept = default;
  constexpr explicit BigInteger(std::uint64_t value) noexcept {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = 2;
    trim();
  }

  constexpr std::size_t size() const noexcept { return size_; }
  constexpr std::uint32_t limb(std::size_t i) const noexcept { return i < size_ ? limbs_[i] : 0; }
  constexpr bool isZero() const noexcept { return size_ == 0; }

  constexpr unsigned bitLength() const noexcept {
    if (size_ == 0) return 0;
    return static_cast<unsigned>((size_ - 1) * 32 + bitWidth(limbs_[size_ - 1]));
  }

  // *this = *this * factor + addend
  constexpr void mulAddSmall(std::uint32_t factor, std::uint32_t addend = 0) noexcept {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
  }

  // *this *= 5^k
  constexpr void mulPow5(unsigned k) noexcept {
    constexpr auto kLargest = static_cast<unsigned>(kMaxSmallPowerOfFive);
    for (; k >= kLargest; k -= kLargest) mulWide(kSmallPowersOfFive[kLargest]);
    const std::uint64_t rest = kSmallPowersOfFive[k];
    if (rest > 0xFFFFFFFFU) {
      mulWide(rest);
    } else if (rest != 1) {
      mulAddSmall(static_cast<std::uint32_t>(rest));
    }
  }

  // *this *= factor, for a factor below 2^63: one pass where two 32-bit
  // factors would take two.
  constexpr void mulWide(std::uint64_t factor) noexcept {
    assert(factor >> 63 == 0);
    const std::uint64_t low = factor & 0xFFFFFFFFU, high = factor >> 32;
    std::uint64_t carry = 0;  // below 2^64: limb * high < 2^63, plus two terms below 2^32
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t t0 = std::uint64_t{limbs_[i]} * low + (carry & 0xFFFFFFFFU);
      const std::uint64_t t1 = std::uint64_t{limbs_[i]} * high + (carry >> 32) + (t0 >> 32);
      limbs_[i] = static_cast<std::uint32_t>(t0);
      carry = t1;
    }
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
    if ((carry >> 32) != 0) push(static_cast<std::uint32_t>(carry >> 32));
  }

  // *this *= 10^k
  constexpr void mulPow10(unsigned k) noexcept {
    mulPow5(k);
    shiftLeft(k);
  }

  constexpr void shiftLeft(unsigned bits) noexcept {
    if (size_ == 0 || bits == 0) return;
    const std::size_t limbShift = bits / 32;
    const unsigned bitShift = bits % 32;
    assert(size_ + limbShift + 1 <= kLimbs);
    if (bitShift == 0) {
      for (std::size_t i = size_; i-- > 0;) limbs_[i + limbShift] = limbs_[i];
    } else {
      limbs_[size_ + limbShift] = 0;
      for (std::size_t i = size_; i-- > 0;) {
        limbs_[i + limbShift + 1] |= limbs_[i] >> (32 - bitShift);
        limbs_[i + limbShift] = limbs_[i] << bitShift;
      }
      ++size_;
    }
    for (std::size_t i = 0; i < limbShift; ++i) limbs_[i] = 0;
    size_ += limbShift;
    trim();
  }

  // *this /= divisor; returns the remainder.
  constexpr std::uint32_t divSmall(std::uint32_t divisor) noexcept {
    std::uint64_t rem = 0;
    for (std::size_t i = size_; i-- > 0;) {
      const std::uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(cur / divisor);
      rem = cur % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(rem);
  }

  // *this += other
  constexpr void add(const BigInteger& other) noexcept {
    std::uint64_t carry = 0;
    const std::size_t n = std::max(size_, other.size_);
    assert(n <= kLimbs);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t{limb(i)} + other.limb(i) + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    size_ = n;
    if (carry != 0) push(static_cast<std::uint32_t>(carry));
  }

  // *this -= other; requires *this >= other.
  constexpr void subtract(const BigInteger& other) noexcept {
    assert(compare(*this, other) >= 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      std::int64_t t = std::int64_t{limbs_[i]} - other.limb(i) - borrow;
      borrow = t < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
    }
    trim();
  }

  // -1, 0 or 1 as a is below, equal to or above b.
  friend constexpr int compare(const BigInteger& a, const BigInteger& b) noexcept {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (std::size_t i = a.size_; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // The bits from `low` upwards (at most 64 of them) as a number.
  constexpr std::uint64_t bitsFrom(unsigned low, unsigned count = 64) const noexcept {
    std::uint64_t result = 0;
    for (unsigned i = 0; i < count; ++i) {
      const unsigned bit = low + i;
      const std::size_t index = bit / 32;
      if (index >= size_) break;
      result |= std::uint64_t{(limbs_[index] >> (bit % 32)) & 1U} << i;
    }
    return result;
  }

  // Whether any bit below `bit` is set.
  constexpr bool anyBitBelow(unsigned bit) const noexcept {
    const std::size_t full = std::min<std::size_t>(bit / 32, size_);
    for (std::size_t i = 0; i < full; ++i) {
      if (limbs_[i] != 0) return true;
    }
    if (full < size_ && bit % 32 != 0) return (limbs_[full] & ((1U << (bit % 32)) - 1)) != 0;
    return false;
  }

 private:
  static constexpr unsigned bitWidth(std::uint32_t v) noexcept { return static_cast<unsigned>(std::bit_width(v)); }
  constexpr void push(std::uint32_t limb) noexcept {
    assert(size_ < kLimbs);
    limbs_[size_++] = limb;
  }
  constexpr void trim() noexcept {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::array<std::uint32_t, kLimbs> limbs_{};
  std::size_t size_ = 0;
};

}  // namespace forexsrs::detail
