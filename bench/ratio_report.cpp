// SPDX-License-Identifier: MIT
#include "ratio_report.h"

#include <cstdio>

#include <unistd.h>

namespace bench {
namespace {

// Brings every figure to one unit, so that benchmarks reporting in different units can be
// compared: 2.5 microseconds becomes 2500.
double toNanoseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value;
    case benchmark::kMicrosecond:
      return value * 1e3;
    case benchmark::kMillisecond:
      return value * 1e6;
    case benchmark::kSecond:
      return value * 1e9;
  }
  return value;
}

// The function part of a benchmark name: "read/typical/strtold_l" gives
// "strtold_l".
std::string shortName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

}  // namespace

// The base class prints its usual console output first. The loop then keeps one figure per
// benchmark in times_, which builds up over successive calls, so printTargets belongs after the
// whole run.
void MedianCollector::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // With repetitions the separate measurements are passed over in favour of their median; a
    // benchmark that ran once stands for itself.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!median && !single) continue;
    // CPU time per iteration, not wall-clock time. A later result under the same function name
    // replaces the earlier one.
    times_[run.run_name.function_name] = toNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    if (median) repetitions_ = static_cast<int>(run.repetitions);
  }
}

// Empty when no usable run was recorded under this name, for instance because it was filtered out
// or reported an error.
std::optional<double> MedianCollector::nanoseconds(const std::string& name) const {
  const auto it = times_.find(name);
  if (it == times_.end()) return std::nullopt;
  return it->second;
}

int printTargets(const MedianCollector& collector, const std::vector<Target>& targets) {
  std::printf("\nMedians of %d repetition(s), one run; ratio = our time / their time\n", collector.repetitions());
  std::printf("%-28s %-30s %9s %9s %7s %9s\n", "what (time per item)", "ours / theirs", "ours ns", "their ns", "ratio",
              "target");
  int missed = 0;
  for (const Target& t : targets) {
    const auto ours = collector.nanoseconds(t.ours);
    const auto theirs = t.theirs.empty() ? std::optional<double>{} : collector.nanoseconds(t.theirs);
    const std::string pair = t.theirs.empty() ? shortName(t.ours) : shortName(t.ours) + " / " + shortName(t.theirs);
    // A row lacking a needed figure is shown as "not run" and leaves the count of missed targets
    // unchanged.
    if (!ours || (!t.theirs.empty() && !theirs)) {
      std::printf("%-28s %-30s %9s\n", t.what.c_str(), pair.c_str(), "not run");
      continue;
    }
    const double oursPerItem = *ours / t.items;
    std::string verdict = "(for comparison)";
    if (t.theirs.empty()) {
      const bool met = oursPerItem <= t.limit;
      if (t.judged) verdict = met ? "met" : "NOT met";
      missed += (t.judged && !met) ? 1 : 0;
      char limit[24] = "";
      // The printed limit is rounded to whole nanoseconds, while the comparison above uses the
      // full value.
      if (t.judged) std::snprintf(limit, sizeof limit, "<=%.0fns", t.limit);
      std::printf("%-28s %-30s %9.1f %9s %7s %9s  %s\n", t.what.c_str(), pair.c_str(), oursPerItem, "", "", limit,
                  verdict.c_str());
      continue;
    }
    const double theirsPerItem = *theirs / t.items;
    // With 10 items, 30 ns against 60 ns gives 3.0 and 6.0 per item and a ratio of 0.50, which
    // meets a limit of 0.50.
    const double ratio = oursPerItem / theirsPerItem;
    const bool met = ratio <= t.limit;
    if (t.judged) verdict = met ? "met" : "NOT met";
    missed += (t.judged && !met) ? 1 : 0;
    char limit[16];
    std::snprintf(limit, sizeof limit, "<=%.2f", t.limit);
    std::printf("%-28s %-30s %9.1f %9.1f %7.2f %9s  %s\n", t.what.c_str(), pair.c_str(), oursPerItem, theirsPerItem,
                ratio, t.judged ? limit : "", verdict.c_str());
  }
  return missed;
}

std::optional<MedianCollector> runWithMedians(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.05",
                            "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
  for (std::string& d : defaults) args.push_back(d.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return std::nullopt;
  std::optional<MedianCollector> collector(std::in_place, isatty(STDOUT_FILENO) != 0
                                                              ? benchmark::ConsoleReporter::OO_ColorTabular
                                                              : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&*collector);
  benchmark::Shutdown();
  return collector;
}

}  // namespace bench
