// SPDX-License-Identifier: MIT
#pragma once

// How GoogleTest shows an Extended: sign, biased exponent and significand in
// hexadecimal, so that a failed EXPECT_EQ on two values shows which bits
// differ. Found by argument-dependent lookup.

#include <cstdint>
#include <iomanip>
#include <ios>
#include <ostream>

#include "forexsrs/numtext.h"

namespace forexsrs {

inline void PrintTo(const Extended& value, std::ostream* out) {
  const std::ios_base::fmtflags flags = out->flags();
  const char fill = out->fill();
  *out << (value.sign() ? '-' : '+') << ' ' << std::hex << std::uppercase << std::setfill('0') << std::setw(4)
       << value.exponent() << ' ' << std::setw(16) << value.significand();
  out->flags(flags);
  out->fill(fill);
}

}  // namespace forexsrs
