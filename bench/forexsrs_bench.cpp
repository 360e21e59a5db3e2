// SPDX-License-Identifier: MIT
// Times the library's reading (TextToFloat), writing (FloatToStr) and whole
// conversion (sCalcUSD) and the standard library's parsers and printers on
// the same inputs in one run, checks first that our results are exact on all
// of those inputs, that reading allocates nothing and that every reading set
// is too large for a branch predictor to learn, and ends with a table of the
// ratios and the targets they are held to.
//
// Exit status: 0, or 1 when a result is not exact, the reading or the writing
// into a caller's room allocated or a set is too small; the speed figures are printed and judged in the table,
// never in the status.

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "arithmetic/extended_quotient.h"
#include "bench_inputs.h"
#include "forexsrs/forexsrs.h"
#include "forexsrs/numtext.h"
#include "ratio_report.h"
#include "reference_results.h"
#include "writing/float_to_str.h"

namespace {

// Puts the same fixed inputs first through checks and then through timings. Inputs builds the sets
// once, later members from earlier ones; checkInputs goes over them for variety, exactness and
// allocations; main then registers a benchmark for each pairing of routine and set, handing over
// pointers into Inputs, and turns the medians of the run into the table of targets. The library's
// default format settings and its rate are global state, so the functions here that call sCalcUSD
// or CalcUSDToText set both beforehand.
constexpr double kRate = 0.666;
// The decimal symbol comes first and the grouping symbol second; with the swapped pair below,
// "12,5" is the amount that "12.5" is here.
constexpr forexsrs::TFormatSettings kSettings{'.', ','};
// A user whose decimal symbol is the comma and whose grouping symbol is the
// full stop.
constexpr forexsrs::TFormatSettings kCommaSettings{',', '.'};

// Keeps the order of the texts, so amounts[i] belongs to texts[i]. The success flag of TextToFloat
// is dropped, which suits only texts known to be valid, such as the everyday amounts it is given.
std::vector<double> readAmounts(const std::vector<std::string>& texts) {
  std::vector<double> amounts;
  amounts.reserve(texts.size());
  for (const std::string& text : texts) {
    forexsrs::Extended value;
    forexsrs::TextToFloat(text, value, kSettings);
    amounts.push_back(forexsrs::ExtendedToDouble(value));
  }
  return amounts;
}

// Passes the rate as a plain double, whereas partQuotient times the form that takes a divisor
// prepared beforehand. These quotients are what partWriting is fed.
std::vector<double> quotientsOf(const std::vector<double>& amounts) {
  std::vector<double> quotients;
  quotients.reserve(amounts.size());
  for (double amount : amounts) quotients.push_back(forexsrs::detail::extendedQuotient(amount, kRate));
  return quotients;
}

std::vector<std::string> resultsOf(const std::vector<std::string>& texts) {
  // sCalcUSD is given only the text, so separators and rate have to be in place before the first
  // call. Both stay set afterwards.
  forexsrs::DefaultFormatSettings = kSettings;
  forexsrs::InitForEx(kRate);
  std::vector<std::string> results;
  results.reserve(texts.size());
  for (const std::string& text : texts) results.push_back(forexsrs::sCalcUSD(text));
  return results;
}

// Members are initialised in the order they are declared, and many are made from ones above: texts
// from number texts, amounts from texts, quotients from amounts. Moving a member above its source
// would read a vector that is not yet constructed.
struct Inputs {
  std::vector<bench::NumberText> everyday = bench::everydayAmounts('.');
  std::vector<bench::NumberText> everydayComma = bench::everydayAmounts(',');
  std::vector<bench::NumberText> longOnes = bench::longTexts();
  std::vector<bench::NumberText> extreme = bench::extremeTexts();
  std::vector<std::string> everydayTexts = bench::textsOf(everyday);
  std::vector<std::string> everydayCommaTexts = bench::textsOf(everydayComma);
  // The same amounts with ".", for the C locale and std::from_chars.
  std::vector<std::string> everydayCommaAsPoint = bench::pointTextsOf(everydayComma);
  std::vector<std::string> longTexts = bench::textsOf(longOnes);
  std::vector<std::string> extremeTexts = bench::textsOf(extreme);
  std::vector<double> quotients = bench::quotientsOfEverydayAmounts();
  std::vector<double> randomDoubles = bench::randomDoubles();
  // The everyday amounts read, their quotients by the rate and the result
  // texts, as sCalcUSD forms them step by step.
  std::vector<double> everydayAmounts = readAmounts(everydayTexts);
  std::vector<double> everydayQuotients = quotientsOf(everydayAmounts);
  std::vector<std::string> everydayResults = resultsOf(everydayTexts);
};

const Inputs& inputs() {
  // Built by the first call, which main makes before any timing, and kept until the program ends.
  // The benchmarks and reading sets hold pointers into it, so it must not be copied for them or
  // rebuilt.
  static const Inputs all;
  return all;
}

locale_t cLocale() {
  // Created once and kept for the whole run. With it strtold_l takes "." as the decimal point
  // whatever locale the user has set.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

// --- reading -----------------------------------------------------------------

void readTextToFloat(benchmark::State& state, const std::vector<std::string>* texts,
                     const forexsrs::TFormatSettings* settings) {
  // One iteration reads the whole set, so the iteration time is that of 131072 texts. Going
  // through all of them each time is what keeps the branch predictor from learning a short
  // repeated sequence.
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      forexsrs::Extended value;
      const bool ok = forexsrs::TextToFloat(text, value, *settings);
      // The flag and the value are both marked as used; otherwise the optimiser could drop work
      // whose result nobody reads.
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

void readStrtold(benchmark::State& state, const std::vector<std::string>* texts) {
  // Fetched before the loop, so neither creating the locale nor the check of the static variable
  // is part of the measured time.
  const locale_t c = cLocale();
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      long double value = strtold_l(text.c_str(), nullptr, c);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

void readFromChars(benchmark::State& state, const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      // from_chars may leave the value alone when it fails, so it starts from a defined 0. It
      // reads into a double, and the exponents near 4900 in the extreme set lie far outside that
      // range.
      double value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(result.ec);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

// --- writing -----------------------------------------------------------------

void writeFloatToStr(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) {
      // The string is made and destroyed within the loop, so an allocation and its release both
      // count towards the time.
      std::string text = forexsrs::FloatToStr(v, kSettings);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values->size()));
}

void writeSnprintf(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) {
      // Room enough for 15 significant digits: the longest form, such as "-1.23456789012345e-300",
      // has 22 characters, and snprintf adds a terminating zero.
      char buffer[32];
      const int n = std::snprintf(buffer, sizeof buffer, "%.15g", v);
      benchmark::DoNotOptimize(n);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values->size()));
}

void writeToChars(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) {
      char buffer[32];
      // The general format with precision 15 asks for the same digits as "%.15g" in writeSnprintf,
      // so the two are timed on equal work.
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
      benchmark::DoNotOptimize(result.ptr);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values->size()));
}

