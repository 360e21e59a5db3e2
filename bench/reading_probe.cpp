// SPDX-License-Identifier: MIT
// Reads the texts of one typed set with one reader, for callgrind: only the
// function measured() is counted (bench/reading_instructions.sh passes
// --toggle-collect), so the count divided by the texts read is the cost of
// one reading, the loop's few instructions included, the same for every
// reader.
//
//   reading_probe SET READER [COUNT]
//   SET: all, or a shape's name (bench_inputs.cpp, nameOf)
//   READER: TextToFloat, from_chars or strtold_l; COUNT texts (default 20000)

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "forexsrs/numtext.h"

namespace {

constexpr forexsrs::TFormatSettings kSettings{'.', ','};
constexpr forexsrs::TFormatSettings kCommaSettings{',', '.'};

enum class Reader { ours, fromChars, strtoldL };

// Out of line and named, so that callgrind counts exactly this.
[[gnu::noinline]] double measured(const std::vector<bench::TypedText>& inputs, Reader reader, locale_t c) {
  double sum = 0;
  for (const bench::TypedText& t : inputs) {
    if (reader == Reader::ours) {
      forexsrs::Extended value;
      if (forexsrs::TextToFloat(t.text, value, t.comma ? kCommaSettings : kSettings)) sum += value.exponent();
    } else if (reader == Reader::fromChars) {
      double value = 0;
      std::from_chars(t.pointText.data(), t.pointText.data() + t.pointText.size(), value);
      sum += value;
    } else {
      sum += static_cast<double>(strtold_l(t.pointText.c_str(), nullptr, c));
    }
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: reading_probe SET READER [COUNT]\n");
    return 2;
  }
  const std::string set = argv[1], readerName = argv[2];
  const std::size_t count = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20000;
  std::vector<bench::TypedText> inputs;
  if (set == "all") {
    inputs = bench::typedAmounts();
  } else {
    for (int s = 0; s < bench::kTypedShapeCount; ++s) {
      if (set == bench::nameOf(static_cast<bench::TypedShape>(s)))
        inputs = bench::typedAmounts(static_cast<bench::TypedShape>(s));
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "reading_probe: no set named %s\n", set.c_str());
    return 2;
  }
  if (inputs.size() > count) inputs.resize(count);
  Reader reader = Reader::ours;
  if (readerName == "from_chars") {
    reader = Reader::fromChars;
  } else if (readerName == "strtold_l") {
    reader = Reader::strtoldL;
  } else if (readerName != "TextToFloat") {
    std::fprintf(stderr, "reading_probe: no reader named %s\n", readerName.c_str());
    return 2;
  }
  const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  std::printf("%zu %g\n", inputs.size(), measured(inputs, reader, c));
  freelocale(c);
  return 0;
}
