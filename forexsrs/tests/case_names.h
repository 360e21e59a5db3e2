// SPDX-License-Identifier: MIT
#pragma once

// Readable, stable names for the rows of parameterised tests, so that a
// test's name says which row it runs and stays the same from one build to
// the next: GoogleTest's own fallback prints a row's raw bytes, pointers
// included.

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace forexsrs::testing_names {

// Longer texts are cut to this many characters in names and printouts.
inline constexpr std::size_t kShownLength = 24;

// A valid test name for the row with `index`: the letters and digits of
// `text`, every other byte as '_', cut short; the index keeps rows with
// alike texts apart.
inline std::string nameOf(std::string_view text, std::size_t index) {
  std::string name;
  for (const char c : text.substr(0, kShownLength)) {
    name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  if (name.empty()) name = "empty";
  return name + "_" + std::to_string(index);
}

// The text in double quotes, printable ASCII as it is and every other
// byte as \xHH, cut short with its length after it.
inline void printText(std::string_view text, std::ostream* out) {
  *out << '"';
  for (const char c : text.substr(0, kShownLength)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      *out << c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
      *out << escaped;
    }
  }
  *out << '"';
  if (text.size() > kShownLength) *out << "... (" << text.size() << " characters)";
}

}  // namespace forexsrs::testing_names
