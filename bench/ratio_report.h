// SPDX-License-Identifier: MIT
#pragma once

// Collects the median time of every benchmark of a run and prints, from those
// figures alone, the ratios of our functions to the standard library's with
// the targets they are held to.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  explicit MedianCollector(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override;

  // Nanoseconds per iteration of the named benchmark: the median of its
  // repetitions, or its one measurement when it ran once.
  std::optional<double> nanoseconds(const std::string& name) const;
  int repetitions() const { return repetitions_; }

 private:
  std::map<std::string, double> times_;
  int repetitions_ = 1;
};

// Runs the registered benchmarks with defaults that make one run's ratios
// hold on a noisy machine: several repetitions, interleaved at random,
// judged by their medians; flags given on the command line come later and
// win. Colour codes only on a terminal. Empty for an unknown flag, which
// has been reported.
std::optional<MedianCollector> runWithMedians(int argc, char** argv);

// One line of the table: ours / theirs for a time ratio, or ours alone (in
// nanoseconds per item) when `theirs` is empty.
struct Target {
  std::string what;
  std::string ours;
  std::string theirs;
  double items;        // items per iteration, to give time per item
  double limit;        // the ratio (or nanoseconds) that must not be exceeded
  bool judged = true;  // false: shown for comparison only
};

// Prints the table; returns how many judged targets are not met.
int printTargets(const MedianCollector& collector, const std::vector<Target>& targets);

}  // namespace bench
