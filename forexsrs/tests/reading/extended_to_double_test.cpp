// SPDX-License-Identifier: MIT
// Rounding extended values to double: ties to even at 53 bits, subnormals,
// the overflow threshold and NaN payloads.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "extended_printer.h"
#include "forexsrs/numtext.h"

namespace {

using forexsrs::Extended;

constexpr std::uint64_t kLead = Extended::kLeadingBit;

struct Case {
  Extended input;
  std::uint64_t expectedBits;
};

void PrintTo(const Case& c, std::ostream* out) {
  forexsrs::PrintTo(c.input, out);
  std::ostringstream bits;
  bits << std::hex << std::uppercase << std::setfill('0') << std::setw(16) << c.expectedBits;
  *out << " gives the double " << bits.str();
}

// Sign, exponent and significand of the input; the row's index keeps
// alike inputs apart.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const Extended& input = info.param.input;
  std::ostringstream name;
  name << (input.sign() ? "Minus" : "Plus") << std::hex << std::uppercase << std::setfill('0') << std::setw(4)
       << input.exponent() << '_' << std::setw(16) << input.significand() << '_' << std::dec << info.index;
  return name.str();
}

class ToDouble : public ::testing::TestWithParam<Case> {};

TEST_P(ToDouble, ExactBits) {
  const Case& c = GetParam();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(forexsrs::ExtendedToDouble(c.input)), c.expectedBits)
      << std::hex << c.input.exponent() << " " << c.input.significand();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToDouble,
    ::testing::Values(
        Case{{false, 0x3FFF, kLead}, 0x3FF0000000000000},              // 1
        Case{{true, 0x4002, 0xC800000000000000}, 0xC029000000000000},  // -12.5
        Case{{false, 0x3FFF, kLead | 0x400}, 0x3FF0000000000000},      // tie, even stays
        Case{{false, 0x3FFF, kLead | 0xC00}, 0x3FF0000000000002},      // tie, odd goes up
        Case{{false, 0x3FFF, kLead | 0x401}, 0x3FF0000000000001},      // above the tie
        Case{{false, 0x3FFF, kLead | 0x3FF}, 0x3FF0000000000000},      // below the tie
        Case{{false, 0x3FFF, ~std::uint64_t{0}}, 0x4000000000000000},  // carry into the exponent
        // The largest double, 2^1024 - 2^971, and the threshold 2^1024 - 2^970.
        Case{{false, 0x43FE, 0xFFFFFFFFFFFFF800}, 0x7FEFFFFFFFFFFFFF},
        Case{{false, 0x43FE, 0xFFFFFFFFFFFFFBFF}, 0x7FEFFFFFFFFFFFFF},
        Case{{true, 0x43FE, 0xFFFFFFFFFFFFFC00}, 0xFFF0000000000000}, Case{{false, 0x43FF, kLead}, 0x7FF0000000000000},
        Case{{false, 0x7FFE, kLead}, 0x7FF0000000000000},
        // Smallest normal 2^-1022, subnormals, the smallest subnormal 2^-1074.
        Case{{false, 0x3C01, kLead}, 0x0010000000000000},
        Case{{false, 0x3C00, ~std::uint64_t{0}}, 0x0010000000000000},  // rounds up into the normal range
        Case{{false, 0x3C00, kLead}, 0x0008000000000000},
        Case{{false, 0x3C00, kLead | 0x800}, 0x0008000000000000},  // tie at 52 bits, even stays
        Case{{false, 0x3C00, kLead | 0x1800}, 0x0008000000000002}, Case{{false, 0x3BCD, kLead}, 0x0000000000000001},
        Case{{false, 0x3BCD, 0xC000000000000000}, 0x0000000000000002},  // 1.5 units: tie to 2
        Case{{false, 0x3BCC, kLead}, 0x0000000000000000},               // half a unit: tie to 0
        Case{{true, 0x3BCC, kLead | 1}, 0x8000000000000001},
        Case{{false, 0x3BCB, ~std::uint64_t{0}}, 0x0000000000000000},
        Case{{false, 0, 1}, 0x0000000000000000},      // extended denormal
        Case{{false, 0, kLead}, 0x0000000000000000},  // pseudo-denormal, 2^-16382
        Case{{false, 0, 0}, 0x0000000000000000}, Case{{true, 0, 0}, 0x8000000000000000},
        Case{Extended::infinity(false), 0x7FF0000000000000}, Case{Extended::infinity(true), 0xFFF0000000000000},
        // NaNs stay NaNs of their sign, quiet, with the top payload bits.
        Case{Extended::quietNaN(), 0x7FF8000000000000}, Case{{false, 0x7FFF, kLead | 1}, 0x7FF8000000000000},
        Case{{true, 0x7FFF, 0xC000000000000800}, 0xFFF8000000000001},
        Case{{false, 0x7FFF, 0xA000000000000000}, 0x7FFC000000000000},
        // Encodings without the leading bit are no valid operands: the
        // default NaN, as the processor stores it.
        Case{{false, 0x7FFF, 0x4000000000000000}, 0xFFF8000000000000},
        Case{{false, 0x3FFF, 0x4000000000000000}, 0xFFF8000000000000}),
    caseName);

}  // namespace
