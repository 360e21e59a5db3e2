// SPDX-License-Identifier: MIT
// Writing a double in the general format with 15 significant digits, into a
// caller's room or a string.

#include <cstddef>
#include <cstring>
#include <string>

#include "forexsrs/numtext.h"
#include "writing/float_to_str.h"

namespace forexsrs {

static_assert(detail::kFloatTextRoom >= kFloatTextMaxLength + 16, "the writing's whole-word stores need the room");

std::size_t FloatToText(double value, char* buffer, std::size_t size, const TFormatSettings& settings) noexcept {
  // A room as large as the writing's own is written in place; a smaller one
  // gets a copy, so that nothing lands past its end.
  char text[detail::kFloatTextRoom];
  const bool inPlace = size >= detail::kFloatTextRoom;
  char* const target = inPlace ? buffer : text;
  const auto length =
      static_cast<std::size_t>(detail::writeFloatText(value, settings.DecimalSeparator, target) - target);
  if (inPlace) return length;
  if (length > size) return 0;
  std::memcpy(buffer, text, length);
  return length;
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  // Written straight into the string, made as large as the writing's room:
  // one allocation for every text and no copy. A copy from a buffer of our
  // own would cost more than the text itself: it reads back bytes just
  // stored, and its length chooses between the string's inner buffer and
  // the heap, which for quotients of 15 and 16 characters is a coin toss.
  std::string text(detail::kFloatTextRoom, '\0');
  text.resize(FloatToText(value, text.data(), text.size(), settings));
  return text;
}

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings); }

}  // namespace forexsrs
