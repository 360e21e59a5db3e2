# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2154  # work, starts, names and programs come from the sourcing script
# What both start-up benchmarks (startup.sh under Xvfb, windows_startup.sh
# under Wine) do alike with their runs; sourced by them. They set `work`
# (the folder of the runs' files), `names` and `programs` (kmw417 first when
# there is one), `starts`, and define measure NAME PROGRAM IDLE_SECONDS,
# which appends one start's figures to "$work/NAME.runs".

# field NAME KEY: the KEY=value figures of NAME's runs, one a line.
field() { sed -n "s/.*\\<$2=\\([^ ]*\\).*/\\1/p" "$work/$1.runs"; }

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The timed starts: alternated, and who goes first swapped every round, so
# that a drift of the machine's speed falls on both programs alike.
alternate_starts() {
  local round i order
  for round in $(seq "$starts"); do
    order=("${!names[@]}")
    if [ $((round % 2)) = 0 ] && [ ${#names[@]} = 2 ]; then order=(1 0); fi
    for i in "${order[@]}"; do
      measure "${names[$i]}" "${programs[$i]}" 0
    done
  done
}

# exit_statuses NAME: how often each exit status came, as "0 x15".
exit_statuses() { field "$1" status | sort | uniq -c | awk '{ printf "%s%s x%s", (NR > 1 ? ", " : ""), $2, $1 }'; }
