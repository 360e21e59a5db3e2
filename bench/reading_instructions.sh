#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions a reading costs, per shape of the typed set and for the whole
# set: callgrind counts only reading_probe's measured() (the reading loop)
# for TextToFloat, std::from_chars<double> and strtold_l on the same texts.
# Instruction counts do not depend on the machine's load.
#
#   bench/reading_instructions.sh [BUILD_DIR] [COUNT]
#
# BUILD_DIR defaults to build/release (cmake --preset release), COUNT, the
# texts read of each set, to 20000.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
count=${2:-20000}
probe="$build/bench/reading_probe"
if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed" >&2
  exit 2
fi
if [ ! -x "$probe" ]; then
  echo "$probe is not built (cmake --build --preset release --target reading_probe)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sets=(all whole decimals-1-2 decimals-3-4 decimals-5-6 leading-zeros negative comma blanks exponent long refused)
readers=(TextToFloat from_chars strtold_l)
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# One callgrind run for each set and reader, a few at a time.
measure() {
  valgrind --tool=callgrind --toggle-collect='*measured*' --callgrind-out-file="$work/$1.$2.out" \
    "$probe" "$1" "$2" "$count" >"$work/$1.$2.txt" 2>"$work/$1.$2.log"
}
for s in "${sets[@]}"; do
  for r in "${readers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    measure "$s" "$r" &
  done
done
wait

# Instructions per text: callgrind's total over the texts read.
perText() {
  local texts total
  texts=$(cut -d' ' -f1 "$work/$1.$2.txt")
  total=$(sed -n 's/^totals: *//p' "$work/$1.$2.out")
  awk -v t="$total" -v n="$texts" 'BEGIN { printf "%.0f", t / n }'
}
echo "Instructions per text (callgrind, $count texts of each set; reading_probe's loop included)"
printf '%-14s %12s %12s %12s %10s %10s\n' "set" "TextToFloat" "from_chars" "strtold_l" "/from_ch" "/strtold"
for s in "${sets[@]}"; do
  ours=$(perText "$s" TextToFloat)
  fc=$(perText "$s" from_chars)
  sl=$(perText "$s" strtold_l)
  awk -v s="$s" -v o="$ours" -v f="$fc" -v l="$sl" 'BEGIN { printf "%-14s %12d %12d %12d %10.2f %10.2f\n", s, o, f, l, o / f, o / l }'
done
