// SPDX-License-Identifier: MIT
// Converts amounts into US dollars at the rate 0.666 with the default
// separators, and shows each way the conversion reports an error: a text
// that is no number, a zero rate, and a division that faults.
#include <forexsrs/forexsrs.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

void convert(const char* amount) {
  try {
    const std::string dollars = forexsrs::sCalcUSD(amount);
    std::cout << '"' << amount << "\" -> \"" << dollars << "\"\n";
  } catch (const forexsrs::Exception& error) {
    std::cout << '"' << amount << "\" raises " << error.kind() << ": " << error.message() << '\n';
  }
}

}  // namespace

int main() {
  if (forexsrs::InitForEx(0.666) != 0) return 1;
  for (const char* amount : {"100", "0.666", "-2.5E-3", "12a", "1,000", "1e400", "1e5000", "1.5e308"}) convert(amount);

  // A zero rate is refused with error code 1, but stored.
  const std::uint8_t code = forexsrs::InitForEx(0.0);
  std::cout << "InitForEx(0) returns " << int{code} << ": " << forexsrs::sInterpErrCode(code, true) << '\n';
  for (const char* amount : {"5", "0"}) convert(amount);
}
