// SPDX-License-Identifier: MIT
// The reading never touches a byte past the end of its text, not even one
// in the same page: each text is read from a heap block of exactly its
// length (AddressSanitizer, in the sanitize build, reports any load beyond
// it) and from the very end of a page whose next page may not be read
// (a load beyond it faults, in every build). Either way the result must be
// the one read from a std::string of the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "forexsrs/numtext.h"

namespace {

using forexsrs::Extended;
using forexsrs::TFormatSettings;

constexpr TFormatSettings kDot{'.', ','};
constexpr TFormatSettings kCommaDot{',', '.'};

struct Reading {
  bool ok = false;
  Extended value;
};

Reading readFrom(const char* data, std::size_t size, const TFormatSettings& settings) {
  Reading r;
  r.ok = forexsrs::TextToFloat(std::string_view(data, size), r.value, settings);
  return r;
}

// Every length the word-wise scan and the full reading tell apart, with the
// separator at every place, with signs, blanks, NULs, exponents, long texts
// and texts that are refused.
std::vector<std::string> texts(char separator) {
  std::vector<std::string> v{"",
                             "-",
                             "+",
                             " ",
                             ".",
                             ",",
                             "-.",
                             "e",
                             "1e",
                             "5e+",
                             "inf",
                             "-Nan",
                             "\t",
                             "  ",
                             "    ",
                             " 7 ",
                             "1,000",
                             "12.5x",
                             "1.2.3",
                             std::string(1, '\0'),
                             std::string("7\0", 2),
                             std::string("\0"
                                         "7",
                                         2)};
  const std::string digits = "12345678901234567890123";
  for (std::size_t length = 1; length <= digits.size(); ++length) {
    const std::string whole = digits.substr(0, length);
    v.push_back(whole);
    for (std::size_t place = 0; place <= length; ++place) {
      const std::string amount = whole.substr(0, place) + separator + whole.substr(place);
      v.push_back(amount);
      v.push_back("-" + amount);
      v.push_back(amount + " ");
      v.push_back("\t" + amount);
      v.push_back(" \t" + amount + "\n ");  // two blanks a side, taken without a loop
      v.push_back(amount + "e-3");
    }
  }
  v.emplace_back(255, '9');
  v.emplace_back(256, '9');
  v.push_back("0." + std::string(60, '3'));
  return v;
}

TEST(TextEnd, HeapBlockOfExactLength) {
  for (const TFormatSettings& settings : {kDot, kCommaDot}) {
    for (const std::string& text : texts(settings.DecimalSeparator)) {
      const auto block = std::make_unique<char[]>(text.size());
      std::copy(text.begin(), text.end(), block.get());
      const Reading expected = readFrom(text.data(), text.size(), settings);
      const Reading got = readFrom(block.get(), text.size(), settings);
      ASSERT_EQ(got.ok, expected.ok) << '"' << text << '"';
      if (expected.ok) {
        ASSERT_EQ(got.value, expected.value) << '"' << text << '"';
      }
    }
  }
}

TEST(TextEnd, EndingAtAPageThatMayNotBeRead) {
#if defined(__linux__)
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* const mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* const base = static_cast<char*>(mapped);
  ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  for (const TFormatSettings& settings : {kDot, kCommaDot}) {
    for (const std::string& text : texts(settings.DecimalSeparator)) {
      char* const start = base + page - text.size();
      std::copy(text.begin(), text.end(), start);
      const Reading expected = readFrom(text.data(), text.size(), settings);
      const Reading got = readFrom(start, text.size(), settings);
      EXPECT_EQ(got.ok, expected.ok) << '"' << text << '"';
      if (expected.ok) {
        EXPECT_EQ(got.value, expected.value) << '"' << text << '"';
      }
    }
  }
  munmap(mapped, 2 * page);
#else
  GTEST_SKIP() << "needs mmap and mprotect";
#endif
}

}  // namespace
