#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzz target of a build for a bounded time, each on a fresh copy
# of its seed corpus, and fails when a target reports a finding.
#
#   fuzz/run.sh BUILD_DIR        (BUILD_DIR as configured by `cmake --preset fuzz`)
#
# FUZZ_SECONDS sets the whole budget (default 60), shared evenly among the
# targets. Inputs that made a target fail are kept in BUILD_DIR/fuzz-findings.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
targets=(number_text_fuzzer quotient_fuzzer)
budget=${FUZZ_SECONDS:-60}
per_target=$(( budget / ${#targets[@]} ))
[ "$per_target" -ge 1 ] || per_target=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build_dir/fuzz-findings"

status=0
for target in "${targets[@]}"; do
  executable="$build_dir/fuzz/$target"
  if [ ! -x "$executable" ]; then
    echo "$executable is missing: build the preset fuzz first" >&2
    exit 2
  fi
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  cp "$here/corpus/$target/"* "$work/$target/corpus/"
  echo "== $target: $per_target s"
  # -max_len above 255 so texts longer than the reading accepts are tried;
  # -timeout turns a hang into a finding.
  if ! "$executable" -max_total_time="$per_target" -max_len=600 -timeout=10 \
      -artifact_prefix="$work/$target/artifacts/" -print_final_stats=1 \
      "$work/$target/corpus"; then
    status=1
    mkdir -p "$findings"
    for artifact in "$work/$target/artifacts/"*; do
      [ -e "$artifact" ] || continue
      cp "$artifact" "$findings/$target-$(basename "$artifact")"
      echo "finding of $target, kept as $findings/$target-$(basename "$artifact"):"
      od -A x -t x1z "$artifact" | head -40
    done
  fi
done

if [ "$status" -ne 0 ]; then
  echo "fuzzing found faults (inputs in $findings)" >&2
fi
exit "$status"
