// SPDX-License-Identifier: MIT
// Converts 100 at the rate 0.666 through the installed library and checks
// the text it gets back. Built both through the CMake package and through
// pkg-config, so either one's include path, link line or definitions being
// wrong shows up as a failed build or a wrong answer.

#include <forexsrs/forexsrs.h>
#include <forexsrs/version.h>

#include <cstdlib>
#include <iostream>
#include <string>

// The standard the build asked for, so that a C++17 consumer cannot pass by
// being compiled as C++20 (GCC's and clang's own default is C++17 or later).
#if defined(CONSUMER_CXX_STANDARD) && CONSUMER_CXX_STANDARD == 17 && __cplusplus != 201703L
#error "asked for C++17, but the compiler is not in C++17 mode"
#endif

#if defined(CONSUMER_EXPECT_STATIC) && !defined(FOREXSRS_STATIC)
#error "the library is static, but FOREXSRS_STATIC did not reach its consumer"
#endif

int main() {
  // The separators are the library's defaults: this program never loads the
  // user's, so the answer is the same under any locale.
  const std::uint8_t error = forexsrs::InitForEx(0.666);
  if (error != 0) {
    std::cerr << "InitForEx(0.666) returned " << static_cast<int>(error) << "\n";
    return EXIT_FAILURE;
  }
  // Bit-for-bit comparison, written in the header: the same value read two
  // ways is equal, +0 and -0 are not.
  if (forexsrs::StrToFloat("100") != forexsrs::StrToFloat("1E2") ||
      forexsrs::StrToFloat("0") == forexsrs::StrToFloat("-0")) {
    std::cerr << "Extended compares wrongly\n";
    return EXIT_FAILURE;
  }
  // The release the headers were made for, in both of its forms; the test
  // compares them with the project's version.
  std::cout << "ForExSRs " << FOREXSRS_VERSION_STRING << " (" << FOREXSRS_VERSION_MAJOR << '.' << FOREXSRS_VERSION_MINOR
            << '.' << FOREXSRS_VERSION_PATCH << ")\n";
#if FOREXSRS_VERSION < 10000
#error "FOREXSRS_VERSION does not say 1.0.0 or later"
#endif
  const std::string usd = forexsrs::sCalcUSD("100");
  std::cout << "sCalcUSD(\"100\") at 0.666 = " << usd << "\n";
  const std::string expected = "150.15015015015";
  if (usd != expected) {
    std::cerr << "expected " << expected << "\n";
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
