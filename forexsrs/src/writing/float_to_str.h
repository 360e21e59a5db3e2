// SPDX-License-Identifier: MIT
#pragma once

// Writing a double in the general format with 15 significant digits into a
// caller's buffer, the text FloatToStr returns; the conversion and the
// benchmarks use it without a string in between.

#include <cstddef>

namespace forexsrs::detail {

// Room the writing needs: the longest text (a sign, "0", the separator, four
// zeros and fifteen digits, or a sign, fifteen digits, the separator and
// "E-324") is 22 characters, and the writing copies fixed blocks of 16 bytes
// past its last character.
inline constexpr std::size_t kFloatTextRoom = 48;

// Writes `value` at `out`, which has kFloatTextRoom bytes, with `separator`
// as decimal separator; returns the end of the text. No NUL follows it.
char* writeFloatText(double value, char separator, char* out) noexcept;

}  // namespace forexsrs::detail
