// SPDX-License-Identifier: MIT
// Loads the user's separators (on POSIX systems from the locale that
// LC_ALL, LC_NUMERIC or LANG names) and shows what they do to an amount
// read and written with them.
#include <forexsrs/forexsrs.h>

#include <iostream>

namespace {

void show(const char* name, char separator) {
  std::cout << name << ": ";
  if (separator == '\0') {
    std::cout << "none (code 0)\n";
  } else {
    std::cout << '\'' << separator << "'\n";
  }
}

}  // namespace

int main() {
  forexsrs::LoadSeparators();  // once, at start-up
  show("decimal symbol", forexsrs::DefaultFormatSettings.DecimalSeparator);
  show("grouping symbol", forexsrs::DefaultFormatSettings.ThousandSeparator);

  if (forexsrs::InitForEx(0.666) != 0) return 1;
  for (const char* amount : {"1000.5", "1000,5", "1,000.5", "1.000,5"}) {
    std::cout << '"' << amount << "\" -> " << forexsrs::sCalcUSD(amount) << '\n';
  }

  // After the system announces a change of its settings:
  forexsrs::ReloadSeparators();
  show("decimal symbol after a reload", forexsrs::DefaultFormatSettings.DecimalSeparator);
}
