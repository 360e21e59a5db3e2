// SPDX-License-Identifier: MIT
// Fuzzes the quotient with arbitrary pairs of doubles (16 input bytes, the
// dividend's bits then the divisor's, least significant byte first). Where
// long double is the x87 extended format, the hardware's division of the
// widened operands, stored to a double, must match bit for bit and fault for
// fault; elsewhere only the properties that need no reference are checked.
// The quotient by a divisor made ready once must always match the plain one.

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "arithmetic/extended_quotient.h"
#include "forexsrs/errors.h"
#include "x87_quotient.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

using forexsrs::x87::Fault;
using forexsrs::x87::hardware;
using forexsrs::x87::library;
using forexsrs::x87::Outcome;

std::uint64_t load(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != 16) return 0;
  const double a = std::bit_cast<double>(load(data));
  const double b = std::bit_cast<double>(load(data + 8));
  Outcome got;
  try {
    got = library(a, b);
  } catch (...) {
    __builtin_trap();
  }
  // The divisor made ready once gives the same, bit for bit and fault for
  // fault.
  try {
    require(forexsrs::x87::libraryPrepared(a, b) == got);
  } catch (...) {
    __builtin_trap();
  }
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    const Outcome want = hardware(a, b);
    require(want.fault == got.fault);
    if (got.fault == Fault::None) require(want.bits == got.bits);
  } else if (got.fault == Fault::None) {
    const double q = std::bit_cast<double>(got.bits);
    require(std::isnan(q) || std::signbit(q) == (std::signbit(a) != std::signbit(b)));
  }
  return 0;
}
