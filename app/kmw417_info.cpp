// SPDX-License-Identifier: MIT
#include "kmw417_info.h"

#include <string>

#include "forexsrs/forexsrs.h"
#include "forexsrs/version.h"

const toolkit::ProgramInfo& Kmw417Info() {
  // The library's release is the one this program was compiled against;
  // its version text is the one the library in use returns.
  static const std::string version = std::string("kmw417 ") + KMW417_VERSION + "\nForExSRs " + FOREXSRS_VERSION_STRING +
                                     " (version text \"" + forexsrs::sVerForExSRs() + "\")\n";
  static const toolkit::ProgramInfo info{
      "kmw417",
      "A desktop currency converter: as you type an amount, its window shows it in\n"
      "US dollars at a fixed rate of 0.666. Both are written with the decimal\n"
      "symbol of your regional settings and without digit groups: an amount typed\n"
      "with them (1.000,5 with a German locale) shows \"Cannot convert\", unless\n"
      "your grouping symbol is also your decimal symbol.\n",
      version,
      "io.github.kmw417.kmw417",
  };
  return info;
}
