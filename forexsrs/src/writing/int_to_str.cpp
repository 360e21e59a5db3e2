// SPDX-License-Identifier: MIT
// Writing a 32-bit integer as decimal text.

#include <cstdint>
#include <string>

#include "forexsrs/numtext.h"

namespace forexsrs {

std::string IntToStr(std::int32_t value) {
  // The magnitude in unsigned arithmetic, so that -2^31 has one too.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) magnitude = 0U - magnitude;
  char text[12];
  char* out = text + sizeof text;
  do {
    *--out = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--out = '-';
  return std::string(out, text + sizeof text);
}

}  // namespace forexsrs
