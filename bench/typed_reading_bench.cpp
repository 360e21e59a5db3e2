// SPDX-License-Identifier: MIT
// Times the reading on amounts as they are typed (bench_inputs.h, the typed
// set): TextToFloat against std::from_chars<double> and strtold_l on the same
// texts in one run, for the mixed set and for each shape on a set of its own,
// after checking that every valid text reads exactly (against strtold on the
// x87 unit), that every refused text is refused, and that the reading
// allocates nothing.
//
// Exit status: 0, or 1 when a result is wrong, the reading allocated or a
// set is too small; the speed figures are judged in the table only.

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "bench_inputs.h"
#include "forexsrs/numtext.h"
#include "ratio_report.h"
#include "reference_results.h"

namespace {

constexpr forexsrs::TFormatSettings kSettings{'.', ','};
constexpr forexsrs::TFormatSettings kCommaSettings{',', '.'};

// One workload: the texts, the settings each is read with, and the same
// numbers as the C library and std::from_chars read them.
struct TypedSet {
  std::string name;
  std::vector<bench::TypedText> inputs;
  std::vector<std::string> texts = bench::textsOf(inputs);
  std::vector<std::string> pointTexts = bench::pointTextsOf(inputs);
  std::vector<const forexsrs::TFormatSettings*> settings = settingsOf(inputs);

  static std::vector<const forexsrs::TFormatSettings*> settingsOf(const std::vector<bench::TypedText>& inputs) {
    std::vector<const forexsrs::TFormatSettings*> v;
    v.reserve(inputs.size());
    for (const bench::TypedText& t : inputs) v.push_back(t.comma ? &kCommaSettings : &kSettings);
    return v;
  }
};

const std::vector<TypedSet>& typedSets() {
  static const std::vector<TypedSet> sets = [] {
    std::vector<TypedSet> v;
    v.push_back({"all", bench::typedAmounts()});
    for (int s = 0; s < bench::kTypedShapeCount; ++s) {
      const auto shape = static_cast<bench::TypedShape>(s);
      v.push_back({bench::nameOf(shape), bench::typedAmounts(shape)});
    }
    return v;
  }();
  return sets;
}

locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

void readTextToFloat(benchmark::State& state, const TypedSet* set) {
  const std::size_t n = set->texts.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) {
      forexsrs::Extended value;
      const bool ok = forexsrs::TextToFloat(set->texts[i], value, *set->settings[i]);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void readStrtold(benchmark::State& state, const TypedSet* set) {
  const locale_t c = cLocale();
  for (auto _ : state) {
    for (const std::string& text : set->pointTexts) {
      long double value = strtold_l(text.c_str(), nullptr, c);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->pointTexts.size()));
}

void readFromChars(benchmark::State& state, const TypedSet* set) {
  for (auto _ : state) {
    for (const std::string& text : set->pointTexts) {
      double value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      benchmark::DoNotOptimize(result.ec);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set->pointTexts.size()));
}

// Prints sizes, exactness and allocations; returns whether all are sound.
bool checkSets() {
  bool sound = true;
  const bool x87 = bench::hasX87LongDouble();
  std::printf("Typed amounts (each set made once from a fixed seed, read in this order)\n");
  std::printf("  %-14s %7s %9s %11s %9s %12s\n", "set", "texts", "different", "wrong", "refused", "allocations");
  for (const TypedSet& set : typedSets()) {
    const std::size_t distinct = bench::distinctCount(set.texts);
    // The whole set must defeat a branch predictor; a shape's own set may
    // have fewer different texts when the shape has fewer (a lone "-").
    const bool enough = set.name != "all" || distinct >= bench::kMinDistinctTexts;
    std::size_t wrong = 0, refused = 0;
    if (x87) {
      wrong += bench::readingMismatches(bench::validOf(set.inputs, false), kSettings);
      wrong += bench::readingMismatches(bench::validOf(set.inputs, true), kCommaSettings);
    }
    for (std::size_t i = 0; i < set.inputs.size(); ++i) {
      if (set.inputs[i].shape != bench::TypedShape::refused) continue;
      forexsrs::Extended value;
      if (forexsrs::TextToFloat(set.texts[i], value, *set.settings[i])) {
        ++wrong;
      } else {
        ++refused;
      }
    }
    const std::size_t before = bench::allocationCount();
    for (std::size_t i = 0; i < set.texts.size(); ++i) {
      forexsrs::Extended value;
      benchmark::DoNotOptimize(forexsrs::TextToFloat(set.texts[i], value, *set.settings[i]));
    }
    const std::size_t allocations = bench::allocationCount() - before;
    std::printf("  %-14s %7zu %9zu%s %11zu %9zu %12zu\n", set.name.c_str(), set.texts.size(), distinct,
                enough ? " " : "!", wrong, refused, allocations);
    sound = sound && enough && wrong == 0 && allocations == 0;
  }
  if (!x87) std::printf("  (valid texts not checked: long double is not the x87 80-bit format here)\n");
  std::printf("\n");
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  const bool sound = checkSets();
  for (const TypedSet& set : typedSets()) {
    const std::string prefix = "typed/" + set.name + "/";
    benchmark::RegisterBenchmark((prefix + "TextToFloat").c_str(), readTextToFloat, &set);
    benchmark::RegisterBenchmark((prefix + "strtold_l").c_str(), readStrtold, &set);
    benchmark::RegisterBenchmark((prefix + "from_chars").c_str(), readFromChars, &set);
  }

  std::optional<bench::MedianCollector> run = bench::runWithMedians(argc, argv);
  if (!run) return 2;
  const bench::MedianCollector& collector = *run;

  const auto items = static_cast<double>(bench::kReadingSetSize);
  std::vector<bench::Target> targets;
  for (const TypedSet& set : typedSets()) {
    const std::string what = set.name == "all" ? "typed, whole set" : "typed, " + set.name;
    const std::string ours = "typed/" + set.name + "/TextToFloat";
    const bool whole = set.name == "all";
    // The whole set is held to its targets; each shape is shown beside it.
    targets.push_back({what, ours, "typed/" + set.name + "/from_chars", items, 0.70, whole});
    targets.push_back({what, ours, "typed/" + set.name + "/strtold_l", items, 0.25, whole});
  }
  targets.push_back({"typed, long (20-40 digits)", "typed/long/TextToFloat", "typed/long/strtold_l", items, 1.0 / 3});
  const int missed = bench::printTargets(collector, targets);
  std::printf("%d speed target(s) not met; results %s\n", missed,
              sound ? "exact, refusals refused and reading allocation-free" : "NOT all as required");
  return sound ? 0 : 1;
}
