#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Turns a saved output of bench/run.sh into the Markdown tables of
# docs/performance.md, in the order the run printed them, so the figures
# there come from one run and are copied by no hand:
#
#   bench/run.sh | tee build/bench-run.txt
#   bench/performance_tables.sh build/bench-run.txt
set -euo pipefail
if [ $# -ne 1 ] || [ ! -r "$1" ]; then
  echo "usage: bench/performance_tables.sh SAVED-OUTPUT-OF-bench/run.sh" >&2
  exit 2
fi

awk '
function trim(s) { gsub(/^ +| +$/, "", s); return s }
function limit(s) { sub(/^<=/, "≤ ", s); sub(/ns$/, " ns", s); return s }
function verdict(s) { return s == "met" ? "yes" : (s == "NOT met" ? "**no**" : s) }

/^Run: / || /^Machine: / || /^Compiler: / || /^Load: / { print; next }

# The library table: fixed columns for the two names, then the figures.
/^what \(time per item\)/ {
  library = 1
  print ""
  print "| What | Ours / theirs | Ours, ns per item | Theirs, ns per item | Ratio | Target | Met |"
  print "|---|---|---|---|---|---|---|"
  next
}
library && /speed target\(s\) not met/ { library = 0; print ""; print; next }
library {
  what = trim(substr($0, 1, 28))
  pair = trim(substr($0, 30, 30))
  n = split(substr($0, 61), field, " ")
  if (field[1] == "not") { printf "| %s | `%s` | not run | | | | |\n", what, pair; next }
  gsub(/ \/ /, "` / `", pair)
  if (pair !~ /\// && field[2] == "(for") {  # one time, shown for comparison
    printf "| %s | `%s` | %s | | | (for comparison) | |\n", what, pair, field[1]
    next
  }
  if (pair !~ /\//) {  # one time against a limit
    rest = field[3]; for (i = 4; i <= n; ++i) rest = rest " " field[i]
    printf "| %s | `%s` | %s | | | %s | %s |\n", what, pair, field[1], limit(field[2]), verdict(rest)
    next
  }
  if (field[4] == "(for") { printf "| %s | `%s` | %s | %s | %s | (for comparison) | |\n", what, pair, field[1], field[2], field[3]; next }
  rest = field[5]; for (i = 6; i <= n; ++i) rest = rest " " field[i]
  printf "| %s | `%s` | %s | %s | %s | %s | %s |\n", what, pair, field[1], field[2], field[3], limit(field[4]), verdict(rest)
  next
}

# The start-up table.
/^Start-up under Xvfb/ { startup = 1; print ""; print; next }
startup && /^what / {
  print ""
  print "| What | kmw417 | Plain Qt program | Ratio | Target | Met |"
  print "|---|---|---|---|---|---|"
  next
}
startup && /^$/ { startup = 0; next }
startup && /exit statuses/ { print ""; print; next }
startup && /start times/ { print; next }
startup {
  what = trim(substr($0, 1, 34))
  n = split(substr($0, 35), field, " ")
  if (field[4] == "(for") { printf "| %s | %s | %s | %s | (for comparison) | |\n", what, field[1], field[2], field[3]; next }
  if (n == 4) { printf "| %s | %s | %s | | %s | %s |\n", what, field[1], field[2], limit(field[3]), verdict(field[4]); next }
  rest = field[5]; for (i = 6; i <= n; ++i) rest = rest " " field[i]
  printf "| %s | %s | %s | %s | %s | %s |\n", what, field[1], field[2], field[3], limit(field[4]), verdict(rest)
}

# The keystroke tables, one for each platform.
/^Keystroke to repaint under/ { keystroke = 1; notes = 0; print ""; print; next }
keystroke && /^what / {
  print ""
  printf "| What | kmw417 | %s | Ratio | Target | Met |\n", ($0 ~ /plain Qt/ ? "Plain Qt program" : "Plain Win32 program")
  print "|---|---|---|---|---|---|"
  next
}
keystroke && /^$/ { keystroke = 0; next }
keystroke && /keys timed/ { if (!notes++) print ""; print; next }
keystroke {
  what = trim(substr($0, 1, 38))
  n = split(substr($0, 39), field, " ")
  if (field[1] == "-") { printf "| %s | | %s | | | |\n", what, field[2]; next }
  if (field[4] == "(for") { printf "| %s | %s | %s | %s | (for comparison) | |\n", what, field[1], field[2], field[3]; next }
  rest = field[5]; for (i = 6; i <= n; ++i) rest = rest " " field[i]
  target = field[4]
  if (target ~ /^<[0-9]/) target = "< " substr(target, 2) " ms"
  printf "| %s | %s | %s | %s | %s | %s |\n", what, field[1], field[2], field[3], limit(target), verdict(rest)
}
' "$1"
