// SPDX-License-Identifier: MIT
// Reads amounts typed with a German decimal comma into 80-bit values,
// narrows each to a double and writes it back, with the comma and with the
// library's default point.
#include <forexsrs/numtext.h>

#include <iostream>

int main() {
  const forexsrs::TFormatSettings german{',', '.'};  // decimal comma, grouping point
  for (const char* text : {"1000,5", " -0,000015 ", "2,5e3", "0,1234567890123456789", "1e400", "1.000,5", "1000.5"}) {
    forexsrs::Extended value;
    if (!forexsrs::TextToFloat(text, value, german)) {
      std::cout << '"' << text << "\" is no number\n";
      continue;
    }
    const double narrowed = forexsrs::ExtendedToDouble(value);
    std::cout << '"' << text << "\" -> " << forexsrs::FloatToStr(narrowed, german) << " or "
              << forexsrs::FloatToStr(narrowed) << '\n';
  }
}