// The same text into a room of the caller's, without a string.
void writeFloatToText(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) {
      // The room is on the stack and its size is passed along, so what is timed against FloatToStr
      // is the same digits without a string to return.
      char text[forexsrs::kFloatTextMaxLength];
      benchmark::DoNotOptimize(forexsrs::FloatToText(v, text, sizeof text, kSettings));
      // Marks the characters as used too; with the return value alone, the writes into the buffer
      // could be judged unnecessary.
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values->size()));
}

// std::to_chars with its text put into a std::string, as FloatToStr returns
// it: shows how much of our time is the string itself.
void writeToCharsString(benchmark::State& state, const std::vector<double>* values) {
  for (auto _ : state) {
    for (double v : *values) {
      char buffer[32];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
      std::string text(buffer, result.ptr);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values->size()));
}

// --- the whole conversion ------------------------------------------------------

void convertSCalcUSD(benchmark::State& state, const std::vector<std::string>* texts) {
  // Set here again although the checks have set them already, so that this benchmark does not
  // depend on what ran before it. It happens before the loop and is not timed.
  forexsrs::DefaultFormatSettings = kSettings;
  forexsrs::InitForEx(kRate);
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      std::string result = forexsrs::sCalcUSD(text);
      benchmark::DoNotOptimize(result.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

// The same conversion into a room of the caller's, without a string.
void convertCalcUSDToText(benchmark::State& state, const std::vector<std::string>* texts) {
  forexsrs::DefaultFormatSettings = kSettings;
  forexsrs::InitForEx(kRate);
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      // A fresh stack buffer for each text, with its size passed as the limit, in place of the
      // string that sCalcUSD returns.
      char result[forexsrs::kCalcUSDTextMaxLength];
      benchmark::DoNotOptimize(forexsrs::CalcUSDToText(text, result, sizeof result));
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

// --- the conversion's parts ------------------------------------------------------
// sCalcUSD's steps one at a time on the same amounts, each fed what the step
// before gives: where the time of a keystroke's conversion goes.

// The everyday amounts as the conversion reads them: TextToFloat and the
// narrowing to a double.
void partReading(benchmark::State& state, const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      forexsrs::Extended value;
      const bool ok = forexsrs::TextToFloat(text, value, kSettings);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(forexsrs::ExtendedToDouble(value));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts->size()));
}

// By the rate made ready once, as sCalcUSD divides.
void partQuotient(benchmark::State& state, const std::vector<double>* amounts) {
  // Prepared outside the loop, so the time is that of the divisions alone and the cost of making
  // the divisor ready does not show.
  const forexsrs::detail::Divisor rate = forexsrs::detail::prepareDivisor(kRate);
  for (auto _ : state) {
    for (double amount : *amounts) benchmark::DoNotOptimize(forexsrs::detail::extendedQuotient(amount, rate));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(amounts->size()));
}

// The quotient's digits into a stack buffer, no string.
void partWriting(benchmark::State& state, const std::vector<double>* quotients) {
  for (auto _ : state) {
    for (double q : *quotients) {
      char text[forexsrs::detail::kFloatTextRoom];
      benchmark::DoNotOptimize(forexsrs::detail::writeFloatText(q, '.', text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(quotients->size()));
}

// The result string built from the written text: its allocation (for texts
// longer than the string's own buffer), the copy and its release.
void partResultText(benchmark::State& state, const std::vector<std::string>* results) {
  for (auto _ : state) {
    for (const std::string& r : *results) {
      // Built from pointer and length, which copies the characters of a result that already
      // exists, so no digits are worked out here.
      std::string text(r.data(), r.size());
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(results->size()));
}

// --- checks before timing ------------------------------------------------------

template <typename Call>
double allocationsPerCall(std::size_t calls, Call call) {
  // The counter covers the whole program, so the callable must do nothing else that allocates. It
  // is called once and has to make the given number of calls itself; that number must not be zero.
  // With 131072 calls that allocate one string each, the result is 1.
  const std::size_t before = bench::allocationCount();
  call();
  return static_cast<double>(bench::allocationCount() - before) / static_cast<double>(calls);
}

// The reading workloads: what TextToFloat reads with which separators, and
// the same numbers as the C library and std::from_chars read them.
struct ReadingSet {
  const char* name;  // in the benchmark names: read/<name>/...
  const char* what;  // in the tables
  const std::vector<bench::NumberText>* inputs;
  const std::vector<std::string>* texts;
  // Points to the same vector as texts where the decimal symbol is already ".", and to the
  // converted copy for the comma set.
  const std::vector<std::string>* pointTexts;
  const forexsrs::TFormatSettings* settings;
};

std::vector<ReadingSet> readingSets() {
  // The rows hold addresses within the static Inputs, so the vector returned can be made anew for
  // each caller and dropped without leaving a benchmark with a dangling pointer.
  const Inputs& in = inputs();
  return {
      {"everyday", "everyday amounts", &in.everyday, &in.everydayTexts, &in.everydayTexts, &kSettings},
      {"everyday-comma", "everyday amounts, comma", &in.everydayComma, &in.everydayCommaTexts, &in.everydayCommaAsPoint,
       &kCommaSettings},
      {"long", "long texts", &in.longOnes, &in.longTexts, &in.longTexts, &kSettings},
      {"extreme", "extreme texts", &in.extreme, &in.extremeTexts, &in.extremeTexts, &kSettings},
  };
}

// Prints the sizes, exactness and allocation figures; returns whether they
// are all as required.
bool checkInputs() {
  const Inputs& in = inputs();
  // Only ever goes from true to false. A failed check does not end the function, so the report is
  // printed in full and shows all failures at once.
  bool sound = true;
  std::printf("Inputs (each set made once from a fixed seed, read in this order)\n");
  for (const ReadingSet& set : readingSets()) {
    // Counts the texts as TextToFloat gets them, since variety in those is what keeps the branch
    // predictor from learning the set.
    const std::size_t distinct = bench::distinctCount(*set.texts);
    const bool enough = distinct >= bench::kMinDistinctTexts;
    std::printf("  reading %-26s %7zu texts, %7zu different   at least %zu different   %s\n", set.what,
                set.texts->size(), distinct, bench::kMinDistinctTexts, enough ? "met" : "NOT met");
    sound = sound && enough;
  }
  std::printf("  writing %-26s %7zu values, %6zu different\n", "quotients by 0.666", in.quotients.size(),
              bench::distinctCount(in.quotients));
  std::printf("  writing %-26s %7zu values, %6zu different\n", "random doubles", in.randomDoubles.size(),
              bench::distinctCount(in.randomDoubles));
  std::printf("  converting %-23s %7zu texts\n\n", "everyday amounts", in.everydayTexts.size());

  std::printf("Exactness on the benchmark inputs (mismatches against the C library and the x87 unit)\n");
  // The expected values come from 80-bit long doubles. On a platform without them the comparison
  // is skipped and leaves the verdict as it was, so the other checks alone decide it.
  if (bench::hasX87LongDouble()) {
    struct Row {
      std::string what;
      std::size_t mismatches;
      std::size_t count;
    };
    std::vector<Row> rows;
    for (const ReadingSet& set : readingSets()) {
      // Each set is compared with its own separators; the comma amounts read with the point
      // settings would not be the same numbers.
      rows.push_back({std::string("TextToFloat, ") + set.what, bench::readingMismatches(*set.inputs, *set.settings),
                      set.inputs->size()});
    }
    rows.push_back({"FloatToStr, quotients by 0.666", bench::writingMismatches(in.quotients), in.quotients.size()});
    rows.push_back({"FloatToStr, random doubles", bench::writingMismatches(in.randomDoubles), in.randomDoubles.size()});
    rows.push_back({"sCalcUSD, everyday amounts", bench::conversionMismatches(in.everyday), in.everyday.size()});
    for (const Row& row : rows) {
      std::printf("  %-37s %zu of %zu\n", row.what.c_str(), row.mismatches, row.count);
      // A single mismatch among the 131072 inputs is enough to fail, as no tolerance is allowed.
      sound = sound && row.mismatches == 0;
    }
  } else {
    std::printf("  skipped: long double is not the x87 80-bit format here\n");
  }

  std::printf("Heap allocations per call\n");
  for (const ReadingSet& set : readingSets()) {
    // The lambda works by reference on strings that exist already and puts the value on the stack,
    // so an allocation counted here comes from the reading. The label for the table is a string
    // itself and is built only after the count.
    const double perCall = allocationsPerCall(set.texts->size(), [&] {
      for (const std::string& text : *set.texts) {
        forexsrs::Extended value;
        benchmark::DoNotOptimize(forexsrs::TextToFloat(text, value, *set.settings));
      }
    });
    const std::string what = std::string("TextToFloat, ") + set.what;
    // The comparison uses the unrounded figure. One allocation in 131072 calls is about 0.0000076,
    // which prints as 0.000 but is still reported as not met and fails the check.
    std::printf("  %-37s %.3f   target 0   %s\n", what.c_str(), perCall, perCall == 0 ? "met" : "NOT met");
    sound = sound && perCall == 0;
  }
  // This figure and the one for sCalcUSD are printed without being judged, because both functions
  // return a string that may need the heap.
  const double writing = allocationsPerCall(in.randomDoubles.size(), [&] {
    for (double v : in.randomDoubles) benchmark::DoNotOptimize(forexsrs::FloatToStr(v, kSettings).size());
  });
  std::printf("  %-37s %.3f   (the result string, one for every text)\n", "FloatToStr, random doubles", writing);
  // Needed by the sCalcUSD count below and by the CalcUSDToText count after it. Done outside the
  // counted calls, so an allocation in the setting up would not be charged to the conversion.
  forexsrs::DefaultFormatSettings = kSettings;
  forexsrs::InitForEx(kRate);
  const double conversion = allocationsPerCall(in.everydayTexts.size(), [&] {
    for (const std::string& text : in.everydayTexts) benchmark::DoNotOptimize(forexsrs::sCalcUSD(text).size());
  });
  std::printf("  %-37s %.3f   (the result string)\n", "sCalcUSD, everyday amounts", conversion);
  // The functions that write into the caller's room allocate nothing.
  const double intoRoom[] = {
      allocationsPerCall(in.randomDoubles.size(),
                         [&] {
                           for (double v : in.randomDoubles) {
                             // The buffer is an array on the stack, so the harness adds no
                             // allocation of its own to a count that has to be exactly zero.
                             char text[forexsrs::kFloatTextMaxLength];
                             benchmark::DoNotOptimize(forexsrs::FloatToText(v, text, sizeof text, kSettings));
                           }
                         }),
      allocationsPerCall(in.everydayTexts.size(), [&] {
        for (const std::string& text : in.everydayTexts) {
          char result[forexsrs::kCalcUSDTextMaxLength];
          benchmark::DoNotOptimize(forexsrs::CalcUSDToText(text, result, sizeof result));
        }
      })};
  // Names and figures are matched by position, and the loop below runs over exactly these two;
  // another function needs an entry in both arrays and a higher bound.
  const char* const intoRoomNames[] = {"FloatToText, random doubles", "CalcUSDToText, everyday amounts"};
  for (int i = 0; i < 2; ++i) {
    std::printf("  %-37s %.3f   target 0   %s\n", intoRoomNames[i], intoRoom[i], intoRoom[i] == 0 ? "met" : "NOT met");
    sound = sound && intoRoom[i] == 0;
  }
  std::printf("\n");
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  const Inputs& in = inputs();
  // The checks come before the timing, so their counts and comparisons are over when the
  // benchmarks start. A failure does not stop the run; it is kept for the closing line and the
  // exit status.
  const bool sound = checkInputs();

  for (const ReadingSet& set : readingSets()) {
    // The names built here are looked up again in the table of targets, as in
    // "read/everyday/TextToFloat". Changing a prefix or a suffix means changing the table as well.
    const std::string prefix = std::string("read/") + set.name + "/";
    benchmark::RegisterBenchmark((prefix + "TextToFloat").c_str(), readTextToFloat, set.texts, set.settings);
    // The standard parsers get the texts with points, as neither is told of a comma as decimal
    // symbol; TextToFloat gets the original texts with the settings that go with them.
    benchmark::RegisterBenchmark((prefix + "strtold_l").c_str(), readStrtold, set.pointTexts);
    benchmark::RegisterBenchmark((prefix + "from_chars").c_str(), readFromChars, set.pointTexts);
  }
  const struct {
    const char* set;
    // A pointer into Inputs, so the table is cheap to make and the values outlive it; the
    // benchmarks go on using them after this array is out of use.
    const std::vector<double>* values;
  } writingSets[] = {{"quotients", &in.quotients}, {"random", &in.randomDoubles}};
  for (const auto& s : writingSets) {
    const std::string prefix = std::string("write/") + s.set + "/";
    benchmark::RegisterBenchmark((prefix + "FloatToStr").c_str(), writeFloatToStr, s.values);
    benchmark::RegisterBenchmark((prefix + "FloatToText").c_str(), writeFloatToText, s.values);
    benchmark::RegisterBenchmark((prefix + "snprintf").c_str(), writeSnprintf, s.values);
    benchmark::RegisterBenchmark((prefix + "to_chars").c_str(), writeToChars, s.values);
    benchmark::RegisterBenchmark((prefix + "to_chars+string").c_str(), writeToCharsString, s.values);
  }
  benchmark::RegisterBenchmark("convert/everyday/sCalcUSD", convertSCalcUSD, &in.everydayTexts);
  benchmark::RegisterBenchmark("convert/everyday/CalcUSDToText", convertCalcUSDToText, &in.everydayTexts);
  // Each part gets the prepared result of the step before it: texts for reading, amounts for the
  // quotient, quotients for writing, and finished texts for the result string. Thus no part's time
  // includes that of another.
  benchmark::RegisterBenchmark("convert/parts/reading", partReading, &in.everydayTexts);
  benchmark::RegisterBenchmark("convert/parts/quotient", partQuotient, &in.everydayAmounts);
  benchmark::RegisterBenchmark("convert/parts/writing", partWriting, &in.everydayQuotients);
  benchmark::RegisterBenchmark("convert/parts/result string", partResultText, &in.everydayResults);

  std::optional<bench::MedianCollector> run = bench::runWithMedians(argc, argv);
  // Without medians there is nothing to fill the table with, so the program ends here with status
  // 2, whatever the checks found.
  if (!run) return 2;
  const bench::MedianCollector& collector = *run;

  // The number of items one iteration goes through. The benchmarks time whole sets, so a time for
  // a single text or value needs this divisor.
  const auto reading = static_cast<double>(bench::kReadingSetSize);
  const auto writing = static_cast<double>(bench::kWritingSetSize);
  const auto converting = static_cast<double>(in.everydayTexts.size());
  const std::vector<bench::Target> targets{
      {"reading everyday amounts", "read/everyday/TextToFloat", "read/everyday/strtold_l", reading, 0.25},
      {"reading everyday amounts", "read/everyday/TextToFloat", "read/everyday/from_chars", reading, 0.70},
      {"reading amounts with comma", "read/everyday-comma/TextToFloat", "read/everyday-comma/strtold_l", reading, 0.25},
      {"reading amounts with comma", "read/everyday-comma/TextToFloat", "read/everyday-comma/from_chars", reading,
       0.70},
      {"reading long texts", "read/long/TextToFloat", "read/long/strtold_l", reading, 0.50},
      {"reading long texts", "read/long/TextToFloat", "read/long/from_chars", reading, 0, false},
      {"reading extreme texts", "read/extreme/TextToFloat", "read/extreme/strtold_l", reading, 1.0},
      {"reading extreme texts", "read/extreme/TextToFloat", "read/extreme/from_chars", reading, 0, false},
      {"writing quotients by 0.666", "write/quotients/FloatToStr", "write/quotients/snprintf", writing, 0.5},
      {"writing quotients by 0.666", "write/quotients/FloatToStr", "write/quotients/to_chars", writing, 0.5},
      {"writing quotients by 0.666", "write/quotients/FloatToStr", "write/quotients/to_chars+string", writing, 0,
       false},
      {"writing quotients, no string", "write/quotients/FloatToText", "write/quotients/to_chars", writing, 0, false},
      {"writing random doubles", "write/random/FloatToStr", "write/random/snprintf", writing, 0.5},
      {"writing random doubles", "write/random/FloatToStr", "write/random/to_chars", writing, 0.5},
      {"writing random doubles", "write/random/FloatToStr", "write/random/to_chars+string", writing, 0, false},
      {"writing random, no string", "write/random/FloatToText", "write/random/to_chars", writing, 0, false},
      {"converting everyday amounts", "convert/everyday/sCalcUSD", "", converting, 80.0},
      {"converting, no string", "convert/everyday/CalcUSDToText", "convert/everyday/sCalcUSD", converting, 0.75},
      {"converting: its reading", "convert/parts/reading", "", converting, 0, false},
      {"converting: its quotient", "convert/parts/quotient", "", converting, 0, false},
      {"converting: its writing", "convert/parts/writing", "", converting, 0, false},
      {"converting: result string", "convert/parts/result string", "", converting, 0, false},
  };
  // The number of missed targets goes into the closing line only; the exit status below depends on
  // the checks alone, since speed varies with the machine and its load.
  const int missed = bench::printTargets(collector, targets);
  std::printf("%d speed target(s) not met; results %s\n", missed,
              sound ? "exact, reading and writing into a room allocation-free"
                    : "NOT all exact, reading or writing into a room allocated, or a set is too small");
  return sound ? 0 : 1;
}
